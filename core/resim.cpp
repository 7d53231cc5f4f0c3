/*
 * Decodes PNG, JPEG and GIF bytes to RGBA bitmaps and reads pixel sizes from headers without
 * decoding. tur_bul picks the decoder by the leading bytes; each decoder checks the size, then
 * takes one whole-number factor from kucultme_carpani. Rows pass one by one through a Kucultucu,
 * except for a PNG that is interlaced or needs no reduction, which is read whole.
 * kucultulmus_boyut predicts the result, so its rounding and the reducer's must stay the same.
 * Errors the C libraries report become DonusumHatasi: libjpeg and libpng's row reader get there by
 * longjmp, giflib by return codes.
 */
#include "core/resim.hpp"

#include <gif_lib.h>
#include <jpeglib.h>
#include <png.h>

#include <algorithm>
#include <csetjmp>
#include <cstdio>  // jpeglib.h needs FILE
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <string_view>

#include "core/hata_nedeni.hpp"
#include "core/hatalar.hpp"

namespace donusum {
namespace {

enum class Tur { yok, png, jpeg, gif, bmp };

constexpr std::string_view PNG_IMZASI = "\x89PNG\r\n\x1a\n";

// Goes by the leading bytes alone. Input shorter than a signature fails that test, so empty input
// gives Tur::yok. BMP is recognised for resim_boyutu; resim_coz has no decoder for it.
Tur tur_bul(const Bytes& v) {
  if (v.size() >= PNG_IMZASI.size() && v.compare(0, PNG_IMZASI.size(), PNG_IMZASI) == 0)
    return Tur::png;
  if (v.size() >= 3 && v.compare(0, 3, "\xFF\xD8\xFF") == 0) return Tur::jpeg;
  if (v.size() >= 6 && (v.compare(0, 6, "GIF87a") == 0 || v.compare(0, 6, "GIF89a") == 0))
    return Tur::gif;
  if (v.size() >= 2 && v.compare(0, 2, "BM") == 0) return Tur::bmp;
  return Tur::yok;
}

// The cast keeps a byte such as 0xFF at 255 where char is signed; it would otherwise widen to
// 0xFFFFFFFF and spoil the ORs of the readers below. None of these functions checks the index, so
// callers test the size first.
std::uint32_t bayt(const Bytes& v, std::size_t i) { return static_cast<unsigned char>(v[i]); }
std::uint32_t buyuk_endian32(const Bytes& v, std::size_t i) {
  return bayt(v, i) << 24 | bayt(v, i + 1) << 16 | bayt(v, i + 2) << 8 | bayt(v, i + 3);
}
std::uint32_t buyuk_endian16(const Bytes& v, std::size_t i) {
  return bayt(v, i) << 8 | bayt(v, i + 1);
}
std::uint32_t kucuk_endian16(const Bytes& v, std::size_t i) {
  return bayt(v, i) | bayt(v, i + 1) << 8;
}
std::int32_t kucuk_endian32(const Bytes& v, std::size_t i) {
  return static_cast<std::int32_t>(bayt(v, i) | bayt(v, i + 1) << 8 | bayt(v, i + 2) << 16 |
                                   bayt(v, i + 3) << 24);
}

// Takes 64-bit values so that a PNG side above INT32_MAX arrives as a large positive number and is
// refused, not wrapped to a negative int.
std::optional<PikselBoyutu> boyut_olustur(std::int64_t g, std::int64_t y) {
  if (g <= 0 || y <= 0 || g > INT32_MAX || y > INT32_MAX) return std::nullopt;
  return PikselBoyutu{static_cast<int>(g), static_cast<int>(y)};
}

// Walks the JPEG markers up to the first frame header and returns the offset of its length
// field; entropy data never comes before it.
std::optional<std::size_t> jpeg_cercevesi(const Bytes& v) {
  std::size_t i = 2;
  while (i + 1 < v.size()) {
    if (bayt(v, i) != 0xFF) return std::nullopt;
    const std::uint32_t isaret = bayt(v, i + 1);
    if (isaret == 0xFF) {  // fill byte
      ++i;
      continue;
    }
    i += 2;
    if (isaret == 0x01 || (isaret >= 0xD0 && isaret <= 0xD8)) continue;  // no length
    if (isaret == 0xD9 || isaret == 0xDA || i + 2 > v.size()) return std::nullopt;
    const std::uint32_t uzunluk = buyuk_endian16(v, i);
    const bool cerceve =
        isaret >= 0xC0 && isaret <= 0xCF && isaret != 0xC4 && isaret != 0xC8 && isaret != 0xCC;
    if (cerceve) {
      // Seven bytes hold the length (2), precision (1), height (2) and width (2). The component
      // count follows at i + 7 and is not covered by this test.
      if (uzunluk < 7 || i + 7 > v.size()) return std::nullopt;
      return i;
    }
    // The length counts its own two bytes; a smaller value would leave i inside the length field.
    // A length field at offset 4 with the value 16 puts the next marker at 20.
    if (uzunluk < 2) return std::nullopt;
    i += uzunluk;
  }
  return std::nullopt;
}

std::optional<PikselBoyutu> jpeg_boyutu(const Bytes& v) {
  const auto i = jpeg_cercevesi(v);
  if (!i) return std::nullopt;
  // Height comes before width in the frame header. A height of 0 gives nullopt.
  return boyut_olustur(buyuk_endian16(v, *i + 5), buyuk_endian16(v, *i + 3));
}

std::optional<PikselBoyutu> bmp_boyutu(const Bytes& v) {
  if (v.size() < 26) return std::nullopt;
  const std::int32_t baslik = kucuk_endian32(v, 14);
  if (baslik == 12) return boyut_olustur(kucuk_endian16(v, 18), kucuk_endian16(v, 20));
  if (baslik < 40) return std::nullopt;
  // A negative height marks rows stored top-down.
  const std::int64_t yukseklik = kucuk_endian32(v, 22);
  // Negated in 64 bits: -2147483648 becomes 2147483648, which boyut_olustur refuses because int
  // cannot hold it.
  return boyut_olustur(kucuk_endian32(v, 18), yukseklik < 0 ? -yukseklik : yukseklik);
}

void sinirlari_denetle(std::int64_t g, std::int64_t y, std::string_view tur) {
  if (g <= 0 || y <= 0)
    throw DonusumHatasi(std::string(tur) + " resminin boyutu geçersiz: " + std::to_string(g) + "×" +
                        std::to_string(y));
  // The sides are tested before the product, so g * y stays far within 64 bits. 10000 × 10000 is
  // exactly the limit and passes; 10001 × 10000 does not.
  if (g > RESIM_AZAMI_KENAR || y > RESIM_AZAMI_KENAR || g * y > RESIM_AZAMI_PIKSEL)
    throw DonusumHatasi(std::string(tur) + " resmi çok büyük: " + std::to_string(g) + "×" +
                        std::to_string(y) + " piksel");
}

// The smallest whole number that brings both sides within `azami`.
int kucultme_carpani(std::int64_t g, std::int64_t y, PikselBoyutu azami) {
  // A limit below 1 counts as 1, which rules out a division by zero. For 5000 × 3000 within 2000 ×
  // 2000 the sides need 3 and 2; the larger wins and the picture becomes 1667 × 1000.
  const std::int64_t ag = std::max(1, azami.genislik), ay = std::max(1, azami.yukseklik);
  return static_cast<int>(std::max({std::int64_t{1}, (g + ag - 1) / ag, (y + ay - 1) / ay}));
}

// Takes rows of RGBA pixels one after the other and keeps their averages over blocks of
// f × f pixels (fewer at the right and bottom edges). Colour is weighted by alpha, so that
// transparent pixels lend the block no colour. With f = 1 the rows are kept as they come.
class Kucultucu {
 public:
  // Throws std::bad_alloc when the bitmap cannot be had.
  void baslat(int g, int y, int f, bool alfa, Bitmap& hedef) {
    // Only the address of `hedef` is kept, so the bitmap must stay in place until the last row is
    // in.
    g_ = g, y_ = y, f_ = f, alfa_ = alfa, hedef_ = &hedef, satir_ = 0;
    hedef.genislik = (g + f - 1) / f;
    hedef.yukseklik = (y + f - 1) / f;
    hedef.alfa = alfa;
    hedef.rgba.assign(static_cast<std::size_t>(hedef.genislik) * hedef.yukseklik * 4, 0);
    if (f > 1) toplam_.assign(static_cast<std::size_t>(hedef.genislik) * 4, 0);
  }

