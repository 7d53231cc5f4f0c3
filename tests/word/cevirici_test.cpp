/*
 * Runs the two converters on real files in a temporary folder: a document is written as UDF,
 * turned into DOCX, turned back, and read again for comparison. Text is compared through a short
 * string that also shows segments and table cells. Page set-up, bands and column widths are
 * compared field by field. The last test feeds both converters broken input and checks that no
 * target file appears.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "core/hatalar.hpp"
#include "tests/ortak/gecici_klasor.hpp"
#include "udf/udf_oku.hpp"
#include "udf/udf_yaz.hpp"
#include "word/okuma/docx_oku.hpp"
#include "word/yazma/docx_yaz.hpp"

namespace donusum {
namespace {

// Ends each segment with a bar and puts each cell in brackets, calling itself for the cell's
// blocks, so nested tables show up as nested brackets. The bars make a merged or split segment
// visible, not just changed letters. Pictures and page breaks add nothing.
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
  Document belge;
  belge.blocks.push_back(
      make_paragraph({make_segment("Gerekçeli karar", true), make_segment(" İzmir")}, 1));
  Table t;
  t.rows.push_back(
      {{{make_paragraph({make_segment("Şükrü")})}, {make_paragraph({make_segment("Çağla")})}}, {}});
  belge.blocks.push_back(t);
  // The header is there to show that its text does not leak into the body: the comparison below
  // lists the body's blocks and finds no trace of it.
  belge.headers.push_back({{make_paragraph({make_segment("Başlık")})}, {}});
  udf_yaz(belge, klasor / "karar.udf");

  udf2docx_cevir(klasor / "karar.udf", klasor / "karar.docx", {});
  const Document word = docx_oku(klasor / "karar.docx");
  EXPECT_EQ(metin(word.blocks), "Gerekçeli karar| İzmir|[Şükrü|][Çağla|]");

  docx2udf_cevir(klasor / "karar.docx", klasor / "geri.udf", {});
  // Compared with the Word reading rather than with the first document, so this line tests the
  // second converter alone.
  EXPECT_EQ(metin(udf_oku(klasor / "geri.udf").blocks), metin(word.blocks));
}

// UDF → Word → UDF keeps the page set-up, the bands with their page number, and the
// tables' column widths, merged cells and borders. Spans that fill the usable width come
// back as they were, since the Word writer lays every table out on that width.
TEST(Ceviriciler, UdfWordUdfSekilKorunur) {
  test::GeciciKlasor klasor;
  Document belge;
  // Left, right, top, bottom. In twentieths of a point, the unit of a DOCX, these are whole
  // numbers: 1418, 1134, 1701 and 850.
  belge.margins = {70.9, 56.7, 85.05, 42.5};
  belge.orientation = 2;  // usable width 841.9 - 70.9 - 56.7 = 714.3
  Table kenarli;
  // 214 + 500 = 714 fits the usable 714.3, so no width has to be scaled. The rows break at 214 or
  // at 500, so a grid shared by them needs three columns (214, 286, 214), yet two declared columns
  // must come back.
  kenarli.spans = {214, 500};
  kenarli.declared_columns = 2;
  kenarli.rows.push_back({{{make_paragraph({make_segment("DAVACI : Ali")})}}, {714}});
  kenarli.rows.push_back(
      {{{make_paragraph({make_segment("a")})}, {make_paragraph({make_segment("b")})}}, {214, 500}});
  kenarli.rows.push_back(
      {{{make_paragraph({make_segment("c")})}, {make_paragraph({make_segment("d")})}}, {500, 214}});
  // Copied before the flag is set, so the two tables differ in their borders alone.
  Table kenarsiz = kenarli;
  kenarsiz.borderless = true;
  belge.blocks = {kenarli, kenarsiz};
  // The first header is bound to page 1 and the second starts at page 2, so both have to return as
  // separate bands with these limits.
  belge.headers = {Band{{make_paragraph({make_segment("T.C. ANKARA")})},
                        {{"startPage", "1"}, {"stopPage", "1"}}},
                   Band{{make_paragraph({make_segment("Esas No")})}, {{"startPage", "2"}}}};
  belge.footers = {
      Band{{make_paragraph({make_segment("Av. Ali")})},
           {{"startPage", "2"}, {"pageNumber-spec", "BSP"}, {"pageNumber-foreStr", "Sayfa "}}}};
  udf_yaz(belge, klasor / "a.udf");
  udf2docx_cevir(klasor / "a.udf", klasor / "a.docx", {});
  docx2udf_cevir(klasor / "a.docx", klasor / "geri.udf", {});
  const Document geri = udf_oku(klasor / "geri.udf");

  EXPECT_EQ(geri.orientation, 2);
  // The tolerance is one twentieth of a point, the step in which a DOCX stores lengths.
  EXPECT_NEAR(geri.margins.left, 70.9, 0.05);
  EXPECT_NEAR(geri.margins.right, 56.7, 0.05);
  EXPECT_NEAR(geri.margins.top, 85.05, 0.05);
  EXPECT_NEAR(geri.margins.bottom, 42.5, 0.05);
  ASSERT_EQ(geri.blocks.size(), 2u);
  for (const Block& b : geri.blocks) {
    const Table& t = std::get<Table>(b);
    EXPECT_EQ(t.spans, (std::vector<double>{214, 500}));
    EXPECT_EQ(t.declared_columns, 2);
    ASSERT_EQ(t.rows.size(), 3u);
    // The merged row keeps its single width of 714 instead of being split into the columns it
    // covers.
    EXPECT_EQ(t.rows[0].spans, std::vector<double>{714});
    EXPECT_EQ(t.rows[1].spans, (std::vector<double>{214, 500}));
    EXPECT_EQ(t.rows[2].spans, (std::vector<double>{500, 214}));
    EXPECT_EQ(metin(t.rows[0].cells.at(0)), "DAVACI : Ali|");
  }
  EXPECT_FALSE(std::get<Table>(geri.blocks[0]).borderless);
  EXPECT_TRUE(std::get<Table>(geri.blocks[1]).borderless);
  ASSERT_EQ(geri.headers.size(), 2u);
  for (std::size_t i = 0; i < 2; ++i) {
    EXPECT_EQ(geri.headers[i].attrs, belge.headers[i].attrs);
    EXPECT_EQ(metin(geri.headers[i].blocks), metin(belge.headers[i].blocks));
  }
  ASSERT_EQ(geri.footers.size(), 1u);
  EXPECT_EQ(geri.footers[0].attrs, belge.footers[0].attrs);
  // The number's own paragraph comes back as a blank that holds its place and alignment.
  EXPECT_EQ(metin(geri.footers[0].blocks), "Av. Ali| |");
}

// The sources exist but are not archives. The first call must report a DOCX error, the second any
// conversion error, and neither may leave an empty or half-written target.
TEST(Ceviriciler, BasarisizDonusumHedefBirakmaz) {
  test::GeciciKlasor klasor;
  const auto bozuk = klasor.yaz("bozuk.docx", "PK değil");
  EXPECT_THROW(docx2udf_cevir(bozuk, klasor / "bozuk.udf", {}), DocxHatasi);
  const auto bozuk_udf = klasor.yaz("bozuk_kaynak.udf", "değil");
  EXPECT_THROW(udf2docx_cevir(bozuk_udf, klasor / "bozuk2.docx", {}), DonusumHatasi);
  EXPECT_FALSE(std::filesystem::exists(klasor / "bozuk.udf"));
  EXPECT_FALSE(std::filesystem::exists(klasor / "bozuk2.docx"));
}

}  // namespace
}  // namespace donusum
