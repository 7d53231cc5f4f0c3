#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "core/hatalar.hpp"
#include "tests/ortak/gecici_klasor.hpp"
#include "udf/udf_oku.hpp"
#include "udf/udf_yaz.hpp"
#include "word/docx_oku.hpp"
#include "word/docx_yaz.hpp"

namespace donusum {
namespace {

std::string metin(const std::vector<Block>& bloklar) {
  std::string s;
  for (const Block& b : bloklar) {
    if (const auto* p = std::get_if<Paragraph>(&b))
      for (const Segment& seg : p->segs) s += seg.text + "|";
    else if (const auto* t = std::get_if<Table>(&b))
      for (const TableRow& r : t->rows)
        for (const Cell& c : r.cells) s += "[" + metin(c) + "]";
  }
  return s;
}

// Both modes end to end through their converter slots: UDF → Word → UDF keeps the text.
TEST(Ceviriciler, UdfWordUdf) {
  test::GeciciKlasor klasor;
  UdfList belge;
  belge.blocks.push_back(_p({_seg("Gerekçeli karar", true), _seg(" İzmir")}, 1));
  Table t;
  t.rows.push_back({{{_p({_seg("Şükrü")})}, {_p({_seg("Çağla")})}}, {}});
  belge.blocks.push_back(t);
  belge.headers.push_back({{_p({_seg("Başlık")})}, {}});
  udf_yaz(belge, klasor / "karar.udf");

  _cevir_udf2docx(klasor / "karar.udf", klasor / "karar.docx", {});
  const UdfList word = docx_oku(klasor / "karar.docx");
  EXPECT_EQ(metin(word.blocks), "Gerekçeli karar| İzmir|[Şükrü|][Çağla|]");

  _cevir_docx2udf(klasor / "karar.docx", klasor / "geri.udf", {});
  EXPECT_EQ(metin(udf_oku(klasor / "geri.udf").blocks), metin(word.blocks));
}

TEST(Ceviriciler, BasarisizDonusumHedefBirakmaz) {
  test::GeciciKlasor klasor;
  const auto bozuk = klasor.yaz("bozuk.docx", "PK değil");
  EXPECT_THROW(_cevir_docx2udf(bozuk, klasor / "bozuk.udf", {}), DocxHatasi);
  const auto bozuk_udf = klasor.yaz("bozuk_kaynak.udf", "değil");
  EXPECT_THROW(_cevir_udf2docx(bozuk_udf, klasor / "bozuk2.docx", {}), DonusumHatasi);
  EXPECT_FALSE(std::filesystem::exists(klasor / "bozuk.udf"));
  EXPECT_FALSE(std::filesystem::exists(klasor / "bozuk2.docx"));
}

}  // namespace
}  // namespace donusum
