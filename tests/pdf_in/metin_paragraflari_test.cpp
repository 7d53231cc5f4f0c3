#include "pdf_in/metin_paragraflari.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace donusum {
namespace {

using ::testing::ElementsAre;

// A line of 10-point words spread evenly from x0 to x1, its top at `top`.
PdfSatiri satir(const std::string& metin, double x0, double x1, double top, double bosluk = 3.0) {
  std::vector<std::string> kelimeler;
  for (std::size_t bas = 0; bas < metin.size();) {
    const std::size_t son = std::min(metin.find(' ', bas), metin.size());
    kelimeler.push_back(metin.substr(bas, son - bas));
    bas = son + 1;
  }
  std::size_t harf = 0;
  for (const std::string& k : kelimeler) harf += k.size();
  const double birim =
      (x1 - x0 - bosluk * static_cast<double>(kelimeler.size() - 1)) / static_cast<double>(harf);
  PdfSatiri s;
  s.metin = metin;
  s.x0 = x0;
  s.x1 = x1;
  s.ust = top;
  s.alt = top + 10;
  double x = x0;
  for (const std::string& k : kelimeler) {
    MetinKutusu kutu;
    kutu.metin = k;
    kutu.x0 = x;
    kutu.x1 = x + birim * static_cast<double>(k.size());
    kutu.ust = top;
    kutu.alt = top + 10;
    kutu.boyut = 10;
    kutu.bosluk_sonra = true;
    kutu.font_adlari.assign(k.size(), "Helvetica");
    x = kutu.x1 + bosluk;
    s.kelimeler.push_back(std::move(kutu));
  }
  s.kelimeler.back().x1 = x1;
  return s;
}

std::vector<std::string> metinler(const std::vector<std::vector<Block>>& sayfalar) {
  std::vector<std::string> sonuc;
  for (const auto& sayfa : sayfalar)
    for (const Block& b : sayfa) {
      sonuc.push_back(paragraph_text(std::get<Paragraph>(b)));
    }
  return sonuc;
}

TEST(MetinParagraflari, SatirSonuTireleri) {
  const std::pair<std::string, std::string> durumlar[] = {
      // The joined word occurs elsewhere: the hyphen goes.
      {"örnek bir ör-", "örnek bir örnek metin"},
      // It does not: a hyphenated compound keeps its hyphen, without a blank.
      {"başka bir ör-", "başka bir ör-nek metin"},
      // A soft hyphen always goes.
      {"başka bir ör\u00AD", "başka bir örnek metin"},
      // A dash after a blank is no hyphen.
      {"başka bir -", "başka bir - nek metin"},
  };
  for (const auto& [ilk, beklenen] : durumlar) {
    SCOPED_TRACE(ilk);
    const auto sonuc =
        metin_paragraflari({{satir(ilk, 100, 500, 100), satir("nek metin", 100, 200, 112)}});
    EXPECT_THAT(metinler(sonuc), ElementsAre(beklenen));
  }
}

TEST(MetinParagraflari, ParagrafSinirlari) {
  // Full lines run on; a short line, a changed left edge or a wide gap ends a paragraph.
  const std::vector<PdfSatiri> sayfa = {
      satir("girintili ilk satır tam", 130, 500, 100),
      satir("ikinci satır tam dolu", 100, 500, 112),
      satir("kısa son", 100, 250, 124),
      satir("asılı girintinin ilk satırı", 100, 500, 136),
      satir("devamı burada", 140, 300, 148),
      satir("boşluktan sonra", 100, 500, 190),
      satir("tek satır", 100, 200, 202),
  };
  const auto sonuc = metin_paragraflari({sayfa});
  EXPECT_THAT(metinler(sonuc), ElementsAre("girintili ilk satır tam ikinci satır tam dolu kısa son",
                                           "asılı girintinin ilk satırı devamı burada",
                                           "boşluktan sonra tek satır"));
  ASSERT_EQ(sonuc[0].size(), 3u);
  EXPECT_EQ(std::get<Paragraph>(sonuc[0][0]).align, 3);
  EXPECT_EQ(std::get<Paragraph>(sonuc[0][0]).first, 30);
  EXPECT_EQ(std::get<Paragraph>(sonuc[0][1]).left, 40);
  EXPECT_EQ(std::get<Paragraph>(sonuc[0][1]).first, -40);
  EXPECT_EQ(std::get<Paragraph>(sonuc[0][2]).space_above, 30);  // the gap less one line pitch
}

TEST(MetinParagraflari, SayfalarArasi) {
  // A full last line goes on with the next text page, never across a picture page.
  const std::vector<PdfSatiri> dolu = {satir("ilk sayfanın son satırı", 100, 500, 700)};
  const std::vector<PdfSatiri> devam = {satir("ikinci sayfada biter", 100, 300, 60)};
  EXPECT_THAT(metinler(metin_paragraflari({dolu, devam})),
              ElementsAre("ilk sayfanın son satırı ikinci sayfada biter"));
  EXPECT_THAT(metinler(metin_paragraflari({dolu, {}, devam})),
              ElementsAre("ilk sayfanın son satırı", "ikinci sayfada biter"));
}

TEST(MetinParagraflari, DogalAralikliTamSatirdanSonraAsiliGirinti) {
  // A full line whose blanks were not stretched (3 points, the narrowest) is the last of its
  // justified paragraph when the next line runs on into one further right: a hanging indent
  // opens there, here after a page end. A stretched line (8 points) goes on.
  for (const auto& [bosluk, beklenen] :
       {std::pair{3.0,
                  std::vector<std::string>{"gerilmiş bir satır burada tam dolu doğal son satır bu",
                                           "1. maddenin ilk satırı tam devamı kısa bir son"}},
        std::pair{8.0, std::vector<std::string>{
                           "gerilmiş bir satır burada tam dolu doğal son satır bu 1. maddenin ilk "
                           "satırı tam",
                           "devamı kısa bir son"}}}) {
    SCOPED_TRACE(bosluk);
    const std::vector<PdfSatiri> ilk = {
        satir("gerilmiş bir satır burada tam dolu", 100, 500, 100, 8),
        satir("gerilmiş bir satır burada tam dolu", 100, 500, 112, 8),
        satir("doğal son satır bu", 100, 500, 124, bosluk)};
    const std::vector<PdfSatiri> ikinci = {satir("1. maddenin ilk satırı tam", 100, 500, 60, 8),
                                           satir("devamı kısa bir son", 120, 250, 72)};
    auto sonuc = metinler(metin_paragraflari({ilk, ikinci}));
    ASSERT_FALSE(sonuc.empty());
    // The first paragraph's two stretched lines are alike; only its end is looked at.
    sonuc[0].erase(0, sonuc[0].find("gerilmiş", 1));
    EXPECT_EQ(sonuc, beklenen);
  }
}

TEST(MetinParagraflari, KelimeninFontAdlari) {
  // A word carries one name for all its characters, or one per character where it changes.
  PdfSatiri s = satir("Kalın yarıKalın", 100, 300, 100);
  s.kelimeler[0].font_adlari = {"ABCDEF+Arial-BoldMT"};
  s.kelimeler[1].font_adlari = {"Arial",        "Arial",        "Arial",
                                "Arial",        "Arial-BoldMT", "Arial-BoldMT",
                                "Arial-BoldMT", "Arial-BoldMT", "Arial-BoldMT"};
  const auto sonuc = metin_paragraflari({{s}});
  ASSERT_EQ(sonuc[0].size(), 1u);
  std::vector<std::pair<std::string, bool>> parcalar;
  for (const Segment& p : std::get<Paragraph>(sonuc[0][0]).segs)
    parcalar.emplace_back(p.text, p.bold);
  EXPECT_THAT(parcalar, ElementsAre(std::pair<std::string, bool>{"Kalın ", true},
                                    std::pair<std::string, bool>{"yarı", false},
                                    std::pair<std::string, bool>{"Kalın", true}));
}

#ifndef DORVELIN_TEMIZLEYICI
TEST(MetinParagraflari, MilyonKelimeTekParagraf) {
  // 10^6 words in full lines make one paragraph: every join must be linear.
  constexpr int SATIR = 20000, KELIME = 50;
  std::vector<PdfSatiri> sayfa;
  std::string metin;
  for (int k = 0; k < KELIME; ++k) metin += (k ? " k" : "k") + std::to_string(k);
  for (int i = 0; i < SATIR; ++i) sayfa.push_back(satir(metin, 100, 500, 12.0 * i));
  const auto sonuc = metin_paragraflari({sayfa});
  ASSERT_EQ(sonuc[0].size(), 1u);
  ASSERT_EQ(std::get<Paragraph>(sonuc[0][0]).segs.size(), 1u);
  EXPECT_EQ(std::get<Paragraph>(sonuc[0][0]).segs[0].text.size(), SATIR * (metin.size() + 1) - 1);
}
#endif

}  // namespace
}  // namespace donusum
