#include "pdf_in/metin_satirlari.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace donusum {
namespace {

using ::testing::ElementsAre;

MetinKutusu kelime(std::string text, double x0, double top, double size = 10, bool bosluk = true,
                   std::string font = "F") {
  MetinKutusu k;
  k.x0 = x0;
  k.x1 = x0 + 6.0 * static_cast<double>(text.size());
  k.ust = top;
  k.alt = top + size;
  k.boyut = size;
  k.bosluk_sonra = bosluk;
  for (std::size_t i = 0; i < text.size(); ++i) k.font_adlari.push_back(font);
  k.metin = std::move(text);
  return k;
}

std::vector<std::string> metinler(const std::vector<PdfSatiri>& satirlar) {
  std::vector<std::string> m;
  for (const PdfSatiri& s : satirlar) m.push_back(s.metin);
  return m;
}

TEST(MetinSatirlari, OrtusenKutularBirSatir) {
  // Out of order, a word a little lower on the same line, a superscript-like shift of 4 of 10
  // points, a word half a line lower (no longer the same line) and blank words.
  const auto satirlar = metin_satirlari({
      kelime("ikinci", 100, 30),
      kelime("dünya", 60, 11, 10, false),
      kelime("Merhaba", 10, 10),
      kelime("üst", 120, 6),
      kelime("aşağı", 200, 15.5),
      kelime("  ", 300, 10),
      kelime("son", 10, 50),
  });
  EXPECT_THAT(metinler(satirlar), ElementsAre("Merhaba dünya üst", "aşağı", "ikinci", "son"));
  const PdfSatiri& ilk = satirlar[0];
  EXPECT_EQ(ilk.x0, 10);
  EXPECT_EQ(ilk.x1, 120 + 6 * 4);  // 6 pt per byte of "üst"
  EXPECT_EQ(ilk.ust, 6);
  EXPECT_EQ(ilk.alt, 21);
  // One record per character (code points, not bytes), none for the blanks between words.
  EXPECT_EQ(ilk.karakterler.size(), 7u + 5u + 3u);
  EXPECT_EQ(ilk.karakterler[0].boyut, 10.0);
  EXPECT_EQ(ilk.karakterler[0].font_adi, "F");
}

TEST(MetinSatirlari, BoslukKurali) {
  // Words the text joins without a blank stay joined unless a visible gap lies between them.
  MetinKutusu a = kelime("kel", 10, 10, 10, false);
  MetinKutusu b = kelime("ime", a.x1 + 0.5, 10, 10, false);
  MetinKutusu c = kelime("uzak", b.x1 + 5, 10, 10, false);
  MetinKutusu d = kelime("x", 0, 40);
  d.boyut = 0;
  d.font_adlari.clear();
  const auto satirlar = metin_satirlari({a, b, c, d});
  EXPECT_THAT(metinler(satirlar), ElementsAre("kelime uzak", "x"));
  ASSERT_EQ(satirlar[1].karakterler.size(), 1u);
  EXPECT_FALSE(satirlar[1].karakterler[0].boyut.has_value());
  EXPECT_FALSE(satirlar[1].karakterler[0].font_adi.has_value());
}

// A word of the renderer's line `satir` in its block `blok`, 6 points a byte wide.
MetinKutusu sirali(std::string text, double x0, double top, int satir, int blok) {
  MetinKutusu k = kelime(std::move(text), x0, top);
  k.satir = satir;
  k.blok = blok;
  return k;
}

TEST(MetinSatirlari, OkumaSirasiVeYanYanaBloklar) {
  // Two columns of text, each near half the width, stay one after the other in the renderer's
  // order.
  const std::string sol = "sol sutunun satiri, otuz bes harf.",
                    sag = "sag sutunun satiri, otuz bes harf.";
  EXPECT_THAT(metinler(metin_satirlari({
                  sirali(sol, 10, 10, 0, 0),
                  sirali(sol, 10, 22, 1, 0),
                  sirali(sag, 240, 10, 2, 1),
                  sirali(sag, 240, 22, 3, 1),
                  sirali("alt", 10, 300, 4, 2),
              })),
              ElementsAre(sol, sol, sag, sag, "alt"));
  // A narrow block of labels beside their values is read line by line across both; a value
  // without a label stands at its height.
  EXPECT_THAT(
      metinler(metin_satirlari({
          sirali("DAVACI", 10, 10, 0, 0),
          sirali("VEKILI", 10, 22, 1, 0),
          sirali("KONU", 10, 46, 2, 0),
          sirali(": Ayse Yilmaz", 100, 10, 3, 1),
          sirali(": Av. Mehmet Ozturk", 100, 22, 4, 1),
          sirali("Cagluyan / ISTANBUL", 100, 34, 5, 1),
          sirali(": Itiraz", 100, 46, 6, 1),
          sirali("Metnin devami burada uzun bir satir olarak gider", 10, 80, 7, 2),
      })),
      ElementsAre("DAVACI : Ayse Yilmaz", "VEKILI : Av. Mehmet Ozturk", "Cagluyan / ISTANBUL",
                  "KONU : Itiraz", "Metnin devami burada uzun bir satir olarak gider"));
}

TEST(MetinSatirlari, SagdanSolaSatirlar) {
  // Poppler gives right-to-left words in the order of the page: the line is turned to the order
  // it is read in, a number keeping its own.
  EXPECT_THAT(metinler(metin_satirlari({
                  sirali("םלוע", 10, 10, 0, 0),
                  sirali("2024", 50, 10, 0, 0),
                  sirali("םולש", 90, 10, 0, 0),
              })),
              ElementsAre("שלום 2024 עולם"));
  // Brackets around a letter and a number, as Poppler splits "סעיף 15(ב)(4)" on the page: no
  // blank between the pieces but before the word.
  const auto bitisik = [](MetinKutusu k) {
    k.bosluk_sonra = false;
    return k;
  };
  EXPECT_THAT(metinler(metin_satirlari({
                  bitisik(sirali(")", 10, 10, 0, 0)),
                  bitisik(sirali("4", 16, 10, 0, 0)),
                  bitisik(sirali("()ב(", 22, 10, 0, 0)),
                  sirali("15", 40, 10, 0, 0),
                  sirali("ףיעס", 60, 10, 0, 0),
              })),
              ElementsAre("סעיף 15(ב)(4)"));
}

}  // namespace
}  // namespace donusum
