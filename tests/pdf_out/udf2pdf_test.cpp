// The udf2pdf mode end to end: UDF files written by udf_yaz, converted by the converter and
// by the program, read back with poppler.
#include <fontconfig/fontconfig.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <poppler-font.h>
#include <poppler-page-renderer.h>

#include <algorithm>
#include <cstdlib>
#include <sstream>

#include "core/metin.hpp"
#include "core/toplu_donustur.hpp"
#include "core/utf8.hpp"
#include "core/zip_arsivi.hpp"
#include "pdf_out/pdf_yaz.hpp"
#include "tests/ortak/gecici_klasor.hpp"
#include "tests/pdf_out/pdf_okuyucu.hpp"
#include "tests/pdf_out/resim_uret.hpp"
#include "tests/udf/udf_ortak.hpp"
#include "tests/word/docx_ornekleri.hpp"
#include "udf/udf_oku.hpp"
#include "udf/udf_yaz.hpp"
#include "word/okuma/docx_oku.hpp"
#include "word/yazma/docx_yaz.hpp"

namespace donusum {
namespace {

namespace fs = std::filesystem;
using testing::HasSubstr;
using testing::Not;

Image resim(std::string veri, bool sayfa = false, double w = 0, double h = 0) {
  Image img;
  img.data = std::move(veri);
  img.page_image = sayfa;
  if (w > 0) img.page_width = w;
  if (h > 0) img.page_height = h;
  return img;
}

Band bant(const std::string& metin, std::vector<std::pair<std::string, std::string>> attrs = {}) {
  Band b;
  b.blocks.push_back(make_paragraph({make_segment(metin)}));
  b.attrs = std::move(attrs);
  return b;
}

Document karar() {
  Document belge;
  belge.margins = {70, 70, 70, 70};
  belge.headers = {bant("T.C. İSTANBUL 4. İŞ MAHKEMESİ")};
  belge.footers = {
      bant("Dava dosyası", {{"pageNumber-spec", "1"}, {"pageNumber-foreStr", "Sayfa "}})};
  belge.blocks.push_back(
      make_paragraph({make_segment("GEREKÇELİ KARAR", true, false, false, 16)}, 1));
  const std::string govde =
      "Davacı vekili dava dilekçesinde özetle; müvekkilinin iş sözleşmesinin haksız şekilde "
      "feshedildiğini, kıdem ve ihbar tazminatlarının ödenmediğini ileri sürmüştür. ";
  for (int i = 0; i < 40; ++i)
    belge.blocks.push_back(make_paragraph({make_segment(govde + govde)}, 3, 0, 0, 30, 0, 6));
  Table t;
  t.spans = {120, 80};
  for (int i = 0; i < 30; ++i) {
    TableRow r;
    r.spans = {120, 80};
    r.cells = {{make_paragraph({make_segment("Alacak kalemi " + std::to_string(i))})},
               {make_paragraph({make_segment("1.250,00 TL")}, 2)}};
    t.rows.push_back(r);
  }
  belge.blocks.push_back(t);
  belge.blocks.push_back(resim(test::png_baytlari(800, 600, true)));
  belge.blocks.push_back(make_paragraph({make_segment("Hâkim Çağrı Öztürk\ne-imzalıdır")}, 2));
  return belge;
}

class Udf2PdfTest : public testing::Test {
 protected:
  std::string donustur(const Document& belge, const std::string& ad) {
    const fs::path kaynak = klasor / (ad + ".udf"), hedef = klasor / (ad + ".pdf");
    udf_yaz(belge, kaynak);
    udf2pdf_cevir(kaynak, hedef, [](const std::string&) {});
    return test::dosyayi_oku(hedef);
  }
  test::GeciciKlasor klasor;
};

TEST_F(Udf2PdfTest, KararBelgesi) {
  const auto pdf = test::pdf_oku(donustur(karar(), "gerekçeli karar"));
  EXPECT_EQ(pdf.baslik, "gerekçeli karar");
  ASSERT_GE(pdf.sayfa(), 3u);
  std::string hepsi;
  for (std::size_t i = 0; i < pdf.sayfa(); ++i) {
    EXPECT_NEAR(pdf.genislik[i], 595.28, 0.01);
    EXPECT_THAT(pdf.metin[i], HasSubstr("T.C. İSTANBUL 4. İŞ MAHKEMESİ"));
    EXPECT_THAT(pdf.metin[i], HasSubstr("Sayfa " + std::to_string(i + 1)));
    hepsi += pdf.metin[i];
  }
  for (const char* parca :
       {"GEREKÇELİ KARAR", "Alacak kalemi 29", "Hâkim Çağrı Öztürk", "e-imzalıdır", "ödenmediğini"})
    EXPECT_THAT(hepsi, HasSubstr(parca));
  // The closing signature stands on a page of its own.
  EXPECT_THAT(pdf.metin.back(), HasSubstr("Hâkim"));
  EXPECT_THAT(pdf.metin.back(), Not(HasSubstr("Alacak")));
}

TEST_F(Udf2PdfTest, YatayBelgedeBuyukFotograf) {
  Document belge;
  belge.orientation = 2;
  belge.blocks = {make_paragraph({make_segment("Keşif fotoğrafı")}),
                  Block(resim(test::jpeg_baytlari(1000, 1000)))};
  // The photo, shrunk to the frame's 499.28 pt, goes to a page of its own.
  const auto pdf = test::pdf_oku(donustur(belge, "keşif"));
  ASSERT_EQ(pdf.sayfa(), 2u);
  EXPECT_THAT(pdf.metin[0], HasSubstr("Keşif fotoğrafı"));
  EXPECT_NEAR(pdf.genislik[0], 841.89, 0.01);
  EXPECT_NEAR(pdf.yukseklik[0], 595.28, 0.01);
}

TEST_F(Udf2PdfTest, SayfaResimleri) {
  Document belge;
  belge.margins = {0, 0, 0, 0};
  const std::string sayfa = test::png_baytlari(61, 79);
  belge.blocks = {resim(sayfa, true, 612, 792), PageBreak{}, resim(sayfa, true, 612, 792),
                  PageBreak{}, resim(sayfa, true, 612, 792)};
  const auto pdf = test::pdf_oku(donustur(belge, "tarama"));
  ASSERT_EQ(pdf.sayfa(), 3u);
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_NEAR(pdf.genislik[i], 612, 0.01);
    EXPECT_NEAR(pdf.yukseklik[i], 792, 0.01);
  }
}

// The box (points, top-left origin) of the pixels of one colour on the first page, rendered
// at 144 dpi; empty when none has it.
struct Kutu {
  double x0 = 1e9, y0 = 1e9, x1 = -1, y1 = -1;
  double w() const { return x1 - x0; }
  double h() const { return y1 - y0; }
};
Kutu renk_kutusu(const std::string& pdf, unsigned char r, unsigned char g, unsigned char b) {
  std::unique_ptr<poppler::document> belge(
      poppler::document::load_from_raw_data(pdf.data(), static_cast<int>(pdf.size())));
  std::unique_ptr<poppler::page> sayfa(belge->create_page(0));
  constexpr double DPI = 144, OLCEK = 72 / DPI;
  const poppler::image resim = poppler::page_renderer().render_page(sayfa.get(), DPI, DPI);
  Kutu k;
  if (!resim.is_valid() || resim.format() != poppler::image::format_argb32) return k;
  const auto yakin = [](int a, int b) { return std::abs(a - b) < 30; };
  for (int y = 0; y < resim.height(); ++y) {
    const auto* p = reinterpret_cast<const unsigned char*>(resim.const_data()) +
                    static_cast<std::size_t>(y) * resim.bytes_per_row();
    for (int x = 0; x < resim.width(); ++x, p += 4) {
      if (!yakin(p[2], r) || !yakin(p[1], g) || !yakin(p[0], b)) continue;
      k.x0 = std::min(k.x0, x * OLCEK);
      k.y0 = std::min(k.y0, y * OLCEK);
      k.x1 = std::max(k.x1, (x + 1) * OLCEK);
      k.y1 = std::max(k.y1, (y + 1) * OLCEK);
    }
  }
  return k;
}

// Word pictures keep their size and side on the way to PDF and back to Word: a 4 cm stamp
// in a right-aligned paragraph, a 2 cm signature inline after text, a logo as wide as the
// text (A4, margins of 2.5 cm: 16 cm), all on the first page with the text.
TEST_F(Udf2PdfTest, WordResimleriBoyutVeYaniyla) {
  constexpr double CM = 72 / 2.54;
  const auto cizim = [](const char* kimlik, long cx, long cy) {
    return "<w:r><w:drawing><wp:inline><wp:extent cx=\"" + std::to_string(cx) + "\" cy=\"" +
           std::to_string(cy) +
           "\"/><a:graphic><a:graphicData><pic:pic xmlns:pic=\"http://"
           "schemas.openxmlformats.org/drawingml/2006/picture\"><pic:blipFill><a:blip r:embed=\"" +
           kimlik +
           "\"/></pic:blipFill></pic:pic></a:graphicData></a:graphic></wp:inline>"
           "</w:drawing></w:r>";
  };
  const std::string sag = "<w:pPr><w:jc w:val=\"right\"/></w:pPr>";
  const std::string govde =
      "<w:p>" + sag +
      "<w:r><w:t>Sağ kenar</w:t></w:r></w:p>"
      "<w:p>" +
      sag + cizim("rIdM", 1440000, 1440000) +
      "</w:p>"
      "<w:p><w:r><w:t>İmza:</w:t></w:r>" +
      cizim("rIdI", 720000, 240000) +
      "</w:p>"
      "<w:p><w:pPr><w:jc w:val=\"center\"/></w:pPr>" +
      cizim("rIdL", 5760000, 720000) +
      "</w:p>"
      "<w:sectPr><w:pgSz w:w=\"11906\" w:h=\"16838\"/><w:pgMar w:left=\"1417\" w:right=\"1417\" "
      "w:top=\"1417\" w:bottom=\"1417\"/></w:sectPr>";
  const fs::path docx = test::docx_paketle(
      klasor, govde, {{"rIdM", "media/m.png"}, {"rIdI", "media/i.png"}, {"rIdL", "media/l.png"}},
      {{"word/media/m.png", test::renkli_png(300, 300, 1, 0, 0)},
       {"word/media/i.png", test::renkli_png(300, 100, 0, 0.8, 0)},
       {"word/media/l.png", test::renkli_png(800, 100, 0, 0, 1)}});
  const auto log = [](const std::string&) {};
  docx2udf_cevir(docx, klasor / "resimler.udf", log);
  udf2pdf_cevir(klasor / "resimler.udf", klasor / "resimler.pdf", log);
  const std::string pdf = test::dosyayi_oku(klasor / "resimler.pdf");

  // The text's edges, from a left-aligned and a right-aligned word.
  double sol = 0, sag_kenar = 0;
  for (const test::Kelime& k : test::kelimeler(pdf, 0)) {
    if (k.metin == "İmza:") sol = k.x;
    if (k.metin == "kenar") sag_kenar = k.x + k.w;
  }
  ASSERT_GT(sag_kenar - sol, 400);
  const Kutu muhur = renk_kutusu(pdf, 255, 0, 0);
  EXPECT_NEAR(muhur.w(), 4 * CM, 1);
  EXPECT_NEAR(muhur.h(), 4 * CM, 1);
  EXPECT_NEAR(muhur.x1, sag_kenar, 1);
  const Kutu imza = renk_kutusu(pdf, 0, 204, 0);
  EXPECT_NEAR(imza.w(), 2 * CM, 1);
  EXPECT_NEAR(imza.h(), 2 * CM / 3, 1);
  EXPECT_NEAR(imza.x0, sol, 1);
  // The logo is no wider than the PDF's text, its aspect kept, in the middle.
  const Kutu logo = renk_kutusu(pdf, 0, 0, 255);
  const double logo_w = std::min(16 * CM, sag_kenar - sol);
  EXPECT_NEAR(logo.w(), logo_w, 1);
  EXPECT_NEAR(logo.h(), logo_w / 8, 1);
  EXPECT_NEAR((logo.x0 + logo.x1) / 2, (sol + sag_kenar) / 2, 1);

  udf2docx_cevir(klasor / "resimler.udf", klasor / "geri.docx", log);
  std::vector<const Image*> resimler;
  const Document geri = docx_oku(klasor / "geri.docx");
  for (const Block& b : geri.blocks)
    if (const auto* r = std::get_if<Image>(&b)) resimler.push_back(r);
  ASSERT_EQ(resimler.size(), 3u);
  const std::tuple<double, double, int> beklenen[] = {
      {4 * CM, 4 * CM, 2}, {2 * CM, 2 * CM / 3, 0}, {16 * CM, 2 * CM, 1}};
  for (std::size_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    const auto [w, h, hiza] = beklenen[i];
    EXPECT_NEAR(resimler[i]->width.value_or(0), w, w / 100);
    EXPECT_NEAR(resimler[i]->height.value_or(0), h, h / 100);
    EXPECT_EQ(resimler[i]->align, hiza);
  }
}

std::vector<std::string> sozcukler(const std::string& metin) {
  std::istringstream s(metin);
  std::vector<std::string> v;
  for (std::string w; s >> w;) v.push_back(w);
  return v;
}

// Paragraphs without a closing line feed are joined by the reader: 8000 of them make one
// paragraph of some 600,000 characters, which once came out as one page of 146 characters.
// A content.xml over 16 MB is not held: its body is read once for what the layout must know
// before the first page, and again as it is laid out. The pages are those of the document
// read whole: bands, the page break before the first of several photos and before the closing
// signature, and a table laid out again flattened when a cell holds a page break.
TEST_F(Udf2PdfTest, BuyukDosyaAkarakAyniSayfalar) {
  Document fotograflar;
  fotograflar.footers = {bant("Alt", {{"pageNumber-spec", "1"}, {"pageNumber-foreStr", "s. "}})};
  for (int i = 0; i < 30; ++i)
    fotograflar.blocks.push_back(
        make_paragraph({make_segment("Keşif tutanağı madde " + std::to_string(i) + " ", i % 2 == 0),
                        make_segment("ve devamı\n")}));
  fotograflar.blocks.push_back(resim(test::png_baytlari(800, 600)));
  fotograflar.blocks.push_back(resim(test::png_baytlari(600, 800)));
  Table t;
  t.spans = {200, 200};
  TableRow r;
  r.cells = {{make_paragraph({make_segment("sol hücre")}), PageBreak{}},
             {make_paragraph({make_segment("sağ hücre")})}};
  t.rows = {r, r};
  fotograflar.blocks.push_back(t);
  fotograflar.blocks.push_back(make_paragraph({make_segment("Bilirkişi\ne-imzalıdır")}, 2));
  const std::pair<const char*, Document> durumlar[] = {{"karar", karar()},
                                                       {"fotograflar", fotograflar}};
  for (const auto& [ad, belge] : durumlar) {
    SCOPED_TRACE(ad);
    const fs::path kaynak = klasor / (std::string(ad) + ".udf");
    udf_yaz(belge, kaynak);
    // A comment makes the file large; neither reading sees it.
    std::string xml = *ZipArsivi(test::dosyayi_oku(kaynak)).oku("content.xml", 1 << 30);
    xml.insert(xml.rfind("</template>"), "<!--" + std::string(17 << 20, 'x') + "-->");
    test::udf_dosyasi(klasor, xml, kaynak.filename().string());
    udf2pdf_cevir(kaynak, klasor / "akarak.pdf", [](const std::string&) {});
    pdf_yaz(udf_oku(kaynak), klasor / "butun.pdf", ad);
    const auto akarak = test::pdf_oku(test::dosyayi_oku(klasor / "akarak.pdf"));
    const auto butun = test::pdf_oku(test::dosyayi_oku(klasor / "butun.pdf"));
    ASSERT_GE(butun.sayfa(), 3u);
    EXPECT_EQ(akarak.metin, butun.metin);
    EXPECT_EQ(akarak.yukseklik, butun.yukseklik);
  }
}

TEST_F(Udf2PdfTest, BirlesenSekizBinParagrafinHerKelimesi) {
  std::string metin, ogeler;
  std::size_t konum = 0;
  for (int i = 0; i < 8000; ++i) {
    const std::string p = "Madde " + std::to_string(i) +
                          " davacı vekili dilekçesinde özetle müvekkilinin haklı olduğunu " +
                          "ileri sürdü" + (i + 1 < 8000 ? " " : "\n");
    const std::size_t boy = kod_noktasi_sayisi(p);
    ogeler += "<paragraph><content startOffset=\"" + std::to_string(konum) + "\" length=\"" +
              std::to_string(boy) + "\"/></paragraph>";
    metin += p;
    konum += boy;
  }
  const fs::path kaynak = test::udf_dosyasi(klasor, test::icerik_xml(metin, ogeler));
  udf2pdf_cevir(kaynak, klasor / "birlesik.pdf", [](const std::string&) {});
  const auto pdf = test::pdf_oku(test::dosyayi_oku(klasor / "birlesik.pdf"));
  EXPECT_GT(pdf.sayfa(), 50u);
  std::string hepsi;
  for (const std::string& sayfa : pdf.metin) hepsi += sayfa + "\n";
  EXPECT_EQ(sozcukler(hepsi), sozcukler(metin));
}

// A picture used on several pages is one image object; used twice on one page it needs a
// second, or the page's resources name one object twice (qpdf warns of a duplicated key).
TEST_F(Udf2PdfTest, AyniResimBirKezSaklanir) {
  Document belge;
  const std::string png = test::png_baytlari(40, 30);
  for (int sayfa = 0; sayfa < 4; ++sayfa) {
    belge.blocks.push_back(resim(png));
    belge.blocks.push_back(resim(png));
    belge.blocks.push_back(PageBreak{});
  }
  const std::string pdf = donustur(belge, "resimler");
  std::size_t adet = 0;
  for (auto i = pdf.find("/Subtype /Image"); i != std::string::npos;
       i = pdf.find("/Subtype /Image", i + 1))
    ++adet;
  EXPECT_EQ(adet, 2u);
  EXPECT_EQ(test::pdf_oku(pdf).sayfa(), 4u);
  // qpdf exits with 3 on warnings.
  const std::string komut = "qpdf --check '" + (klasor / "resimler.pdf").string() + "' > /dev/null";
  EXPECT_EQ(std::system(komut.c_str()), 0);
}

// A name of 255 bytes, the longest the file system allows, for the source and the target: the
// temporary files of the writers must not need a longer one.
// Pictures left out are named in one note line, which the batch driver writes just before the
// file's own line. A picture damaged past its header fails only where it is decoded: in the
// PDF, not in the DOCX, which takes its bytes as they are.
TEST_F(Udf2PdfTest, AktarilamayanResimNotu) {
  Document belge;
  for (const std::string& veri : {test::png_baytlari(40, 30), std::string("resim değil"),
                                  test::png_baytlari(8, 8).substr(0, 40),
                                  std::string("başka bir şey"), test::gif_baytlari(4, 4)})
    belge.blocks.push_back(resim(veri));
  fs::create_directories(klasor / "girdi");
  udf_yaz(belge, klasor / "girdi" / "resimli.udf");
  Document saglam;
  saglam.blocks = {resim(test::png_baytlari(4, 4))};
  udf_yaz(saglam, klasor / "girdi" / "sağlam.udf");
  const Mod modlar[] = {{"udf2pdf", "UDF → PDF", ".udf", ".pdf", udf2pdf_cevir},
                        {"udf2docx", "UDF → Word", ".udf", ".docx", udf2docx_cevir}};
  const std::pair<const Mod*, std::string> durumlar[] = {{&modlar[0], "3"}, {&modlar[1], "2"}};
  for (const auto& [mod, adet] : durumlar) {
    SCOPED_TRACE(mod->anahtar);
    std::vector<std::string> log;
    const Sonuc sonuc =
        toplu_donustur(*mod, {klasor / "girdi"}, Secenekler{.uzerine_yaz = true, .isci = 1},
                       [&](const std::string& s) { log.push_back(s); }, {}, {});
    EXPECT_EQ(sonuc.donusturulen, 2);
    const auto satir = std::find(log.begin(), log.end(), "  ✔ resimli.udf");
    ASSERT_NE(satir, log.end());
    ASSERT_NE(satir, log.begin());
    EXPECT_EQ(*std::prev(satir),
              "  ℹ " + adet + " resim aktarılamadı: bozuk ya da desteklenmeyen resim.");
    EXPECT_EQ(std::count_if(log.begin(), log.end(),
                            [](const std::string& s) { return s.find("ℹ") != std::string::npos; }),
              1);
  }
}

TEST_F(Udf2PdfTest, EnUzunDosyaAdi) {
  std::string kok = "karar";
  while (kok.size() + 4 < 255) kok += kok.size() + 6 < 255 ? "ğ" : "a";
  ASSERT_EQ(kok.size() + 4, 255u);
  Document belge;
  belge.blocks = {make_paragraph({make_segment("Uzun adlı karar")})};
  udf_yaz(belge, klasor / (kok + ".udf"));
  udf2pdf_cevir(klasor / (kok + ".udf"), klasor / (kok + ".pdf"), [](const std::string&) {});
  EXPECT_THAT(test::pdf_oku(test::dosyayi_oku(klasor / (kok + ".pdf"))).metin,
              testing::ElementsAre(HasSubstr("Uzun adlı karar")));
}

// Converts the folder with the program under the environment assignments `ortam` and returns
// the PDF of `ad`.
std::string program_pdf(const std::string& ortam, const fs::path& girdi, const std::string& ad) {
  fs::remove_all(girdi / "PDF DOSYALAR");
  const std::string komut =
      ortam + " '" DORVELIN_PROGRAM "' udf2pdf '" + girdi.string() + "' > /dev/null";
  EXPECT_EQ(std::system(komut.c_str()), 0);
  return test::dosyayi_oku(girdi / "PDF DOSYALAR" / (ad + ".pdf"));
}

std::vector<std::string> font_adlari(const std::string& baytlar) {
  std::unique_ptr<poppler::document> d(
      poppler::document::load_from_raw_data(baytlar.data(), static_cast<int>(baytlar.size())));
  std::vector<std::string> adlar;
  if (d)
    for (const poppler::font_info& f : d->fonts()) adlar.push_back(f.name());
  std::sort(adlar.begin(), adlar.end());
  return adlar;
}

// The program registers the Arial files of WINDIR; without them it takes the Liberation Sans
// files, and every Turkish letter stays.
TEST(Udf2PdfProgram, FontlarVeTurkceHarfler) {
  test::GeciciKlasor klasor;
  fs::create_directories(klasor / "windir-bos" / "Fonts");
  fs::create_directories(klasor / "windir-tek" / "Fonts");
  const fs::path dejavu = "/usr/share/fonts/truetype/dejavu";
  const fs::path nimbus = "/usr/share/fonts/opentype/urw-base35/NimbusSans-Regular.otf";
  if (!fs::exists(dejavu / "DejaVuSans.ttf")) GTEST_SKIP() << "DejaVu yok";
  if (!fs::exists(nimbus)) GTEST_SKIP() << "fonts-urw-base35 yok";
  const std::pair<const char*, const char*> dosyalar[] = {
      {"DejaVuSans.ttf", "arial.ttf"},
      {"DejaVuSans-Bold.ttf", "arialbd.ttf"},
      {"DejaVuSans-Oblique.ttf", "ariali.ttf"},
      {"DejaVuSans-BoldOblique.ttf", "arialbi.ttf"}};
  // All four files present, but one is no font at all, or a CFF OpenType font.
  for (const char* windir : {"windir-dejavu", "windir-bozuk", "windir-cff"}) {
    fs::create_directories(klasor / windir / "Fonts");
    for (const auto& [ad, arial] : dosyalar)
      fs::copy_file(dejavu / ad, klasor / windir / "Fonts" / arial);
  }
  klasor.yaz("windir-bozuk/Fonts/arialbd.ttf", "yazı tipi değil");
  fs::copy_file(nimbus, klasor / "windir-cff" / "Fonts" / "arial.ttf",
                fs::copy_options::overwrite_existing);
  fs::copy_file(dejavu / "DejaVuSans.ttf", klasor / "windir-tek" / "Fonts" / "arial.ttf");
  const std::string harfler = "ç ğ ı İ ö ş ü Ç Ğ Ö Ş Ü";
  Document belge;
  belge.blocks = {make_paragraph({make_segment(harfler), make_segment(" kalın", true)})};
  // With one face missing or unfit the whole family falls back to Liberation Sans.
  for (const auto& [windir, font] :
       {std::pair{"windir-dejavu", "DejaVuSans"}, std::pair{"windir-bos", "LiberationSans"},
        std::pair{"windir-tek", "LiberationSans"}, std::pair{"windir-bozuk", "LiberationSans"},
        std::pair{"windir-cff", "LiberationSans"}}) {
    SCOPED_TRACE(windir);
    const fs::path girdi = klasor / (std::string("girdi-") + windir);
    fs::create_directories(girdi);
    udf_yaz(belge, girdi / "harfler.udf");
    const std::string baytlar =
        program_pdf("WINDIR='" + (klasor / windir).string() + "'", girdi, "harfler");
    const auto pdf = test::pdf_oku(baytlar);
    ASSERT_EQ(pdf.sayfa(), 1u);
    EXPECT_THAT(pdf.metin[0], HasSubstr(harfler));
    const std::vector<std::string> adlar = font_adlari(baytlar);
    EXPECT_THAT(adlar, testing::Each(HasSubstr(font)));
    EXPECT_THAT(adlar, testing::Contains(HasSubstr("Bold")));
  }
}

// Without the Windows files the PDF is the same whatever the machine's fontconfig set-up
// makes of "Helvetica": with the URW fonts (Nimbus Sans), without them, and under a user file
// that sends it to DejaVu Serif. A character Liberation Sans lacks still finds a font.
TEST(Udf2PdfProgram, YedekFontMakineyeGoreDegismez) {
  test::GeciciKlasor klasor;
  fs::create_directories(klasor / "windir" / "Fonts");
  fs::create_directories(klasor / "girdi");
  const std::string urwsuz = (klasor / "urwsuz.conf").string();
  const std::string dejavu = (klasor / "dejavu.conf").string();
  const std::string urw = "/usr/share/fonts/opentype/urw-base35";
  if (!fs::exists(urw)) GTEST_SKIP() << "fonts-urw-base35 yok";
  const std::string onbellek = "<cachedir>" + (klasor / "onbellek").string() +
                               "</cachedir><cachedir>/var/cache/fontconfig</cachedir>";
  klasor.yaz("urwsuz.conf",
             "<?xml version=\"1.0\"?><fontconfig><dir>/usr/share/fonts/truetype</dir>" + onbellek +
                 "<include ignore_missing=\"yes\">/etc/fonts/conf.d</include>"
                 "</fontconfig>");
  // The rule comes before the system files, so that no alias of theirs sees "Helvetica".
  klasor.yaz("dejavu.conf",
             "<?xml version=\"1.0\"?><fontconfig><match target=\"pattern\"><test "
             "name=\"family\"><string>Helvetica</string></test><edit name=\"family\" "
             "mode=\"assign\" binding=\"strong\"><string>DejaVu Serif</string></edit>"
             "</match>" +
                 onbellek + "<include>/etc/fonts/fonts.conf</include></fontconfig>");
  {
    // The file does move Helvetica, or the comparison below would prove nothing.
    FcConfig* ayar = FcConfigCreate();
    ASSERT_TRUE(
        FcConfigParseAndLoad(ayar, reinterpret_cast<const FcChar8*>(dejavu.c_str()), FcTrue));
    ASSERT_TRUE(FcConfigBuildFonts(ayar));
    FcPattern* desen = FcNameParse(reinterpret_cast<const FcChar8*>("Helvetica"));
    FcConfigSubstitute(ayar, desen, FcMatchPattern);
    FcDefaultSubstitute(desen);
    FcResult sonuc;
    FcPattern* bulunan = FcFontMatch(ayar, desen, &sonuc);
    FcChar8* aile = nullptr;
    ASSERT_TRUE(bulunan && FcPatternGetString(bulunan, FC_FAMILY, 0, &aile) == FcResultMatch);
    EXPECT_STREQ(reinterpret_cast<const char*>(aile), "DejaVu Serif");
    FcPatternDestroy(bulunan);
    FcPatternDestroy(desen);
    FcConfigDestroy(ayar);
  }
  Document belge;
  for (int i = 0; i < 40; ++i) {
    belge.blocks.push_back(make_paragraph(
        {make_segment("Dava dosyası incelendi, tarafların beyanları ve deliller birlikte "
                      "değerlendirildi; "),
         make_segment("kalın sözler", true), make_segment(" ve "),
         make_segment("eğik sözler", false, true),
         make_segment(" ile ☎ işaretli satır " + std::to_string(i) + ".")},
        3));
  }
  udf_yaz(belge, klasor / "girdi" / "belge.udf");
  const std::string windir = "WINDIR='" + (klasor / "windir").string() + "'";
  const std::string esas = program_pdf(windir, klasor / "girdi", "belge");
  const auto esas_pdf = test::pdf_oku(esas);
  ASSERT_GE(esas_pdf.sayfa(), 2u);
  EXPECT_THAT(esas_pdf.metin[0], HasSubstr("☎"));
  const std::vector<std::string> esas_fontlar = font_adlari(esas);
  EXPECT_THAT(esas_fontlar, testing::Contains(HasSubstr("LiberationSans-Bold")));
  EXPECT_THAT(esas_fontlar, testing::Contains(Not(HasSubstr("LiberationSans"))));
  for (const std::string& ortam :
       {"FONTCONFIG_FILE='" + urwsuz + "'", "FONTCONFIG_FILE='" + dejavu + "'"}) {
    SCOPED_TRACE(ortam);
    const std::string pdf = program_pdf(windir + " " + ortam, klasor / "girdi", "belge");
    EXPECT_EQ(font_adlari(pdf), esas_fontlar);
    EXPECT_EQ(test::pdf_oku(pdf).metin, esas_pdf.metin);
  }
}

}  // namespace
}  // namespace donusum
