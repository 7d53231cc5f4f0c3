#pragma once
#include <vector>

#include "core/model.hpp"
#include "pdf_in/pdf_belgesi.hpp"

namespace donusum {

// How the rows of a PNG are filtered before compression.
enum class Suzgec {
  yok,         // rows as they are: rendered text and drawings, long runs of white
  uyarlamali,  // per row the PNG filter whose output is smallest in absolute value: scans
};

// Filter and deflate level (libdeflate, 1..12) of one encoding.
struct PngAyari {
  Suzgec suzgec;
  int seviye;
};

// The settings tried per page; the smallest result on a sample of rows wins.
const std::vector<PngAyari>& PNG_ADAYLARI();

// An 8-bit PNG of the picture: RGBA when it is RGBA, else RGB (BGRA and grey become RGB).
// Throws DonusumHatasi for an empty picture or when memory runs out.
Baytlar png_kodla(const SayfaResmi& resim, const PngAyari& ayar);

// The settings of PNG_ADAYLARI that give the smallest file on evenly spread bands of rows.
PngAyari png_ayari_sec(const SayfaResmi& resim);

// png_kodla with png_ayari_sec.
Baytlar png_kodla(const SayfaResmi& resim);

}  // namespace donusum
