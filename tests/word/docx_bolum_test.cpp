#include "word/okuma/docx_bolum.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tests/word/docx_ornekleri.hpp"
#include "word/okuma/docx_oku.hpp"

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
  return "<w:r><w:fldChar w:fldCharType=\"begin\"/></w:r><w:r><w:instrText "
         "xml:space=\"preserve\">" +
         std::string(komut) +
         "</w:instrText></w:r><w:r><w:fldChar w:fldCharType=\"separate\"/>"
         "</w:r>" +
         r(deger) + "<w:r><w:fldChar w:fldCharType=\"end\"/></w:r>";
}

// The band's paragraphs joined by "|"; "#" stands for the blank that holds the page number's
// place.
std::string bant_metni(const Band& b) {
  std::string s;
  for (const Block& blok : b.blocks)
    if (const auto* para = std::get_if<Paragraph>(&blok)) {
      if (!s.empty()) s += "|";
      s += paragraph_text(*para);
    }
  if (s.ends_with(" ") && !b.attrs.empty() && b.attrs.back().first.starts_with("pageNumber"))
    s.back() = '#';
  return s;
}

class DocxBolum : public ::testing::Test {
 protected:
  test::GeciciKlasor klasor;

  // A body with the given section properties; `parcalar` are header and footer parts by
  // name (header1.xml, footer1.xml, ...), each reachable as relationship "r" + its name.
  Document oku(std::string_view sectpr,
               const std::vector<std::pair<std::string, std::string>>& parcalar = {},
               std::string_view govde = "") {
    std::vector<std::pair<std::string, std::string>> iliskiler, girdiler;
    for (const auto& [ad, icerik] : parcalar) {
      const bool ust = ad.starts_with("header");
      iliskiler.emplace_back("r" + ad, ad);
      girdiler.emplace_back("word/" + ad, std::string("<w:") + (ust ? "hdr " : "ftr ") +
                                              std::string(test::W_AD_ALANLARI) + ">" + icerik +
                                              (ust ? "</w:hdr>" : "</w:ftr>"));
    }
    return docx_oku(test::docx_paketle(
        klasor, std::string(govde) + p(r("Gövde")) + std::string(sectpr), iliskiler, girdiler));
  }
};

TEST_F(DocxBolum, KenarlarVeYon) {
  const Document yatay =
      oku("<w:sectPr><w:pgSz w:w=\"16838\" w:h=\"11906\" w:orient=\"landscape\"/>"
          "<w:pgMar w:top=\"-1440\" w:right=\"1134\" w:bottom=\"720\" w:left=\"2268\" "
          "w:header=\"708\"/>"
          "</w:sectPr>");
  EXPECT_EQ(yatay.orientation, 2);
  EXPECT_DOUBLE_EQ(yatay.margins.top, 72.0);
  EXPECT_DOUBLE_EQ(yatay.margins.right, 56.7);
  EXPECT_DOUBLE_EQ(yatay.margins.bottom, 36.0);
  EXPECT_DOUBLE_EQ(yatay.margins.left, 113.4);
  // Width beyond height says landscape also without the attribute; missing sides keep the
  // default, and so does a body without section properties.
  const Document genis =
      oku("<w:sectPr><w:pgSz w:w=\"16838\" w:h=\"11906\"/>"
          "<w:pgMar w:top=\"x\" w:left=\"0\"/></w:sectPr>");
  EXPECT_EQ(genis.orientation, 2);
  EXPECT_EQ(genis.margins.top, DEFAULT_MARGIN);
  EXPECT_EQ(genis.margins.left, 0.0);
  const Document yok = oku("");
  EXPECT_EQ(yok.orientation, 1);
  EXPECT_EQ(yok.margins.bottom, DEFAULT_MARGIN);
  EXPECT_THAT(yok.headers, IsEmpty());
}