  // The next row of `g` pixels; rows past the last are ignored.
  void satir(const std::uint8_t* p) {
    if (satir_ >= y_) return;
    const std::size_t en = static_cast<std::size_t>(hedef_->genislik) * 4;
    if (f_ == 1) {
      std::memcpy(hedef_->rgba.data() + en * satir_++, p, en);
      return;
    }
    std::uint64_t* t = toplam_.data();
    // The inner loop moves x on; the outer one only steps to the next block's sums. With g = 10
    // and f = 4 the blocks cover x = 0–3, 4–7 and 8–9.
    for (int x = 0; x < g_; t += 4) {
      const int son = std::min(g_, x + f_);
      for (; x < son; ++x, p += 4) {
        // In an opaque picture every pixel weighs 1, so t[3] ends up as the pixel count and the
        // source's fourth byte is not looked at.
        const std::uint64_t a = alfa_ ? p[3] : 1;
        t[0] += p[0] * a, t[1] += p[1] * a, t[2] += p[2] * a, t[3] += a;
      }
    }
    if (++satir_ % f_ == 0 || satir_ == y_) yaz();
  }

 private:
  void yaz() {
    // satir_ already counts the row just added, hence the - 1. With f = 4 and 10 rows, the last
    // call comes from the end of the picture, not from a full block: oy = 2 and satirlar = 2.
    const int oy = (satir_ - 1) / f_;
    const std::uint64_t satirlar = static_cast<std::uint64_t>(satir_ - oy * f_);
    std::uint8_t* h = hedef_->rgba.data() + static_cast<std::size_t>(oy) * hedef_->genislik * 4;
    std::uint64_t* t = toplam_.data();
    for (int ox = 0; ox < hedef_->genislik; ++ox, t += 4, h += 4) {
      // Alpha is averaged over all n pixels, colour only over the alpha sum. In a 2 × 2 block with
      // one opaque red pixel and three clear ones, red is 65025 / 255 = 255 and alpha is (255 + 2)
      // / 4 = 64. Adding half the divisor rounds to nearest. A block whose alpha sum is 0 gets
      // black instead of a division by zero.
      const std::uint64_t n = satirlar * static_cast<std::uint64_t>(std::min(f_, g_ - ox * f_));
      const std::uint64_t agirlik = t[3];
      for (int c = 0; c < 3; ++c)
        h[c] = agirlik ? static_cast<std::uint8_t>((t[c] + agirlik / 2) / agirlik) : 0;
      h[3] = alfa_ ? static_cast<std::uint8_t>((agirlik + n / 2) / n) : 255;
      t[0] = t[1] = t[2] = t[3] = 0;
    }
  }

