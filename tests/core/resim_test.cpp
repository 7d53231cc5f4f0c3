/*
 * Checks how PNG, JPEG and GIF data become RGBA bitmaps, how sizes are read from headers alone,
 * and how pictures are reduced while decoding. The sample pictures are encoded in memory from
 * known pixels, so a decoded pixel can be compared by its position. Broken samples are mostly
 * valid ones that were cut or altered. A reduced decode is measured against block averages
 * computed from the full decode of the same data.
 */
#include "core/resim.hpp"

#include <gif_lib.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <jpeglib.h>
#include <png.h>

#include <cstdio>
#include <cstring>

#include "core/hatalar.hpp"
#include "tests/ortak/jpeg_yaz.hpp"

namespace donusum {
namespace {

using test::jpeg_yaz;
using ::testing::HasSubstr;
using ::testing::ThrowsMessage;

// Encodes through libpng's simplified interface. The format decides how pikseller is read: bytes,
// 16-bit values for the linear format, or indices into renkler for a colour map. The colour
// arguments matter only in that last case.
Bytes png_yaz(int g, int y, png_uint_32 bicim, const void* pikseller,
                const void* renkler = nullptr, int renk_sayisi = 0) {
  png_image resim{};
  resim.version = PNG_IMAGE_VERSION;
  resim.width = static_cast<png_uint_32>(g);
  resim.height = static_cast<png_uint_32>(y);
  resim.format = bicim;
  resim.colormap_entries = static_cast<png_uint_32>(renk_sayisi);
  png_alloc_size_t boy = 0;
  // With no buffer, libpng only stores the needed size in boy; the call below then writes into a
  // buffer of that size. A row stride of 0 means that the rows lie packed one after another.
  EXPECT_TRUE(png_image_write_to_memory(&resim, nullptr, &boy, 0, pikseller, 0, renkler));
  Bytes cikti(boy, '\0');
  EXPECT_TRUE(png_image_write_to_memory(&resim, cikti.data(), &boy, 0, pikseller, 0, renkler));
  // The second call puts the number of bytes really written into boy.
  cikti.resize(boy);
  return cikti;
}

// The output callback of giflib: UserData is the Bytes pointer passed to EGifOpen. It must return
// n, since giflib takes another count as a failed write.
int gif_yaz_fn(GifFileType* gif, const GifByteType* v, int n) {
  static_cast<Bytes*>(gif->UserData)->append(reinterpret_cast<const char*>(v), n);
  return n;
}

// A screen of sw×sh with one frame of w×h at (x, y); the rows are given in display order.
Bytes gif_yaz(int sw, int sh, int x, int y, int w, int h, bool gecmeli, int saydam,
                const std::vector<GifPixelType>& p) {
  Bytes cikti;
  int hata = 0;
  GifFileType* gif = EGifOpen(&cikti, gif_yaz_fn, &hata);
  GifColorType renk[4] = {{0, 0, 0}, {255, 0, 0}, {0, 255, 0}, {0, 0, 255}};
  ColorMapObject* harita = GifMakeMapObject(4, renk);
  // Transparency needs the GIF89 format, and the version has to be chosen before the screen
  // descriptor, which writes it out.
  EGifSetGifVersion(gif, true);
  EGifPutScreenDesc(gif, sw, sh, 2, 0, harita);
  if (saydam >= 0) {
    // The low bit of the first byte says that a transparent colour exists, the next two bytes are
    // the delay, and the last is the transparent index. The block applies to the frame after it,
    // so it is written first.
    GifByteType ek[4] = {1, 0, 0, static_cast<GifByteType>(saydam)};
    EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, 4, ek);
  }
  EGifPutImageDesc(gif, x, y, w, h, gecmeli, nullptr);
  std::vector<int> sira;
  if (gecmeli) {
    // Interlaced GIFs store their rows in four passes. For ten rows the order is 0, 8, then 4,
    // then 2, 6, then 1, 3, 5, 7, 9.
    for (int r = 0; r < h; r += 8) sira.push_back(r);
    for (int r = 4; r < h; r += 8) sira.push_back(r);
    for (int r = 2; r < h; r += 4) sira.push_back(r);
    for (int r = 1; r < h; r += 2) sira.push_back(r);
  } else {
    for (int r = 0; r < h; ++r) sira.push_back(r);
  }
  // With no pixels given, the file only claims its size, which allows huge dimensions without the
  // memory for them. The cast is needed because giflib takes a non-const line.
  if (!p.empty())
    for (int r : sira) EGifPutLine(gif, const_cast<GifPixelType*>(p.data()) + r * w, w);
  EGifCloseFile(gif, &hata);
  // giflib made its own copy of the colour map, so this one still has to be freed here.
  GifFreeMapObject(harita);
  return cikti;
}

std::vector<int> piksel(const Bitmap& b, int x, int y) {
  // Four bytes per pixel, rows without padding: in a bitmap two pixels wide, (1, 0) starts at byte
  // 4 and (0, 1) at byte 8.
  const auto* p = b.rgba.data() + (static_cast<std::size_t>(y) * b.genislik + x) * 4;
  return {p[0], p[1], p[2], p[3]};
}

TEST(ResimCoz, PngBicimleriRgbaOlur) {
  const std::uint8_t gri[] = {0, 255, 128, 64};
  const std::uint16_t gri16[] = {0, 65535, 65535, 0};
  const std::uint8_t rgba[] = {255, 0, 0, 255, 0, 255, 0, 128, 0, 0, 255, 0, 9, 9, 9, 255};
  const std::uint8_t palet_indeks[] = {0, 1, 1, 0};
  const std::uint8_t palet[] = {10, 20, 30, 255, 200, 100, 50, 0};  // RGBA entries
  struct Durum {
    const char* ad;
    Bytes veri;
    bool alfa;
    std::vector<int> sol_ust, sag_ust;
  } durumlar[] = {
      {"gri", png_yaz(2, 2, PNG_FORMAT_GRAY, gri), false, {0, 0, 0, 255}, {255, 255, 255, 255}},
      {"gri16",
       png_yaz(2, 2, PNG_FORMAT_LINEAR_Y, gri16),
       false,
       {0, 0, 0, 255},
       {255, 255, 255, 255}},
      {"rgba", png_yaz(2, 2, PNG_FORMAT_RGBA, rgba), true, {255, 0, 0, 255}, {0, 255, 0, 128}},
      {"palet",
       png_yaz(2, 2, PNG_FORMAT_RGBA_COLORMAP, palet_indeks, palet, 2),
       true,
       {10, 20, 30, 255},
       {200, 100, 50, 0}},
  };
  for (const auto& d : durumlar) {
    SCOPED_TRACE(d.ad);
    const Bitmap b = resim_coz(d.veri);
    EXPECT_EQ(b.genislik, 2);
    EXPECT_EQ(b.yukseklik, 2);
    EXPECT_EQ(b.alfa, d.alfa);
    ASSERT_EQ(b.rgba.size(), 16u);
    EXPECT_EQ(piksel(b, 0, 0), d.sol_ust);
    // The colour behind a fully transparent pixel cannot be seen, so only its alpha is checked, as
    // for the second palette entry.
    if (d.sag_ust[3] != 0) {
      EXPECT_EQ(piksel(b, 1, 0), d.sag_ust);
    } else {
      EXPECT_EQ(piksel(b, 1, 0)[3], 0);
    }
  }
}

TEST(ResimCoz, JpegRenkUzaylari) {
  // Grey, RGB and CMYK (written with the Adobe marker, inverted) all come out as RGB.
  const Bitmap gri =
      resim_coz(jpeg_yaz(8, 8, JCS_GRAYSCALE, 1, std::vector<std::uint8_t>(64, 200)));
  const Bitmap rgb = resim_coz(jpeg_yaz(8, 8, JCS_RGB, 3, [] {
    std::vector<std::uint8_t> p;
    for (int i = 0; i < 64; ++i) p.insert(p.end(), {250, 10, 10});
    return p;
  }()));
  std::vector<std::uint8_t> cmyk_p;
  // Inverted CMYK: 255 means no ink. No cyan, full magenta ink, no yellow, no black → magenta.
  for (int i = 0; i < 64; ++i) cmyk_p.insert(cmyk_p.end(), {255, 0, 255, 255});
  const Bitmap cmyk = resim_coz(jpeg_yaz(8, 8, JCS_CMYK, 4, cmyk_p));
  for (const Bitmap* b : {&gri, &rgb, &cmyk}) {
    EXPECT_EQ(b->genislik, 8);
    EXPECT_FALSE(b->alfa);
  }
  // JPEG is lossy, so each channel may differ from the source by up to 4.
  auto yakin = [](std::vector<int> p, std::vector<int> b) {
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(p[i], b[i], 4) << i;
  };
  yakin(piksel(gri, 3, 3), {200, 200, 200, 255});
  yakin(piksel(rgb, 3, 3), {250, 10, 10, 255});
  yakin(piksel(cmyk, 3, 3), {255, 0, 255, 255});
}

TEST(ResimCoz, GifIlkKareSaydamlikVeGecmeli) {
  std::vector<GifPixelType> p(4 * 10);
  // Each row has a single colour, its row number modulo 4, so a row put in the wrong place shows
  // up as a wrong colour.
  for (int r = 0; r < 10; ++r)
    for (int x = 0; x < 4; ++x) p[r * 4 + x] = static_cast<GifPixelType>(r % 4);
  // The same picture stored plainly and interlaced must decode to the same pixels.
  for (bool gecmeli : {false, true}) {
    SCOPED_TRACE(gecmeli);
    // A 6×12 screen with the frame at (1, 1): the uncovered border is transparent.
    const Bitmap b = resim_coz(gif_yaz(6, 12, 1, 1, 4, 10, gecmeli, 0, p));
    EXPECT_EQ(b.genislik, 6);
    EXPECT_EQ(b.yukseklik, 12);
    EXPECT_TRUE(b.alfa);
    EXPECT_EQ(piksel(b, 0, 0)[3], 0);
    EXPECT_EQ(piksel(b, 2, 1)[3], 0);  // row 0 uses the transparent index 0
    EXPECT_EQ(piksel(b, 2, 2), (std::vector<int>{255, 0, 0, 255}));
    EXPECT_EQ(piksel(b, 2, 3), (std::vector<int>{0, 255, 0, 255}));
    // The frame starts at y = 1, so screen row 8 is frame row 7, and 7 % 4 = 3 is blue.
    EXPECT_EQ(piksel(b, 2, 8), (std::vector<int>{0, 0, 255, 255}));
  }
  // The frame covers the whole screen and no index is transparent, so index 0 is now opaque black
  // and the bitmap reports no alpha.
  const Bitmap tam = resim_coz(gif_yaz(4, 10, 0, 0, 4, 10, false, -1, p));
  EXPECT_FALSE(tam.alfa);
  EXPECT_EQ(piksel(tam, 0, 0), (std::vector<int>{0, 0, 0, 255}));
}

TEST(ResimCoz, BozukVeriHataVerir) {
  const std::uint8_t gri[64] = {};
  const Bytes png = png_yaz(8, 8, PNG_FORMAT_GRAY, gri);
  const Bytes jpeg = jpeg_yaz(8, 8, JCS_GRAYSCALE, 1, std::vector<std::uint8_t>(64, 1));
  const Bytes gif = gif_yaz(4, 4, 0, 0, 4, 4, false, -1, std::vector<GifPixelType>(16, 1));
  Bytes bozuk_png = png;
  // Four letters of the chunk name and two bytes of zlib header come first, so offset 6 hits the
  // compressed data itself. XOR with a nonzero value changes the byte whatever it was.
  bozuk_png[bozuk_png.find("IDAT") + 6] ^= 0x55;  // inside the compressed pixels
  // Each pair holds the full expected message and the data. The PNG cut at 40 bytes keeps its
  // signature and header chunk, 8 + 25 bytes, and breaks off inside the next chunk.
  const std::pair<const char*, Bytes> durumlar[] = {
      {"resim biçimi tanınmadı (PNG, JPEG ya da GIF değil)", "merhaba dünya"},
      {"resim biçimi tanınmadı (PNG, JPEG ya da GIF değil)", ""},
      {"PNG çözülemedi: PNG verisi eksik (dosya kesik)", png.substr(0, 40)},
      {"PNG çözülemedi: sıkıştırılmış resim verisi bozuk", bozuk_png},
      {"JPEG çözülemedi: JPEG verisinde resim yok (dosya kesik olabilir)", jpeg.substr(0, 20)},
      {"JPEG çözülemedi: JPEG verisinde resim yok (dosya kesik olabilir)",
       "\xFF\xD8\xFF\xE0" + Bytes(100, 'x')},
      {"GIF çözülemedi: GIF verisi bozuk", gif.substr(0, 20)},
      {"GIF çözülemedi: GIF verisi bozuk", "GIF89a\x01"},
  };
  // Reduced while decoding, a PNG takes another road through libpng: the reasons stay.
  for (const auto& [parca, veri] : durumlar) {
    SCOPED_TRACE(parca);
    EXPECT_THAT([&] { resim_coz(veri); }, ThrowsMessage<DonusumHatasi>(::testing::StrEq(parca)));
    // The bound of 2×2 is below the 8×8 and 4×4 samples, which sends them through the reducing
    // path.
    const auto kucuk = [&] { resim_coz(veri, {2, 2}); };
    EXPECT_THAT(kucuk, ThrowsMessage<DonusumHatasi>(::testing::StrEq(parca)));
  }
}

TEST(ResimCoz, AsiriBoyutReddedilir) {
  // Headers that claim a huge size must fail before pixel memory is taken.
  const Bytes gif = gif_yaz(60000, 60000, 0, 0, 60000, 60000, false, -1, {});
  EXPECT_THAT([&] { resim_coz(gif); }, ThrowsMessage<DonusumHatasi>(HasSubstr("çok büyük")));
  const Bytes jpeg = jpeg_yaz(8, 8, JCS_GRAYSCALE, 1, std::vector<std::uint8_t>(64, 1));
  Bytes dev = jpeg;
  const auto sof = dev.find("\xFF\xC0");
  // Must stop the test here, because the writes below would otherwise use an offset counted from
  // npos.
  ASSERT_NE(sof, Bytes::npos);
  // After the two marker bytes come two bytes of length and one of precision, so height lies at
  // offsets 5 and 6 and width at 7 and 8. All four set to F0 give 0xF0F0 = 61680 for each.
  dev[sof + 5] = dev[sof + 6] = dev[sof + 7] = dev[sof + 8] = '\xF0';  // 61680×61680
  EXPECT_THAT([&] { resim_coz(dev); }, ThrowsMessage<DonusumHatasi>(HasSubstr("sınır")));
}

TEST(ResimBoyutu, Basliklardan) {
  const std::uint8_t gri[6 * 3] = {};
  Bytes bmp(26, '\0');
  // Only the header fields are filled: the header size at 14, the width at 18 and the height at
  // 22, least significant byte first. A negative height marks rows stored from the top down, so
  // the size expected is 7×3.
  bmp[0] = 'B', bmp[1] = 'M', bmp[14] = 40, bmp[18] = 7;
  bmp[22] = static_cast<char>(0xFD), bmp[23] = bmp[24] = bmp[25] = static_cast<char>(0xFF);  // -3
  // No size is expected for a GIF with width 0, for a JPEG that ends before a frame header, or for
  // data that is too short or empty. The zero bytes in the GIF text are why its length is given.
  const std::pair<Bytes, std::optional<std::pair<int, int>>> durumlar[] = {
      {png_yaz(6, 3, PNG_FORMAT_GRAY, gri), std::pair{6, 3}},
      {jpeg_yaz(6, 3, JCS_GRAYSCALE, 1, std::vector<std::uint8_t>(18, 0)), std::pair{6, 3}},
      {gif_yaz(6, 3, 0, 0, 6, 3, false, -1, std::vector<GifPixelType>(18, 0)), std::pair{6, 3}},
      {bmp, std::pair{7, 3}},
      {Bytes("GIF89a\0\0\3\0", 10), std::nullopt},
      {"\xFF\xD8\xFF\xD9", std::nullopt},
      {"abc", std::nullopt},
      {"", std::nullopt},
  };
  int i = 0;
  for (const auto& [veri, beklenen] : durumlar) {
    SCOPED_TRACE(i++);
    const auto boyut = resim_boyutu(veri);
    // Ends the test on a mismatch, so that beklenen is dereferenced below only when it holds a
    // value.
    ASSERT_EQ(boyut.has_value(), beklenen.has_value());
    if (boyut) {
      EXPECT_EQ(std::pair(boyut->genislik, boyut->yukseklik), *beklenen);
    }
  }
}

}  // namespace
}  // namespace donusum