TEST_F(DocxBolum, IlkSayfaBandiVeSayfaNumarasi) {
  const Document b =
      oku("<w:sectPr><w:headerReference w:type=\"first\" r:id=\"rheader1.xml\"/>"
          "<w:headerReference w:type=\"default\" r:id=\"rheader2.xml\"/>"
          "<w:footerReference w:type=\"default\" r:id=\"rfooter1.xml\"/>"
          "<w:footerReference w:type=\"first\" r:id=\"rfooter2.xml\"/><w:titlePg/></w:sectPr>",
          {{"header1.xml", p(r("T.C. ANKARA 3. İŞ MAHKEMESİ"))},
           {"header2.xml", p(r("Esas No: 2026/12 ") + alan(" PAGE ", "1"))},
           {"footer1.xml",
            p(r("Av. Ali Veli")) + p(r("Sayfa ") + alan(" PAGE \\* MERGEFORMAT", "1")) + p("")},
           {"footer2.xml", p("")}});
  ASSERT_EQ(b.headers.size(), 2u);
  EXPECT_EQ(bant_metni(b.headers[0]), "T.C. ANKARA 3. İŞ MAHKEMESİ");
  EXPECT_EQ(b.headers[0].attrs, (Nitelikler{{"startPage", "1"}, {"stopPage", "1"}}));
  // A header's page number is live too.
  EXPECT_EQ(bant_metni(b.headers[1]), "#");
  EXPECT_EQ(b.headers[1].attrs, (Nitelikler{{"startPage", "2"},
                                            {"pageNumber-spec", "BSP"},
                                            {"pageNumber-foreStr", "Esas No: 2026/12 "}}));
  // The empty first-page footer gives no band; the blank paragraph closing the footer goes.
  ASSERT_EQ(b.footers.size(), 1u);
  EXPECT_EQ(bant_metni(b.footers[0]), "Av. Ali Veli|#");
  EXPECT_EQ(b.footers[0].attrs,
            (Nitelikler{
                {"startPage", "2"}, {"pageNumber-spec", "BSP"}, {"pageNumber-foreStr", "Sayfa "}}));
}

// Every page field of a band is live wherever it stands, never a frozen number.
TEST_F(DocxBolum, BantSayfaAlanlari) {
  const std::string basit = "<w:fldSimple w:instr=\" PAGE \">" + r("4") + "</w:fldSimple>";
  const Nitelikler numara{{"pageNumber-spec", "BSP"}};
  const auto onlu = [](std::string on) {
    return Nitelikler{{"pageNumber-spec", "BSP"}, {"pageNumber-foreStr", std::move(on)}};
  };
  const struct {
    const char* ad;
    std::string bant;
    std::string metin;
    Nitelikler nitelikler;
  } durumlar[] = {
      {"basit alan", p(basit), "#", numara},
      {"degersiz karmasik alan",
       p(r("- ") + "<w:r><w:fldChar w:fldCharType=\"begin\"/><w:instrText>page</w:instrText>"
                   "<w:fldChar w:fldCharType=\"end\"/></w:r>"),
       "#", onlu("- ")},
      {"sayfa X / Y", p(r("Sayfa ") + alan("PAGE", "1") + r(" / ") + alan("NUMPAGES", "3")), "#",
       onlu("Sayfa ")},
      {"Page X of Y",
       p(r("Page ") + alan("PAGE", "14") + r(" of ") + "<w:fldSimple w:instr=\"SECTIONPAGES\">" +
         r("14") + "</w:fldSimple>" + r(" pages")),
       "#", onlu("Page ")},
      {"X/Y", p(alan("PAGE", "2") + r("/") + alan("NUMPAGES", "3")), "#", numara},
      {"yazili toplam", p(r("Page ") + alan("PAGE", "14") + r(" of 14")), "#", onlu("Page ")},
      {"sonrasinda metin",
       p(r("- ") + alan("PAGE", "2") + r(" -")),
       "#",
       {{"pageNumber-spec", "BSP"}, {"pageNumber-foreStr", "- "}, {"pageNumber-afterStr", " -"}}},
      {"sonrasinda baska alan", p(alan("PAGE", "2") + r(" ") + alan("DATE", "1.1.2026")), "#",
       numara},
      {"sonraki paragrafta metin: numara sona", p(basit) + p(r("Adres")), "Adres|#", numara},
      {"tablo hucresinde",
       "<w:tbl><w:tr><w:tc>" + p(r("Av. Ali")) + "</w:tc><w:tc>" + p(r("Sayfa ") + basit) +
           "</w:tc></w:tr></w:tbl>" + p(""),
       "#", onlu("Sayfa ")},
      {"iki sayfa alani", p(basit) + p(r("Yine ") + basit), "Yine |#", numara},
      {"yalniz toplam", p(r("Toplam ") + alan("NUMPAGES", "3") + r(" sayfa")), "Toplam  sayfa", {}},
      {"sayfa numarasi olmayan alan", p(alan("PAGEREF _Toc1", "7")), "7", {}},
  };
  for (const auto& d : durumlar) {
    SCOPED_TRACE(d.ad);
    for (const bool ust : {true, false}) {
      const std::string parca = ust ? "header1.xml" : "footer1.xml";
      const Document b = oku(std::string("<w:sectPr><w:") + (ust ? "header" : "footer") +
                                 "Reference r:id=\"r" + parca + "\"/></w:sectPr>",
                             {{parca, d.bant}});
      const std::vector<Band>& bantlar = ust ? b.headers : b.footers;
      ASSERT_EQ(bantlar.size(), 1u);
      EXPECT_EQ(bant_metni(bantlar[0]), d.metin);
      EXPECT_EQ(bantlar[0].attrs, d.nitelikler);
    }
  }
  // The cell keeps its place in the table; the number's paragraph keeps its alignment and the
  // formatting of the shown value.
  const Document b =
      oku("<w:sectPr><w:footerReference r:id=\"rfooter1.xml\"/></w:sectPr>",
          {{"footer1.xml", "<w:tbl><w:tr><w:tc>" + p(r("Sol")) + "</w:tc><w:tc>" +
                               p("<w:pPr><w:jc w:val=\"right\"/></w:pPr>" + r("Sayfa ") +
                                 "<w:fldSimple w:instr=\"PAGE\"><w:r><w:rPr><w:b/></w:rPr><w:t>1"
                                 "</w:t></w:r></w:fldSimple>") +
                               "</w:tc></w:tr></w:tbl>"}});
  ASSERT_EQ(b.footers.size(), 1u);
  const std::vector<Block>& bloklar = b.footers[0].blocks;
  ASSERT_EQ(bloklar.size(), 2u);
  const Table& t = std::get<Table>(bloklar[0]);
  ASSERT_EQ(t.rows.at(0).cells.size(), 2u);
  EXPECT_EQ(t.rows[0].cells[1].size(), 1u);
  const Paragraph& son = std::get<Paragraph>(bloklar[1]);
  EXPECT_EQ(son.align, 2);
  ASSERT_EQ(son.segs.size(), 1u);
  EXPECT_TRUE(son.segs[0].bold);
}

