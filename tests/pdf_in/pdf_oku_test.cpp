#include "pdf_in/pdf_oku.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>

#if defined(__linux__)
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include "core/hatalar.hpp"
#include "core/resim.hpp"
#include "pdf_out/pdf_yaz.hpp"
#include "tests/ortak/gecici_klasor.hpp"
#include "tests/pdf_in/pdf_bombalari.hpp"
#include "udf/udf_oku.hpp"

namespace donusum {
namespace {

using test::GeciciKlasor;
using test::OrnekSayfa;
using test::Yazi;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::ThrowsMessage;

// Tests the alternatives of `Block` one after another; whatever is none of the first three counts
// as a table, so a new alternative would show up under that tag until it gets its own line.
std::string tur(const Block& b) {
  if (std::holds_alternative<Paragraph>(b)) return "p";
  if (std::holds_alternative<Image>(b)) return "img";
  if (std::holds_alternative<PageBreak>(b)) return "pagebreak";
  return "table";
}

std::vector<std::string> turler(const Document& belge) {
  std::vector<std::string> t;
  for (const Block& b : belge.blocks) t.push_back(tur(b));
  return t;
}

// Wraps the Poppler document: pages listed in `bozuk_sayfalar` fail to render (as if out of
// time when `sure_doldu`), and the first `bozuk_acilis` openings fail. `cizim` counts renders
// of the failing pages.
class BozukCizici final : public PdfBelgesi {
 public:
  BozukCizici(std::unique_ptr<PdfBelgesi> asil, std::vector<int> bozuk, bool sure_doldu,
              std::shared_ptr<std::atomic<int>> cizim)
      : asil_(std::move(asil)),
        bozuk_(std::move(bozuk)),
        sure_doldu_(sure_doldu),
        cizim_(std::move(cizim)) {}
  int sayfa_sayisi() const override { return asil_->sayfa_sayisi(); }
  void sure_sonu_koy(std::chrono::steady_clock::time_point son) override {
    asil_->sure_sonu_koy(son);
  }
  SayfaBoyutu sayfa_boyutu(int s) const override { return asil_->sayfa_boyutu(s); }
  SayfaResmi ciz(int s, double olcek) const override {
    if (std::find(bozuk_.begin(), bozuk_.end(), s) != bozuk_.end()) {
      ++*cizim_;
      if (sure_doldu_) throw SayfaSuresiDoldu(s, "süre doldu");
      throw PdfHatasi("çizilemedi");
    }
    return asil_->ciz(s, olcek);
  }
  std::vector<MetinKutusu> metin_kutulari(int s) const override { return asil_->metin_kutulari(s); }

