#include "pdf_in/png_kodla.hpp"

#include <libdeflate.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string_view>
#include <vector>

#include "core/hatalar.hpp"

namespace donusum {
namespace {

// The PNG filter types, the byte that starts each filtered row.
enum : std::uint8_t { SUZ_YOK = 0, SUZ_SOL = 1, SUZ_UST = 2, SUZ_ORTALAMA = 3, SUZ_PAETH = 4 };

std::size_t kanal_sayisi(PikselBicimi b) {
  switch (b) {
    case PikselBicimi::rgb:
      return 3;
    case PikselBicimi::gri:
      return 1;
    default:
      return 4;
  }
}

// Bytes of one row in the PNG's layout, without its filter byte.
std::size_t satir_boyu(int genislik, const PngBicimi& b) {
  const std::size_t ornek = b.renk_turu == 6 ? 4 : b.renk_turu == 2 ? 3 : 1;
  return (static_cast<std::size_t>(genislik) * ornek * static_cast<std::size_t>(b.bit) + 7) / 8;
}

// One row in the PNG's layout.
void satir_hazirla(const SayfaResmi& r, const PngBicimi& b, int y, std::uint8_t* t) {
  const std::uint8_t* s = r.pikseller.data() + r.satir_adimi * static_cast<std::size_t>(y);
  const std::size_t g = static_cast<std::size_t>(r.genislik), k = kanal_sayisi(r.bicim);
  if (b.renk_turu == 6) {
    std::memcpy(t, s, g * 4);
  } else if (b.renk_turu == 2) {
    if (r.bicim == PikselBicimi::rgb) {
      std::memcpy(t, s, g * 3);
    } else if (r.bicim == PikselBicimi::gri) {
      for (std::size_t x = 0; x < g; ++x) t[x * 3] = t[x * 3 + 1] = t[x * 3 + 2] = s[x];
    } else {
      const bool bgra = r.bicim == PikselBicimi::bgra;
      for (std::size_t x = 0; x < g; ++x) {
        t[x * 3] = s[x * 4 + (bgra ? 2 : 0)];
        t[x * 3 + 1] = s[x * 4 + 1];
        t[x * 3 + 2] = s[x * 4 + (bgra ? 0 : 2)];
      }
    }
  } else if (b.bit == 8) {
    if (k == 1)
      std::memcpy(t, s, g);
    else
      for (std::size_t x = 0; x < g; ++x) t[x] = s[x * k + 1];
  } else {
    // Levels on the depth's scale: 255 / (2^bit − 1) apart, packed from the high bit.
    const int bit = b.bit, adim = 255 / ((1 << bit) - 1), bayt_basina = 8 / bit;
    std::memset(t, 0, satir_boyu(r.genislik, b));
    for (std::size_t x = 0; x < g; ++x) {
      const int deger = s[x * k + (k == 1 ? 0 : 1)] / adim;
      t[x / bayt_basina] |=
          static_cast<std::uint8_t>(deger << (8 - bit * (1 + static_cast<int>(x % bayt_basina))));
    }
  }
}

int paeth(int a, int b, int c) {
  const int p = a + b - c, pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
  return pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
}

// Filters row `s` (`u` the row above, all zero for the first) of `n` bytes, `bpp` per pixel,
// into `c`.
void suz(std::uint8_t tur, const std::uint8_t* s, const std::uint8_t* u, std::size_t n,
         std::size_t bpp, std::uint8_t* c) {
  const std::size_t ilk = std::min(bpp, n);
  switch (tur) {
    case SUZ_SOL:
      std::memcpy(c, s, ilk);
      for (std::size_t i = bpp; i < n; ++i) c[i] = static_cast<std::uint8_t>(s[i] - s[i - bpp]);
      break;
    case SUZ_UST:
      for (std::size_t i = 0; i < n; ++i) c[i] = static_cast<std::uint8_t>(s[i] - u[i]);
      break;
    case SUZ_ORTALAMA:
      for (std::size_t i = 0; i < ilk; ++i) c[i] = static_cast<std::uint8_t>(s[i] - u[i] / 2);
      for (std::size_t i = bpp; i < n; ++i)
        c[i] = static_cast<std::uint8_t>(s[i] - (s[i - bpp] + u[i]) / 2);
      break;
    case SUZ_PAETH:
      for (std::size_t i = 0; i < ilk; ++i) c[i] = static_cast<std::uint8_t>(s[i] - u[i]);
      for (std::size_t i = bpp; i < n; ++i)
        c[i] = static_cast<std::uint8_t>(s[i] - paeth(s[i - bpp], u[i], u[i - bpp]));
      break;
    default:
      std::memcpy(c, s, n);
  }
}

// libpng's measure of a filtered row: the sum of its bytes taken as signed.
std::uint64_t puan(const std::uint8_t* c, std::size_t n) {
  std::uint64_t toplam = 0;
  for (std::size_t i = 0; i < n; ++i)
    toplam += static_cast<std::uint64_t>(std::abs(int{static_cast<std::int8_t>(c[i])}));
  return toplam;
}

void be32(std::uint8_t* p, std::uint32_t v) {
  p[0] = static_cast<std::uint8_t>(v >> 24), p[1] = static_cast<std::uint8_t>(v >> 16);
  p[2] = static_cast<std::uint8_t>(v >> 8), p[3] = static_cast<std::uint8_t>(v);
}

void parca_ekle(Bytes& png, std::string_view tur, const void* veri, std::size_t boy) {
  std::uint8_t b[4];
  be32(b, static_cast<std::uint32_t>(boy));
  png.append(reinterpret_cast<const char*>(b), 4);
  png.append(tur);
  png.append(static_cast<const char*>(veri), boy);
  be32(b, libdeflate_crc32(libdeflate_crc32(0, tur.data(), tur.size()), veri, boy));
  png.append(reinterpret_cast<const char*>(b), 4);
}

// The Adler-32 of two pieces from theirs, as zlib's adler32_combine.
std::uint32_t adler_birlestir(std::uint32_t a1, std::uint32_t a2, std::size_t boy2) {
  constexpr std::uint32_t TABAN = 65521;
  const std::uint32_t kalan = static_cast<std::uint32_t>(boy2 % TABAN);
  std::uint32_t t1 = a1 & 0xFFFF;
  std::uint32_t t2 = static_cast<std::uint32_t>((std::uint64_t{kalan} * t1) % TABAN);
  t1 += (a2 & 0xFFFF) + TABAN - 1;
  t2 += (a1 >> 16) + (a2 >> 16) + TABAN - kalan;
  if (t1 >= TABAN) t1 -= TABAN;
  if (t1 >= TABAN) t1 -= TABAN;
  if (t2 >= 2 * TABAN) t2 -= 2 * TABAN;
  if (t2 >= TABAN) t2 -= TABAN;
  return t1 | (t2 << 16);
}

// Reads the deflate streams that libdeflate writes: bits from the low end of each byte, up to
// 56 of them held ahead. Past the end it reads zeros and denetle fails.
class BitOkur {
 public:
  BitOkur(const std::uint8_t* v, std::size_t n) : v_(v), n_(n) {}
  // The next k bits (k ≤ 32), not yet taken.
  std::uint32_t bak(int k) {
    if (tutulan_ < 32) doldur();
    return static_cast<std::uint32_t>(tampon_ & ((std::uint64_t{1} << k) - 1));
  }
  // Takes k bits of those bak has shown.
  void atla(int k) {
    tampon_ >>= k;
    tutulan_ -= k;
  }
  std::uint32_t al(int k) {
    const std::uint32_t d = bak(k);
    atla(k);
    return d;
  }
  // Moves on by any number of bits.
  void ilerle(std::size_t k) {
    const std::size_t hedef = bit() + k;
    konum_ = hedef / 8, tampon_ = 0, tutulan_ = 0;
    if (hedef % 8) al(static_cast<int>(hedef % 8));
  }
  std::size_t bit() const { return konum_ * 8 - static_cast<std::size_t>(tutulan_); }
  void denetle() const {
    if (bit() > n_ * 8) throw DonusumHatasi("PNG yazılamadı: sıkıştırılmış bant bozuk");
  }

