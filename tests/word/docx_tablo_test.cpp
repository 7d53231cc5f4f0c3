#include "word/okuma/docx_tablo.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tests/word/docx_ornekleri.hpp"
#include "word/okuma/docx_oku.hpp"

namespace donusum {
namespace {
using ::testing::DoubleNear;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::Pointwise;

std::string hucre(std::string_view metin, std::string_view ozellik = "") {
  return "<w:tc>" + (ozellik.empty() ? "" : "<w:tcPr>" + std::string(ozellik) + "</w:tcPr>") +
         "<w:p><w:r><w:t>" + std::string(metin) + "</w:t></w:r></w:p></w:tc>";
}
std::string satir(std::string_view hucreler) {
  return "<w:tr>" + std::string(hucreler) + "</w:tr>";
}
std::string izgara(std::initializer_list<int> twipler) {
  std::string x = "<w:tblGrid>";
  for (int t : twipler) x += "<w:gridCol w:w=\"" + std::to_string(t) + "\"/>";
  return x + "</w:tblGrid>";
}
std::string kenarlar(std::string_view kap, std::string_view val) {
  std::string x = "<w:" + std::string(kap) + ">";
  for (const char* yan : {"top", "left", "bottom", "right", "insideH", "insideV"})
    x += "<w:" + std::string(yan) + " w:val=\"" + std::string(val) + "\" w:sz=\"4\"/>";
  return x + "</w:" + std::string(kap) + ">";
}

std::string hucre_metni(const Cell& c) {
  std::string s;
  for (const Block& b : c)
    if (const auto* p = std::get_if<Paragraph>(&b)) s += paragraph_text(*p);
  return s;
}

class DocxTablo : public ::testing::Test {
 protected:
  test::GeciciKlasor klasor;

