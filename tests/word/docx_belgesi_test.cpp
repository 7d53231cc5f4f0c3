/*
 * Checks the DOCX writer at two depths. Some tests build the package in memory, pull single parts
 * out of it and look at their XML, above all at the order of child elements. Others write a file
 * and read it back with the project's own reader. One sample document feeds both kinds, so a
 * change to it shifts expectations in several tests at once.
 */
#include "word/yazma/docx_belgesi.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <pugixml.hpp>

#include "core/hatalar.hpp"
#include "tests/word/docx_ornekleri.hpp"
#include "word/okuma/docx_oku.hpp"
#include "word/yazma/docx_yaz.hpp"

namespace donusum {
namespace {
using ::testing::HasSubstr;

// A read that yields no value becomes an empty string, so a part that is not there fails the
// comparison instead of stopping the test. The limit on the unpacked size is 64 MB.
std::string parca(const std::string& paket, std::string_view ad) {
  return ZipArsivi(paket).oku(ad, 1 << 26, true).value_or("");
}

// Holds a paragraph with each length set, a picture, a table with a nested table and a short row,
// a page break and both bands. Many expected values in the tests follow from the numbers chosen
// here.
Document ornek_belge() {
  Document b;
  b.margins = {30, 40, 50, 60};
  b.orientation = 2;
  // Text with markup characters and a control character, to test escaping and dropping. Sizes
  // shrink to three quarters on the way: 16 comes back as 12, and the default 12 as 9.
  b.blocks.push_back(make_paragraph({make_segment("Çağrı <&> ", true, false, true, 16),
                                     make_segment("ışık\x01\tsonu", false, true)},
                                    2, 10, 5, -7, 3, 4, 0.5));
  Image resim;
  resim.data = test::png(40, 20);
  b.blocks.push_back(resim);
  Table t;
  t.declared_columns = 2;
  // Shares rather than lengths: the second column is three times as wide as the first.
  t.spans = {1, 3};
  Table ic;
  ic.rows.push_back({{{make_paragraph({make_segment("iç")})}}, {}});
  // The second cell repeats the picture from the body, so that sharing of the media part can be
  // seen, and it ends with a table, so the writer has to add a closing paragraph.
  t.rows.push_back(
      {{{make_paragraph({make_segment("a", false, false, false, 12)})}, {resim, ic}}, {}});
  // One cell under two declared columns, which the writer has to stretch across both.
  t.rows.push_back({{{make_paragraph({make_segment("geniş")})}}, {}});
  b.blocks.push_back(t);
  b.blocks.push_back(PageBreak{});
  b.headers.push_back({{make_paragraph({make_segment("Üst bilgi")})}, {}});
  b.footers.push_back({{make_paragraph({make_segment("Alt bilgi")})}, {}});
  return b;
}

// What Word needs: the children of these elements in the schema's order.
TEST(DocxBelgePaketi, AltOgelerSemaSirasinda) {
  // For each parent, the children it may have, in the order the schema asks for. An element that
  // is not listed also fails, so a new child in the writer needs an entry here at its right place.
  const std::pair<std::string, std::vector<std::string>> siralar[] = {
      {"w:pPr",
       {"w:pStyle", "w:keepNext", "w:pageBreakBefore", "w:spacing", "w:ind", "w:jc", "w:rPr"}},
      {"w:rPr", {"w:rStyle", "w:rFonts", "w:b", "w:i", "w:sz", "w:szCs", "w:u", "w:lang"}},
      {"w:tblPr",
       {"w:tblStyle", "w:tblW", "w:tblInd", "w:tblBorders", "w:tblLayout", "w:tblCellMar",
        "w:tblLook"}},
      {"w:tcPr", {"w:tcW", "w:gridSpan"}},
      {"w:tbl", {"w:tblPr", "w:tblGrid", "w:tr"}},
      {"w:sectPr", {"w:headerReference", "w:footerReference", "w:pgSz", "w:pgMar", "w:cols"}},
      {"w:style",
       {"w:name", "w:basedOn", "w:uiPriority", "w:semiHidden", "w:unhideWhenUsed", "w:qFormat",
        "w:pPr", "w:rPr", "w:tblPr"}},
  };
  const std::string paket = docx_belgesi(ornek_belge()).paket();
  for (const std::string ad : {"word/document.xml", "word/styles.xml", "word/header1.xml"}) {
    pugi::xml_document xml;
    ASSERT_TRUE(xml.load_string(parca(paket, ad).c_str())) << ad;
    for (const auto& [ust, sira] : siralar) {
      for (const pugi::xpath_node dugum : xml.select_nodes(("//" + ust).c_str())) {
        // The place in the list reached so far. The search for the next child starts there and not
        // at the front: after w:jc at place 5, a w:ind at place 4 is no longer found. The place
        // itself is included, so repeated rows or references pass.
        std::size_t konum = 0;
        for (const pugi::xml_node cocuk : dugum.node().children()) {
          const auto bulunan = std::find(sira.begin() + static_cast<std::ptrdiff_t>(konum),
                                         sira.end(), std::string(cocuk.name()));
          EXPECT_NE(bulunan, sira.end()) << ad << ": " << ust << " / " << cocuk.name();
          // After a miss the place stays where it was, so the remaining children are still checked
          // and reported.
          if (bulunan != sira.end()) konum = static_cast<std::size_t>(bulunan - sira.begin());
        }
      }
    }
    // A cell and a header end with a paragraph.
    for (const pugi::xpath_node tc : xml.select_nodes("//w:tc"))
      EXPECT_STREQ(tc.node().last_child().name(), "w:p");
  }
}

TEST(DocxBelgePaketi, ParcalarVeIliskiler) {
  // The package is built once in memory and its parts are read from that string; no file is
  // involved.
  const std::string paket = docx_belgesi(ornek_belge()).paket();
  const std::string turler = parca(paket, "[Content_Types].xml");
  for (const char* tur : {"/word/document.xml", "/word/styles.xml", "/word/settings.xml",
                          "/word/header1.xml", "/word/footer1.xml", "/docProps/core.xml"})
    EXPECT_THAT(turler, HasSubstr(tur));
  const std::string iliskiler = parca(paket, "word/_rels/document.xml.rels");
  EXPECT_THAT(iliskiler, HasSubstr("Target=\"media/image1.png\""));
  // The same picture twice is one media part.
  EXPECT_THAT(iliskiler, ::testing::Not(HasSubstr("image2")));
  // The picture's bytes go in unchanged, without being encoded again.
  EXPECT_EQ(parca(paket, "word/media/image1.png"), test::png(40, 20));
  EXPECT_THAT(parca(paket, "word/header1.xml"), HasSubstr("Üst bilgi"));
  EXPECT_THAT(parca(paket, "word/footer1.xml"), HasSubstr("Alt bilgi"));
  const std::string govde = parca(paket, "word/document.xml");
  EXPECT_THAT(govde, HasSubstr("w:orient=\"landscape\""));
  // Margins are written in twentieths of a point: left 30 becomes 600, right 40 becomes 800, top
  // 50 becomes 1000 and bottom 60 becomes 1200.
  EXPECT_THAT(govde, HasSubstr("w:top=\"1000\" w:right=\"800\" w:bottom=\"1200\" w:left=\"600\""));
  // Plain text says that it is not bold instead of leaving the element out, so bold coming from a
  // style cannot reach it.
  EXPECT_THAT(govde, HasSubstr("<w:b w:val=\"0\"/>"));
}

TEST(DocxBelgePaketi, KenarBosluklari) {
  // Side margins are unsigned in the schema; top and bottom may be negative.
  Document b;
  // Left, right, top, bottom: the negative sides are raised to 0, while the top becomes -7 times
  // 20, or -140, and the bottom 160.
  b.margins = {-5, -6, -7, 8};
  EXPECT_THAT(parca(docx_belgesi(b).paket(), "word/document.xml"),
              HasSubstr("w:top=\"-140\" w:right=\"0\" w:bottom=\"160\" w:left=\"0\""));
}

TEST(DocxBelgePaketi, GecersizUzunlukHataVerir) {
  Document b;
  b.margins.left = std::nan("");
  // The lambda covers both building and packing, so the test does not depend on which of the two
  // notices the NaN.
  EXPECT_THAT([&] { docx_belgesi(b).paket(); }, ThrowsMessage<DocxHatasi>(HasSubstr("sayı değil")));
}

// Our writer, our package layer and our reader agree on everything a DOCX carries across.
TEST(DocxBelgePaketi, YazilaniOkurGeriAlir) {
  test::GeciciKlasor klasor;
  docx_yaz(ornek_belge(), klasor / "gidis.docx");
  const auto bloklar = docx_oku(klasor / "gidis.docx").blocks;
  // Paragraph, image paragraph and image, table, page break (its paragraph holds nothing else).
  ASSERT_EQ(bloklar.size(), 5u);

  const Paragraph& p = std::get<Paragraph>(bloklar[0]);
  EXPECT_EQ(p.align, 2);
  EXPECT_EQ(p.left, 10);
  EXPECT_EQ(p.right, 5);
  // The negative first line has to survive as a hanging indent with its sign.
  EXPECT_EQ(p.first, -7);
  EXPECT_EQ(p.space_above, 3);
  EXPECT_EQ(p.space_below, 4);
  EXPECT_EQ(p.line_spacing, 0.5);
  ASSERT_EQ(p.segs.size(), 2u);
  EXPECT_EQ(p.segs[0].text, "Çağrı <&> ");
  // 16 times three quarters.
  EXPECT_EQ(p.segs[0].size, 12.0);
  EXPECT_TRUE(p.segs[0].bold && p.segs[0].under && !p.segs[0].italic);
  // The control character is dropped; the tab survives.
  EXPECT_EQ(p.segs[1].text, "ışık\tsonu");
  EXPECT_EQ(p.segs[1].size, 9.0);

  EXPECT_EQ(std::get<Image>(bloklar[2]).data, test::png(40, 20));
  const Table& t = std::get<Table>(bloklar[3]);
  ASSERT_EQ(t.rows.size(), 2u);
  ASSERT_EQ(t.rows[0].cells.size(), 2u);
  // 12 becomes 11.25 in a cell, which the file holds as 11.5.
  EXPECT_EQ(std::get<Paragraph>(t.rows[0].cells[0].at(0)).segs.at(0).size, 11.5);
  // Image paragraph, image, the nested table, then the empty paragraph that closes the cell.
  const Cell& ikinci = t.rows[0].cells[1];
  // A closing paragraph is needed because a DOCX cell may not end with a table; on reading it
  // counts as a block of the cell.
  ASSERT_EQ(ikinci.size(), 4u);
  EXPECT_TRUE(std::holds_alternative<Image>(ikinci[1]));
  EXPECT_TRUE(std::holds_alternative<Table>(ikinci[2]));
  EXPECT_EQ(t.rows[1].cells.size(), 1u);  // the merged short row is read once
  EXPECT_TRUE(std::holds_alternative<PageBreak>(bloklar[4]));
}

// The writer's fixtures as files, read back by our reader. With DORVELIN_DOCX_CIKTI set they
// stay in that folder for scripts/word_denetle.sh (LibreOffice and python-docx).
TEST(DocxBelgePaketi, FiksturlerOkunur) {
  std::vector<std::pair<std::string, Document>> belgeler;
  belgeler.emplace_back("ornek", ornek_belge());
  belgeler.emplace_back("bos", Document{});
  Document tablolar;
  Table t;
  t.declared_columns = 3;
  t.spans = {1, 2, 1};
  // This row's own widths 2, 1, 1 differ from the table's 1, 2, 1, so its cell edges do not fall
  // on those of the columns.
  t.rows.push_back({{{make_paragraph({make_segment("bir")})},
                     {make_paragraph({make_segment("iki")})},
                     {make_paragraph({make_segment("üç")})}},
                    {2, 1, 1}});
  // Two cells where three columns are declared, and a page break inside a cell.
  t.rows.push_back({{{make_paragraph({make_segment("kısa")})},
                     {make_paragraph({make_segment("satır")}), PageBreak{}}},
                    {}});
  // A row with no cells at all; the file must still open.
  t.rows.push_back({});
  tablolar.blocks.push_back(t);
  // The same table again without borders and without a declared count, so the writer has to find
  // the number of columns itself. It then goes into a cell beside an empty one.
  t.borderless = true;
  t.declared_columns = 0;
  Table dis;
  dis.rows.push_back({{{t, make_paragraph({make_segment("iç tablodan sonra")})}, {}}, {}});
  tablolar.blocks.push_back(dis);
  belgeler.emplace_back("tablolar", tablolar);
  Document resimler;
  // Wide, tall, narrow and tiny pictures, so that scaling to the page is tried from several sides.
  for (const auto& [w, h] : {std::pair{800, 600}, {600, 800}, {300, 600}, {1000, 500}, {2, 1}}) {
    Image resim;
    resim.data = test::png(w, h);
    resimler.blocks.push_back(resim);
  }
  Image bozuk;
  // Bytes that are not a picture must not keep the document from being written and read.
  bozuk.data = "bozuk";
  resimler.blocks.push_back(bozuk);
  belgeler.emplace_back("resimler", resimler);

  test::GeciciKlasor gecici;
  const char* ortam = std::getenv("DORVELIN_DOCX_CIKTI");
  const std::filesystem::path klasor = ortam ? std::filesystem::path(ortam) : gecici.yol();
  for (const auto& [ad, belge] : belgeler) {
    SCOPED_TRACE(ad);
    const auto yol = klasor / (ad + ".docx");
    // Stands outside the check below, so an error in writing ends the whole test and the later
    // documents are not tried.
    docx_yaz(belge, yol);
    EXPECT_NO_THROW(docx_oku(yol));
  }
}

}  // namespace
}  // namespace donusum