 private:
  void doldur() {
    if (konum_ + 8 <= n_) {
      std::uint64_t w;
      std::memcpy(&w, v_ + konum_, 8);
      tampon_ |= w << tutulan_;
      konum_ += static_cast<std::size_t>(63 - tutulan_) >> 3;
      tutulan_ |= 56;
      return;
    }
    for (; tutulan_ <= 56; tutulan_ += 8, ++konum_)
      tampon_ |= std::uint64_t{konum_ < n_ ? v_[konum_] : std::uint8_t{0}} << tutulan_;
  }

  const std::uint8_t* v_;
  std::size_t n_;
  std::size_t konum_ = 0;  // the next byte to load
  std::uint64_t tampon_ = 0;
  int tutulan_ = 0;  // bits in tampon_
};

// A canonical Huffman code as a lookup table on its longest code's bits: symbol << 4 | length,
// 0 where no code fits.
struct HuffmanTablosu {
  int en_uzun = 0;
  std::vector<std::uint16_t> tablo;

  void kur(const std::uint8_t* uzunluklar, int adet) {
    int sayi[16] = {};
    en_uzun = 0;
    for (int i = 0; i < adet; ++i) {
      ++sayi[uzunluklar[i]];
      en_uzun = std::max(en_uzun, int{uzunluklar[i]});
    }
    tablo.assign(std::size_t{1} << en_uzun, 0);
    int sonraki[16] = {};
    for (int l = 1, kod = 0; l < 16; ++l) {
      kod = (kod + sayi[l - 1] * (l > 1)) << 1;
      sonraki[l] = kod;
    }
    for (int s = 0; s < adet; ++s) {
      const int l = uzunluklar[s];
      if (l == 0) continue;
      int kod = sonraki[l]++, ters = 0;
      for (int i = 0; i < l; ++i) ters |= ((kod >> i) & 1) << (l - 1 - i);
      for (std::size_t k = static_cast<std::size_t>(ters); k < tablo.size();
           k += std::size_t{1} << l)
        tablo[k] = static_cast<std::uint16_t>(s << 4 | l);
    }
  }