namespace donusum {
namespace {

// The block averages of a full decode, colour weighted by alpha: what a reduced decode of the
// same picture must give.
Bitmap blok_ortalamasi(const Bitmap& b, int f) {
  Bitmap k;
  // Rounds up, so a remainder gets a block of its own: 37 pixels with f = 4 give 10 blocks, the
  // last one a single column wide.
  k.genislik = (b.genislik + f - 1) / f;
  k.yukseklik = (b.yukseklik + f - 1) / f;
  for (int oy = 0; oy < k.yukseklik; ++oy)
    for (int ox = 0; ox < k.genislik; ++ox) {
      double renk[3] = {}, alfa = 0, n = 0;
      // Blocks at the right and bottom edge stop at the picture's border. n counts only the pixels
      // really visited, so a partial block is averaged over its own pixels.
      for (int y = oy * f; y < std::min(b.yukseklik, oy * f + f); ++y)
        for (int x = ox * f; x < std::min(b.genislik, ox * f + f); ++x, ++n) {
          const std::vector<int> p = piksel(b, x, y);
          // Weighting by alpha keeps hidden colours out of the average. Without alpha each pixel
          // weighs 1, which gives the plain mean.
          for (int c = 0; c < 3; ++c) renk[c] += p[c] * (b.alfa ? p[3] : 1);
          alfa += b.alfa ? p[3] : 1;
        }
      for (int c = 0; c < 3; ++c)
        k.rgba.push_back(static_cast<std::uint8_t>(alfa > 0 ? renk[c] / alfa + 0.5 : 0));
      k.rgba.push_back(static_cast<std::uint8_t>(b.alfa ? alfa / n + 0.5 : 255));
    }
  return k;
}

// Reduced while decoding, each format gives the block averages of its full decode (a JPEG
// within what libjpeg's scaled inverse transform differs by); within the bounds it gives the
// full decode itself.
TEST(ResimCoz, KucultulerekCozulur) {
  // Neither side can be divided by 2, 3 or 4, so each factor leaves partial blocks at both edges.
  constexpr int G = 37, Y = 23;
  std::vector<std::uint8_t> rgba, gri;
  std::vector<GifPixelType> dizin;
  for (int y = 0; y < Y; ++y)
    for (int x = 0; x < G; ++x) {
      // Alpha is 0 on every third diagonal and between 40 and 220 elsewhere, so blocks mix hidden
      // and half-transparent pixels and an unweighted average would be noticed.
      rgba.insert(rgba.end(), {static_cast<std::uint8_t>(x * 7), static_cast<std::uint8_t>(y * 11),
                               static_cast<std::uint8_t>((x * y) % 256),
                               static_cast<std::uint8_t>((x + y) % 3 == 0 ? 0 : 40 + x * 5)});
      gri.push_back(static_cast<std::uint8_t>(x * 6 + y * 2));
      dizin.push_back(static_cast<GifPixelType>((x / 3 + y) % 4));
    }
  const struct {
    const char* ad;
    Bytes veri;
    int fark;
  } durumlar[] = {
      {"png", png_yaz(G, Y, PNG_FORMAT_RGBA, rgba.data()), 1},
      {"gif", gif_yaz(G + 2, Y + 1, 1, 1, G, Y, false, 2, dizin), 1},
      {"gif geçmeli", gif_yaz(G, Y, 0, 0, G, Y, true, -1, dizin), 1},
      {"jpeg", jpeg_yaz(G, Y, JCS_GRAYSCALE, 1, gri, 100), 4},
  };
  for (const auto& d : durumlar) {
    SCOPED_TRACE(d.ad);
    const Bitmap tam = resim_coz(d.veri);
    const Bitmap ayni = resim_coz(d.veri, {tam.genislik, tam.yukseklik});
    EXPECT_EQ(ayni.rgba, tam.rgba);
    for (const int f : {2, 4, 3}) {
      SCOPED_TRACE(f);
      // Derived from the decoded size, since the first GIF's screen is larger than its frame:
      // 39×24 against 37×23. Rounding up makes f the smallest divisor that fits the bound; 37 with
      // f = 3 gives 13, while 2 would give 19.
      const PikselBoyutu azami{(tam.genislik + f - 1) / f, (tam.yukseklik + f - 1) / f};
      const Bitmap kucuk = resim_coz(d.veri, azami);
      const Bitmap beklenen = blok_ortalamasi(tam, f);
      // Sizes have to match before the bytes are compared, or the loop below would pair different
      // pixels or run past the expected ones.
      ASSERT_EQ(kucuk.genislik, beklenen.genislik);
      ASSERT_EQ(kucuk.yukseklik, beklenen.yukseklik);
      EXPECT_EQ(kucuk.alfa, tam.alfa);
      for (std::size_t i = 0; i < kucuk.rgba.size(); ++i)
        ASSERT_NEAR(kucuk.rgba[i], beklenen.rgba[i], d.fark) << i;
    }
  }
  // A transparent pixel lends its block no colour: red beside clear green stays red.
  const std::uint8_t iki[8] = {255, 0, 0, 255, 0, 255, 0, 0};
  const Bitmap b = resim_coz(png_yaz(2, 1, PNG_FORMAT_RGBA, iki), {1, 1});
  // The alpha of the block is the mean of 255 and 0, 127.5, rounded up to 128.
  EXPECT_EQ(piksel(b, 0, 0), (std::vector<int>{255, 0, 0, 128}));
}

// Both sides are divided by the same whole number, the smallest for which both fit after rounding
// up. For 10000 and a bound of 4167, 2 gives 5000, too large, and 3 gives 3334. One side that is
// too long shrinks the other too: 1280×40000 becomes 640×20000. A bound of 0 acts as 1, so 800×600
// is divided by 600 into 2×1.
TEST(KucultulmusBoyut, EnKucukTamBolen) {
  const struct {
    PikselBoyutu kaynak, azami, beklenen;
  } durumlar[] = {
      {{10000, 10000}, {4167, 4167}, {3334, 3334}},
      {{1280, 40000}, {32767, 32767}, {640, 20000}},
      {{1280, 40000}, {134, 4167}, {128, 4000}},
      {{800, 600}, {800, 600}, {800, 600}},
      {{800, 600}, {5000, 0}, {2, 1}},
  };
  for (const auto& d : durumlar) {
    const PikselBoyutu b = kucultulmus_boyut(d.kaynak, d.azami);
    EXPECT_EQ(b.genislik, d.beklenen.genislik);
    EXPECT_EQ(b.yukseklik, d.beklenen.yukseklik);
  }
}

}  // namespace
}  // namespace donusum
