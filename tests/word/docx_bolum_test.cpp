#include "word/docx_bolum.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tests/word/docx_ornekleri.hpp"
#include "word/docx_oku.hpp"

namespace donusum {
namespace {
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using Nitelikler = std::vector<std::pair<std::string, std::string>>;

std::string p(std::string_view runlar) { return "<w:p>" + std::string(runlar) + "</w:p>"; }
std::string r(std::string_view metin) {
  return "<w:r><w:t xml:space=\"preserve\">" + std::string(metin) + "</w:t></w:r>";
}
std::string alan(std::string_view komut, std::string_view deger) {
  return "<w:r><w:fldChar w:fldCharType=\"begin\"/></w:r><w:r><w:instrText xml:space=\"preserve\">" +
         std::string(komut) + "</w:instrText></w:r><w:r><w:fldChar w:fldCharType=\"separate\"/>"
         "</w:r>" + r(deger) + "<w:r><w:fldChar w:fldCharType=\"end\"/></w:r>";
}

std::string bant_metni(const Band& b) {
  std::string s;
  for (const Block& blok : b.blocks)
    if (const auto* para = std::get_if<Paragraph>(&blok)) {
      if (!s.empty()) s += "|";
      for (const Segment& seg : para->segs) s += seg.text;
    }
  return s;
}

class DocxBolum : public ::testing::Test {
 protected:
  test::GeciciKlasor klasor;

