#include "pdf_in/png_kodla.hpp"

#include <png.h>
#include <zlib.h>

#include <algorithm>
#include <csetjmp>
#include <new>
#include <string>

#include "core/hata_nedeni.hpp"
#include "core/hatalar.hpp"

namespace donusum {
namespace {

struct PngYazimi {
  Baytlar* cikti;
  char mesaj[200];
};

void png_yaz_fn(png_structp png, png_bytep veri, png_size_t boy) {
  auto* yazim = static_cast<PngYazimi*>(png_get_io_ptr(png));
  try {
    yazim->cikti->append(reinterpret_cast<const char*>(veri), boy);
  } catch (const std::bad_alloc&) {
    png_error(png, "bellek yetersiz");
  }
}

void png_bosalt_fn(png_structp) {}

void png_hata_fn(png_structp png, png_const_charp mesaj) {
  auto* yazim = static_cast<PngYazimi*>(png_get_error_ptr(png));
  std::snprintf(yazim->mesaj, sizeof yazim->mesaj, "%s", mesaj);
  png_longjmp(png, 1);
}

void png_uyari_fn(png_structp, png_const_charp) {}

bool alfali(const SayfaResmi& r) { return r.bicim == PikselBicimi::rgba; }

// One row in the PNG's layout: RGBA rows as they are, every other format as RGB.
void satir_hazirla(const SayfaResmi& r, int y, std::vector<std::uint8_t>& tampon) {
  const std::uint8_t* s = r.pikseller.data() + r.satir_adimi * static_cast<std::size_t>(y);
  const std::size_t g = static_cast<std::size_t>(r.genislik);
  switch (r.bicim) {
    case PikselBicimi::rgb:
      std::copy(s, s + g * 3, tampon.begin());
      break;
    case PikselBicimi::rgba:
      std::copy(s, s + g * 4, tampon.begin());
      break;
    case PikselBicimi::bgra:
      for (std::size_t x = 0; x < g; ++x) {
        tampon[x * 3] = s[x * 4 + 2];
        tampon[x * 3 + 1] = s[x * 4 + 1];
        tampon[x * 3 + 2] = s[x * 4];
      }
      break;
    case PikselBicimi::gri:
      for (std::size_t x = 0; x < g; ++x) tampon[x * 3] = tampon[x * 3 + 1] = tampon[x * 3 + 2] = s[x];
      break;
  }
}

// Only plain data lives in this frame (the row buffer and output belong to the caller), so
// libpng's jump back from an error skips no destructor.
bool png_yaz_c(const SayfaResmi& r, int ilk, int son, const PngAyari& ayar,
               std::vector<std::uint8_t>& tampon, PngYazimi& yazim) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &yazim, png_hata_fn, png_uyari_fn);
  if (!png) return false;
  png_infop bilgi = png_create_info_struct(png);
  if (!bilgi || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &bilgi);
    return false;
  }
  png_set_write_fn(png, &yazim, png_yaz_fn, png_bosalt_fn);
  png_set_IHDR(png, bilgi, static_cast<png_uint_32>(r.genislik), static_cast<png_uint_32>(son - ilk), 8,
               alfali(r) ? PNG_COLOR_TYPE_RGBA : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_set_filter(png, PNG_FILTER_TYPE_BASE, ayar.filtreler);
  png_set_compression_level(png, ayar.seviye);
  png_set_compression_strategy(png, ayar.strateji);
  png_write_info(png, bilgi);
  for (int y = ilk; y < son; ++y) {
    satir_hazirla(r, y, tampon);
    png_write_row(png, tampon.data());
  }
  png_write_end(png, bilgi);
  png_destroy_write_struct(&png, &bilgi);
  return true;
}

Baytlar png_bolum(const SayfaResmi& r, int ilk, int son, const PngAyari& ayar) {
  if (r.genislik <= 0 || son <= ilk) throw DonusumHatasi("boş resim PNG olarak yazılamaz");
  std::vector<std::uint8_t> tampon(static_cast<std::size_t>(r.genislik) * (alfali(r) ? 4 : 3));
  Baytlar cikti;
  PngYazimi yazim{&cikti, "libpng başlatılamadı"};
  if (!png_yaz_c(r, ilk, son, ayar, tampon, yazim))
    throw DonusumHatasi("PNG yazılamadı: " + png_nedeni(yazim.mesaj, true));
  // Every page's PNG stays in memory until the UDF is written; growth by doubling would
  // hold up to twice its size.
  cikti.shrink_to_fit();
  return cikti;
}

}  // namespace

const std::vector<PngAyari>& PNG_ADAYLARI() {
  static const std::vector<PngAyari> adaylar = {
      // Rendered text and drawings: long runs of white that row filters only break up.
      {PNG_FILTER_NONE, 3, Z_DEFAULT_STRATEGY},
      // Scans and photos: noise and gradients, where the left neighbour predicts best. Level 3
      // is within 2 % of level 6 in size at a third of the time.
      {PNG_FILTER_SUB, 3, Z_DEFAULT_STRATEGY},
  };
  return adaylar;
}

Baytlar png_kodla(const SayfaResmi& resim, const PngAyari& ayar) {
  return png_bolum(resim, 0, resim.yukseklik, ayar);
}

PngAyari png_ayari_sec(const SayfaResmi& resim) {
  const auto& adaylar = PNG_ADAYLARI();
  // Four bands of 1/64 of the height each, spread over the page, encoded at the fastest level:
  // the order of the candidates holds at every level, the cost does not.
  constexpr int BANT_SAYISI = 4;
  const int bant = std::max(1, resim.yukseklik / 64);
  std::vector<std::size_t> boylar(adaylar.size(), 0);
  for (int b = 0; b < BANT_SAYISI; ++b) {
    const int ilk = std::min(resim.yukseklik - 1, resim.yukseklik * (2 * b + 1) / (2 * BANT_SAYISI));
    const int son = std::min(resim.yukseklik, ilk + bant);
    for (std::size_t a = 0; a < adaylar.size(); ++a)
      boylar[a] += png_bolum(resim, ilk, son, {adaylar[a].filtreler, 1, adaylar[a].strateji}).size();
  }
  return adaylar[std::min_element(boylar.begin(), boylar.end()) - boylar.begin()];
}

Baytlar png_kodla(const SayfaResmi& resim) { return png_kodla(resim, png_ayari_sec(resim)); }

}  // namespace donusum
