/*
 * Checks the making of whole PDFs, from the page layout and the list of flow items to the finished
 * bytes and the file on disk. The layout and flow tests call sayfa_duzeni and kur directly. The
 * others write a document, in memory or to a temporary folder, and read the result back through
 * poppler or the test reader to compare words, positions, page sizes and raw bytes. They cover two
 * roads: an ordinary flow with headers and footers, and one that gives each picture its own page
 * when the document consists of page images. Time, page, byte and pixel budgets and failed writes
 * are tested as well.
 */
#include "pdf_out/pdf_yaz.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <poppler-image.h>
#include <poppler-page-renderer.h>

#include <chrono>

#include "core/guvenli_yaz.hpp"
#include "core/hatalar.hpp"
#include "tests/ortak/gecici_klasor.hpp"
#include "tests/pdf_out/pdf_okuyucu.hpp"
#include "tests/pdf_out/resim_uret.hpp"

namespace donusum {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::Not;

// page_image is left at its default, and the tests below treat such a picture as a photo.
Image foto(std::string veri = test::png_baytlari(40, 30)) {
  Image img;
  img.data = std::move(veri);
  return img;
}

// The page size is separate from the pixel size and may be missing, zero or negative, in which
// case the page falls back to the document's paper.
Image sayfa_resmi(std::optional<double> w, std::optional<double> h) {
  Image img = foto(test::png_baytlari(61, 79));
  img.page_image = true;
  img.page_width = w;
  img.page_height = h;
  return img;
}

Block yazi(const std::string& metin) { return make_paragraph({make_segment(metin)}); }

// Pixels darker than light grey on a page rendered at `dpi`: where pictures were drawn.
std::size_t koyu_piksel(const std::string& pdf, int sayfa, double dpi) {
  // The document reads from the caller's bytes without copying them, so the string has to outlive
  // it.
  std::unique_ptr<poppler::document> belge(
      poppler::document::load_from_raw_data(pdf.data(), static_cast<int>(pdf.size())));
  // Returning 0 for a PDF that cannot be read or rendered makes the callers' lower bounds fail, so
  // the error does not go unnoticed.
  if (!belge) return 0;
  std::unique_ptr<poppler::page> s(belge->create_page(sayfa));
  const poppler::image resim = poppler::page_renderer().render_page(s.get(), dpi, dpi);
  if (!resim.is_valid() || resim.format() != poppler::image::format_argb32) return 0;
  std::size_t n = 0;
  for (int y = 0; y < resim.height(); ++y) {
    // Rows can be padded, so the start of each one is computed from bytes_per_row and not from the
    // width.
    const auto* p = reinterpret_cast<const unsigned char*>(resim.const_data()) +
                    static_cast<std::size_t>(y) * resim.bytes_per_row();
    // A pixel takes four bytes, and the first three are colours on a little-endian machine. A sum
    // below 600 means an average below 200. The comparison binds tighter than +=, so each dark
    // pixel adds 1.
    for (int x = 0; x < resim.width(); ++x, p += 4) n += p[0] + p[1] + p[2] < 3 * 200;
  }
  return n;
}

// Searches the raw bytes, which works as long as the dictionaries of the image objects are written
// uncompressed and with this exact spacing.
std::size_t resim_nesnesi(const std::string& pdf) {
  std::size_t n = 0;
  for (std::size_t i = pdf.find("/Subtype /Image"); i != std::string::npos;
       i = pdf.find("/Subtype /Image", i + 1))
    ++n;
  return n;
}

Band bant(const std::string& metin, std::vector<std::pair<std::string, std::string>> attrs = {}) {
  Band b;
  // Without text the band has no blocks at all, which lets a test check a band that shows only its
  // page number.
  if (!metin.empty()) b.blocks.push_back(yazi(metin));
  b.attrs = std::move(attrs);
  return b;
}

TEST(SayfaDuzeni, KenarlarVeBasilabilirGenislik) {
  struct Durum {
    const char* ad;
    double udf_kenar;
    int yon;
    bool sayfa_resmi;
    double kenar, genislik;
  };
  // In text documents no margin goes below 42, so 60 gives 42 while 90 gives 54. A page image
  // lifts that floor, and a margin of 0 leaves the full 595.28 as text width. The width is the
  // paper's less both margins: 595.28 - 2 × 54 = 487.28.
  const Durum durumlar[] = {
      {"varsayilan", DEFAULT_MARGIN, 1, false, 42, 511.2755905511812},
      {"yatay", DEFAULT_MARGIN, 2, false, 42, 757.8897637795277},
      {"60", 60, 1, false, 42, 511.2755905511812},
      {"90", 90, 1, false, 54, 487.2755905511812},
      {"sayfa resmi 0", 0, 1, true, 0, 595.2755905511812},
      {"sayfa resmi varsayilan", DEFAULT_MARGIN, 1, true, 28.346456527709961, 538.58267750},
  };
  for (const Durum& d : durumlar) {
    SCOPED_TRACE(d.ad);
    Document belge;
    belge.margins = {d.udf_kenar, d.udf_kenar, d.udf_kenar, d.udf_kenar};
    belge.orientation = d.yon;
    belge.blocks.push_back(d.sayfa_resmi ? Block(sayfa_resmi(612, 792)) : yazi("a"));
    const SayfaDuzeni s = sayfa_duzeni(belge);
    EXPECT_NEAR(s.sayfa.left, d.kenar, 1e-6);
    EXPECT_NEAR(s.sayfa.bottom, d.kenar, 1e-6);
    EXPECT_NEAR(s.yazi_genisligi, d.genislik, 1e-6);
    // Orientation 2 swaps the sides of the paper, so the page must be wider than high in that row
    // and in no other.
    EXPECT_EQ(s.sayfa.width > s.sayfa.height, d.yon == 2);
  }
}

TEST(SayfaDuzeni, Yol) {
  const auto yol = [](std::vector<Block> bloklar) {
    Document belge;
    belge.blocks = std::move(bloklar);
    return sayfa_duzeni(belge).sayfa_resmi_yolu;
  };
  // The page-image road needs at least one page image and nothing beside it but pictures and page
  // breaks. One paragraph, photos alone or an empty list lead to the ordinary flow.
  EXPECT_TRUE(yol({sayfa_resmi(612, 792), PageBreak{}, sayfa_resmi(612, 792)}));
  EXPECT_TRUE(yol({sayfa_resmi(612, 792), foto()}));
  EXPECT_FALSE(yol({sayfa_resmi(612, 792), yazi("a")}));
  EXPECT_FALSE(yol({foto(), foto()}));
  EXPECT_FALSE(yol({}));
}

std::vector<std::string> akis_turleri(const std::vector<Block>& bloklar) {
  std::vector<std::string> t;
  // The room is that of an A4 page with margins of 42: 595.28 - 84 wide and, with 6 pt more kept
  // free above and below, 841.89 - 96 high.
  for (const auto& f : kur(bloklar, 511.28, 745.89)) t.push_back(f->kind());
  return t;
}

// A break is put before the first photo when text stands before it and there are at least two
// photos. If the photos come first or a break is already there, no other is added.
TEST(Kur, IlkFotografSayfaSonu) {
  EXPECT_THAT(akis_turleri({yazi("a"), foto(), foto()}),
              ElementsAre("paragraph", "pagebreak", "image", "image"));
  EXPECT_THAT(akis_turleri({yazi("a"), foto()}), ElementsAre("paragraph", "image"));
  EXPECT_THAT(akis_turleri({foto(), foto()}), ElementsAre("image", "image"));
  EXPECT_THAT(akis_turleri({yazi("a"), PageBreak{}, foto(), foto()}),
              ElementsAre("paragraph", "pagebreak", "image", "image"));
  // Page images are no photos.
  EXPECT_THAT(akis_turleri({yazi("a"), sayfa_resmi(1, 1), foto()}),
              ElementsAre("paragraph", "image", "image"));
}

TEST(Kur, ImzaSayfaSonu) {
  const std::string s150(150, 'i'), s1000(1000, 'm');
  struct Durum {
    const char* ad;
    std::vector<Block> bloklar;
    std::vector<std::string> beklenen;
  };
  // After a picture, the first text of at most 200 characters starts a new page, and it happens
  // once per document. A longer text is passed over and the search goes on behind it. Length is
  // taken after trimming, so 199 letters with 6 spaces around them still count as 199, and blank
  // text does not trigger the break.
  const Durum durumlar[] = {
      {"kapanis",
       {yazi("a"), foto(), yazi(s150)},
       {"paragraph", "image", "pagebreak", "paragraph"}},
      {"uzun metinden sonra",
       {foto(), yazi(s1000), yazi(s150)},
       {"image", "paragraph", "pagebreak", "paragraph"}},
      {"tam 200", {foto(), yazi(std::string(200, 'x'))}, {"image", "pagebreak", "paragraph"}},
      {"201 olmaz", {foto(), yazi(std::string(201, 'x'))}, {"image", "paragraph"}},
      {"Turkce harf bir karakter",
       {foto(), yazi(std::string(100, 'x') +
                     [] {
                       // The string constructor that repeats a character takes a single byte, and
                       // this letter needs two, so it is appended in a loop. The text has 200
                       // characters but 300 bytes.
                       std::string s;
                       for (int i = 0; i < 100; ++i) s += "ş";
                       return s;
                     }())},
       {"image", "pagebreak", "paragraph"}},
      {"yalniz bosluk", {foto(), yazi("   ")}, {"image", "spacer"}},
      {"bir kez", {foto(), yazi("x"), yazi("y")}, {"image", "pagebreak", "paragraph", "paragraph"}},
      {"resimsiz", {yazi("a"), yazi("b")}, {"paragraph", "paragraph"}},
      {"bosluklar kirpilir",
       {foto(), yazi("   " + std::string(199, 'x') + "   "), yazi("  ")},
       {"image", "pagebreak", "paragraph", "spacer"}},
  };
  for (const Durum& d : durumlar) {
    SCOPED_TRACE(d.ad);
    EXPECT_EQ(akis_turleri(d.bloklar), d.beklenen);
  }
  // An empty list still gives one item. BosBelgeTekSayfa below expects one page from a document
  // without blocks.
  EXPECT_THAT(akis_turleri({}), ElementsAre("spacer"));
}

std::string pdf(const Document& belge) { return pdf_olustur(belge, "t"); }

Document uc_sayfa() {
  Document belge;
  belge.blocks = {yazi("bir"), PageBreak{}, yazi("iki"), PageBreak{}, yazi("üç")};
  return belge;
}

TEST(PdfYaz, BasliklarVeAltliklar) {
  Document belge = uc_sayfa();
  // Page limits count from 1 and include both ends. An empty stopPage leaves the range open, and
  // spaces around a number are ignored.
  belge.headers = {bant("BAŞ"), bant("İKİNCİDEN", {{"startPage", "2"}, {"stopPage", ""}}),
                   bant("YALNIZ İKİ", {{"startPage", " 2 "}, {"stopPage", "2"}})};
  // The trailing space of the prefix separates it from the number, so the two are read back as
  // different words. In the next test "S." has none and joins its number to "S.1".
  belge.footers = {bant("DİP", {{"pageNumber-spec", "x"}, {"pageNumber-foreStr", "Sayfa "}})};
  const std::string baytlar = pdf(belge);
  ASSERT_EQ(test::pdf_oku(baytlar).sayfa(), 3u);
  // Which bands each page shows: its words are compared, not the lines.
  std::vector<std::vector<std::string>> sayfalar;
  for (int i = 0; i < 3; ++i) {
    sayfalar.emplace_back();
    for (const auto& k : test::kelimeler(baytlar, i)) sayfalar.back().push_back(k.metin);
  }
  using testing::Contains;
  EXPECT_THAT(sayfalar[0], Not(Contains("İKİNCİDEN")));
  EXPECT_THAT(sayfalar[1], Contains("İKİNCİDEN"));
  EXPECT_THAT(sayfalar[2], Contains("İKİNCİDEN"));
  EXPECT_THAT(sayfalar[1], Contains("YALNIZ"));
  EXPECT_THAT(sayfalar[2], Not(Contains("YALNIZ")));
  for (int i = 0; i < 3; ++i) {
    EXPECT_THAT(sayfalar[i], Contains("BAŞ"));
    EXPECT_THAT(sayfalar[i], testing::IsSupersetOf({std::string("DİP"), std::string("Sayfa"),
                                                    std::to_string(i + 1)}));
  }
}

TEST(PdfYaz, SayfaNumarasiBicimleri) {
  // A page number appears when pageNumber-spec is present and not empty. The last row has an empty
  // one and shows only its text.
  const std::pair<Band, std::string> durumlar[] = {
      {bant("", {{"pageNumber-spec", "1"}, {"pageNumber-foreStr", "S."}}), "S.1"},
      {bant("", {{"pageNumber-spec", "1"}}), "1"},
      {bant("Dip", {{"pageNumber-spec", ""}}), "Dip"},
  };
  for (const auto& [b, beklenen] : durumlar) {
    Document belge;
    belge.footers = {b};
    const auto k = test::kelimeler(pdf(belge), 0);
    // The document has no blocks, so the single word on the page must come from the band.
    ASSERT_EQ(k.size(), 1u) << beklenen;
    EXPECT_EQ(k[0].metin, beklenen);
  }
}

TEST(PdfYaz, BantVeMetinKonumlari) {
  struct Durum {
    const char* ad;
    Document belge;
    double ust, alt;
  };
  Document normal;
  normal.blocks = {yazi("Gövde")};
  // The page image allows a margin of 0, and the paragraph beside it keeps the document off the
  // page-image road, where no bands are drawn.
  Document kenarsiz;
  kenarsiz.blocks = {yazi("Gövde"), Block(sayfa_resmi(612, 792))};
  kenarsiz.margins = {0, 0, 0, 0};
  // A band stands centred in its margin; without one it keeps 6 pt from the edge, and the
  // body 6 pt from the band.
  Durum durumlar[] = {{"kenar 42", normal, 21, 21}, {"kenar 0", kenarsiz, 0, 0}};
  for (Durum& d : durumlar) {
    SCOPED_TRACE(d.ad);
    d.belge.headers = {bant("ÜST")};
    d.belge.footers = {bant("ALT")};
    const std::string baytlar = pdf(d.belge);
    const double h = test::pdf_oku(baytlar).yukseklik[0];
    double ust_alti = 0, alt_ustu = h;
    for (const auto& k : test::kelimeler(baytlar, 0)) {
      if (k.metin == "ÜST") {
        // Positions are measured from the top of the page. With a margin of 42 the word has to
        // straddle the middle at 21. With no margin it starts at 6, and 5.5 leaves half a point of
        // tolerance.
        EXPECT_GE(k.y, d.ust > 0 ? 0 : 5.5);
        if (d.ust > 0) {
          EXPECT_LT(k.y, d.ust);
        }
        EXPECT_GT(k.y + k.h, d.ust);
        ust_alti = k.y + k.h;
      } else if (k.metin == "ALT") {
        EXPECT_LE(k.y + k.h, h - (d.alt > 0 ? 0 : 5.5));
        if (d.alt > 0) {
          EXPECT_LT(k.y, h - d.alt);
        }
        EXPECT_GT(k.y + k.h, h - d.alt - (d.alt > 0 ? 0 : 20));
        alt_ustu = k.y;
      }
    }
    // A second pass is needed because the edges of both bands must be known before the body can be
    // compared with them, whatever order the words are read in.
    for (const auto& k : test::kelimeler(baytlar, 0)) {
      if (k.metin != "Gövde") continue;
      EXPECT_GT(k.y, ust_alti + 5);
      EXPECT_LT(k.y + k.h, alt_ustu);
      if (d.ust == 21) {
        // The frame keeps text 6 pt inside the margins.
        EXPECT_NEAR(k.x, 48, 1.5);
        EXPECT_NEAR(k.y, 48, 1.5);
      }
    }
  }
}

TEST(PdfYaz, SayfaResimleri) {
  Document belge;
  belge.orientation = 2;
  belge.headers = {bant("görünmez")};
  // Each of the five pictures gets a page, and the page break adds none. The second page takes its
  // own 612 × 792, while a missing, zero or negative side gives the document's landscape A4.
  belge.blocks = {sayfa_resmi(std::nullopt, std::nullopt),
                  PageBreak{},
                  sayfa_resmi(612, 792),
                  sayfa_resmi(300, 0),
                  foto(test::jpeg_baytlari(20, 10)),
                  sayfa_resmi(-612, 792)};
  const std::string baytlar = pdf(belge);
  const auto okunan = test::pdf_oku(baytlar);
  ASSERT_EQ(okunan.sayfa(), 5u);
  EXPECT_NEAR(okunan.genislik[0], 841.89, 0.01);
  EXPECT_NEAR(okunan.yukseklik[0], 595.28, 0.01);
  EXPECT_NEAR(okunan.genislik[1], 612, 0.01);
  EXPECT_NEAR(okunan.yukseklik[1], 792, 0.01);
  EXPECT_NEAR(okunan.genislik[2], 841.89, 0.01);
  EXPECT_NEAR(okunan.genislik[4], 841.89, 0.01);
  for (const auto& m : okunan.metin) EXPECT_THAT(m, Not(HasSubstr("görünmez")));
  // JPEG data goes in unchanged.
  EXPECT_THAT(baytlar, HasSubstr(test::jpeg_baytlari(20, 10)));

  // On this road a picture that cannot be read fails the whole document. In the ordinary flow it
  // would be left out and counted.
  belge.blocks.push_back(foto("bozuk"));
  EXPECT_THROW(pdf(belge), PdfHatasi);
}

TEST(PdfYaz, SaydamResimMaskeIle) {
  Document belge;
  belge.blocks = {yazi("a"), foto(test::png_baytlari(50, 50, true)),
                  foto(test::gif_baytlari(8, 8))};
  const std::string baytlar = pdf(belge);
  EXPECT_THAT(baytlar, HasSubstr("/SMask"));
  EXPECT_EQ(test::pdf_oku(baytlar).sayfa(), 2u);  // a page break before the first of two photos
}

// A side from 32,768 px on is too long for a cairo surface: such a picture, a photo or a page
// image, is drawn reduced to fit instead of vanishing.
TEST(PdfYaz, CokUzunResimKucultulerekCizilir) {
  // The height is capped at 500, so the width becomes 500 × 1280 / 40000 = 16. At 72 dpi one point
  // is one pixel, and nine tenths of those 8000 pixels must be dark.
  const std::string uzun = test::cizgili_png(1280, 40000);
  Document foto_belgesi;
  foto_belgesi.blocks = {foto(uzun)};
  // Drawn 16 × 500 pt: the stripes read as grey.
  EXPECT_GT(koyu_piksel(pdf(foto_belgesi), 0, 72), 16u * 500u * 9 / 10);

  Document sayfa_belgesi;
  Image sayfa = foto(test::cizgili_png(200, 40000));
  sayfa.page_image = true;
  sayfa.page_width = 50;
  sayfa.page_height = 10000;
  sayfa_belgesi.blocks = {sayfa};
  // At 7.2 dpi ten points make one pixel, so the page of 50 × 10000 pt is rendered as 5 × 1000
  // pixels.
  EXPECT_GT(koyu_piksel(pdf(sayfa_belgesi), 0, 7.2), 5u * 1000u * 9 / 10);
}

// Past the budget of decoded pixels the next pictures are left out and counted; a JPEG that
// goes in as it is costs nothing of it, and a picture already granted is drawn again.
TEST(PdfYaz, ResimPikselButcesi) {
  Document belge;
  belge.blocks = {foto(test::png_baytlari(20, 20)),
                  foto(test::png_baytlari(30, 30)),
                  foto(test::gif_baytlari(10, 10)),
                  foto(test::jpeg_baytlari(50, 50)),
                  PageBreak{},
                  foto(test::png_baytlari(20, 20)),
                  foto(test::png_baytlari(30, 30))};
  Budget butce;
  // The first picture takes 400 of the 600. The second needs 900 and is left out, and the 10 × 10
  // one still fits, for a total of 500. The refused picture comes up again on page 2 but is
  // counted once.
  butce.max_image_pixels = 600;
  std::size_t aktarilamayan = 0;
  const std::string baytlar = pdf_olustur(belge, "t", nullptr, butce, &aktarilamayan);
  EXPECT_EQ(aktarilamayan, 1u);
  EXPECT_EQ(resim_nesnesi(baytlar), 3u);  // the 20 × 20 picture on page 2 is the same object
}

// The page-image road keeps to the same budget as the flow: time, pages and bytes.
TEST(PdfYaz, SayfaResimleriButceyeUyar) {
  Document belge;
  for (int i = 0; i < 3; ++i) belge.blocks.push_back(sayfa_resmi(100, 100));
  // This deadline has passed by the time the first page is due, so the message reports 0 pages.
  // The largest time point below never arrives and switches the time limit off for the other rows.
  const auto simdi = std::chrono::steady_clock::now();
  const auto sonsuz = std::chrono::steady_clock::time_point::max();
  const std::pair<Budget, std::string> durumlar[] = {
      {{SAYFA_BUTCESI, PDF_BAYT_BUTCESI, simdi},
       "belge süre sınırını aştı: 0 sayfa yazılmışken süre doldu"},
      {{2, PDF_BAYT_BUTCESI, sonsuz}, "belge çok uzun: 2 sayfadan fazlası yazılmaz"},
      {{SAYFA_BUTCESI, 100, sonsuz}, "belge çok büyük: PDF 1. sayfada 0 MB (en çok 0 MB)"},
  };
  for (const auto& [butce, mesaj] : durumlar) {
    SCOPED_TRACE(mesaj);
    EXPECT_THAT([&] { pdf_olustur(belge, "t", nullptr, butce); },
                testing::ThrowsMessage<ButceHatasi>(testing::StrEq(mesaj)));
  }
}

Table uzun_tablo(int satir, bool hucrede_sayfa_sonu) {
  Table t;
  t.spans = {200, 200};
  TableRow r;
  std::string metin;
  for (int i = 0; i < satir; ++i) metin += "satır " + std::to_string(i) + "\n";
  r.cells = {{make_paragraph({make_segment(metin)})}, {yazi("sağ hücre")}};
  // A page break inside a cell cannot be laid out as part of a row, and the tests use it to force
  // the table to be flattened.
  if (hucrede_sayfa_sonu) r.cells[1].push_back(PageBreak{});
  t.rows = {r, r};
  return t;
}

TEST(PdfYaz, SayfalaraYayilanTabloBolunur) {
  Document belge;
  belge.blocks = {Block(uzun_tablo(80, false))};
  const auto okunan = test::pdf_oku(pdf(belge));
  // One row has 80 lines of at least 14.06 pt, which is 1125 pt and more than one page holds. The
  // row itself must therefore be split, and its last line is expected on the second page.
  ASSERT_GE(okunan.sayfa(), 3u);
  std::string hepsi;
  for (const auto& m : okunan.metin) hepsi += m;
  // Dashes come only from the separators of a flattened table, so their absence shows that the
  // rows were split and not flattened.
  EXPECT_THAT(hepsi, Not(HasSubstr("—")));
  EXPECT_THAT(okunan.metin[0], HasSubstr("satır 0"));
  EXPECT_THAT(okunan.metin[1], HasSubstr("satır 79"));
}

TEST(PdfYaz, SigmayanTabloDuzlestirilir) {
  Document belge;
  belge.blocks = {yazi("önce"), Block(uzun_tablo(3, true)), Block(uzun_tablo(2, false))};
  const auto okunan = test::pdf_oku(pdf(belge));
  std::string hepsi;
  for (const auto& m : okunan.metin) hepsi += m;
  EXPECT_THAT(hepsi, HasSubstr("————————————————————"));
  EXPECT_THAT(hepsi, HasSubstr("sağ hücre"));
  // This line exists only in the table with three lines per cell, the one that had to be
  // flattened, so its text has survived.
  EXPECT_THAT(hepsi, HasSubstr("satır 2"));
}

TEST(PdfYaz, BosBelgeTekSayfa) {
  Document belge;
  belge.headers = {bant("Yalnız başlık")};
  const auto okunan = test::pdf_oku(pdf(belge));
  ASSERT_EQ(okunan.sayfa(), 1u);
  EXPECT_THAT(okunan.metin[0], HasSubstr("Yalnız başlık"));
}

TEST(PdfYaz, HataDosyaBirakmaz) {
  test::GeciciKlasor klasor;
  Document belge = uc_sayfa();
  // The page limit is not a whole number, which the writer rejects with a message that quotes the
  // value.
  belge.headers = {bant("x", {{"startPage", "2.5"}})};
  EXPECT_THAT([&] { pdf_yaz(belge, klasor / "yeni.pdf", "t"); },
              testing::ThrowsMessage<DonusumHatasi>(HasSubstr("2.5")));
  EXPECT_FALSE(std::filesystem::exists(klasor / "yeni.pdf"));
  const auto eski = klasor.yaz("eski.pdf", "önceki");
  EXPECT_ANY_THROW(pdf_yaz(belge, eski, "t"));
  EXPECT_EQ(test::dosyayi_oku(eski), "önceki");
  // The old file is the only entry, so neither failed call left a temporary file. The count has to
  // come before the next write, which adds a file to the folder.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(klasor.yol()), {}), 1);

  belge.headers.clear();
  pdf_yaz(belge.blocks, klasor / "düz.pdf", "Düz");
  const auto okunan = test::pdf_oku(test::dosyayi_oku(klasor / "düz.pdf"));
  EXPECT_EQ(okunan.sayfa(), 3u);
  EXPECT_EQ(okunan.baslik, "Düz");
}

// The disk fills up once the writer has handed over `yazilabilir` pieces.
int yazilabilir = 0;
// Only write steps use up the allowance, since the first test short-circuits for the others. With
// 3 allowed, the fourth write fails, and so does each one after it because the counter stays
// negative.
std::error_code disk_dolar(YazmaAdimi adim, const std::filesystem::path&) {
  if (adim != YazmaAdimi::yazma || yazilabilir-- > 0) return {};
  return std::make_error_code(std::errc::no_space_on_device);
}

// The PDF reaches its temporary file in pieces while pages are made: a disk that fills up in
// the middle fails the file with the platform's reason and leaves neither half a PDF nor a
// temporary file, and the target there before stays; a flattened second layout starts the
// file over.
TEST(PdfYaz, SayfalarDosyayaAkar) {
  test::GeciciKlasor klasor;
  const auto hedef = klasor.yaz("dava.pdf", "önceki");
  // The hook stays installed beyond this call, so it must be removed below or later writes would
  // fail too. The check in between is an EXPECT, which lets the test go on to that line.
  ic::yazma_kancasi_kur(disk_dolar);
  yazilabilir = 3;
  EXPECT_THAT([&] { pdf_yaz(uc_sayfa(), hedef, "t"); },
              testing::ThrowsMessage<DonusumHatasi>(
                  testing::StrEq("hedef dosya yazılamadı: dava.pdf: diskte yer kalmadı")));
  ic::yazma_kancasi_kur(nullptr);
  EXPECT_EQ(test::dosyayi_oku(hedef), "önceki");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(klasor.yol()), {}), 1);

  Document belge;
  // The page break in the cell makes the first layout fail after output may have begun, which
  // brings about the second layout.
  belge.blocks = {yazi("önce"), Block(uzun_tablo(3, true))};
  pdf_yaz(belge, hedef, "t");
  const std::string bayt = test::dosyayi_oku(hedef);
  // The search starts at 1 to skip the header at the start. Another one further on would be a
  // remnant of the first layout.
  EXPECT_EQ(bayt.find("%PDF-", 1), std::string::npos);
  std::string hepsi;
  for (const auto& m : test::pdf_oku(bayt).metin) hepsi += m;
  EXPECT_THAT(hepsi, HasSubstr("sağ hücre"));
}

}  // namespace
}  // namespace donusum
