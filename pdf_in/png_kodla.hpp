#pragma once
#include <vector>

#include "core/model.hpp"
#include "pdf_in/pdf_belgesi.hpp"

namespace donusum {

// libpng filter choice and zlib settings of one encoding.
struct PngAyari {
  int filtreler;  // PNG_FILTER_* mask; PNG_ALL_FILTERS lets libpng choose per row
  int seviye;     // zlib level 1..9
  int strateji;   // Z_DEFAULT_STRATEGY, Z_FILTERED, Z_RLE
};

// The settings tried per page; the smallest result on a sample of rows wins.
const std::vector<PngAyari>& PNG_ADAYLARI();

// An 8-bit PNG of the picture: RGBA when it is RGBA, else RGB (BGRA and grey become RGB).
// Throws DonusumHatasi when libpng fails.
Baytlar png_kodla(const SayfaResmi& resim, const PngAyari& ayar);

// The settings of PNG_ADAYLARI that give the smallest file on evenly spread bands of rows.
PngAyari png_ayari_sec(const SayfaResmi& resim);

// png_kodla with png_ayari_sec.
Baytlar png_kodla(const SayfaResmi& resim);

}  // namespace donusum