  Bitmap* hedef_ = nullptr;
  int g_ = 0, y_ = 0, f_ = 1, satir_ = 0;
  bool alfa_ = false;
  // Four sums per output pixel: R, G and B times their weight, then the weight itself. Products of
  // up to 255 × 255 over a large block can pass 32 bits.
  std::vector<std::uint64_t> toplam_;
};

// A bitmap decoded whole, reduced afterwards.
Bitmap kucult(Bitmap b, PikselBoyutu azami) {
  const int f = kucultme_carpani(b.genislik, b.yukseklik, azami);
  if (f == 1) return b;
  Bitmap kucuk;
  Kucultucu k;
  k.baslat(b.genislik, b.yukseklik, f, b.alfa, kucuk);
  for (int y = 0; y < b.yukseklik; ++y)
    k.satir(b.rgba.data() + static_cast<std::size_t>(y) * b.genislik * 4);
  return kucuk;
}

// State of one row-wise PNG read. libpng hands its address back to png_hatasi as the error pointer
// and to png_bayt_oku as the I/O pointer. png and bilgi sit here and not in locals of
// png_satirlari_c, whose values could be indeterminate after the longjmp.
struct PngOkuma {
  const Bytes* veri = nullptr;
  std::size_t konum = 0;
  png_structp png = nullptr;
  png_infop bilgi = nullptr;
  std::jmp_buf donus;
  char mesaj[256] = {};
};

// libpng requires that an error handler does not return. The text is copied into `o` first, since
// png_coz reads it after the jump.
void png_hatasi(png_structp png, png_const_charp mesaj) {
  auto* o = static_cast<PngOkuma*>(png_get_error_ptr(png));
  std::snprintf(o->mesaj, sizeof o->mesaj, "%s", mesaj ? mesaj : "");
  std::longjmp(o->donus, 1);
}

void png_uyarisi(png_structp, png_const_charp) {}

void png_bayt_oku(png_structp png, png_bytep hedef, std::size_t n) {
  auto* o = static_cast<PngOkuma*>(png_get_io_ptr(png));
  // konum never exceeds the size, so the subtraction cannot wrap, while konum + n might.
  if (n > o->veri->size() - o->konum) png_error(png, "Read Error: file truncated");
  std::memcpy(hedef, o->veri->data() + o->konum, n);
  o->konum += n;
}

// Row by row through libpng's full interface, every row into the reducer. As in jpeg_coz_c,
// only plain data lives in this frame, so the jump back from png_hatasi skips no destructor.
// Returns false with `o.mesaj` set.
bool png_satirlari_c(PngOkuma& o, int f, Kucultucu& k, Bitmap& bitmap,
                     std::vector<std::uint8_t>& satir) {
  o.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &o, png_hatasi, png_uyarisi);
  if (!o.png) {
    std::snprintf(o.mesaj, sizeof o.mesaj, "Out of memory");
    return false;
  }
  if (setjmp(o.donus)) {
    png_destroy_read_struct(&o.png, o.bilgi ? &o.bilgi : nullptr, nullptr);
    return false;
  }
  o.bilgi = png_create_info_struct(o.png);
  if (!o.bilgi) png_error(o.png, "Out of memory");
  png_set_read_fn(o.png, &o, png_bayt_oku);
  png_read_info(o.png, o.bilgi);
  const png_uint_32 g = png_get_image_width(o.png, o.bilgi);
  const png_uint_32 y = png_get_image_height(o.png, o.bilgi);
  const int renk = png_get_color_type(o.png, o.bilgi);
  const int derinlik = png_get_bit_depth(o.png, o.bilgi);
  bool alfa = (renk & PNG_COLOR_MASK_ALPHA) != 0;
  if (renk == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(o.png);
  if (renk == PNG_COLOR_TYPE_GRAY && derinlik < 8) png_set_expand_gray_1_2_4_to_8(o.png);
  // Transparency can also come from a tRNS chunk, without the alpha bit in the colour type. This
  // has to be settled before the filler is chosen, which gives a fourth byte only to pictures
  // without alpha.
  if (png_get_valid(o.png, o.bilgi, PNG_INFO_tRNS)) {
    png_set_tRNS_to_alpha(o.png);
    alfa = true;
  }
  // As the simplified reader does: 8-bit sRGB out, from the file's gamma where it gives one.
  png_set_alpha_mode(o.png, PNG_ALPHA_PNG, PNG_DEFAULT_sRGB);
  if (derinlik == 16) png_set_scale_16(o.png);
  if (!(renk & PNG_COLOR_MASK_COLOR)) png_set_gray_to_rgb(o.png);
  if (!alfa) png_set_filler(o.png, 0xFF, PNG_FILLER_AFTER);
  png_read_update_info(o.png, o.bilgi);
  // The row buffer and the reducer count on g × 4 bytes a row; png_read_row would write past the
  // buffer if the transforms gave more.
  if (png_get_rowbytes(o.png, o.bilgi) != std::size_t{g} * 4) png_error(o.png, "Invalid image");
  try {
    k.baslat(static_cast<int>(g), static_cast<int>(y), f, alfa, bitmap);
    satir.resize(std::size_t{g} * 4);
  } catch (const std::bad_alloc&) {
    png_error(o.png, "Out of memory");
  }
  for (png_uint_32 r = 0; r < y; ++r) {
    png_read_row(o.png, satir.data(), nullptr);
    k.satir(satir.data());
  }
  png_destroy_read_struct(&o.png, &o.bilgi, nullptr);
  return true;
}

// libpng's simplified reader catches its own errors and reports them in `message`, so no
// jump ever crosses our frames.
Bitmap png_coz(const Bytes& veri, PikselBoyutu azami) {
  png_image resim{};
  resim.version = PNG_IMAGE_VERSION;
  // Frees libpng's state on every way out, the throws and the row-wise return included.
  std::unique_ptr<png_image, decltype(&png_image_free)> bekci(&resim, &png_image_free);
  if (!png_image_begin_read_from_memory(&resim, veri.data(), veri.size()))
    throw DonusumHatasi("PNG çözülemedi: " + png_nedeni(resim.message));
  sinirlari_denetle(resim.width, resim.height, "PNG");
  // An interlaced picture brings its rows in passes over the whole image: it is read whole.
  const bool gecmeli = veri.size() > 28 && veri[28] != 0;
  // Byte 28 is the last of IHDR's 13 data bytes, which start at 16. The row reader begins again at
  // the first byte of `veri`; on this path the simplified reader has served only for the header.
  if (const int f = kucultme_carpani(resim.width, resim.height, azami); f > 1 && !gecmeli) {
    PngOkuma o;
    o.veri = &veri;
    Kucultucu k;
    Bitmap bitmap;
    std::vector<std::uint8_t> satir;
    if (!png_satirlari_c(o, f, k, bitmap, satir))
      throw DonusumHatasi("PNG çözülemedi: " + png_nedeni(o.mesaj));
    return bitmap;
  }
  Bitmap bitmap;
  bitmap.genislik = static_cast<int>(resim.width);
  bitmap.yukseklik = static_cast<int>(resim.height);
  // Has to be read before the format is overwritten. PNG_IMAGE_SIZE depends on the format, so it
  // must come after that.
  bitmap.alfa = (resim.format & PNG_FORMAT_FLAG_ALPHA) != 0;
  resim.format = PNG_FORMAT_RGBA;
  bitmap.rgba.resize(PNG_IMAGE_SIZE(resim));
  if (!png_image_finish_read(&resim, nullptr, bitmap.rgba.data(), 0, nullptr))
    throw DonusumHatasi("PNG çözülemedi: " + png_nedeni(resim.message));
  return kucult(std::move(bitmap), azami);
}

// `ortak` must stay the first member: libjpeg knows only the jpeg_error_mgr, and jpeg_hatasi casts
// its address back to the whole struct.
struct JpegHata {
  jpeg_error_mgr ortak;
  std::jmp_buf donus;
  char mesaj[JMSG_LENGTH_MAX];
};

void jpeg_hatasi(j_common_ptr bilgi) {
  auto* hata = reinterpret_cast<JpegHata*>(bilgi->err);
  {
    // Gone before the jump, which would skip its destructor.
    const std::string neden = jpeg_nedeni(bilgi->err->msg_code);
    std::snprintf(hata->mesaj, sizeof hata->mesaj, "%s", neden.c_str());
  }
  std::longjmp(hata->donus, 1);
}

// libjpeg would print warnings to standard error.
void jpeg_sessiz(j_common_ptr, int) {}

// Only plain data lives in this frame and the Bitmap, reducer and row belong to the caller,
// so the jump back from libjpeg's error hook skips no destructor. libjpeg scales by 1/2, 1/4
// or 1/8 while decoding; the reducer does the rest of the factor. Returns false with
// `hata.mesaj` set.
bool jpeg_coz_c(const Bytes& veri, PikselBoyutu azami, Bitmap& bitmap, Kucultucu& k,
                std::vector<std::uint8_t>& satir_tamponu, JpegHata& hata) {
  jpeg_decompress_struct bilgi;
  bilgi.err = jpeg_std_error(&hata.ortak);
  hata.ortak.error_exit = jpeg_hatasi;
  hata.ortak.emit_message = jpeg_sessiz;
  hata.mesaj[0] = '\0';
  if (setjmp(hata.donus)) {
    jpeg_destroy_decompress(&bilgi);
    return false;
  }
  jpeg_create_decompress(&bilgi);
  jpeg_mem_src(&bilgi, reinterpret_cast<const unsigned char*>(veri.data()),
               static_cast<unsigned long>(veri.size()));
  jpeg_read_header(&bilgi, TRUE);
  const std::int64_t g = bilgi.image_width;
  const std::int64_t y = bilgi.image_height;
  // The same limits as in sinirlari_denetle, but reported through `hata.mesaj`: an exception from
  // here would skip jpeg_destroy_decompress.
  if (g <= 0 || y <= 0 || g > RESIM_AZAMI_KENAR || y > RESIM_AZAMI_KENAR ||
      g * y > RESIM_AZAMI_PIKSEL) {
    std::snprintf(hata.mesaj, sizeof hata.mesaj, "boyut sınırı aşıldı: %lld×%lld",
                  static_cast<long long>(g), static_cast<long long>(y));
    jpeg_destroy_decompress(&bilgi);
    return false;
  }
  const int f = kucultme_carpani(g, y, azami);
  // Picks the largest of 8, 4, 2 and 1 that divides f and leaves f / olcek to the reducer: f = 12
  // becomes 4 × 3, f = 5 becomes 1 × 5. Both steps round up, so the final size is the one
  // kucultulmus_boyut gives.
  int olcek = 8;
  while (f % olcek != 0) olcek /= 2;
  bilgi.scale_num = 1;
  bilgi.scale_denom = static_cast<unsigned>(olcek);
  // libjpeg turns YCCK into CMYK but not CMYK into RGB, so these pictures are converted by hand
  // below. Either output has four bytes a pixel, which the row size relies on.
  const bool cmyk = bilgi.jpeg_color_space == JCS_CMYK || bilgi.jpeg_color_space == JCS_YCCK;
  bilgi.out_color_space = cmyk ? JCS_CMYK : JCS_EXT_RGBA;
  jpeg_start_decompress(&bilgi);
  const std::size_t satir = static_cast<std::size_t>(bilgi.output_width) * 4;
  try {
    k.baslat(static_cast<int>(bilgi.output_width), static_cast<int>(bilgi.output_height), f / olcek,
             false, bitmap);
    satir_tamponu.resize(satir);
  } catch (const std::bad_alloc&) {
    std::snprintf(hata.mesaj, sizeof hata.mesaj, "bellek yetersiz");
    jpeg_destroy_decompress(&bilgi);
    return false;
  }
  // Adobe writes CMYK inverted; others store ink amounts.
  const bool ters = bilgi.saw_Adobe_marker;
  unsigned char* hedef = satir_tamponu.data();
  while (bilgi.output_scanline < bilgi.output_height) {
    JSAMPROW satirlar[1] = {hedef};
    jpeg_read_scanlines(&bilgi, satirlar, 1);
    for (std::size_t i = 0; cmyk && i < satir; i += 4) {
      unsigned c = hedef[i], m = hedef[i + 1], s = hedef[i + 2], kara = hedef[i + 3];
      // Brings both kinds to the form where 255 means no ink. Each colour is then scaled by the
      // black value: c = 200 with kara = 100 gives 200 × 100 / 255 = 78.
      if (!ters) c = 255 - c, m = 255 - m, s = 255 - s, kara = 255 - kara;
      hedef[i] = static_cast<unsigned char>(c * kara / 255);
      hedef[i + 1] = static_cast<unsigned char>(m * kara / 255);
      hedef[i + 2] = static_cast<unsigned char>(s * kara / 255);
      hedef[i + 3] = 255;
    }
    k.satir(hedef);
  }
  jpeg_finish_decompress(&bilgi);
  jpeg_destroy_decompress(&bilgi);
  return true;
}

Bitmap jpeg_coz(const Bytes& veri, PikselBoyutu azami) {
  Bitmap bitmap;
  Kucultucu k;
  std::vector<std::uint8_t> satir;
  JpegHata hata;
  if (!jpeg_coz_c(veri, azami, bitmap, k, satir, hata))
    throw DonusumHatasi(std::string("JPEG çözülemedi: ") + hata.mesaj);
  return bitmap;
}

struct GifKaynak {
  const Bytes* veri;
  std::size_t konum;
};

int gif_oku(GifFileType* gif, GifByteType* hedef, int istenen) {
  auto* kaynak = static_cast<GifKaynak*>(gif->UserData);
  // Returns fewer bytes than asked for at the end of the data, which giflib takes as a read error.
  const std::size_t n = std::min(static_cast<std::size_t>(std::max(istenen, 0)),
                                 kaynak->veri->size() - kaynak->konum);
  std::memcpy(hedef, kaynak->veri->data() + kaynak->konum, n);
  kaynak->konum += n;
  return static_cast<int>(n);
}

void gif_kapat(GifFileType* gif) {
  int hata = 0;
  DGifCloseFile(gif, &hata);
}

[[noreturn]] void gif_hatasi(const GifFileType* gif) {
  throw DonusumHatasi("GIF çözülemedi: " + gif_nedeni(gif->Error));
}

// The first frame on a canvas of the logical screen; pixels it leaves uncovered and its
// transparent colour stay transparent. The canvas goes to the reducer row by row; an
// interlaced frame brings its rows out of order, so its colour indices are read whole first.
Bitmap gif_coz(const Bytes& veri, PikselBoyutu azami) {
  GifKaynak kaynak{&veri, 0};
  int hata = 0;
  std::unique_ptr<GifFileType, decltype(&gif_kapat)> gif(DGifOpen(&kaynak, gif_oku, &hata),
                                                         &gif_kapat);
  if (!gif) {
    throw DonusumHatasi("GIF çözülemedi: " + gif_nedeni(hata));
  }
  int saydam = -1;
  for (;;) {
    GifRecordType tur;
    if (DGifGetRecordType(gif.get(), &tur) == GIF_ERROR) gif_hatasi(gif.get());
    if (tur == TERMINATE_RECORD_TYPE) throw DonusumHatasi("GIF çözülemedi: resim karesi yok");
    if (tur == EXTENSION_RECORD_TYPE) {
      int kod = 0;
      GifByteType* ek = nullptr;
      if (DGifGetExtension(gif.get(), &kod, &ek) == GIF_ERROR) gif_hatasi(gif.get());
      // ek[0] is the block's length; bit 0 of the flags in ek[1] says that ek[4] holds the
      // transparent colour's index. Without it saydam stays at -1, which no index equals.
      if (kod == GRAPHICS_EXT_FUNC_CODE && ek && ek[0] >= 4 && (ek[1] & 1)) saydam = ek[4];
      // The remaining sub-blocks must be read, until giflib sets ek to null, before the next
      // record can be.
      while (ek)
        if (DGifGetExtensionNext(gif.get(), &ek) == GIF_ERROR) gif_hatasi(gif.get());
      continue;
    }
    if (tur != IMAGE_DESC_RECORD_TYPE) continue;
    if (DGifGetImageDesc(gif.get()) == GIF_ERROR) gif_hatasi(gif.get());
    const GifImageDesc& kare = gif->Image;
    sinirlari_denetle(kare.Width, kare.Height, "GIF");
    // A frame that sticks out of the logical screen widens the canvas: on a screen 100 wide, a
    // frame 90 wide at 20 gives 110. The canvas therefore needs a size check of its own.
    const std::int64_t g =
        std::max<std::int64_t>(gif->SWidth, std::int64_t{kare.Left} + kare.Width);
    const std::int64_t y =
        std::max<std::int64_t>(gif->SHeight, std::int64_t{kare.Top} + kare.Height);
    sinirlari_denetle(g, y, "GIF");
    const ColorMapObject* renkler = kare.ColorMap ? kare.ColorMap : gif->SColorMap;
    Bitmap bitmap;
    Kucultucu k;
    // g equals kare.Width only when the frame starts at 0 and fills the width, and likewise for y,
    // so the comparison tells whether the canvas has uncovered pixels.
    k.baslat(static_cast<int>(g), static_cast<int>(y), kucultme_carpani(g, y, azami),
             saydam >= 0 || g != kare.Width || y != kare.Height, bitmap);
    const std::size_t en = static_cast<std::size_t>(kare.Width);
    std::vector<GifPixelType> piksel(kare.Interlace ? en * kare.Height : en);
    const auto satir_oku = [&](int r) {
      if (DGifGetLine(gif.get(), piksel.data() + (kare.Interlace ? en * r : 0), kare.Width) ==
          GIF_ERROR)
        gif_hatasi(gif.get());
    };
    if (kare.Interlace) {
      // First row and step of the four passes. For 10 rows they read 0, 8, then 4, then 2, 6, then
      // 1, 3, 5, 7, 9, each into its own place in `piksel`.
      constexpr int BASLA[] = {0, 4, 2, 1};
      constexpr int ADIM[] = {8, 8, 4, 2};
      for (int gecis = 0; gecis < 4; ++gecis)
        for (int r = BASLA[gecis]; r < kare.Height; r += ADIM[gecis]) satir_oku(r);
    }
    std::vector<std::uint8_t> tuval(static_cast<std::size_t>(g) * 4);
    for (std::int64_t r = 0; r < y; ++r) {
      std::fill(tuval.begin(), tuval.end(), 0);
      const std::int64_t kr = r - kare.Top;
      if (kr >= 0 && kr < kare.Height) {
        // giflib gives lines only in file order. That fits here because r rises by one, so kr runs
        // through 0, 1, 2 and on.
        if (!kare.Interlace) satir_oku(static_cast<int>(kr));
        const GifPixelType* kaynak_satir = piksel.data() + (kare.Interlace ? en * kr : 0);
        std::uint8_t* hedef = tuval.data() + static_cast<std::size_t>(kare.Left) * 4;
        for (int x = 0; x < kare.Width; ++x, hedef += 4) {
          const int i = kaynak_satir[x];
          // Skipped pixels keep the zeros from the fill above; this covers a missing colour table
          // and indices beyond its end as well.
          if (i == saydam || !renkler || i >= renkler->ColorCount) continue;
          hedef[0] = renkler->Colors[i].Red;
          hedef[1] = renkler->Colors[i].Green;
          hedef[2] = renkler->Colors[i].Blue;
          hedef[3] = 255;
        }
      }
      k.satir(tuval.data());
    }
    return bitmap;
  }
}

}  // namespace

Bitmap resim_coz(const Bytes& veri, PikselBoyutu azami) {
  switch (tur_bul(veri)) {
    case Tur::png:
      return png_coz(veri, azami);
    case Tur::jpeg:
      return jpeg_coz(veri, azami);
    case Tur::gif:
      return gif_coz(veri, azami);
    default:
      throw DonusumHatasi("resim biçimi tanınmadı (PNG, JPEG ya da GIF değil)");
  }
}

Bitmap resim_coz(const Bytes& veri) {
  // No picture that passes the size checks has a longer side, so the factor is 1 and nothing is
  // reduced.
  return resim_coz(veri,
                   {static_cast<int>(RESIM_AZAMI_KENAR), static_cast<int>(RESIM_AZAMI_KENAR)});
}

PikselBoyutu kucultulmus_boyut(PikselBoyutu kaynak, PikselBoyutu azami) {
  const int f = kucultme_carpani(kaynak.genislik, kaynak.yukseklik, azami);
  return {(kaynak.genislik + f - 1) / f, (kaynak.yukseklik + f - 1) / f};
}

std::string resim_notu(std::size_t adet) {
  return "  ℹ " + std::to_string(adet) + " resim aktarılamadı: bozuk ya da desteklenmeyen resim.";
}

// Does not apply the limits of resim_coz, so a size from here is no promise that the picture
// decodes.
std::optional<PikselBoyutu> resim_boyutu(const Bytes& veri) {
  switch (tur_bul(veri)) {
    case Tur::png:
      if (veri.size() < 24 || veri.compare(12, 4, "IHDR") != 0) return std::nullopt;
      return boyut_olustur(buyuk_endian32(veri, 16), buyuk_endian32(veri, 20));
    case Tur::jpeg:
      return jpeg_boyutu(veri);
    case Tur::gif:
      if (veri.size() < 10) return std::nullopt;
      // This is the logical screen, which gif_coz may widen to fit the first frame.
      return boyut_olustur(kucuk_endian16(veri, 6), kucuk_endian16(veri, 8));
    case Tur::bmp:
      return bmp_boyutu(veri);
    default:
      return std::nullopt;
  }
}

int jpeg_bilesen_sayisi(const Bytes& veri) {
  if (tur_bul(veri) != Tur::jpeg) return 0;
  const auto i = jpeg_cercevesi(veri);
  // jpeg_cercevesi vouches for seven bytes only, so the count at i + 7 needs its own test.
  return i && *i + 8 <= veri.size() ? static_cast<int>(bayt(veri, *i + 7)) : 0;
}

}  // namespace donusum
