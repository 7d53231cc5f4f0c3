#include "pdf_in/png_kodla.hpp"

#include <libdeflate.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string_view>

#include "core/hatalar.hpp"

namespace donusum {
namespace {

// The PNG filter types, the byte that starts each filtered row.
enum : std::uint8_t { SUZ_YOK = 0, SUZ_SOL = 1, SUZ_UST = 2, SUZ_ORTALAMA = 3, SUZ_PAETH = 4 };

bool alfali(const SayfaResmi& r) { return r.bicim == PikselBicimi::rgba; }

// One row in the PNG's layout: RGBA rows as they are, every other format as RGB.
void satir_hazirla(const SayfaResmi& r, int y, std::uint8_t* tampon) {
  const std::uint8_t* s = r.pikseller.data() + r.satir_adimi * static_cast<std::size_t>(y);
  const std::size_t g = static_cast<std::size_t>(r.genislik);
  switch (r.bicim) {
    case PikselBicimi::rgb:
      std::copy(s, s + g * 3, tampon);
      break;
    case PikselBicimi::rgba:
      std::copy(s, s + g * 4, tampon);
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

int paeth(int a, int b, int c) {
  const int p = a + b - c, pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
  return pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
}

// Filters `satir` (with `ust` the row above, all zero for the first) into `cikti`, `boy` bytes
// of `bpp` bytes per pixel; returns the sum of the output as signed bytes, libpng's measure.
template <class Tahmin>
std::uint64_t suz(const std::uint8_t* satir, const std::uint8_t* ust, std::size_t boy,
                  std::size_t bpp, std::uint8_t* cikti, Tahmin tahmin) {
  std::uint64_t toplam = 0;
  for (std::size_t i = 0; i < boy; ++i) {
    const int a = i >= bpp ? satir[i - bpp] : 0, c = i >= bpp ? ust[i - bpp] : 0;
    const auto v = static_cast<std::uint8_t>(satir[i] - tahmin(a, int{ust[i]}, c));
    cikti[i] = v;
    toplam += static_cast<std::uint64_t>(std::abs(int{static_cast<std::int8_t>(v)}));
  }
  return toplam;
}

std::uint64_t suz(std::uint8_t tur, const std::uint8_t* satir, const std::uint8_t* ust,
                  std::size_t boy, std::size_t bpp, std::uint8_t* cikti) {
  switch (tur) {
    case SUZ_SOL: return suz(satir, ust, boy, bpp, cikti, [](int a, int, int) { return a; });
    case SUZ_UST: return suz(satir, ust, boy, bpp, cikti, [](int, int b, int) { return b; });
    case SUZ_ORTALAMA:
      return suz(satir, ust, boy, bpp, cikti, [](int a, int b, int) { return (a + b) / 2; });
    case SUZ_PAETH: return suz(satir, ust, boy, bpp, cikti, paeth);
    default: return suz(satir, ust, boy, bpp, cikti, [](int, int, int) { return 0; });
  }
}

void parca_ekle(Baytlar& png, std::string_view tur, const void* veri, std::size_t boy) {
  const auto be32 = [&](std::uint32_t v) {
    const char b[4] = {static_cast<char>(v >> 24), static_cast<char>(v >> 16),
                       static_cast<char>(v >> 8), static_cast<char>(v)};
    png.append(b, 4);
  };
  be32(static_cast<std::uint32_t>(boy));
  png.append(tur);
  png.append(static_cast<const char*>(veri), boy);
  std::uint32_t crc = libdeflate_crc32(0, tur.data(), tur.size());
  be32(libdeflate_crc32(crc, veri, boy));
}

// Rows [ilk, son) as a PNG of their own: the filtered rows in one zlib stream, the one IDAT
// chunk of the file, made in one call of libdeflate.
Baytlar png_bolum(const SayfaResmi& r, int ilk, int son, const PngAyari& ayar) {
  if (r.genislik <= 0 || son <= ilk) throw DonusumHatasi("boş resim PNG olarak yazılamaz");
  const std::size_t bpp = alfali(r) ? 4 : 3;
  const std::size_t boy = static_cast<std::size_t>(r.genislik) * bpp;
  const std::size_t satir_sayisi = static_cast<std::size_t>(son - ilk);
  std::vector<std::uint8_t> suzulmus((boy + 1) * satir_sayisi);
  std::vector<std::uint8_t> onceki(boy, 0), simdiki(boy), aday(ayar.suzgec == Suzgec::yok ? 0 : boy);
  for (std::size_t y = 0; y < satir_sayisi; ++y) {
    satir_hazirla(r, ilk + static_cast<int>(y), simdiki.data());
    std::uint8_t* hedef = suzulmus.data() + y * (boy + 1);
    if (ayar.suzgec == Suzgec::yok) {
      hedef[0] = SUZ_YOK;
      std::copy(simdiki.begin(), simdiki.end(), hedef + 1);
    } else {
      std::uint64_t en_iyi = suz(SUZ_YOK, simdiki.data(), onceki.data(), boy, bpp, hedef + 1);
      hedef[0] = SUZ_YOK;
      for (std::uint8_t tur = SUZ_SOL; tur <= SUZ_PAETH; ++tur) {
        const std::uint64_t puan = suz(tur, simdiki.data(), onceki.data(), boy, bpp, aday.data());
        if (puan < en_iyi) {
          en_iyi = puan;
          hedef[0] = tur;
          std::copy(aday.begin(), aday.end(), hedef + 1);
        }
      }
    }
    std::swap(onceki, simdiki);
  }

  const std::unique_ptr<libdeflate_compressor, decltype(&libdeflate_free_compressor)> sikistirici(
      libdeflate_alloc_compressor(ayar.seviye), libdeflate_free_compressor);
  if (!sikistirici) throw DonusumHatasi("PNG yazılamadı: bellek yetersiz");
  std::vector<std::uint8_t> idat(
      libdeflate_zlib_compress_bound(sikistirici.get(), suzulmus.size()));
  idat.resize(libdeflate_zlib_compress(sikistirici.get(), suzulmus.data(), suzulmus.size(),
                                       idat.data(), idat.size()));
  if (idat.empty()) throw DonusumHatasi("PNG yazılamadı: sıkıştırma başarısız");
  suzulmus = {};

  const auto be32 = [](std::uint8_t* p, std::uint32_t v) {
    p[0] = static_cast<std::uint8_t>(v >> 24), p[1] = static_cast<std::uint8_t>(v >> 16);
    p[2] = static_cast<std::uint8_t>(v >> 8), p[3] = static_cast<std::uint8_t>(v);
  };
  std::uint8_t ihdr[13] = {};
  be32(ihdr, static_cast<std::uint32_t>(r.genislik));
  be32(ihdr + 4, static_cast<std::uint32_t>(satir_sayisi));
  ihdr[8] = 8;                     // bits per channel
  ihdr[9] = alfali(r) ? 6 : 2;     // RGBA or RGB; compression, filter method, no interlace: 0
  Baytlar png;
  // Every page's PNG stays in memory until the UDF is written: the size is made exact at once.
  png.reserve(8 + 25 + 12 + idat.size() + 12);
  png.append("\x89PNG\r\n\x1a\n", 8);
  parca_ekle(png, "IHDR", ihdr, sizeof ihdr);
  parca_ekle(png, "IDAT", idat.data(), idat.size());
  parca_ekle(png, "IEND", nullptr, 0);
  return png;
}

}  // namespace

const std::vector<PngAyari>& PNG_ADAYLARI() {
  static const std::vector<PngAyari> adaylar = {
      // Rendered text and drawings: long runs of white that row filters only break up.
      {Suzgec::yok, 8},
      // Scans and photos: noise and gradients. Level 10 is libdeflate's first near-optimal
      // level: about 8 % smaller than level 9 on scans, at twice its time.
      {Suzgec::uyarlamali, 10},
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
      boylar[a] += png_bolum(resim, ilk, son, {adaylar[a].suzgec, 1}).size();
  }
  return adaylar[std::min_element(boylar.begin(), boylar.end()) - boylar.begin()];
}

Baytlar png_kodla(const SayfaResmi& resim) { return png_kodla(resim, png_ayari_sec(resim)); }

}  // namespace donusum
