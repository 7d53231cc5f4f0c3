#pragma once
#include <cstdint>
#include <functional>

#include "core/model.hpp"
#include "pdf_in/pdf_belgesi.hpp"

namespace donusum {

// How the rows of a PNG are filtered before compression: one PNG filter type for every row,
// or per row the one whose output is smallest in absolute value (libpng's choice).
enum class Suzgec { yok, sol, ust, ortalama, paeth, uyarlamali };

// Filter and deflate level (libdeflate, 1..12) of one encoding.
struct PngAyari {
  Suzgec suzgec;
  int seviye;
};

// How the pixels are stored: PNG colour type (0 grey, 2 RGB, 6 RGBA) and bits per sample.
struct PngBicimi {
  int renk_turu = 2;
  int bit = 8;
};

// The smallest form that keeps every pixel: RGBA for RGBA pictures; grey when every pixel has
// equal red, green and blue, at 1, 2 or 4 bits when all its levels lie on that depth's scale
// (0 and 255; multiples of 85; multiples of 17); else RGB.
PngBicimi png_bicimi(const SayfaResmi& resim);

// The filter that gives the smallest result on evenly spread bands of rows (rendered text and
// drawings keep their rows as they are; scans and photographs take a filter), at the level
// measured for that kind of page.
PngAyari png_ayari(const SayfaResmi& resim, const PngBicimi& bicim);

// Runs is(0) … is(adet − 1), on as many threads as it has, and returns when all have ended;
// throws the first exception of any of them.
using BantCalistirici = std::function<void(int adet, const std::function<void(int)>& is)>;

// The picture as a PNG in `bicim` (which must keep its pixels, as png_bicimi's does). Its rows
// are filtered and deflated in `bant_sayisi` bands of their own, through `calistir` (in turn
// when empty), joined into the one zlib stream of the file. Throws DonusumHatasi for an empty
// picture or when memory runs out.
Bytes png_kodla(const SayfaResmi& resim, const PngAyari& ayar, const PngBicimi& bicim,
                  int bant_sayisi = 1, const BantCalistirici& calistir = {});

// png_kodla in png_bicimi's form with png_ayari's settings.
Bytes png_kodla(const SayfaResmi& resim, int bant_sayisi = 1,
                  const BantCalistirici& calistir = {});

// The number of bands worth splitting a picture of `piksel` pixels into for `cekirdek` cores:
// none below about a hundred rows of a page, as each starts its dictionary afresh (a text page
// in 13 bands is a tenth larger, a scan half a per cent).
int bant_sayisi(std::size_t piksel, int cekirdek);

}  // namespace donusum