  int coz(BitOkur& b) const {
    const std::uint16_t e = en_uzun ? tablo[b.bak(en_uzun)] : 0;
    if ((e & 15) == 0) throw DonusumHatasi("PNG yazılamadı: sıkıştırılmış bant bozuk");
    b.atla(e & 15);
    return e >> 4;
  }
};

// Where the last block of a whole deflate stream starts and where the stream's last code ends,
// in bits from its start: a stream joined to the next needs that block's final flag cleared and
// a byte boundary after it.
struct AkisSonu {
  std::size_t son_blok = 0, bitis = 0;
};

AkisSonu akis_sonu(const std::uint8_t* v, std::size_t n) {
  static constexpr std::uint8_t UZUNLUK_EKI[29] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                                   2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
  static constexpr std::uint8_t SIRA[19] = {16, 17, 18, 0, 8,  7, 9,  6, 10, 5,
                                            11, 4,  12, 3, 13, 2, 14, 1, 15};
  BitOkur b(v, n);
  HuffmanTablosu harf, uzaklik, kod_boyu;
  std::uint8_t boylar[320];
  for (;;) {
    const std::size_t bas = b.bit();
    const std::uint32_t son = b.al(1), tur = b.al(2);
    if (tur == 0) {
      b.ilerle((8 - (b.bit() & 7)) & 7);
      const std::uint32_t boy = b.al(16);
      b.ilerle(16 + 8 * std::size_t{boy});
    } else if (tur == 1 || tur == 2) {
      if (tur == 1) {
        std::memset(boylar, 8, 144);
        std::memset(boylar + 144, 9, 112);
        std::memset(boylar + 256, 7, 24);
        std::memset(boylar + 280, 8, 8);
        harf.kur(boylar, 288);
        std::memset(boylar, 5, 30);
        uzaklik.kur(boylar, 30);
      } else {
        const int hlit = static_cast<int>(b.al(5)) + 257, hdist = static_cast<int>(b.al(5)) + 1;
        const int hclen = static_cast<int>(b.al(4)) + 4;
        std::uint8_t kb[19] = {};
        for (int i = 0; i < hclen; ++i) kb[SIRA[i]] = static_cast<std::uint8_t>(b.al(3));
        kod_boyu.kur(kb, 19);
        for (int i = 0; i < hlit + hdist;) {
          const int s = kod_boyu.coz(b);
          int tekrar = 1;
          std::uint8_t deger = static_cast<std::uint8_t>(s);
          if (s == 16) {
            if (i == 0) throw DonusumHatasi("PNG yazılamadı: sıkıştırılmış bant bozuk");
            deger = boylar[i - 1], tekrar = 3 + static_cast<int>(b.al(2));
          } else if (s == 17) {
            deger = 0, tekrar = 3 + static_cast<int>(b.al(3));
          } else if (s == 18) {
            deger = 0, tekrar = 11 + static_cast<int>(b.al(7));
          }
          if (i + tekrar > hlit + hdist)
            throw DonusumHatasi("PNG yazılamadı: sıkıştırılmış bant bozuk");
          std::memset(boylar + i, deger, static_cast<std::size_t>(tekrar));
          i += tekrar;
          b.denetle();
        }
        harf.kur(boylar, hlit);
        uzaklik.kur(boylar + hlit, hdist);
      }
      for (;;) {
        const int s = harf.coz(b);
        if (s < 256) continue;
        if (s == 256) break;
        if (s > 285) throw DonusumHatasi("PNG yazılamadı: sıkıştırılmış bant bozuk");
        b.al(UZUNLUK_EKI[s - 257]);
        const int d = uzaklik.coz(b);
        if (d > 29) throw DonusumHatasi("PNG yazılamadı: sıkıştırılmış bant bozuk");
        b.al(d < 4 ? 0 : d / 2 - 1);
        b.denetle();
      }
    } else {
      throw DonusumHatasi("PNG yazılamadı: sıkıştırılmış bant bozuk");
    }
    b.denetle();
    if (son) return {bas, b.bit()};
  }
}

// One compressor per level and thread: the near-optimal levels take megabytes to set up.
libdeflate_compressor* sikistirici(int seviye) {
  struct Sil {
    void operator()(libdeflate_compressor* c) const { libdeflate_free_compressor(c); }
  };
  thread_local std::array<std::unique_ptr<libdeflate_compressor, Sil>, 13> hazir;
  seviye = std::clamp(seviye, 1, 12);
  auto& c = hazir[static_cast<std::size_t>(seviye)];
  if (!c) c.reset(libdeflate_alloc_compressor(seviye));
  if (!c) throw DonusumHatasi("PNG yazılamadı: bellek yetersiz");
  return c.get();
}

// One band's rows, filtered and deflated as a raw stream; every band but the last ends on a
// byte boundary with its final flag cleared, so that the bands follow each other in one stream.
struct Bant {
  std::vector<std::uint8_t> veri;
  std::uint32_t adler = 1;
  std::size_t suzulmus_boy = 0;
};

Bant bant_kodla(const SayfaResmi& r, const PngBicimi& b, const PngAyari& ayar, int ilk, int son,
                bool sonuncu) {
  const std::size_t boy = satir_boyu(r.genislik, b);
  // Filters step back a whole pixel, or a byte where pixels are smaller.
  const std::size_t bpp = b.bit == 8 ? satir_boyu(1, b) : 1;
  const std::size_t satir_sayisi = static_cast<std::size_t>(son - ilk);
  std::vector<std::uint8_t> suzulmus((boy + 1) * satir_sayisi);
  std::vector<std::uint8_t> onceki(boy, 0), simdiki(boy), aday(boy);
  if (ilk > 0 && ayar.suzgec != Suzgec::yok && ayar.suzgec != Suzgec::sol)
    satir_hazirla(r, b, ilk - 1, onceki.data());
  for (std::size_t y = 0; y < satir_sayisi; ++y) {
    satir_hazirla(r, b, ilk + static_cast<int>(y), simdiki.data());
    std::uint8_t* hedef = suzulmus.data() + y * (boy + 1);
    if (ayar.suzgec == Suzgec::uyarlamali) {
      suz(SUZ_YOK, simdiki.data(), onceki.data(), boy, bpp, hedef + 1);
      std::uint64_t en_iyi = puan(hedef + 1, boy);
      hedef[0] = SUZ_YOK;
      for (std::uint8_t tur = SUZ_SOL; tur <= SUZ_PAETH; ++tur) {
        suz(tur, simdiki.data(), onceki.data(), boy, bpp, aday.data());
        const std::uint64_t p = puan(aday.data(), boy);
        if (p < en_iyi) {
          en_iyi = p;
          hedef[0] = tur;
          std::memcpy(hedef + 1, aday.data(), boy);
        }
      }
    } else {
      hedef[0] = static_cast<std::uint8_t>(ayar.suzgec);
      suz(hedef[0], simdiki.data(), onceki.data(), boy, bpp, hedef + 1);
    }
    std::swap(onceki, simdiki);
  }
  Bant bant;
  bant.suzulmus_boy = suzulmus.size();
  bant.adler = libdeflate_adler32(1, suzulmus.data(), suzulmus.size());
  libdeflate_compressor* c = sikistirici(ayar.seviye);
  bant.veri.resize(libdeflate_deflate_compress_bound(c, suzulmus.size()) + 5);
  const std::size_t n = libdeflate_deflate_compress(c, suzulmus.data(), suzulmus.size(),
                                                    bant.veri.data(), bant.veri.size());
  if (n == 0) throw DonusumHatasi("PNG yazılamadı: sıkıştırma başarısız");
  bant.veri.resize(n);
  if (!sonuncu) {
    // The final flag is the first bit of the last block; after its end code an empty stored
    // block (three zero bits, zeros to the byte, length 0 and its complement) reaches a byte.
    const AkisSonu s = akis_sonu(bant.veri.data(), n);
    bant.veri[s.son_blok / 8] &= static_cast<std::uint8_t>(~(1u << (s.son_blok % 8)));
    if (s.bitis % 8) bant.veri[s.bitis / 8] &= static_cast<std::uint8_t>((1u << (s.bitis % 8)) - 1);
    bant.veri.resize((s.bitis + 3 + 7) / 8, 0);
    const std::uint8_t bos[4] = {0, 0, 0xFF, 0xFF};
    bant.veri.insert(bant.veri.end(), bos, bos + 4);
  }
  return bant;
}

}  // namespace

PngBicimi png_bicimi(const SayfaResmi& r) {
  if (r.bicim == PikselBicimi::rgba) return {6, 8};
  const std::size_t g = static_cast<std::size_t>(std::max(r.genislik, 0)),
                    k = kanal_sayisi(r.bicim);
  std::array<bool, 256> var{};
  for (int y = 0; y < r.yukseklik; ++y) {
    const std::uint8_t* s = r.pikseller.data() + r.satir_adimi * static_cast<std::size_t>(y);
    if (k == 1) {
      for (std::size_t x = 0; x < g; ++x) var[s[x]] = true;
      continue;
    }
    std::uint32_t fark = 0;
    for (std::size_t x = 0; x < g; ++x) {
      const std::uint8_t* p = s + x * k;
      fark |= static_cast<std::uint32_t>(p[0] ^ p[1]) | static_cast<std::uint32_t>(p[1] ^ p[2]);
    }
    if (fark != 0) return {2, 8};
    for (std::size_t x = 0; x < g; ++x) var[s[x * k + 1]] = true;
  }
  for (const int bit : {1, 2, 4}) {
    const int adim = 255 / ((1 << bit) - 1);
    bool uyar = true;
    for (int v = 0; v < 256 && uyar; ++v) uyar = !var[static_cast<std::size_t>(v)] || v % adim == 0;
    if (uyar) return {0, bit};
  }
  return {0, 8};
}

PngAyari png_ayari(const SayfaResmi& r, const PngBicimi& bicim) {
  // Levels measured on the benchmark's pages (bench/pdf_in, IZGARA): one level more saves a
  // per cent of the bytes or less for a tenth to a quarter more time.
  constexpr int METIN_SEVIYESI = 5, TARAMA_SEVIYESI = 4;
  constexpr Suzgec ADAYLAR[] = {Suzgec::yok, Suzgec::sol, Suzgec::paeth};
  if (r.genislik <= 0 || r.yukseklik <= 0) return {Suzgec::yok, METIN_SEVIYESI};
  // Four bands of 1/128 of the height each, spread over the page, at a fast level: the order of
  // the filters holds at every level, the cost does not.
  constexpr int BANT = 4;
  const int yukseklik = std::max(1, r.yukseklik / 128);
  std::size_t boylar[std::size(ADAYLAR)] = {};
  for (int b = 0; b < BANT; ++b) {
    const int ilk = std::min(r.yukseklik - 1, r.yukseklik * (2 * b + 1) / (2 * BANT));
    const int son = std::min(r.yukseklik, ilk + yukseklik);
    for (std::size_t a = 0; a < std::size(ADAYLAR); ++a)
      boylar[a] += bant_kodla(r, bicim, {ADAYLAR[a], 2}, ilk, son, true).veri.size();
  }
  const Suzgec s =
      ADAYLAR[std::min_element(std::begin(boylar), std::end(boylar)) - std::begin(boylar)];
  return {s, s == Suzgec::yok ? METIN_SEVIYESI : TARAMA_SEVIYESI};
}

Bytes png_kodla(const SayfaResmi& r, const PngAyari& ayar, const PngBicimi& bicim,
                  int bant_sayisi, const BantCalistirici& calistir) {
  if (r.genislik <= 0 || r.yukseklik <= 0) throw DonusumHatasi("boş resim PNG olarak yazılamaz");
  const int n = std::clamp(bant_sayisi, 1, r.yukseklik);
  std::vector<Bant> bantlar(static_cast<std::size_t>(n));
  const auto is = [&](int i) {
    bantlar[static_cast<std::size_t>(i)] = bant_kodla(
        r, bicim, ayar, static_cast<int>(static_cast<std::int64_t>(r.yukseklik) * i / n),
        static_cast<int>(static_cast<std::int64_t>(r.yukseklik) * (i + 1) / n), i + 1 == n);
  };
  if (calistir && n > 1) {
    calistir(n, is);
  } else {
    for (int i = 0; i < n; ++i) is(i);
  }

  std::uint8_t ihdr[13] = {};
  be32(ihdr, static_cast<std::uint32_t>(r.genislik));
  be32(ihdr + 4, static_cast<std::uint32_t>(r.yukseklik));
  ihdr[8] = static_cast<std::uint8_t>(bicim.bit);
  ihdr[9] = static_cast<std::uint8_t>(bicim.renk_turu);  // compression, filter, interlace: 0
  std::size_t idat_boyu = 2 + 4;
  std::uint32_t adler = 1;
  for (const Bant& b : bantlar) {
    idat_boyu += b.veri.size();
    adler = adler_birlestir(adler, b.adler, b.suzulmus_boy);
  }
  Bytes png;
  // Every page's PNG stays in memory until the UDF is written: the size is made exact at once.
  png.reserve(8 + 25 + 12 + idat_boyu + 12);
  png.append("\x89PNG\r\n\x1a\n", 8);
  parca_ekle(png, "IHDR", ihdr, sizeof ihdr);
  // The IDAT chunk's CRC over its bytes as they are written.
  std::uint8_t b4[4];
  be32(b4, static_cast<std::uint32_t>(idat_boyu));
  png.append(reinterpret_cast<const char*>(b4), 4);
  std::uint32_t crc = libdeflate_crc32(0, "IDAT", 4);
  png.append("IDAT", 4);
  // zlib's header: deflate with a 32 KB window, the level class, no dictionary, check bits.
  const std::uint8_t baslik[2] = {0x78, static_cast<std::uint8_t>(ayar.seviye >= 10  ? 0xDA
                                                                  : ayar.seviye >= 6 ? 0x9C
                                                                  : ayar.seviye >= 2 ? 0x5E
                                                                                     : 0x01)};
  const auto ekle = [&](const void* v, std::size_t boy) {
    png.append(static_cast<const char*>(v), boy);
    crc = libdeflate_crc32(crc, v, boy);
  };
  ekle(baslik, 2);
  for (Bant& b : bantlar) {
    ekle(b.veri.data(), b.veri.size());
    b.veri = {};
  }
  be32(b4, adler);
  ekle(b4, 4);
  be32(b4, crc);
  png.append(reinterpret_cast<const char*>(b4), 4);
  parca_ekle(png, "IEND", nullptr, 0);
  return png;
}

Bytes png_kodla(const SayfaResmi& resim, int bant_sayisi, const BantCalistirici& calistir) {
  const PngBicimi bicim = png_bicimi(resim);
  return png_kodla(resim, png_ayari(resim, bicim), bicim, bant_sayisi, calistir);
}

int bant_sayisi(std::size_t piksel, int cekirdek) {
  // About a hundred rows of an A4 page at 115.2 pixels per inch.
  constexpr std::size_t EN_KUCUK_BANT = 96u << 10;
  return static_cast<int>(std::clamp<std::size_t>(piksel / EN_KUCUK_BANT, 1,
                                                  static_cast<std::size_t>(std::max(cekirdek, 1))));
}

}  // namespace donusum