 private:
  std::unique_ptr<PdfBelgesi> asil_;
  std::vector<int> bozuk_;
  bool sure_doldu_;
  std::shared_ptr<std::atomic<int>> cizim_;
};

struct Acici {
  std::vector<int> bozuk_sayfalar;
  int bozuk_acilis = 0;
  bool sure_doldu = false;
  std::shared_ptr<std::atomic<int>> acilis = std::make_shared<std::atomic<int>>(0);
  std::shared_ptr<std::atomic<int>> cizim = std::make_shared<std::atomic<int>>(0);
  PdfAcici operator()() const {
    return [*this](std::shared_ptr<const Bytes> veri) -> std::unique_ptr<PdfBelgesi> {
      if ((*acilis)++ < bozuk_acilis) throw PdfHatasi("açılamadı");
      return std::make_unique<BozukCizici>(pdf_ac(std::move(veri)), bozuk_sayfalar, sure_doldu,
                                           cizim);
    };
  }
};

// Gives each test its own folder and an empty log. Tests that loop over several inputs must clear
// `log` themselves at each round, or lines of the earlier round would break the exact log match.
class PdfOkuTest : public ::testing::Test {
 protected:
  std::vector<std::string> log;
  LogFn log_fn() {
    // The returned function points at the fixture, so it must not be called after the test has
    // ended.
    return [this](const std::string& s) { log.push_back(s); };
  }
  GeciciKlasor klasor;
};

TEST_F(PdfOkuTest, ResimDosyasiByteByteSayfaOlur) {
  // Only the leading bytes count: a damaged image with a valid signature passes unchanged.
  const std::string durumlar[] = {"\x89PNG\r\n\x1a\n bozuk veri", "GIF87a...", "GIF89a...",
                                  std::string("\xFF\xD8\xFF\x00\x01", 5)};
  for (const std::string& veri : durumlar) {
    SCOPED_TRACE(veri);
    log.clear();
    const Document belge = pdf_oku(klasor.yaz("tarama.pdf", veri), log_fn());
    ASSERT_THAT(turler(belge), ElementsAre("img"));
    const Image& resim = std::get<Image>(belge.blocks[0]);
    EXPECT_EQ(resim.data, veri);
    EXPECT_TRUE(resim.page_image);
    EXPECT_FALSE(resim.page_width.has_value());
    EXPECT_EQ(belge.orientation, 1);
    EXPECT_EQ(belge.margins.left + belge.margins.right + belge.margins.top + belge.margins.bottom,
              0.0);
    EXPECT_THAT(log, ElementsAre(std::string(GORUNTU_SATIRI)));
  }
}

TEST_F(PdfOkuTest, ImzaDegilseYedekYolaGecerVeHataVerir) {
  // FF D8 followed by another byte is no JPEG; it is no PDF either.
  const std::pair<std::string, const char*> durumlar[] = {
      {std::string("\xFF\xD8\x00 veri", 7), "PDF açılamadı: dosya bozuk ya da PDF değil"},
      {std::string(), "PDF açılamadı: dosya boş"},
      {std::string("%PDF-1.4 bozuk"), "PDF açılamadı: dosya bozuk ya da PDF değil"}};
  for (const auto& [veri, mesaj] : durumlar) {
    log.clear();
    const auto yol = klasor.yaz("bozuk.pdf", veri);
    EXPECT_THAT([&] { pdf_oku(yol, log_fn()); }, ThrowsMessage<PdfHatasi>(::testing::StrEq(mesaj)));
    EXPECT_THAT(log, ElementsAre(std::string(YEDEK_SATIRI)));
  }
}

// A document that claims many pages and has nothing on them.
class UzunBelge final : public PdfBelgesi {
 public:
  int sayfa_sayisi() const override { return EN_COK_SAYFA + 1; }
  void sure_sonu_koy(std::chrono::steady_clock::time_point) override {}
  SayfaBoyutu sayfa_boyutu(int) const override { return {595, 842}; }
  SayfaResmi ciz(int, double) const override { throw PdfHatasi("çizilmemeli"); }
  std::vector<MetinKutusu> metin_kutulari(int) const override { return {}; }
};

TEST_F(PdfOkuTest, CokUzunPdfTekSatirlaReddedilir) {
  const auto yol = klasor.yaz("uzun.pdf", "%PDF-1.4");
  const PdfAcici acici = [](std::shared_ptr<const Bytes>) -> std::unique_ptr<PdfBelgesi> {
    return std::make_unique<UzunBelge>();
  };
  EXPECT_THAT([&] { pdf_oku(yol, log_fn(), acici); },
              ThrowsMessage<PdfHatasi>(HasSubstr("PDF çok uzun: 2001 sayfa (en çok 2000")));
  EXPECT_THAT(log, ElementsAre(std::string(YEDEK_SATIRI)));
}

TEST_F(PdfOkuTest, SayfaResimleri) {
  struct Durum {
    std::vector<std::pair<double, double>> boyutlar;
    int yonelim;
  } durumlar[] = {
      {{{595.28, 841.89}, {595.28, 841.89}, {595.28, 841.89}}, 1},
      {{{841.89, 595.28}, {595.28, 841.89}}, 2},
      {{{500, 500}, {300, 700}}, 1},
  };
  for (const Durum& d : durumlar) {
    SCOPED_TRACE(d.boyutlar.size());
    log.clear();
    std::vector<OrnekSayfa> sayfalar;
    for (auto [g, y] : d.boyutlar) sayfalar.push_back({g, y, {{50, 60, "Merhaba"}}, true});
    const auto yol = klasor / "belge.pdf";
    test::ornek_pdf(yol, sayfalar);
    const Document belge = pdf_oku(yol, log_fn());
    EXPECT_EQ(belge.orientation, d.yonelim);
    EXPECT_EQ(belge.margins.left + belge.margins.right + belge.margins.top + belge.margins.bottom,
              0.0);
    ASSERT_EQ(belge.blocks.size(), 2 * d.boyutlar.size() - 1);
    for (std::size_t i = 0; i < d.boyutlar.size(); ++i) {
      if (i > 0) {
        EXPECT_EQ(tur(belge.blocks[2 * i - 1]), "pagebreak");
      }
      const Image& resim = std::get<Image>(belge.blocks[2 * i]);
      EXPECT_TRUE(resim.page_image);
      EXPECT_NEAR(*resim.page_width, d.boyutlar[i].first, 0.01);
      EXPECT_NEAR(*resim.page_height, d.boyutlar[i].second, 0.01);
      // The PNG is the page at 1.6 pixels per point, opaque; black text on white is grey.
      const Bitmap bitmap = resim_coz(resim.data);
      EXPECT_NEAR(bitmap.genislik, d.boyutlar[i].first * 1.6, 1.0);
      EXPECT_NEAR(bitmap.yukseklik, d.boyutlar[i].second * 1.6, 1.0);
      EXPECT_FALSE(bitmap.alfa);
      EXPECT_EQ(resim.data[25], 0) << "colour type grey";
    }
    EXPECT_THAT(log, ElementsAre(std::string(SAYFA_RESMI_SATIRI)));
  }
}

// The page images decode to the pixels Poppler renders, each page in its own form (grey,
// colour, two levels at one bit), whatever the threads and bands that encoded them.
TEST_F(PdfOkuTest, SayfaResimleriCizimleAyniPiksel) {
  std::vector<std::string> nesneler = {"<< /Type /Catalog /Pages 2 0 R >>",
                                       "<< /Type /Pages /Kids [3 0 R 4 0 R 5 0 R] /Count 3 >>"};
  // Sides on whole pixels (multiples of 1/1.6 pt) leave no anti-aliased edge.
  const std::string icerikler[] = {"0.5 g 33 47 301.3 411.7 re f", "1 0 0 rg 10 10 200 300 re f",
                                   "0 g 10 10 50 50 re f 100 200 250 20 re f"};
  for (int i = 0; i < 3; ++i)
    nesneler.push_back("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 595 842] /Contents " +
                       std::to_string(6 + i) + " 0 R >>");
  for (const std::string& icerik : icerikler)
    nesneler.push_back("<< /Length " + std::to_string(icerik.size()) + " >>\nstream\n" + icerik +
                       "\nendstream");
  const auto yol = klasor.yaz("uc.pdf", test::elle_pdf(nesneler));
  const Document belge = pdf_oku(yol, log_fn());
  ASSERT_THAT(turler(belge), ElementsAre("img", "pagebreak", "img", "pagebreak", "img"));
  const auto asil = pdf_ac(yol);
  const std::pair<int, int> bicimler[] = {{0, 8}, {2, 8}, {0, 1}};
  for (int s = 0; s < 3; ++s) {
    SCOPED_TRACE(s);
    const Bytes& png = std::get<Image>(belge.blocks[2 * s]).data;
    EXPECT_EQ(png[25], bicimler[s].first) << "colour type";
    EXPECT_EQ(png[24], bicimler[s].second) << "bit depth";
    const Bitmap b = resim_coz(png);
    const SayfaResmi r = asil->ciz(s, SAYFA_OLCEGI);
    ASSERT_EQ(b.genislik, r.genislik);
    ASSERT_EQ(b.yukseklik, r.yukseklik);
    std::size_t farkli = 0;
    for (int y = 0; y < r.yukseklik; ++y)
      for (int x = 0; x < r.genislik; ++x)
        for (int k = 0; k < 3; ++k)
          farkli += b.rgba[(static_cast<std::size_t>(y) * r.genislik + x) * 4 + k] !=
                    r.pikseller[r.satir_adimi * y + x * 3 + k];
    EXPECT_EQ(farkli, 0u);
  }
}

// No page to read is no success: an empty page tree, and one that claims 10^9 pages (Poppler
// then reports none), each fail with one line and nothing in the log.
TEST_F(PdfOkuTest, SayfasizPdfTekSatirlaReddedilir) {
  const std::string durumlar[] = {
      test::sayfasiz_pdf(),
      test::elle_pdf({"<< /Type /Catalog /Pages 2 0 R >>",
                      "<< /Type /Pages /Kids [3 0 R] /Count 1000000000 >>",
                      "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] >>"})};
  for (const std::string& pdf : durumlar) {
    log.clear();
    const auto yol = klasor.yaz("bos.pdf", pdf);
    EXPECT_THAT([&] { pdf_oku(yol, log_fn()); },
                ThrowsMessage<PdfHatasi>(HasSubstr("PDF'te okunabilen sayfa yok")));
    // The other failing PDFs in these tests leave the fallback line behind; here the error must
    // come without it, so a missing page is not treated as a rendering failure to be retried as
    // text.
    EXPECT_THAT(log, testing::IsEmpty());
  }
}

// A page of five lines, an empty page and a page of one line, on pages 600 pt wide.
std::vector<OrnekSayfa> metin_sayfalari() {
  // The x positions pick the alignment on a 600 pt page: 250 for a centred line, 72 for an
  // indented one, 340 for one on the right, 42 for one at the margin. The jump of the baseline
  // from 138 to 200 makes the gap that turns these four runs into five paragraphs.
  return {{600,
           800,
           {{250, 100, "Başlık Çğüşöı", 16, true},
            {72, 120, "Sol satır", 12},
            {340, 138, "Sağdaki satır", 12, false, true},
            {42, 200, "Boşluktan sonra", 11}}},
          {600, 800, {}},
          {600, 800, {{100, 100, "Son sayfa", 12}}}};
}

TEST_F(PdfOkuTest, CizimBozulursaBastanMetinYolu) {
  // Page 3 of 5 fails: nothing rendered before survives, and the text road starts at page 1.
  std::vector<OrnekSayfa> sayfalar;
  for (int i = 0; i < 5; ++i)
    sayfalar.push_back({600, 800, {{72, 100, "Sayfa " + std::to_string(i + 1)}}});
  const auto yol = klasor / "bes.pdf";
  test::ornek_pdf(yol, sayfalar);
  const Document belge = pdf_oku(yol, log_fn(), Acici{{2}}());
  EXPECT_THAT(turler(belge), ElementsAre("p", "pagebreak", "p", "pagebreak", "p", "pagebreak", "p",
                                         "pagebreak", "p"));
  EXPECT_EQ(std::get<Paragraph>(belge.blocks[0]).segs.at(0).text, "Sayfa 1");
  EXPECT_EQ(std::get<Paragraph>(belge.blocks[8]).segs.at(0).text, "Sayfa 5");
  EXPECT_EQ(belge.margins.left, DEFAULT_MARGIN);
  EXPECT_THAT(log, ElementsAre(std::string(YEDEK_SATIRI)));
}

TEST_F(PdfOkuTest, MetinYoluSatirlariVeTaranmisSayfa) {
  const auto yol = klasor / "metin.pdf";
  test::ornek_pdf(yol, metin_sayfalari());
  // The first opening (the page-image road) fails; the empty page renders on its own opening.
  const Document belge = pdf_oku(yol, log_fn(), Acici{{}, 1}());
  ASSERT_THAT(turler(belge),
              ElementsAre("p", "p", "p", "p", "p", "pagebreak", "img", "pagebreak", "p"));
  struct Beklenen {
    std::string metin;
    int align;
    double left;
    bool bold, italic;
    double size;
  } beklenen[] = {
      {"Başlık Çğüşöı", 1, 0.0, true, false, 16.0},
      {"Sol satır", 0, 29.5, false, false, 12.0},
      {"Sağdaki satır", 2, 0.0, false, true, 12.0},
      {"", 0, 0.0, false, false, 0.0},  // the gap of about 50 pt before the next line
      {"Boşluktan sonra", 0, 0.0, false, false, 11.0},
  };
  for (std::size_t i = 0; i < std::size(beklenen); ++i) {
    SCOPED_TRACE(i);
    const Paragraph& p = std::get<Paragraph>(belge.blocks[i]);
    const Beklenen& b = beklenen[i];
    EXPECT_EQ(p.align, b.align);
    EXPECT_NEAR(p.left, b.left, 0.25);
    EXPECT_EQ(p.right + p.first + p.space_above + p.space_below + p.line_spacing, 0.0);
    if (b.metin.empty()) {
      EXPECT_TRUE(p.segs.empty());
      continue;
    }
    ASSERT_EQ(p.segs.size(), 1u);
    EXPECT_EQ(p.segs[0].text, b.metin);
    EXPECT_EQ(p.segs[0].bold, b.bold);
    EXPECT_EQ(p.segs[0].italic, b.italic);
    EXPECT_FALSE(p.segs[0].under);
    EXPECT_DOUBLE_EQ(p.segs[0].size, b.size);
  }
  const Image& tarama = std::get<Image>(belge.blocks[6]);
  EXPECT_FALSE(tarama.page_image);
  EXPECT_FALSE(tarama.page_width.has_value());
  EXPECT_TRUE(resim_boyutu(tarama.data).has_value());
  EXPECT_THAT(log, ElementsAre(std::string(YEDEK_SATIRI), std::string(TARAMA_SATIRI)));
}

// A page that gives neither text nor a picture fails the file: an empty UDF would pass for a
// conversion, with a note of pictures that were never stored.
TEST_F(PdfOkuTest, MetinsizCizilemeyenSayfaOkunamaz) {
  const auto yol = klasor / "metin.pdf";
  test::ornek_pdf(yol, metin_sayfalari());
  EXPECT_THAT(
      [&] {
        pdf_oku(yol, log_fn(), Acici{{0, 1, 2}}());
      },
      ThrowsMessage<PdfHatasi>(::testing::StrEq("2. sayfa okunamadı")));
  EXPECT_THAT(log, ElementsAre(std::string(YEDEK_SATIRI)));

  // A page under a pixel at every scale, without text, as Poppler reads it.
  log.clear();
  const auto kucuk = klasor.yaz("kucuk.pdf", test::okunamaz_sayfali_pdf());
  EXPECT_THAT([&] { pdf_oku(kucuk, log_fn()); },
              ThrowsMessage<PdfHatasi>(::testing::StrEq("1. sayfa okunamadı")));
  EXPECT_THAT(log, ElementsAre(std::string(YEDEK_SATIRI)));
}

// The encrypted copy needs a password to open and `pdf_oku` is given none. The page-image road
// fails first, which logs the fallback line, and the text road then reports the password.
TEST_F(PdfOkuTest, ParolaliPdfTekHata) {
  const auto acik = klasor / "acik.pdf";
  test::ornek_pdf(acik, {{200, 100, {{10, 50, "Gizli"}}}});
  const auto kilitli = klasor / "kilitli.pdf";
  const std::string komut =
      "qpdf --encrypt kullanici sahip 256 -- '" + acik.string() + "' '" + kilitli.string() + "'";
  // A non-zero exit status of qpdf skips the test, so a machine without the tool does not count as
  // a failure.
  if (std::system(komut.c_str()) != 0) GTEST_SKIP() << "qpdf yok";
  EXPECT_THAT([&] { pdf_oku(kilitli, log_fn()); }, ThrowsMessage<PdfHatasi>(HasSubstr("parola")));
  EXPECT_THAT(log, ElementsAre(std::string(YEDEK_SATIRI)));
}

TEST_F(PdfOkuTest, SonsuzIsSayfalariDurdurulur) {
  // A form whose 2^30 field paths Poppler would walk one by one: the page renders without it.
  std::vector<std::string> form = {
      "<< /Type /Catalog /Pages 2 0 R /AcroForm << /Fields [4 0 R] >> >>",
      "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
      "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 300 200] /Annots [34 0 R] >>"};
  for (int i = 4; i < 34; ++i)
    form.push_back("<< /Kids [" + std::to_string(i + 1) + " 0 R " + std::to_string(i + 1) +
                   " 0 R] >>");
  form.push_back(
      "<< /Type /Annot /Subtype /Widget /FT /Tx /T (a) /Rect [0 0 9 9] /Parent 33 0 R >>");
  const Document belge = pdf_oku(klasor.yaz("form.pdf", test::elle_pdf(form)), log_fn());
  EXPECT_THAT(turler(belge), ElementsAre("img"));
  EXPECT_THAT(log, ElementsAre(std::string(SAYFA_RESMI_SATIRI)));

  // A content stream in an image codec would be decoded and parsed as operators without end.
  log.clear();
  const std::string resimli = test::elle_pdf(
      {"<< /Type /Catalog /Pages 2 0 R >>", "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
       "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 300 200] /Contents 4 0 R >>",
       "<< /Length 8 /Filter [/FlateDecode /JBIG2Decode] "
       ">>\nstream\n\x97JB2\r\n\x1a\n\nendstream"});
  EXPECT_THAT([&] { pdf_oku(klasor.yaz("jbig2.pdf", resimli), log_fn()); },
              ThrowsMessage<PdfHatasi>(HasSubstr("resim olarak kodlanmış")));
  EXPECT_THAT(log, ElementsAre(std::string(YEDEK_SATIRI)));
}

// The budget spans both roads and reaches into a page: the shared stream takes Splash minutes
// a page and the text road seconds, and either stops at the budget's end. Past it nothing else
// is tried.
TEST_F(PdfOkuTest, BelgeSuresiIkiYoluKapsar) {
  const auto yol = klasor.yaz("ortak.pdf", test::ortak_akisli_pdf());
  struct Durum {
    std::vector<int> bozuk_sayfalar;
    std::vector<std::string> log;
  } durumlar[] = {{{}, {}}, {{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}, {std::string(YEDEK_SATIRI)}}};
  for (const Durum& d : durumlar) {
    SCOPED_TRACE(d.bozuk_sayfalar.size());
    log.clear();
    EXPECT_THAT([&] { pdf_oku(yol, log_fn(), Acici{d.bozuk_sayfalar}(), std::chrono::seconds(1)); },
                ThrowsMessage<PdfHatasi>(::testing::StrEq("belge 1 saniyede işlenemedi")));
    EXPECT_EQ(log, d.log);
  }
}

// A page whose rendering ran out of time is not rendered again by the text road, which would
// take the same time to fail; a textless page that merely failed to render is tried again.
TEST_F(PdfOkuTest, SuresiDolanSayfaYenidenCizilmez) {
  const auto yol = klasor / "metin.pdf";
  test::ornek_pdf(yol, metin_sayfalari());
  const Acici acici{{1}, 0, true};
  EXPECT_THAT([&] { pdf_oku(yol, log_fn(), acici()); },
              ThrowsMessage<PdfHatasi>(::testing::StrEq("2. sayfa okunamadı")));
  EXPECT_EQ(*acici.cizim, 1) << "page 2 once";
  EXPECT_THAT(log, ElementsAre(std::string(YEDEK_SATIRI)));
}

// Each page is rendered at 1.6 pixels per point or at the largest smaller scale that keeps its
// bitmap (each side rounded by the renderer) within cairo's side and the pixel bound.
TEST(SayfaOlcegi, SinirlaraSigar) {
  const SayfaBoyutu boyutlar[] = {{595.28, 841.89}, {400, 21000}, {21000, 400}, {14400, 14400},
                                  {50000, 50000},   {20479, 100}, {0.5, 0.5},   {9000, 7000}};
  for (const SayfaBoyutu& b : boyutlar) {
    SCOPED_TRACE(std::to_string(b.genislik) + "x" + std::to_string(b.yukseklik));
    const double s = sayfa_olcegi(b);
    const auto g = static_cast<std::int64_t>(b.genislik * s + 0.5);
    const auto y = static_cast<std::int64_t>(b.yukseklik * s + 0.5);
    EXPECT_LE(s, SAYFA_OLCEGI);
    EXPECT_LE(std::max(g, y), SAYFA_RESMI_AZAMI_KENAR);
    EXPECT_LE(g * y, RESIM_AZAMI_PIKSEL);
    // No smaller than a bound asks.
    const bool siki = s == SAYFA_OLCEGI || std::max(g, y) >= SAYFA_RESMI_AZAMI_KENAR - 1 ||
                      static_cast<double>(g * y) >= 0.999 * RESIM_AZAMI_PIKSEL;
    EXPECT_TRUE(siki) << s;
  }
}

TEST_F(PdfOkuTest, UzunSayfaKuculerekCizilir) {
  const Document belge = pdf_oku(klasor.yaz("uzun.pdf", test::uzun_sayfali_pdf()), log_fn());
  ASSERT_THAT(turler(belge), ElementsAre("img"));
  const Image& resim = std::get<Image>(belge.blocks[0]);
  EXPECT_EQ(*resim.page_width, 400);
  EXPECT_EQ(*resim.page_height, 21000);
  const Bitmap bitmap = resim_coz(resim.data);
  EXPECT_EQ(bitmap.yukseklik, SAYFA_RESMI_AZAMI_KENAR);
  EXPECT_EQ(bitmap.genislik, 624);  // 400 × 32767 / 21000
  // The grey bands at both ends are in the picture.
  for (int satir : {10, bitmap.yukseklik - 10}) {
    const std::size_t yer = (static_cast<std::size_t>(satir) * bitmap.genislik + 300) * 4;
    EXPECT_NEAR(bitmap.rgba[yer], 128, 2) << satir;
  }
  EXPECT_THAT(log, ElementsAre(std::string(SAYFA_RESMI_SATIRI)));
}

// What Poppler reports about the files it repairs goes to its error callback, never to
// standard error: a cross-reference table at the wrong place, an unknown operator, a font and
// a JPEG 2000 image that cannot be read.
TEST_F(PdfOkuTest, KutuphaneMesajlariStandartHatayaGitmez) {
  std::string kaydirilmis = test::kucuk_metin_pdf();
  kaydirilmis.insert(kaydirilmis.find("1 0 obj"), "% kaydırma\n");
  const std::string bozuk_icerik = test::tek_sayfali_pdf(
      200, 100, "bilinmeyen 1 2 3 BT /F1 12 Tf (x) Tj ET /Yok Do", "/Font << /F1 5 0 R >>",
      {"<< /Type /Font /Subtype /TrueType /BaseFont /Yok /FontFile2 6 0 R >>",
       test::akis_nesnesi("", "bozuk yazı tipi")});
  const std::string jpx = test::resimli_sayfa_pdf(
      test::akis_nesnesi("/Type /XObject /Subtype /Image /Width 10 /Height 10 /ColorSpace "
                         "/DeviceGray /BitsPerComponent 8 /Filter /JPXDecode",
                         "\xFF\x4F\xFF\x51 bozuk"));
  for (const std::string& pdf : {kaydirilmis, bozuk_icerik, jpx}) {
    const auto yol = klasor.yaz("sikayetli.pdf", pdf);
    ::testing::internal::CaptureStderr();
    try {
      pdf_oku(yol, log_fn());
    } catch (const DonusumHatasi&) {
    }
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
  }
}

#if defined(__linux__) && !defined(DORVELIN_TEMIZLEYICI)
// A JPEG 2000 image that asks for 14.4 GB: under a memory limit of 1.5 GB (in a child process,
// ended after a minute) the allocation fails and the file is read without the image.
TEST_F(PdfOkuTest, Jpeg2000BombasiBellekSinirindaOkunur) {
  const auto yol = klasor.yaz("jpx.pdf", test::jpx_bombasi_pdf());
  const pid_t cocuk = fork();
  ASSERT_GE(cocuk, 0);
  if (cocuk == 0) {
    const rlimit sinir{1500ull << 20, 1500ull << 20};
    setrlimit(RLIMIT_AS, &sinir);
    alarm(60);
    try {
      const Document belge = pdf_oku(yol, {});
      _exit(turler(belge) == std::vector<std::string>{"img"} ? 0 : 2);
    } catch (...) {
      _exit(3);
    }
  }
  int durum = 0;
  ASSERT_EQ(waitpid(cocuk, &durum, 0), cocuk);
  EXPECT_TRUE(WIFEXITED(durum)) << "signal " << (WIFSIGNALED(durum) ? WTERMSIG(durum) : 0);
  EXPECT_EQ(WIFEXITED(durum) ? WEXITSTATUS(durum) : -1, 0);
}
#endif

TEST_F(PdfOkuTest, SayfaPngHatadaYok) {
  const auto yol = klasor / "tek.pdf";
  test::ornek_pdf(yol, {{200, 100, {}}});
  const auto png = ic::pdf_sayfa_png(yol, 0);
  ASSERT_TRUE(png.has_value());
  EXPECT_EQ(resim_boyutu(*png)->genislik, 320);
  EXPECT_FALSE(ic::pdf_sayfa_png(yol, 1).has_value());
  EXPECT_FALSE(ic::pdf_sayfa_png(klasor.yaz("yok.pdf", "yok"), 0).has_value());
  EXPECT_FALSE(ic::pdf_sayfa_png(klasor / "hiç.pdf", 0).has_value());
}

TEST_F(PdfOkuTest, Pdf2UdfSayfaResimleriniYazar) {
  const auto yol = klasor / "iki.pdf";
  test::ornek_pdf(yol,
                  {{841.89, 595.28, {{72, 100, "Yatay"}}}, {595.28, 841.89, {{72, 100, "Dikey"}}}});
  const auto hedef = klasor / "iki.udf";
  pdf2udf_cevir(yol, hedef, log_fn());
  const Document okunan = udf_oku(hedef);
  EXPECT_EQ(okunan.orientation, 2);
  ASSERT_THAT(turler(okunan), ElementsAre("img", "pagebreak", "img"));
  const Image& ilk = std::get<Image>(okunan.blocks[0]);
  EXPECT_TRUE(ilk.page_image);
  EXPECT_NEAR(*ilk.page_width, 841.89, 0.01);
  EXPECT_NEAR(*ilk.page_height, 595.28, 0.01);
  EXPECT_TRUE(resim_boyutu(ilk.data).has_value());

  // Back to PDF: the same pages at the same sizes, each showing its page image, without text.
  const auto geri = klasor / "geri.pdf";
  udf2pdf_cevir(hedef, geri, log_fn());
  const auto asil = pdf_ac(yol);
  const auto donen = pdf_ac(geri);
  ASSERT_EQ(donen->sayfa_sayisi(), 2);
  for (int s = 0; s < 2; ++s) {
    SCOPED_TRACE(s);
    EXPECT_NEAR(donen->sayfa_boyutu(s).genislik, asil->sayfa_boyutu(s).genislik, 0.01);
    EXPECT_NEAR(donen->sayfa_boyutu(s).yukseklik, asil->sayfa_boyutu(s).yukseklik, 0.01);
    EXPECT_TRUE(donen->metin_kutulari(s).empty());
    const SayfaResmi a = asil->ciz(s, SAYFA_OLCEGI), b = donen->ciz(s, SAYFA_OLCEGI);
    ASSERT_EQ(a.genislik, b.genislik);
    ASSERT_EQ(a.yukseklik, b.yukseklik);
    double fark = 0;
    std::size_t koyu = 0;
    for (int y = 0; y < a.yukseklik; ++y)
      for (std::size_t x = 0; x < static_cast<std::size_t>(a.genislik) * 3; ++x) {
        const int pa = a.pikseller[y * a.satir_adimi + x], pb = b.pikseller[y * b.satir_adimi + x];
        fark += std::abs(pa - pb);
        koyu += pb < 128;
      }
    EXPECT_LT(fark / (a.genislik * a.yukseklik * 3.0), 2.0);
    EXPECT_GT(koyu, 100u) << "the page text shows in the image";
  }
}

}  // namespace
}  // namespace donusum
