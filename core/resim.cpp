/*
 * Tells an image's kind from its first bytes, then either reads the pixel size from the header or
 * decodes the image to RGBA. Size queries parse the bytes directly and answer nullopt where they
 * cannot; decoding goes through libpng, libjpeg or giflib and throws DonusumHatasi on failure.
 * Each decoder checks the dimensions against the shared limits before it allocates the bitmap. BMP
 * is known to the size query only.
 */
#include "core/resim.hpp"

#include <gif_lib.h>
#include <png.h>

#include <algorithm>
#include <csetjmp>
#include <cstdio>  // jpeglib.h needs FILE
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <string_view>

#include <jpeglib.h>

#include "core/hata_nedeni.hpp"
#include "core/hatalar.hpp"

namespace donusum {
namespace {

enum class Tur { yok, png, jpeg, gif, bmp };

constexpr std::string_view PNG_IMZASI = "\x89PNG\r\n\x1a\n";

Tur tur_bul(const Baytlar& v) {
  if (v.size() >= PNG_IMZASI.size() && v.compare(0, PNG_IMZASI.size(), PNG_IMZASI) == 0)
    return Tur::png;
  if (v.size() >= 3 && v.compare(0, 3, "\xFF\xD8\xFF") == 0) return Tur::jpeg;
  if (v.size() >= 6 && (v.compare(0, 6, "GIF87a") == 0 || v.compare(0, 6, "GIF89a") == 0))
    return Tur::gif;
  if (v.size() >= 2 && v.compare(0, 2, "BM") == 0) return Tur::bmp;
  return Tur::yok;
}

// The cast keeps a byte such as 0xFF from widening to a negative number where char is signed.
// Callers check that the index is in range.
std::uint32_t bayt(const Baytlar& v, std::size_t i) { return static_cast<unsigned char>(v[i]); }
std::uint32_t buyuk_endian32(const Baytlar& v, std::size_t i) {
  return bayt(v, i) << 24 | bayt(v, i + 1) << 16 | bayt(v, i + 2) << 8 | bayt(v, i + 3);
}
std::uint32_t buyuk_endian16(const Baytlar& v, std::size_t i) {
  return bayt(v, i) << 8 | bayt(v, i + 1);
}
std::uint32_t kucuk_endian16(const Baytlar& v, std::size_t i) {
  return bayt(v, i) | bayt(v, i + 1) << 8;
}
// Put together unsigned, so that the top bit becomes the sign only in the final cast: FE FF FF FF
// gives -2.
std::int32_t kucuk_endian32(const Baytlar& v, std::size_t i) {
  return static_cast<std::int32_t>(bayt(v, i) | bayt(v, i + 1) << 8 | bayt(v, i + 2) << 16 |
                                   bayt(v, i + 3) << 24);
}

// Takes 64-bit values so that an unsigned 32-bit PNG size arrives whole and is refused when an int
// cannot hold it, instead of turning negative.
std::optional<PikselBoyutu> boyut_olustur(std::int64_t g, std::int64_t y) {
  if (g <= 0 || y <= 0 || g > INT32_MAX || y > INT32_MAX) return std::nullopt;
  return PikselBoyutu{static_cast<int>(g), static_cast<int>(y)};
}

// Walks the JPEG markers up to the first frame header and returns the offset of its length
// field; entropy data never comes before it.
std::optional<std::size_t> jpeg_cercevesi(const Baytlar& v) {
  // The first two bytes are the start-of-image marker.
  std::size_t i = 2;
  while (i + 1 < v.size()) {
    if (bayt(v, i) != 0xFF) return std::nullopt;
    const std::uint32_t isaret = bayt(v, i + 1);
    // Several 0xFF bytes may stand before a marker code. Moving on by one lets the last of them
    // serve as the marker's prefix.
    if (isaret == 0xFF) {  // fill byte
      ++i;
      continue;
    }
    i += 2;
    // These markers stand alone; reading a length after them would throw the walk off.
    if (isaret == 0x01 || (isaret >= 0xD0 && isaret <= 0xD8)) continue;  // no length
    // The image's end or the start of scan data before a frame header leaves no size to find.
    if (isaret == 0xD9 || isaret == 0xDA || i + 2 > v.size()) return std::nullopt;
    const std::uint32_t uzunluk = buyuk_endian16(v, i);
    // C4, C8 and CC lie in the range of the frame headers but are none: Huffman tables, a reserved
    // code and arithmetic coding conditions.
    const bool cerceve = isaret >= 0xC0 && isaret <= 0xCF && isaret != 0xC4 &&
                         isaret != 0xC8 && isaret != 0xCC;
    if (cerceve) {
      // Seven bytes cover the length (2), precision (1), height (2) and width (2). The component
      // count that follows is not covered, so whoever reads it checks for it.
      if (uzunluk < 7 || i + 7 > v.size()) return std::nullopt;
      return i;
    }
    // The length counts its own two bytes. With 0 accepted, the walk would not get past this
    // field.
    if (uzunluk < 2) return std::nullopt;
    // This may land beyond the end of the data; the loop condition then stops the walk.
    i += uzunluk;
  }
  return std::nullopt;
}

std::optional<PikselBoyutu> jpeg_boyutu(const Baytlar& v) {
  const auto i = jpeg_cercevesi(v);
  if (!i) return std::nullopt;
  // The frame header stores the height before the width.
  return boyut_olustur(buyuk_endian16(v, *i + 5), buyuk_endian16(v, *i + 3));
}

std::optional<PikselBoyutu> bmp_boyutu(const Baytlar& v) {
  if (v.size() < 26) return std::nullopt;
  const std::int32_t baslik = kucuk_endian32(v, 14);
  // The 12-byte header has 16-bit sizes; the headers from 40 bytes on have signed 32-bit ones.
  if (baslik == 12) return boyut_olustur(kucuk_endian16(v, 18), kucuk_endian16(v, 20));
  if (baslik < 40) return std::nullopt;
  // A negative height marks rows stored top-down.
  const std::int64_t yukseklik = kucuk_endian32(v, 22);
  // Negated in 64 bits, as the smallest 32-bit value has no positive counterpart in 32 bits.
  return boyut_olustur(kucuk_endian32(v, 18), yukseklik < 0 ? -yukseklik : yukseklik);
}

void sinirlari_denetle(std::int64_t g, std::int64_t y, std::string_view tur) {
  if (g <= 0 || y <= 0)
    throw DonusumHatasi(std::string(tur) + " resminin boyutu geçersiz: " + std::to_string(g) +
                        "×" + std::to_string(y));
  // The sides are tested first, which keeps the product small. 20000×6000 passes that test but is
  // refused for its 120 million pixels.
  if (g > RESIM_AZAMI_KENAR || y > RESIM_AZAMI_KENAR || g * y > RESIM_AZAMI_PIKSEL)
    throw DonusumHatasi(std::string(tur) + " resmi çok büyük: " + std::to_string(g) + "×" +
                        std::to_string(y) + " piksel");
}

// libpng's simplified reader catches its own errors and reports them in `message`, so no
// jump ever crosses our frames.
Bitmap png_coz(const Baytlar& veri) {
  png_image resim{};
  resim.version = PNG_IMAGE_VERSION;
  // Frees what libpng holds on every way out, the throws included.
  std::unique_ptr<png_image, decltype(&png_image_free)> bekci(&resim, &png_image_free);
  if (!png_image_begin_read_from_memory(&resim, veri.data(), veri.size()))
    throw DonusumHatasi("PNG çözülemedi: " + png_nedeni(resim.message));
  sinirlari_denetle(resim.width, resim.height, "PNG");
  Bitmap bitmap;
  bitmap.genislik = static_cast<int>(resim.width);
  bitmap.yukseklik = static_cast<int>(resim.height);
  // Must be read before the format is set to RGBA below, which has the alpha flag for every image.
  bitmap.alfa = (resim.format & PNG_FORMAT_FLAG_ALPHA) != 0;
  resim.format = PNG_FORMAT_RGBA;
  bitmap.rgba.resize(PNG_IMAGE_SIZE(resim));
  // A row stride of 0 means rows without padding, as Bitmap promises.
  if (!png_image_finish_read(&resim, nullptr, bitmap.rgba.data(), 0, nullptr))
    throw DonusumHatasi("PNG çözülemedi: " + png_nedeni(resim.message));
  return bitmap;
}

// `ortak` must stay the first member: libjpeg knows only its address, and the error hook casts
// that back to the whole struct.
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

// Only plain data lives in this frame and the Bitmap belongs to the caller, so the jump back
// from libjpeg's error hook skips no destructor. Returns false with `hata.mesaj` set.
bool jpeg_coz_c(const Baytlar& veri, Bitmap& bitmap, JpegHata& hata) {
  jpeg_decompress_struct bilgi;
  bilgi.err = jpeg_std_error(&hata.ortak);
  hata.ortak.error_exit = jpeg_hatasi;
  hata.ortak.emit_message = jpeg_sessiz;
  hata.mesaj[0] = '\0';
  // Set before the first libjpeg call that can fail. An error in a later call comes back here,
  // with the message already filled in by the hook.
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
  if (g <= 0 || y <= 0 || g > RESIM_AZAMI_KENAR || y > RESIM_AZAMI_KENAR ||
      g * y > RESIM_AZAMI_PIKSEL) {
    std::snprintf(hata.mesaj, sizeof hata.mesaj, "boyut sınırı aşıldı: %lld×%lld",
                  static_cast<long long>(g), static_cast<long long>(y));
    jpeg_destroy_decompress(&bilgi);
    return false;
  }
  // libjpeg turns YCCK into CMYK but not CMYK into RGB, so that step is done by hand below. Either
  // output has four bytes per pixel, so the row size is the same.
  const bool cmyk = bilgi.jpeg_color_space == JCS_CMYK || bilgi.jpeg_color_space == JCS_YCCK;
  bilgi.out_color_space = cmyk ? JCS_CMYK : JCS_EXT_RGBA;
  jpeg_start_decompress(&bilgi);
  bitmap.genislik = static_cast<int>(bilgi.output_width);
  bitmap.yukseklik = static_cast<int>(bilgi.output_height);
  const std::size_t satir = static_cast<std::size_t>(bilgi.output_width) * 4;
  // Caught here so that libjpeg's own memory is released before the failure is reported.
  try {
    bitmap.rgba.resize(satir * bilgi.output_height);
  } catch (const std::bad_alloc&) {
    std::snprintf(hata.mesaj, sizeof hata.mesaj, "bellek yetersiz");
    jpeg_destroy_decompress(&bilgi);
    return false;
  }
  // Adobe writes CMYK inverted; others store ink amounts.
  const bool ters = bilgi.saw_Adobe_marker;
  while (bilgi.output_scanline < bilgi.output_height) {
    // Rows are decoded straight into the bitmap. The position is taken before the read, which
    // advances output_scanline.
    unsigned char* hedef = bitmap.rgba.data() + satir * bilgi.output_scanline;
    JSAMPROW satirlar[1] = {hedef};
    jpeg_read_scanlines(&bilgi, satirlar, 1);
    if (!cmyk) continue;
    for (std::size_t i = 0; i < satir; i += 4) {
      unsigned c = hedef[i], m = hedef[i + 1], s = hedef[i + 2], k = hedef[i + 3];
      // From here on 255 means no ink. Inverted c = 200, k = 128 gives 200 * 128 / 255 = 100; the
      // same colour as ink amounts, 55 and 127, becomes 200 and 128 first.
      if (!ters) c = 255 - c, m = 255 - m, s = 255 - s, k = 255 - k;
      hedef[i] = static_cast<unsigned char>(c * k / 255);
      hedef[i + 1] = static_cast<unsigned char>(m * k / 255);
      hedef[i + 2] = static_cast<unsigned char>(s * k / 255);
      // The black value stood in this byte; it becomes opaque alpha.
      hedef[i + 3] = 255;
    }
  }
  jpeg_finish_decompress(&bilgi);
  jpeg_destroy_decompress(&bilgi);
  return true;
}

// The exception is thrown here, outside the frame that libjpeg jumps back to. `alfa` keeps its
// default of false.
Bitmap jpeg_coz(const Baytlar& veri) {
  Bitmap bitmap;
  JpegHata hata;
  if (!jpeg_coz_c(veri, bitmap, hata)) throw DonusumHatasi(std::string("JPEG çözülemedi: ") + hata.mesaj);
  return bitmap;
}

struct GifKaynak {
  const Baytlar* veri;
  std::size_t konum;
};

// Feeds giflib from memory. `konum` never passes the end, so the subtraction cannot wrap; at the
// end fewer bytes than asked for are returned, which giflib takes as a read error.
int gif_oku(GifFileType* gif, GifByteType* hedef, int istenen) {
  auto* kaynak = static_cast<GifKaynak*>(gif->UserData);
  const std::size_t n =
      std::min(static_cast<std::size_t>(std::max(istenen, 0)), kaynak->veri->size() - kaynak->konum);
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
// transparent colour stay transparent.
Bitmap gif_coz(const Baytlar& veri) {
  GifKaynak kaynak{&veri, 0};
  int hata = 0;
  std::unique_ptr<GifFileType, decltype(&gif_kapat)> gif(DGifOpen(&kaynak, gif_oku, &hata),
                                                         &gif_kapat);
  if (!gif) {
    throw DonusumHatasi("GIF çözülemedi: " + gif_nedeni(hata));
  }
  // No colour index is -1, so without a transparent colour no pixel matches it.
  int saydam = -1;
  for (;;) {
    GifRecordType tur;
    if (DGifGetRecordType(gif.get(), &tur) == GIF_ERROR) gif_hatasi(gif.get());
    if (tur == TERMINATE_RECORD_TYPE) throw DonusumHatasi("GIF çözülemedi: resim karesi yok");
    if (tur == EXTENSION_RECORD_TYPE) {
      int kod = 0;
      GifByteType* ek = nullptr;
      if (DGifGetExtension(gif.get(), &kod, &ek) == GIF_ERROR) gif_hatasi(gif.get());
      // The graphics control block comes before its frame: bit 0 of its flags says that a
      // transparent colour is given, and the fourth data byte is its index.
      if (kod == GRAPHICS_EXT_FUNC_CODE && ek && ek[0] >= 4 && (ek[1] & 1)) saydam = ek[4];
      // The remaining sub-blocks must be read up to the null one before the next record can be
      // asked for.
      while (ek)
        if (DGifGetExtensionNext(gif.get(), &ek) == GIF_ERROR) gif_hatasi(gif.get());
      continue;
    }
    if (tur != IMAGE_DESC_RECORD_TYPE) continue;
    if (DGifGetImageDesc(gif.get()) == GIF_ERROR) gif_hatasi(gif.get());
    const GifImageDesc& kare = gif->Image;
    // The frame is checked by itself, as a zero-sized one would go unnoticed within a larger
    // screen.
    sinirlari_denetle(kare.Width, kare.Height, "GIF");
    // A frame may reach beyond the logical screen, and the canvas grows to hold it: screen width
    // 100, left 20 and frame width 90 give 110. The row writes below rely on this to stay inside
    // the bitmap.
    const std::int64_t g = std::max<std::int64_t>(gif->SWidth, std::int64_t{kare.Left} + kare.Width);
    const std::int64_t y = std::max<std::int64_t>(gif->SHeight, std::int64_t{kare.Top} + kare.Height);
    sinirlari_denetle(g, y, "GIF");
    // A frame's own colour table goes before the global one. With neither, every pixel stays
    // transparent.
    const ColorMapObject* renkler = kare.ColorMap ? kare.ColorMap : gif->SColorMap;
    Bitmap bitmap;
    bitmap.genislik = static_cast<int>(g);
    bitmap.yukseklik = static_cast<int>(y);
    bitmap.rgba.assign(static_cast<std::size_t>(g * y) * 4, 0);
    // True as soon as a transparent index is declared, even if no pixel uses it.
    bitmap.alfa = saydam >= 0 || g != kare.Width || y != kare.Height;
    std::vector<GifPixelType> piksel(static_cast<std::size_t>(kare.Width));
    // Each call reads the next line in the file's order; `r` only says where it goes, so the calls
    // must follow that order.
    auto satir_yaz = [&](int r) {
      if (DGifGetLine(gif.get(), piksel.data(), kare.Width) == GIF_ERROR) gif_hatasi(gif.get());
      std::uint8_t* hedef = bitmap.rgba.data() + (static_cast<std::size_t>(kare.Top + r) * g + kare.Left) * 4;
      for (int x = 0; x < kare.Width; ++x, hedef += 4) {
        const int i = piksel[x];
        if (i == saydam || !renkler || i >= renkler->ColorCount) continue;
        hedef[0] = renkler->Colors[i].Red;
        hedef[1] = renkler->Colors[i].Green;
        hedef[2] = renkler->Colors[i].Blue;
        hedef[3] = 255;
      }
    };
    if (kare.Interlace) {
      // Interlaced rows come in four passes; for a height of 10 they are 0 8, then 4, then 2 6,
      // then 1 3 5 7 9.
      constexpr int BASLA[] = {0, 4, 2, 1};
      constexpr int ADIM[] = {8, 8, 4, 2};
      for (int gecis = 0; gecis < 4; ++gecis)
        for (int r = BASLA[gecis]; r < kare.Height; r += ADIM[gecis]) satir_yaz(r);
    } else {
      for (int r = 0; r < kare.Height; ++r) satir_yaz(r);
    }
    return bitmap;
  }
}

}  // namespace

Bitmap resim_coz(const Baytlar& veri) {
  switch (tur_bul(veri)) {
    case Tur::png:
      return png_coz(veri);
    case Tur::jpeg:
      return jpeg_coz(veri);
    case Tur::gif:
      return gif_coz(veri);
    // BMP ends here too, although its size can be read.
    default:
      throw DonusumHatasi("resim biçimi tanınmadı (PNG, JPEG ya da GIF değil)");
  }
}

std::optional<PikselBoyutu> resim_boyutu(const Baytlar& veri) {
  switch (tur_bul(veri)) {
    case Tur::png:
      // The signature (8 bytes), chunk length (4) and chunk name (4) put the width at 16 and the
      // height at 20.
      if (veri.size() < 24 || veri.compare(12, 4, "IHDR") != 0) return std::nullopt;
      return boyut_olustur(buyuk_endian32(veri, 16), buyuk_endian32(veri, 20));
    case Tur::jpeg:
      return jpeg_boyutu(veri);
    case Tur::gif:
      if (veri.size() < 10) return std::nullopt;
      // This is the logical screen, which the decoded canvas exceeds when the first frame reaches
      // beyond it.
      return boyut_olustur(kucuk_endian16(veri, 6), kucuk_endian16(veri, 8));
    case Tur::bmp:
      return bmp_boyutu(veri);
    default:
      return std::nullopt;
  }
}

int jpeg_bilesen_sayisi(const Baytlar& veri) {
  if (tur_bul(veri) != Tur::jpeg) return 0;
  const auto i = jpeg_cercevesi(veri);
  // The count follows the width, one byte past what jpeg_cercevesi has checked.
  return i && *i + 8 <= veri.size() ? static_cast<int>(bayt(veri, *i + 7)) : 0;
}

}  // namespace donusum
