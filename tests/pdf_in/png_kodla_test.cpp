/*
 * Encodes small made-up pictures with `png_kodla`, decodes them with `resim_coz` and compares
 * pixels, so encoder and decoder are checked together. `resim` supplies padded rows in each pixel
 * format, a second test feeds patterned rows to the adaptive filter, and the last compares the
 * automatically chosen setting with the candidates in `PNG_ADAYLARI`.
 */
#include "pdf_in/png_kodla.hpp"

#include <png.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "core/hatalar.hpp"
#include "core/resim.hpp"

namespace donusum {
namespace {

// A 5×3 picture with rows padded to `adim` bytes; pixel (x, y) has red x·40, green y·80.
SayfaResmi resim(PikselBicimi bicim, int kanal, std::size_t adim) {
  // Filling the buffer with 0xEE makes the padding visible: an encoder that took rows as packed
  // would carry these bytes into the picture.
  SayfaResmi r{5, 3, bicim, adim, std::vector<std::uint8_t>(adim * 3, 0xEE)};
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 5; ++x) {
      std::uint8_t* p = r.pikseller.data() + adim * y + x * kanal;
      const std::uint8_t kirmizi = static_cast<std::uint8_t>(x * 40), yesil = static_cast<std::uint8_t>(y * 80);
      if (bicim == PikselBicimi::gri) {
        p[0] = kirmizi;
      } else if (bicim == PikselBicimi::bgra) {
        // The fourth byte of bgra is 0 although the test expects an opaque result, so reading it
        // as alpha would be caught.
        p[0] = 7, p[1] = yesil, p[2] = kirmizi, p[3] = 0;
      } else {
        p[0] = kirmizi, p[1] = yesil, p[2] = 7;
        if (kanal == 4) p[3] = static_cast<std::uint8_t>(x * 60);
      }
    }
  return r;
}

TEST(PngKodla, BicimlerGeriOkunur) {
  struct Durum {
    PikselBicimi bicim;
    int kanal;
    bool alfa;
  } durumlar[] = {{PikselBicimi::rgb, 3, false},
                  {PikselBicimi::rgba, 4, true},
                  {PikselBicimi::bgra, 4, false},
                  {PikselBicimi::gri, 1, false}};
  for (const Durum& d : durumlar) {
    // Three extra bytes per row keep the step from matching the packed row width: 18 instead of 15
    // for rgb.
    const SayfaResmi r = resim(d.bicim, d.kanal, 5 * d.kanal + 3);
    for (const PngAyari& ayar : PNG_ADAYLARI()) {
      SCOPED_TRACE(static_cast<int>(d.bicim));
      const Bitmap b = resim_coz(png_kodla(r, ayar));
      ASSERT_EQ(b.genislik, 5);
      ASSERT_EQ(b.yukseklik, 3);
      EXPECT_EQ(b.alfa, d.alfa);
      // Decoded data has four bytes per pixel whatever the source. Pixel (4, 2) has red 4 × 40 =
      // 160, green 2 × 80 = 160 and, for rgba, alpha 4 × 60 = 240; grey repeats its one value in
      // all three colours.
      const std::uint8_t* p = b.rgba.data() + (2 * 5 + 4) * 4;  // pixel (4, 2)
      if (d.bicim == PikselBicimi::gri) {
        EXPECT_THAT(std::vector<int>(p, p + 4), ::testing::ElementsAre(160, 160, 160, 255));
      } else {
        EXPECT_THAT(std::vector<int>(p, p + 4),
                    ::testing::ElementsAre(160, 160, 7, d.alfa ? 240 : 255));
      }
    }
  }
}

// Rows of noise, gradients and flat runs make the adaptive filter use every PNG filter type;
// the decoded pixels must be the source's, bit for bit.
TEST(PngKodla, UyarlamaliSuzgecKayipsiz) {
  for (const PikselBicimi bicim : {PikselBicimi::rgb, PikselBicimi::rgba}) {
    const int kanal = bicim == PikselBicimi::rgba ? 4 : 3, g = 64, y = 48;
    SayfaResmi r{g, y, bicim, static_cast<std::size_t>(g * kanal),
                 std::vector<std::uint8_t>(static_cast<std::size_t>(g * kanal * y))};
    std::uint32_t tohum = 12345;
    for (int j = 0; j < y; ++j)
      for (int i = 0; i < g * kanal; ++i) {
        // A generator with a fixed seed gives the same noise on each run. Its unsigned arithmetic
        // wraps by definition, and the noise rows take the top eight bits.
        tohum = tohum * 1103515245u + 12345u;
        const int tur = j % 4;
        r.pikseller[j * g * kanal + i] = static_cast<std::uint8_t>(
            tur == 0 ? tohum >> 24 : tur == 1 ? i * 3 + j : tur == 2 ? 200 : (i / kanal) * (j + 1));
      }
    const Bitmap b = resim_coz(png_kodla(r, {Suzgec::uyarlamali, 10}));
    ASSERT_EQ(b.genislik, g);
    ASSERT_EQ(b.yukseklik, y);
    for (int j = 0; j < y; ++j)
      for (int i = 0; i < g; ++i)
        for (int k = 0; k < kanal; ++k)
          ASSERT_EQ(b.rgba[(j * g + i) * 4 + k], r.pikseller[(j * g + i) * kanal + k])
              << i << "," << j << "," << k;
  }
}

TEST(PngKodla, AyarOlcumleSecilir) {
  // A smooth gradient compresses far better with row filters; a flat page with sparse black
  // marks gains nothing from them.
  SayfaResmi egim{600, 400, PikselBicimi::rgb, 1800, std::vector<std::uint8_t>(1800 * 400)};
  for (int y = 0; y < 400; ++y)
    for (int x = 0; x < 1800; ++x) egim.pikseller[y * 1800 + x] = static_cast<std::uint8_t>((x * 7 + y * 3) / 5);
  EXPECT_NE(png_ayari_sec(egim).suzgec, Suzgec::yok);
  const Baytlar secilen = png_kodla(egim);
  // The choice need not be the smallest of the candidates, only within 5 % of each.
  for (const PngAyari& ayar : PNG_ADAYLARI()) EXPECT_LE(secilen.size(), png_kodla(egim, ayar).size() * 1.05);
  // A picture without pixels is refused with an exception rather than encoded as an empty PNG.
  EXPECT_THROW(png_kodla(SayfaResmi{}), DonusumHatasi);
}

}  // namespace
}  // namespace donusum