TEST_F(DocxBolum, OncekiBolumdenMirasVeBantResmi) {
  // The last section names no header: the earlier section's one holds. A band's pictures,
  // DrawingML and VML, are named by the band part's own relationships; the same id in the main
  // part's means nothing.
  const std::string resim = "<w:r><w:drawing><a:blip r:embed=\"rId1\"/></w:drawing></w:r>";
  const std::string vml =
      "<w:r><w:pict><v:shape><v:imagedata r:id=\"rId2\"/></v:shape></w:pict></w:r>";
  const std::string logo = test::png(4, 2), muhur = test::png(3, 3);
  test::GeciciKlasor k;
  const auto yol = test::docx_paketle(
      k,
      p("<w:pPr><w:sectPr><w:headerReference w:type=\"default\" r:id=\"rh\"/>"
        "<w:footerReference w:type=\"default\" r:id=\"rf\"/></w:sectPr></w:pPr>") +
          p(r("Gövde")) + "<w:sectPr/>",
      {{"rh", "header1.xml"}, {"rf", "footer1.xml"}, {"rId1", "media/govde.png"}},
      {{"word/header1.xml", "<w:hdr " + std::string(test::W_AD_ALANLARI) +
                                " xmlns:v=\"urn:schemas-microsoft-com:vml\">" +
                                p(r("Üst") + resim) + p(vml) + "</w:hdr>"},
       {"word/_rels/header1.xml.rels",
        "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
        "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/"
        "2006/relationships/image\" Target=\"media/logo.png\"/>"
        "<Relationship Id=\"rId2\" Type=\"http://schemas.openxmlformats.org/officeDocument/"
        "2006/relationships/image\" Target=\"media/muhur.png\"/></Relationships>"},
       {"word/footer1.xml",
        "<w:ftr " + std::string(test::W_AD_ALANLARI) + ">" + p(resim) + "</w:ftr>"},
       {"word/media/logo.png", logo},
       {"word/media/muhur.png", muhur},
       {"word/media/govde.png", test::png(9, 9)}});
  const Document b = docx_oku(yol);
  ASSERT_EQ(b.headers.size(), 1u);
  std::vector<Bytes> resimler;
  for (const Block& blok : b.headers[0].blocks)
    if (const auto* img = std::get_if<Image>(&blok)) resimler.push_back(img->data);
  EXPECT_THAT(resimler, ElementsAre(logo, muhur));
  EXPECT_EQ(std::get<Paragraph>(b.headers[0].blocks.at(0)).segs.at(0).text, "Üst");
  EXPECT_THAT(b.headers[0].attrs, IsEmpty());
  // The footer's part has no relationships: its picture is left out, and so is the band.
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
        s += paragraph_text(*para);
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
