#include "pdf_out/fontlar.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "core/model.hpp"
#include "pdf_out/pdf_yaz.hpp"
#include "tests/pdf_out/pdf_okuyucu.hpp"

namespace donusum {
namespace {

TEST(FontlariYukle, ArialDosyalariAileyiKurar) { EXPECT_EQ(PDF_FONT(), "UdfArial"); }

TEST(FontlariYukle, TurkceHarflerPdfdeKalir) {
  UdfList belge;
  const std::string metin = "çğıİöşü ÇĞÖŞÜ";
  belge.blocks.push_back(_p({_seg(metin), _seg(" kalın", true), _seg(" eğik", false, true)}));
  const auto pdf = test::pdf_oku(pdf_olustur(belge, "Başlık"));
  ASSERT_EQ(pdf.sayfa(), 1u);
  EXPECT_THAT(pdf.metin[0], testing::HasSubstr(metin));
  EXPECT_EQ(pdf.baslik, "Başlık");
}

// The thread keeps its fonts from one document to the next; a document laid out after
// another, with other sizes and faces, comes out word for word where it did at first.
TEST(FontlariYukle, SonrakiBelgeAyniDizilir) {
  UdfList a, b;
  a.blocks.push_back(
      _p({_seg("Davacı vekili "), _seg("dilekçesinde", true), _seg(" şunu söyledi.")}));
  b.blocks.push_back(
      _p({_seg("Başka bir belge", false, true, false, 30), _seg(" küçük", true, false, false, 8)}));
  const auto konumlar = [](const std::string& pdf) {
    std::vector<std::string> v;
    for (const auto& k : test::kelimeler(pdf, 0))
      v.push_back(k.metin + " " + std::to_string(k.x) + " " + std::to_string(k.y) + " " +
                  std::to_string(k.w));
    return v;
  };
  const auto ilk = konumlar(pdf_olustur(a, "a"));
  pdf_olustur(b, "b");
  EXPECT_EQ(konumlar(pdf_olustur(a, "a")), ilk);
  ASSERT_FALSE(ilk.empty());
}

}  // namespace
}  // namespace donusum