  // A body with the given section properties; `parcalar` are header and footer parts by
  // name (header1.xml, footer1.xml, ...), each reachable as relationship "r" + its name.
  Document oku(std::string_view sectpr, const std::vector<std::pair<std::string, std::string>>&
                                           parcalar = {},
              std::string_view govde = "") {
    std::vector<std::pair<std::string, std::string>> iliskiler, girdiler;
    for (const auto& [ad, icerik] : parcalar) {
      const bool ust = ad.starts_with("header");
      iliskiler.emplace_back("r" + ad, ad);
      girdiler.emplace_back("word/" + ad, std::string("<w:") + (ust ? "hdr " : "ftr ") +
                                              std::string(test::W_AD_ALANLARI) + ">" + icerik +
                                              (ust ? "</w:hdr>" : "</w:ftr>"));
    }
    return docx_oku(test::docx_paketle(klasor,
                                       std::string(govde) + p(r("Gövde")) + std::string(sectpr),
                                       iliskiler, girdiler));
  }
};

TEST_F(DocxBolum, KenarlarVeYon) {
  const Document yatay = oku(
      "<w:sectPr><w:pgSz w:w=\"16838\" w:h=\"11906\" w:orient=\"landscape\"/>"
      "<w:pgMar w:top=\"-1440\" w:right=\"1134\" w:bottom=\"720\" w:left=\"2268\" w:header=\"708\"/>"
      "</w:sectPr>");
  EXPECT_EQ(yatay.orientation, 2);
  EXPECT_DOUBLE_EQ(yatay.margins.top, 72.0);
  EXPECT_DOUBLE_EQ(yatay.margins.right, 56.7);
  EXPECT_DOUBLE_EQ(yatay.margins.bottom, 36.0);
  EXPECT_DOUBLE_EQ(yatay.margins.left, 113.4);
  // Width beyond height says landscape also without the attribute; missing sides keep the
  // default, and so does a body without section properties.
  const Document genis = oku("<w:sectPr><w:pgSz w:w=\"16838\" w:h=\"11906\"/>"
                            "<w:pgMar w:top=\"x\" w:left=\"0\"/></w:sectPr>");
  EXPECT_EQ(genis.orientation, 2);
  EXPECT_EQ(genis.margins.top, VARSAYILAN_KENAR);
  EXPECT_EQ(genis.margins.left, 0.0);
  const Document yok = oku("");
  EXPECT_EQ(yok.orientation, 1);
  EXPECT_EQ(yok.margins.bottom, VARSAYILAN_KENAR);
  EXPECT_THAT(yok.headers, IsEmpty());
}

TEST_F(DocxBolum, IlkSayfaBandiVeSayfaNumarasi) {
  const Document b = oku(
      "<w:sectPr><w:headerReference w:type=\"first\" r:id=\"rheader1.xml\"/>"
      "<w:headerReference w:type=\"default\" r:id=\"rheader2.xml\"/>"
      "<w:footerReference w:type=\"default\" r:id=\"rfooter1.xml\"/>"
      "<w:footerReference w:type=\"first\" r:id=\"rfooter2.xml\"/><w:titlePg/></w:sectPr>",
      {{"header1.xml", p(r("T.C. ANKARA 3. İŞ MAHKEMESİ"))},
       {"header2.xml", p(r("Esas No: 2026/12 ") + alan(" PAGE ", "1"))},
       {"footer1.xml", p(r("Av. Ali Veli")) + p(r("Sayfa ") + alan(" PAGE \\* MERGEFORMAT", "1")) +
                           p("")},
       {"footer2.xml", p("")}});
  ASSERT_EQ(b.headers.size(), 2u);
  EXPECT_EQ(bant_metni(b.headers[0]), "T.C. ANKARA 3. İŞ MAHKEMESİ");
  EXPECT_EQ(b.headers[0].attrs, (Nitelikler{{"startPage", "1"}, {"stopPage", "1"}}));
  // A header cannot show a page number: the field keeps its value as text.
  EXPECT_EQ(bant_metni(b.headers[1]), "Esas No: 2026/12 1");
  EXPECT_EQ(b.headers[1].attrs, (Nitelikler{{"startPage", "2"}}));
  // The empty first-page footer gives no band.
  ASSERT_EQ(b.footers.size(), 1u);
  EXPECT_EQ(bant_metni(b.footers[0]), "Av. Ali Veli|");
  EXPECT_EQ(b.footers[0].attrs, (Nitelikler{{"startPage", "2"},
                                             {"pageNumber-spec", "BSP"},
                                             {"pageNumber-foreStr", "Sayfa "}}));
}

TEST_F(DocxBolum, AltlikSayfaAlanlari) {
  const std::string basit = "<w:fldSimple w:instr=\" PAGE \">" + r("4") + "</w:fldSimple>";
  const struct {
    const char* ad;
    std::string altlik;
    std::string metin;
    Nitelikler nitelikler;
  } durumlar[] = {
      {"basit alan", p(basit), "", {{"pageNumber-spec", "BSP"}}},
      {"degersiz karmasik alan",
       p(r("- ") + "<w:r><w:fldChar w:fldCharType=\"begin\"/><w:instrText>page</w:instrText>"
                   "<w:fldChar w:fldCharType=\"end\"/></w:r>"),
       "",
       {{"pageNumber-spec", "BSP"}, {"pageNumber-foreStr", "- "}}},
      {"sonrasinda metin: duz metin kalir",
       p(r("Sayfa ") + alan("PAGE", "1") + r(" / ") + alan("NUMPAGES", "3")),
       "Sayfa 1 / 3",
       {}},
      {"sonraki paragrafta metin", p(basit) + p(r("Adres")), "4|Adres", {}},
      {"sayfa numarasi olmayan alan", p(alan("PAGEREF _Toc1", "7")), "7", {}},
  };
  for (const auto& d : durumlar) {
    SCOPED_TRACE(d.ad);
    const Document b =
        oku("<w:sectPr><w:footerReference r:id=\"rfooter1.xml\"/></w:sectPr>", {{"footer1.xml", d.altlik}});
    ASSERT_EQ(b.footers.size(), 1u);
    EXPECT_EQ(bant_metni(b.footers[0]), d.metin);
    EXPECT_EQ(b.footers[0].attrs, d.nitelikler);
  }
}

TEST_F(DocxBolum, OncekiBolumdenMirasVeResimsizBant) {
  // The last section names no header: the earlier section's one holds. A picture in a band
  // would point into the band's own relationships and is left out.
  const Document b = oku(
      "<w:sectPr/>",
      {{"header1.xml", p(r("Üst") + "<w:r><w:drawing><a:blip r:embed=\"rheader1.xml\"/></w:drawing></w:r>")}},
      p("<w:pPr><w:sectPr><w:headerReference w:type=\"default\" r:id=\"rheader1.xml\"/>"
        "</w:sectPr></w:pPr>"));
  ASSERT_EQ(b.headers.size(), 1u);
  ASSERT_EQ(b.headers[0].blocks.size(), 1u);
  EXPECT_EQ(bant_metni(b.headers[0]), "Üst");
  EXPECT_THAT(b.headers[0].attrs, IsEmpty());
  EXPECT_THAT(b.footers, IsEmpty());
}

// A section that starts on a new page breaks the page after the paragraph closing the section
// before it; the type is the next section's (nextPage when it names none), and a break that
// stands there already is not doubled.
TEST_F(DocxBolum, BolumSonuSayfaKirar) {
  const auto kapanan = [](std::string_view metin) {
    return "<w:p><w:pPr><w:sectPr><w:pgSz w:w=\"11906\" w:h=\"16838\"/></w:sectPr></w:pPr>" +
           r(metin) + "</w:p>";
  };
  const auto dizi = [](const Document& belge) {
    std::string s;
    for (const Block& b : belge.blocks) {
      if (std::holds_alternative<PageBreak>(b)) {
        s += "|";
      } else if (const auto* para = std::get_if<Paragraph>(&b)) {
        for (const Segment& seg : para->segs) s += seg.text;
      } else {
        s += "T";
      }
    }
    return s;
  };
  const std::string surekli = "<w:type w:val=\"continuous\"/>";
  const std::pair<std::string, std::string> durumlar[] = {
      // The body's section names no type: a new page after A. B closes a continuous section:
      // none after A, a new page after B.
      {kapanan("A") + p(r("B")), "A|BGövde"},
      {kapanan("A") + "<w:p><w:pPr><w:sectPr>" + surekli + "</w:sectPr></w:pPr>" + r("B") +
           "</w:p>",
       "AB|Gövde"},
      // A table after the break, and a page break before the next paragraph, stand once.
      {kapanan("A") + "<w:tbl><w:tr><w:tc>" + p(r("h")) + "</w:tc></w:tr></w:tbl>", "A|TGövde"},
      {kapanan("A") + "<w:p><w:pPr><w:pageBreakBefore/></w:pPr>" + r("B") + "</w:p>", "A|BGövde"},
  };
  for (const auto& [govde, beklenen] : durumlar) {
    SCOPED_TRACE(govde);
    EXPECT_EQ(dizi(oku("<w:sectPr/>", {}, govde)), beklenen);
  }
  EXPECT_EQ(dizi(oku("<w:sectPr>" + surekli + "</w:sectPr>", {}, kapanan("A"))), "AGövde");
}

}  // namespace
}  // namespace donusum
