#include "pdf_in/png_kodla.hpp"

#include <cairo.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <libdeflate.h>
#include <png.h>

#include <atomic>
#include <thread>

#include "core/hatalar.hpp"
#include "core/resim.hpp"

namespace donusum {
namespace {

constexpr Suzgec SUZGECLER[] = {Suzgec::yok,      Suzgec::sol,   Suzgec::ust,
                                Suzgec::ortalama, Suzgec::paeth, Suzgec::uyarlamali};

// A 5×3 picture with rows padded to `adim` bytes; pixel (x, y) has red x·40, green y·80.
SayfaResmi resim(PikselBicimi bicim, int kanal, std::size_t adim) {
  SayfaResmi r{5, 3, bicim, adim, std::vector<std::uint8_t>(adim * 3, 0xEE)};
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 5; ++x) {
      std::uint8_t* p = r.pikseller.data() + adim * y + x * kanal;
      const std::uint8_t kirmizi = static_cast<std::uint8_t>(x * 40),
                         yesil = static_cast<std::uint8_t>(y * 80);
      if (bicim == PikselBicimi::gri) {
        p[0] = kirmizi;
      } else if (bicim == PikselBicimi::bgra) {
        p[0] = 7, p[1] = yesil, p[2] = kirmizi, p[3] = 0;
      } else {
        p[0] = kirmizi, p[1] = yesil, p[2] = 7;
        if (kanal == 4) p[3] = static_cast<std::uint8_t>(x * 60);
      }
    }
  return r;
}

// An RGB picture whose pixel (x, y) is renk(x, y), grey for a value below 256.
template <class Renk>
SayfaResmi rgb_resim(int g, int y, Renk renk) {
  SayfaResmi r{g, y, PikselBicimi::rgb, static_cast<std::size_t>(g) * 3 + 1,
               std::vector<std::uint8_t>((static_cast<std::size_t>(g) * 3 + 1) * y)};
  for (int j = 0; j < y; ++j)
    for (int i = 0; i < g; ++i) {
      const std::uint32_t v = renk(i, j);
      std::uint8_t* p = r.pikseller.data() + r.satir_adimi * j + i * 3;
      if (v < 256)
        p[0] = p[1] = p[2] = static_cast<std::uint8_t>(v);
      else
        p[0] = static_cast<std::uint8_t>(v >> 16), p[1] = static_cast<std::uint8_t>(v >> 8),
        p[2] = static_cast<std::uint8_t>(v);
    }
  return r;
}

// Every decoded pixel equals the source's (RGB or RGBA, all opaque but for RGBA).
void ayni_pikseller(const Bytes& png, const SayfaResmi& r) {
  const Bitmap b = resim_coz(png);
  ASSERT_EQ(b.genislik, r.genislik);
  ASSERT_EQ(b.yukseklik, r.yukseklik);
  const int kanal = r.bicim == PikselBicimi::rgba ? 4 : 3;
  for (int j = 0; j < r.yukseklik; ++j)
    for (int i = 0; i < r.genislik; ++i)
      for (int k = 0; k < 4; ++k) {
        const int beklenen =
            k < kanal ? r.pikseller[r.satir_adimi * j + static_cast<std::size_t>(i * kanal + k)]
                      : 255;
        ASSERT_EQ(b.rgba[(static_cast<std::size_t>(j) * r.genislik + i) * 4 + k], beklenen)
            << i << "," << j << "," << k;
      }
}

// Lines of anti-aliased text on white, drawn by cairo (BGRA rows).
SayfaResmi metin_sayfasi(int g, int y) {
  cairo_surface_t* yuzey = cairo_image_surface_create(CAIRO_FORMAT_RGB24, g, y);
  cairo_t* cr = cairo_create(yuzey);
  cairo_set_source_rgb(cr, 1, 1, 1);
  cairo_paint(cr);
  cairo_set_source_rgb(cr, 0, 0, 0);
  cairo_select_font_face(cr, "Liberation Serif", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
  cairo_set_font_size(cr, 11);
  for (int satir = 20; satir < y; satir += 15) {
    cairo_move_to(cr, 30, satir);
    cairo_show_text(cr, satir % 2 ? "davacı vekili tarafından açılan işbu davada gereği düşünüldü"
                                  : "Türkiye Cumhuriyeti adına yargılama giderleri karar verildi");
  }
  cairo_destroy(cr);
  cairo_surface_flush(yuzey);
  const int adim = cairo_image_surface_get_stride(yuzey);
  const std::uint8_t* v = cairo_image_surface_get_data(yuzey);
  SayfaResmi r{g, y, PikselBicimi::bgra, static_cast<std::size_t>(adim),
               std::vector<std::uint8_t>(v, v + static_cast<std::size_t>(adim) * y)};
  cairo_surface_destroy(yuzey);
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
    const SayfaResmi r = resim(d.bicim, d.kanal, 5 * d.kanal + 3);
    for (const Suzgec s : SUZGECLER) {
      SCOPED_TRACE(static_cast<int>(d.bicim) * 10 + static_cast<int>(s));
      const Bitmap b = resim_coz(png_kodla(r, {s, 6}, png_bicimi(r)));
      ASSERT_EQ(b.genislik, 5);
      ASSERT_EQ(b.yukseklik, 3);
      EXPECT_EQ(b.alfa, d.alfa);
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

// Grey pages are written as grey, at the fewest bits their levels allow; a picture with one
// coloured pixel, or a level off the smaller depths' scales, keeps the wider form. Widths that
// do not fill the last byte of a packed row, every filter, and bands: the decoded pixels are the
// source's.
TEST(PngKodla, GriSayfaEnAzBitleAyniPiksellerle) {
  struct Durum {
    const char* ad;
    std::function<std::uint32_t(int, int)> renk;
    int renk_turu, bit;
  } durumlar[] = {
      {"renkli",
       [](int x, int y) { return 0x010000u * (x * 9 % 256) + 0x0100u * (y * 5 % 256) + 77; }, 2, 8},
      {"gri", [](int x, int y) { return static_cast<std::uint32_t>((x * 7 + y * 3) % 256); }, 0, 8},
      {"iki düzey", [](int x, int y) { return (x / 3 + y) % 2 ? 255u : 0u; }, 0, 1},
      {"dört düzey", [](int x, int y) { return static_cast<std::uint32_t>((x + y) % 4 * 85); }, 0,
       2},
      {"on altı düzey", [](int x, int y) { return static_cast<std::uint32_t>((x * y) % 16 * 17); },
       0, 4},
      {"ölçek dışı düzey", [](int x, int) { return x % 3 == 1 ? 128u : 255u; }, 0, 8},
      {"tek renkli piksel",
       [](int x, int y) { return x == 11 && y == 7 ? 0xFF0000u : (x + y) % 2 * 255u; }, 2, 8},
  };
  for (const Durum& d : durumlar) {
    SCOPED_TRACE(d.ad);
    const SayfaResmi r = rgb_resim(13, 29, d.renk);
    const PngBicimi bicim = png_bicimi(r);
    EXPECT_EQ(bicim.renk_turu, d.renk_turu);
    EXPECT_EQ(bicim.bit, d.bit);
    const Bytes png = png_kodla(r);
    EXPECT_EQ(static_cast<int>(png[24]), d.bit) << "IHDR bit depth";
    EXPECT_EQ(static_cast<int>(png[25]), d.renk_turu) << "IHDR colour type";
    ayni_pikseller(png, r);
    for (const Suzgec s : SUZGECLER)
      for (const int bant : {1, 4}) {
        SCOPED_TRACE(static_cast<int>(s) * 10 + bant);
        ayni_pikseller(png_kodla(r, {s, 4}, bicim, bant), r);
      }
  }
}

// Bands are deflated apart and joined into one zlib stream: streams of stored, fixed and
// dynamic blocks, several blocks a band, at the fast and the near-optimal levels. libpng reads
// the whole file (its checks include the Adler-32) and libdeflate the stream alone.
TEST(PngKodla, BantlarTekAkistaKayipsiz) {
  std::uint32_t tohum = 12345;
  const auto gurultu = [&] { return tohum = tohum * 1103515245u + 12345u, tohum >> 24; };
  struct Durum {
    const char* ad;
    int g, y;
    std::function<std::uint32_t(int, int)> renk;
  } durumlar[] = {
      // Noise rows (stored blocks), gradients and flat runs.
      {"karışık", 400, 700,
       [&](int x, int y) {
         const int tur = y / 8 % 4;
         return tur == 0   ? 0x10000u * gurultu() + 0x100u * gurultu() + gurultu()
                : tur == 1 ? static_cast<std::uint32_t>(0x10000 * (x % 256) + 0x100 * (y % 256) + 1)
                : tur == 2 ? 0xC8C8C9u
                           : static_cast<std::uint32_t>(0x10000 * ((x + y) % 256) + 2);
       }},
      // Rows of a few bytes each: fixed-code blocks.
      {"dar", 2, 40,
       [](int x, int y) { return static_cast<std::uint32_t>(0x10000 * (x + y) + 3); }},
  };
  for (const Durum& d : durumlar) {
    const SayfaResmi r = rgb_resim(d.g, d.y, d.renk);
    for (const int seviye : {1, 4, 6, 10, 12})
      for (const Suzgec s : {Suzgec::yok, Suzgec::paeth})
        for (const int bant : {2, 3, 7}) {
          SCOPED_TRACE(std::string(d.ad) + " " + std::to_string(seviye) + " " +
                       std::to_string(static_cast<int>(s)) + " " + std::to_string(bant));
          const Bytes png = png_kodla(r, {s, seviye}, png_bicimi(r), bant);
          ayni_pikseller(png, r);
          // The IDAT chunk's data, after its length and type.
          const std::size_t boy = (std::size_t{static_cast<std::uint8_t>(png[33])} << 24) |
                                  (std::size_t{static_cast<std::uint8_t>(png[34])} << 16) |
                                  (std::size_t{static_cast<std::uint8_t>(png[35])} << 8) |
                                  static_cast<std::uint8_t>(png[36]);
          ASSERT_EQ(png.substr(37, 4), "IDAT");
          std::vector<std::uint8_t> acik(static_cast<std::size_t>(d.g * 3 + 1) * d.y);
          const std::unique_ptr<libdeflate_decompressor, decltype(&libdeflate_free_decompressor)> c(
              libdeflate_alloc_decompressor(), libdeflate_free_decompressor);
          std::size_t gercek = 0;
          EXPECT_EQ(libdeflate_zlib_decompress(c.get(), png.data() + 41, boy, acik.data(),
                                               acik.size(), &gercek),
                    LIBDEFLATE_SUCCESS);
          EXPECT_EQ(gercek, acik.size());
        }
  }
}

// The bands go to the runner, which may take them on any thread in any order.
TEST(PngKodla, BantlarCalistiricidaKosar) {
  const SayfaResmi r =
      rgb_resim(300, 400, [](int x, int y) { return static_cast<std::uint32_t>(x * y % 251); });
  std::atomic<int> cagri = 0;
  const BantCalistirici ters = [&](int adet, const std::function<void(int)>& is) {
    ++cagri;
    std::vector<std::thread> t;
    for (int i = adet - 1; i >= 0; --i) t.emplace_back(is, i);
    for (std::thread& x : t) x.join();
  };
  const Bytes png = png_kodla(r, 5, ters);
  EXPECT_EQ(cagri, 1);
  ayni_pikseller(png, r);
  EXPECT_EQ(png, png_kodla(r, 5)) << "the same file as in turn";
}

TEST(PngKodla, AyarOlcumleSecilir) {
  // A smooth gradient compresses far better with row filters, at the scan level; a white page
  // of anti-aliased text gains nothing from them and keeps the text level.
  const SayfaResmi egim = rgb_resim(600, 400, [](int x, int y) {
    return 0x10101u * static_cast<std::uint32_t>((x * 7 + y * 3) / 5 % 256) + 0x10000u;
  });
  const PngAyari a = png_ayari(egim, png_bicimi(egim));
  EXPECT_NE(a.suzgec, Suzgec::yok);
  EXPECT_LT(png_kodla(egim).size(),
            png_kodla(egim, {Suzgec::yok, a.seviye}, png_bicimi(egim)).size() / 2);

  const SayfaResmi metin = metin_sayfasi(600, 400);
  const PngAyari b = png_ayari(metin, png_bicimi(metin));
  EXPECT_EQ(b.suzgec, Suzgec::yok);
  EXPECT_NE(b.seviye, a.seviye);
  EXPECT_THROW(png_kodla(SayfaResmi{}), DonusumHatasi);
}

}  // namespace
}  // namespace donusum
