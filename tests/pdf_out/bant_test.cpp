// Headers and footers on the PDF pages: laid out like the body, kept clear of it, their page
// numbers where the document put them; and a petition with bands through all three writers.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <poppler-image.h>
#include <poppler-page-renderer.h>

#include <algorithm>
#include <cstdlib>
#include <set>

#include "core/zip_arsivi.hpp"
#include "pdf_out/pdf_yaz.hpp"
#include "tests/ortak/gecici_klasor.hpp"
#include "tests/pdf_out/pdf_okuyucu.hpp"
#include "tests/word/docx_ornekleri.hpp"
#include "udf/udf_oku.hpp"
#include "udf/udf_yaz.hpp"
#include "word/okuma/docx_oku.hpp"
#include "word/yazma/docx_yaz.hpp"

namespace donusum {
namespace {

namespace fs = std::filesystem;
using testing::ElementsAre;
using testing::HasSubstr;

using Nitelikler = std::vector<std::pair<std::string, std::string>>;

Image resim(Bytes veri) {
  Image img;
  img.data = std::move(veri);
  return img;
}

Band bant(std::vector<Block> bloklar, Nitelikler attrs = {}) {
  Band b;
  b.blocks = std::move(bloklar);
  b.attrs = std::move(attrs);
  return b;
}

std::string pdf(const Document& belge, std::vector<std::string>* notlar = nullptr) {
  Budget butce;
  return pdf_olustur(belge, "t", nullptr, butce, nullptr, notlar);
}

// A body of `n` paragraphs of words that no band holds.
std::vector<Block> govde(int n) {
  std::vector<Block> b;
  for (int i = 0; i < n; ++i)
    b.push_back(make_paragraph(
        {make_segment("gerekçe gerekçe gerekçe gerekçe gerekçe gerekçe gerekçe gerekçe "
                      "gerekçe gerekçe gerekçe gerekçe gerekçe gerekçe gerekçe gerekçe")}));
  return b;
}

bool ortusur(const test::Kelime& a, const test::Kelime& b) {
  return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

// The words of each page: those of the bands (whatever `govde_mi` does not claim) and the
// body's. Checks that every band word lies inside the page and off the body's words.
struct Sayfa {
  std::vector<test::Kelime> bant, govde;
};
std::vector<Sayfa> sayfalar(
    const std::string& baytlar,
    bool (*govde_mi)(const std::string&) = [](const std::string& k) { return k == "gerekçe"; }) {
  const test::OkunanPdf okunan = test::pdf_oku(baytlar);
  std::vector<Sayfa> s(okunan.sayfa());
  for (std::size_t i = 0; i < s.size(); ++i) {
    for (test::Kelime& k : test::kelimeler(baytlar, static_cast<int>(i)))
      (govde_mi(k.metin) ? s[i].govde : s[i].bant).push_back(std::move(k));
    for (const test::Kelime& k : s[i].bant) {
      SCOPED_TRACE(k.metin);
      EXPECT_GE(k.x, 0);
      EXPECT_GE(k.y, 0);
      EXPECT_LE(k.x + k.w, okunan.genislik[i] + 0.01);
      EXPECT_LE(k.y + k.h, okunan.yukseklik[i] + 0.01);
      for (const test::Kelime& g : s[i].govde) EXPECT_FALSE(ortusur(k, g)) << "sayfa " << i + 1;
    }
  }
  return s;
}

std::vector<std::string> metinler(const std::vector<test::Kelime>& kelimeler) {
  std::vector<std::string> m;
  for (const auto& k : kelimeler) m.push_back(k.metin);
  return m;
}

TEST(Bantlar, UzunMetinKenarlarArasindaSarilir) {
  std::string uzun;
  for (int i = 0; i < 60; ++i) uzun += "Regionalna" + std::to_string(i) + " ";
  Document belge;
  belge.blocks = govde(3);
  belge.footers = {bant({make_paragraph({make_segment(uzun, false, false, false, 14)}, 1)})};
  const auto s = sayfalar(pdf(belge));
  ASSERT_EQ(s.size(), 1u);
  // Every word is there, on several lines within the frame's 48 pt sides.
  EXPECT_EQ(s[0].bant.size(), 60u);
  std::set<double> satirlar;
  for (const auto& k : s[0].bant) {
    EXPECT_GE(k.x, 47.5);
    EXPECT_LE(k.x + k.w, 595.28 - 47.5);
    satirlar.insert(std::round(k.y));
  }
  EXPECT_GE(satirlar.size(), 4u);
}

TEST(Bantlar, IkiBaslikSiraylaUstUste) {
  Document belge;
  belge.blocks = govde(3);
  belge.headers = {bant({make_paragraph({make_segment("BİRİNCİ")})}),
                   bant({make_paragraph({make_segment("İKİNCİ")})})};
  const auto s = sayfalar(pdf(belge));
  ASSERT_THAT(metinler(s.at(0).bant), ElementsAre("BİRİNCİ", "İKİNCİ"));
  EXPECT_GE(s[0].bant[1].y, s[0].bant[0].y + s[0].bant[0].h - 0.5);
}

// A header or footer taller than its margin moves the body's edge on each page, and an image of
// the body still fits the smaller frame.
TEST(Bantlar, UzunBantGovdeyiIter) {
  Document belge;
  belge.blocks = govde(120);
  std::vector<Block> satirlar;
  for (int i = 0; i < 6; ++i)
    satirlar.push_back(make_paragraph({make_segment("ÜST" + std::to_string(i))}));
  belge.headers = {bant(satirlar)};
  belge.footers = {bant(satirlar)};
  const auto s = sayfalar(pdf(belge));
  ASSERT_GE(s.size(), 2u);
  for (const Sayfa& sayfa : s) {
    ASSERT_EQ(sayfa.bant.size(), 12u);
    const double ust_alti = sayfa.bant[5].y + sayfa.bant[5].h, alt_ustu = sayfa.bant[6].y;
    EXPECT_GE(sayfa.bant[0].y, 5.5);
    for (const auto& g : sayfa.govde) {
      EXPECT_GE(g.y, ust_alti + 5);
      EXPECT_LE(g.y + g.h, alt_ustu - 5);
    }
  }
  // Bands of 20 lines leave a frame of some 350 pt: a picture 500 pt high is kept within it.
  for (int i = 6; i < 20; ++i)
    satirlar.push_back(make_paragraph({make_segment("ÜST" + std::to_string(i))}));
  belge.headers = {bant(satirlar)};
  belge.footers = {bant(satirlar)};
  belge.blocks = {make_paragraph({make_segment("gerekçe")}), resim(test::png(400, 1000))};
  EXPECT_EQ(test::pdf_oku(pdf(belge)).sayfa(), 2u);
}

TEST(Bantlar, UcteBiriAsanBantKesilirVeAdlanir) {
  Document belge;
  belge.blocks = govde(2);
  std::vector<Block> satirlar;
  for (int i = 0; i < 60; ++i)
    satirlar.push_back(make_paragraph({make_segment("satır" + std::to_string(i))}));
  belge.headers = {bant(satirlar)};
  std::vector<std::string> notlar;
  const auto s = sayfalar(pdf(belge, &notlar));
  ASSERT_EQ(s.size(), 1u);
  // Lines of 11.25 pt and 1 pt apart up to a third of 841.89 pt: satır0 … satır21; the
  // other 38 lines of 7 characters are named, with a blank between two.
  ASSERT_FALSE(s[0].bant.empty());
  EXPECT_EQ(s[0].bant.back().metin, "satır21");
  EXPECT_LE(s[0].bant.back().y + s[0].bant.back().h, 841.89 / 3 + 6);
  EXPECT_FALSE(s[0].govde.empty());
  ASSERT_EQ(notlar.size(), 1u);
  EXPECT_EQ(notlar[0],
            "üst bilgi sayfanın üçte birine sığmadı, kesildi: " + std::to_string(38 * 8 - 1) +
                " karakter (\"satır22 satır23 satır24 satır25 satır26 …\") yazılmadı");

  // The converter names the cut in its log.
  test::GeciciKlasor klasor;
  udf_yaz(belge, klasor / "a.udf");
  std::vector<std::string> log;
  udf2pdf_cevir(klasor / "a.udf", klasor / "a.pdf",
                [&](const std::string& s) { log.push_back(s); });
  EXPECT_THAT(log, ElementsAre("  ℹ " + notlar[0] + "."));
}

// The number stands at the end of the band's last paragraph, after its prefix, in that
// paragraph's alignment; a band without text shows it centred. Headers show it too.
TEST(Bantlar, SayfaNumarasiYerinde) {
  const Nitelikler numara{{"pageNumber-spec", "BSP"}, {"pageNumber-foreStr", "Sayfa "}};
  struct Durum {
    const char* ad;
    Band bant;
    bool ust;
    std::vector<std::string> kelimeler;  // on page 2
    int hiza;                            // of the number's line: 1 centred, 2 at the right
  };
  Nitelikler sonrali = numara;
  sonrali.emplace_back("pageNumber-afterStr", " / dosya");
  const Durum durumlar[] = {
      {"metinden sonra",
       bant({make_paragraph({make_segment("Av.")}), make_paragraph({make_segment("Dava dosyası")})},
            numara),
       false,
       {"Av.", "Dava", "dosyası", "Sayfa", "2"},
       0},
      {"yalniz numara",
       bant({}, {{"pageNumber-spec", "1"}, {"pageNumber-foreStr", "- "}}),
       false,
       {"-", "2"},
       1},
      {"baslikta saga yasli",
       bant({make_paragraph({make_segment(" ", true)}, 2)}, sonrali),
       true,
       {"Sayfa", "2", "/", "dosya"},
       2},
      {"resimden sonra", bant({resim(test::png(20, 10))}, numara), true, {"Sayfa", "2"}, 1},
  };
  for (const Durum& d : durumlar) {
    SCOPED_TRACE(d.ad);
    Document belge;
    belge.blocks = govde(1);
    belge.blocks.push_back(PageBreak{});
    belge.blocks.push_back(govde(1)[0]);
    (d.ust ? belge.headers : belge.footers) = {d.bant};
    const auto s = sayfalar(pdf(belge));
    ASSERT_EQ(s.size(), 2u);
    EXPECT_EQ(metinler(s[1].bant), d.kelimeler);
    EXPECT_EQ(metinler(s[0].bant).at(d.kelimeler.size() - (d.ad[0] == 'b' ? 3 : 1)), "1");
    const test::Kelime& son = s[1].bant.back();
    const test::Kelime& bas = s[1].bant[s[1].bant.size() - d.kelimeler.size()];
    if (d.hiza == 1) {
      EXPECT_NEAR((bas.x + son.x + son.w) / 2, 595.28 / 2, 1);
    } else if (d.hiza == 2) {
      EXPECT_NEAR(son.x + son.w, 595.28 - 48, 1);
    }
    // The number on the line of its paragraph's text.
    const test::Kelime& onceki = s[1].bant.at(s[1].bant.size() - 2);
    EXPECT_NEAR(onceki.y + onceki.h, son.y + son.h, 0.5);
    EXPECT_GT(son.x, onceki.x);
  }
}

// A left-aligned band paragraph with one or two tabs reads as Word's three columns: left, in
// the middle, at the right margin; the page number goes with its column.
TEST(Bantlar, SekmelerUcSutun) {
  Document belge;
  belge.blocks = govde(1);
  belge.headers = {
      bant({make_paragraph({make_segment("Sol\tOrta"), make_segment("\tSağ", true)})})};
  belge.footers = {bant({make_paragraph({make_segment("\t\t")})},
                        {{"pageNumber-spec", "BSP"}, {"pageNumber-foreStr", "Sayfa "}})};
  const auto s = sayfalar(pdf(belge));
  ASSERT_THAT(metinler(s.at(0).bant), ElementsAre("Sol", "Orta", "Sağ", "Sayfa", "1"));
  const auto& k = s[0].bant;
  EXPECT_NEAR(k[0].x, 48, 1);
  EXPECT_NEAR(k[1].x + k[1].w / 2, 595.28 / 2, 1);
  EXPECT_NEAR(k[2].x + k[2].w, 595.28 - 48, 1);
  EXPECT_NEAR(k[4].x + k[4].w, 595.28 - 48, 1);
  EXPECT_NEAR(k[0].y, k[2].y, 0.5);
}

// The pixels darker than mid grey in the top `h` points of a page rendered at 36 dpi.
std::size_t ustte_koyu(const std::string& baytlar, int sayfa, double h) {
  std::unique_ptr<poppler::document> belge(
      poppler::document::load_from_raw_data(baytlar.data(), static_cast<int>(baytlar.size())));
  std::unique_ptr<poppler::page> p(belge->create_page(sayfa));
  const poppler::image resim = poppler::page_renderer().render_page(p.get(), 36, 36);
  std::size_t n = 0;
  for (int y = 0; y < std::min(resim.height(), static_cast<int>(h / 2)); ++y) {
    const auto* satir = reinterpret_cast<const unsigned char*>(resim.const_data()) +
                        static_cast<std::size_t>(y) * resim.bytes_per_row();
    for (int x = 0; x < resim.width(); ++x) n += satir[4 * x] < 128;
  }
  return n;
}

std::string w_p(std::string_view ppr, std::string_view runlar) {
  return "<w:p><w:pPr>" + std::string(ppr) + "</w:pPr>" + std::string(runlar) + "</w:p>";
}
std::string w_r(std::string_view metin, bool kalin = false, int yarim_punto = 24) {
  return "<w:r><w:rPr>" + std::string(kalin ? "<w:b/>" : "") + "<w:sz w:val=\"" +
         std::to_string(yarim_punto) + "\"/></w:rPr><w:t xml:space=\"preserve\">" +
         std::string(metin) + "</w:t></w:r>";
}
std::string w_alan(std::string_view komut, std::string_view deger) {
  return "<w:r><w:fldChar w:fldCharType=\"begin\"/></w:r><w:r><w:instrText>" + std::string(komut) +
         "</w:instrText></w:r><w:r><w:fldChar w:fldCharType=\"separate\"/>"
         "</w:r>" +
         w_r(deger) + "<w:r><w:fldChar w:fldCharType=\"end\"/></w:r>";
}
std::string w_hucre(std::string_view metin) {
  return "<w:tc><w:tcPr><w:tcW w:w=\"3000\" w:type=\"dxa\"/></w:tcPr>" +
         w_p("", w_r(metin, false, 16)) + "</w:tc>";
}

constexpr std::string_view ILISKILER =
    "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">";

// A petition as a lawyer's office writes it: a two-line bold centred court header with the
// court's logo, a right-aligned case number, a footer "Sayfa X / Y" and a three-column footer
// of the office's address; the body runs over three pages.
fs::path dilekce(const test::GeciciKlasor& klasor, const Bytes& logo) {
  std::string govde_xml;
  for (int i = 0; i < 90; ++i)
    govde_xml += w_p("<w:jc w:val=\"both\"/>",
                     w_r("gerekçe gerekçe gerekçe gerekçe gerekçe gerekçe gerekçe gerekçe "
                         "gerekçe gerekçe gerekçe gerekçe gerekçe gerekçe gerekçe gerekçe"));
  govde_xml +=
      "<w:sectPr><w:headerReference w:type=\"default\" r:id=\"rUst\"/>"
      "<w:footerReference w:type=\"default\" r:id=\"rAlt\"/>"
      "<w:pgSz w:w=\"11906\" w:h=\"16838\"/>"
      "<w:pgMar w:top=\"1134\" w:right=\"1134\" w:bottom=\"1134\" w:left=\"1134\"/></w:sectPr>";
  const std::string ust =
      "<w:hdr " + std::string(test::W_AD_ALANLARI) +
      " xmlns:wp=\"http://schemas.openxmlformats.org/drawingml/2006/wordprocessingDrawing\""
      " xmlns:pic=\"http://schemas.openxmlformats.org/drawingml/2006/picture\">" +
      w_p("<w:jc w:val=\"center\"/>",
          "<w:r><w:drawing><wp:inline><wp:extent cx=\"762000\" cy=\"508000\"/>"
          "<wp:docPr id=\"1\" name=\"logo\"/><a:graphic><a:graphicData uri=\"http://"
          "schemas.openxmlformats.org/drawingml/2006/picture\"><pic:pic><pic:nvPicPr>"
          "<pic:cNvPr id=\"1\" name=\"logo\"/><pic:cNvPicPr/></pic:nvPicPr><pic:blipFill>"
          "<a:blip r:embed=\"rLogo\"/><a:stretch><a:fillRect/></a:stretch></pic:blipFill>"
          "<pic:spPr><a:xfrm><a:off x=\"0\" y=\"0\"/><a:ext cx=\"762000\" cy=\"508000\"/>"
          "</a:xfrm><a:prstGeom prst=\"rect\"><a:avLst/></a:prstGeom></pic:spPr></pic:pic>"
          "</a:graphicData></a:graphic></wp:inline></w:drawing></w:r>") +
      w_p("<w:jc w:val=\"center\"/>", w_r("T.C.", true, 28)) +
      w_p("<w:jc w:val=\"center\"/>", w_r("ANKARA 3. ASLİYE HUKUK MAHKEMESİ", true, 28)) +
      w_p("<w:jc w:val=\"right\"/>",
          "<w:r><w:rPr><w:i/></w:rPr><w:t>Esas No: 2024/1234</w:t></w:r>") +
      "</w:hdr>";
  const std::string alt =
      "<w:ftr " + std::string(test::W_AD_ALANLARI) + ">" +
      w_p("<w:jc w:val=\"right\"/>",
          w_r("Sayfa ") + w_alan(" PAGE ", "3") + w_r(" / ") + w_alan(" NUMPAGES ", "3")) +
      "<w:tbl><w:tblGrid><w:gridCol w:w=\"3000\"/><w:gridCol w:w=\"3000\"/><w:gridCol "
      "w:w=\"3000\"/></w:tblGrid><w:tr>" +
      w_hucre("Av. Ayşe Yılmaz Hukuk Bürosu") + w_hucre("Kızılay Mah. Atatürk Bulvarı No: 12") +
      w_hucre("Tel: 0312 000 00 00") + "</w:tr></w:tbl>" + w_p("", "") + "</w:ftr>";
  const auto rels = [](std::string_view id, std::string_view tur, std::string_view hedef) {
    return std::string(ILISKILER) + "<Relationship Id=\"" + std::string(id) +
           "\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/" +
           std::string(tur) + "\" Target=\"" + std::string(hedef) + "\"/></Relationships>";
  };
  return test::docx_paketle(
      klasor, govde_xml, {{"rUst", "header1.xml"}, {"rAlt", "footer1.xml"}},
      {{"word/header1.xml", ust},
       {"word/_rels/header1.xml.rels", rels("rLogo", "image", "media/logo.png")},
       {"word/footer1.xml", alt},
       {"word/media/logo.png", logo}},
      "dilekçe.docx");
}

bool dilekce_govdesi(const std::string& k) { return k == "gerekçe"; }

TEST(Bantlar, DilekceUcYazicidan) {
  test::GeciciKlasor klasor;
  const Bytes logo = test::png(60, 40);
  const fs::path docx = dilekce(klasor, logo);
  docx2udf_cevir(docx, klasor / "dilekçe.udf", {});
  // The logo travels inside the header, in UDF too.
  const Document belge = udf_oku(klasor / "dilekçe.udf");
  ASSERT_EQ(belge.headers.size(), 1u);
  ASSERT_FALSE(belge.headers[0].blocks.empty());
  ASSERT_TRUE(std::holds_alternative<Image>(belge.headers[0].blocks[0]));
  EXPECT_EQ(std::get<Image>(belge.headers[0].blocks[0]).data, logo);
  ASSERT_EQ(belge.footers.size(), 1u);
  EXPECT_EQ(belge.footers[0].attrs,
            (Nitelikler{{"pageNumber-spec", "BSP"}, {"pageNumber-foreStr", "Sayfa "}}));

  udf2pdf_cevir(klasor / "dilekçe.udf", klasor / "dilekçe.pdf", {});
  const std::string baytlar = test::dosyayi_oku(klasor / "dilekçe.pdf");
  if (const char* yer = std::getenv("DORVELIN_DILEKCE_KLASORU")) {
    fs::copy_file(docx, fs::path(yer) / "dilekçe.docx", fs::copy_options::overwrite_existing);
    fs::copy_file(klasor / "dilekçe.pdf", fs::path(yer) / "dilekçe.pdf",
                  fs::copy_options::overwrite_existing);
  }
  const auto s = sayfalar(baytlar, dilekce_govdesi);
  ASSERT_GE(s.size(), 3u);
  for (std::size_t i = 0; i < s.size(); ++i) {
    SCOPED_TRACE(i + 1);
    const std::vector<std::string> m = metinler(s[i].bant);
    // Each page its own number, no page count.
    const auto sayfa = std::find(m.begin(), m.end(), "Sayfa");
    ASSERT_NE(sayfa, m.end());
    ASSERT_NE(sayfa + 1, m.end());
    EXPECT_EQ(*(sayfa + 1), std::to_string(i + 1));
    EXPECT_EQ(std::count(m.begin(), m.end(), "/"), 0);
    EXPECT_EQ(std::count(m.begin(), m.end(), "Tel:"), 1);
    // The footer's table stands as a row of three cells.
    std::vector<double> hucre_ustleri;
    for (const auto& k : s[i].bant)
      if (k.metin == "Av." || k.metin == "Kızılay" || k.metin == "Tel:") {
        hucre_ustleri.push_back(k.y);
        EXPECT_NEAR(k.y, hucre_ustleri.front(), 0.5);
      }
    EXPECT_EQ(hucre_ustleri.size(), 3u);
    // The header centred, the case number at the right margin.
    for (const auto& k : s[i].bant) {
      if (k.metin == "T.C.") {
        EXPECT_NEAR(k.x + k.w / 2, 297.6, 1);
      } else if (k.metin == "2024/1234") {
        EXPECT_NEAR(k.x + k.w, 595.28 - 48, 1);
      } else if (k.metin == "Sayfa") {
        EXPECT_GT(k.x, 400);
      }
    }
    // The logo above the header's text.
    EXPECT_GT(ustte_koyu(baytlar, static_cast<int>(i), 40), 200u);
  }
  // The header's words are bold; the case number is not.
  std::unique_ptr<poppler::document> okunan(
      poppler::document::load_from_raw_data(baytlar.data(), static_cast<int>(baytlar.size())));
  std::unique_ptr<poppler::page> ilk(okunan->create_page(0));
  for (const auto& kutu : ilk->text_list(poppler::page::text_list_include_font)) {
    const auto m = kutu.text().to_utf8();
    const std::string metin(m.begin(), m.end());
    if (metin == "ASLİYE" || metin == "T.C.") {
      EXPECT_THAT(kutu.get_font_name(), HasSubstr("Bold"));
    } else if (metin == "Esas") {
      EXPECT_THAT(kutu.get_font_name(), testing::Not(HasSubstr("Bold")));
    }
  }

  // Into Word again: the logo in the header part, named by the part's own relationships.
  udf2docx_cevir(klasor / "dilekçe.udf", klasor / "geri.docx", {});
  const ZipArsivi zip(test::dosyayi_oku(klasor / "geri.docx"));
  EXPECT_THAT(zip.oku("word/header1.xml", 1 << 20).value_or(""), HasSubstr("r:embed=\"rIdm1\""));
  EXPECT_THAT(zip.oku("word/_rels/header1.xml.rels", 1 << 20).value_or(""),
              HasSubstr("Id=\"rIdm1\""));
  EXPECT_THAT(zip.oku("word/footer1.xml", 1 << 20).value_or(""), HasSubstr(" PAGE "));
  const Document geri = docx_oku(klasor / "geri.docx");
  ASSERT_EQ(geri.headers.size(), 1u);
  const auto resim = std::find_if(geri.headers[0].blocks.begin(), geri.headers[0].blocks.end(),
                                  [](const Block& b) { return std::holds_alternative<Image>(b); });
  ASSERT_NE(resim, geri.headers[0].blocks.end());
  EXPECT_EQ(std::get<Image>(*resim).data, logo);
  EXPECT_EQ(geri.footers.at(0).attrs, belge.footers[0].attrs);
}

}  // namespace
}  // namespace donusum