  Table tablo(std::string_view tbl, std::string_view stiller = "") {
    std::vector<std::pair<std::string, std::string>> iliskiler, parcalar;
    if (!stiller.empty()) {
      iliskiler.emplace_back("rIdS", "styles.xml");
      parcalar.emplace_back("word/styles.xml", "<w:styles " + std::string(test::W_AD_ALANLARI) +
                                                   ">" + std::string(stiller) + "</w:styles>");
    }
    const auto bloklar = docx_oku(test::docx_paketle(klasor, tbl, iliskiler, parcalar)).blocks;
    return std::get<Table>(bloklar.at(0));
  }
};

TEST_F(DocxTablo, IzgaraGenislikleriVeBirlesikHucreler) {
  // Two columns of 100 and 200 pt; the first row's cell spans both, the second column's
  // cells are merged downwards over rows 2 and 3.
  const Table t = tablo("<w:tbl>" + izgara({2000, 4000}) +
                        satir(hucre("DAVACI : Ali", "<w:gridSpan w:val=\"2\"/>")) +
                        satir(hucre("a") + hucre("üst", "<w:vMerge w:val=\"restart\"/>")) +
                        satir(hucre("b") + hucre("gizli", "<w:vMerge/>")) + "</w:tbl>");
  ASSERT_EQ(t.rows.size(), 3u);
  EXPECT_THAT(t.spans, Pointwise(DoubleNear(1e-9), {100.0, 200.0}));
  EXPECT_EQ(t.declared_columns, 2);
  EXPECT_THAT(t.rows[0].spans, Pointwise(DoubleNear(1e-9), {300.0}));
  EXPECT_EQ(hucre_metni(t.rows[0].cells.at(0)), "DAVACI : Ali");
  EXPECT_THAT(t.rows[2].spans, Pointwise(DoubleNear(1e-9), {100.0, 200.0}));
  EXPECT_EQ(hucre_metni(t.rows[1].cells.at(1)), "üst");
  EXPECT_THAT(t.rows[2].cells.at(1), IsEmpty());
  EXPECT_EQ(hucre_metni(t.rows[2].cells.at(0)), "b");
  EXPECT_TRUE(t.borderless);
}

TEST_F(DocxTablo, IzgarasizHucreGenislikleri) {
  const std::string dxa = "<w:tcW w:w=\"1440\" w:type=\"dxa\"/>";
  // Cell widths serve where the grid is missing; a row with a cell of unknown width has none.
  const Table t = tablo(
      "<w:tbl>" + satir(hucre("a", dxa) + hucre("b", "<w:tcW w:w=\"2880\"/>")) +
      satir(hucre("c", dxa) + hucre("d", "<w:tcW w:w=\"50\" w:type=\"pct\"/>")) +
      satir(hucre("e", "<w:hMerge w:val=\"restart\"/>" + dxa) + hucre("", "<w:hMerge/>" + dxa)) +
      "</w:tbl>");
  EXPECT_THAT(t.spans, Pointwise(DoubleNear(1e-9), {72.0, 144.0}));
  EXPECT_THAT(t.rows[1].spans, IsEmpty());
  ASSERT_EQ(t.rows[2].cells.size(), 1u);
  EXPECT_THAT(t.rows[2].spans, Pointwise(DoubleNear(1e-9), {144.0}));
  // A broken grid span or a row before its grid columns stays within the grid.
  const Table k = tablo("<w:tbl>" + izgara({1000, 1000, 1000}) +
                        "<w:tr><w:trPr><w:gridBefore w:val=\"1\"/></w:trPr>" +
                        hucre("x", "<w:gridSpan w:val=\"99999\"/>") + "</w:tr></w:tbl>");
  EXPECT_THAT(k.rows[0].spans, Pointwise(DoubleNear(1e-9), {100.0}));
}

TEST_F(DocxTablo, EtkinKenarlar) {
  const std::string izgara_stili =
      "<w:style w:type=\"table\" w:styleId=\"TableGrid\"><w:basedOn w:val=\"TableNormal\"/>"
      "<w:tblPr>" +
      kenarlar("tblBorders", "single") +
      "</w:tblPr></w:style>"
      "<w:style w:type=\"table\" w:default=\"1\" w:styleId=\"TableNormal\"/>";
  const std::string dongu =
      "<w:style w:type=\"table\" w:styleId=\"A\"><w:basedOn w:val=\"B\"/></w:style>"
      "<w:style w:type=\"table\" w:styleId=\"B\"><w:basedOn w:val=\"A\"/></w:style>";
  const std::string govde = satir(hucre("a") + hucre("b"));
  const std::string baslik_kenarli =
      "<w:style w:type=\"table\" w:styleId=\"L\"><w:tblStylePr w:type=\"firstRow\"><w:tcPr>" +
      kenarlar("tcBorders", "single") + "</w:tcPr></w:tblStylePr></w:style>";
  const struct {
    const char* ad;
    std::string tblpr, satirlar, stiller;
    bool kenarsiz;
  } durumlar[] = {
      {"stil ve kenar yok", "", govde, "", true},
      {"izgara stili", "<w:tblStyle w:val=\"TableGrid\"/>", govde, izgara_stili, false},
      {"izgara stili kenarlari kapatilmis",
       "<w:tblStyle w:val=\"TableGrid\"/>" + kenarlar("tblBorders", "none"), govde, izgara_stili,
       true},
      {"nil kenarlar", kenarlar("tblBorders", "nil"), govde, "", true},
      {"tek bir hucre kenari", "",
       satir(hucre("a", "<w:tcBorders><w:bottom w:val=\"single\"/></w:tcBorders>") + hucre("b")),
       "", false},
      {"kenarli varsayilan tablo stili", "", govde,
       "<w:style w:type=\"table\" w:default=\"1\" w:styleId=\"T\"><w:tblPr>" +
           kenarlar("tblBorders", "single") + "</w:tblPr></w:style>",
       false},
      // A region's borders count where the table's w:tblLook switches the region on: by
      // attribute, which wins over the old hexadecimal mask, or by the mask alone.
      {"ust satir kosulunda kenar", "<w:tblStyle w:val=\"L\"/><w:tblLook w:firstRow=\"1\"/>", govde,
       baslik_kenarli, false},
      {"ust satir kapali", "<w:tblStyle w:val=\"L\"/><w:tblLook w:val=\"04A0\" w:firstRow=\"0\"/>",
       govde, baslik_kenarli, true},
      {"eski maskeyle ust satir", "<w:tblStyle w:val=\"L\"/><w:tblLook w:val=\"0020\"/>", govde,
       baslik_kenarli, false},
      {"tblLook yok", "<w:tblStyle w:val=\"L\"/>", govde, baslik_kenarli, true},
      {"dongulu stil zinciri", "<w:tblStyle w:val=\"A\"/>", govde, dongu, true},
      {"olmayan stil", "<w:tblStyle w:val=\"Yok\"/>", govde, izgara_stili, true},
  };
  for (const auto& d : durumlar) {
    SCOPED_TRACE(d.ad);
    EXPECT_EQ(tablo("<w:tbl><w:tblPr>" + d.tblpr + "</w:tblPr>" + izgara({1000, 1000}) +
                        d.satirlar + "</w:tbl>",
                    d.stiller)
                  .borderless,
              d.kenarsiz);
  }
}

// The regions of each cell of a 5 × 4 table, by the switches of w:tblLook and the band sizes:
// one letter per region in the order they apply (w whole table, h/H odd/even row band, v/V odd/even
// column band, f/l first/last column, F/L first/last row, corners as NE, NW, SE, SW by 1-4), rows
// by "|".
TEST(TabloBolgeleri, BantlarVeKoseler) {
  const auto harita = [](const TabloGorunumu& g) {
    constexpr char HARF[BOLGE_SAYISI + 1] = "wvVhHflFL1234";
    std::string s;
    for (int i = 0; i < 5; ++i) {
      if (i > 0) s += "|";
      for (int j = 0; j < 4; ++j) {
        if (j > 0) s += " ";
        const TabloBolgeleri b = hucre_bolgeleri(g, i, 5, j, 4);
        for (int k = 0; k < BOLGE_SAYISI; ++k)
          if (b & (1u << k)) s += HARF[k];
      }
    }
    return s;
  };
  TabloGorunumu hepsi_kapali;
  hepsi_kapali.yatay_bant = hepsi_kapali.dikey_bant = false;
  EXPECT_EQ(harita(hepsi_kapali), "w w w w|w w w w|w w w w|w w w w|w w w w");
  // Without w:tblLook only the bands, from the first row and column.
  EXPECT_EQ(harita(TabloGorunumu{}),
            "wvh wVh wvh wVh|wvH wVH wvH wVH|wvh wVh wvh wVh|wvH wVH wvH wVH|wvh wVh wvh wVh");
  // Word's usual look (04A0): header row and first column, row bands below the header.
  TabloGorunumu olagan;
  olagan.ilk_satir = olagan.ilk_sutun = true;
  olagan.dikey_bant = false;
  EXPECT_EQ(harita(olagan), "wfF2 wF wF wF|whf wh wh wh|wHf wH wH wH|whf wh wh wh|wHf wH wH wH");
  // Every part on, bands two rows high and three columns wide.
  TabloGorunumu tam;
  tam.ilk_satir = tam.son_satir = tam.ilk_sutun = tam.son_sutun = true;
  tam.satir_bandi = 2;
  tam.sutun_bandi = 3;
  EXPECT_EQ(harita(tam),
            "wfF2 wvF wvF wlF1|whf wvh wvh whl|whf wvh wvh whl|wHf wvH wvH wHl|wfL4 wvL wvL wlL3");
}

}  // namespace
}  // namespace donusum
