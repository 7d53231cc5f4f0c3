#pragma once
#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "pdf_in/pdf_belgesi.hpp"

namespace donusum {

struct PdfKarakter {
  std::optional<double> boyut;
  std::optional<std::string> font_adi;
};

// One text line of a page; lengths in points, `top` and `bottom` measured down from the top.
struct PdfSatiri {
  std::string metin;
  double x0 = 0.0, x1 = 0.0, ust = 0.0, alt = 0.0;
  std::vector<PdfKarakter> karakterler;
  std::vector<MetinKutusu> kelimeler;  // its words, left to right
  // A block other than text (a table, a picture) standing here in the reading order, as an
  // index into the page's blocks; its box is the line's. -1 for a line of text.
  int nesne = -1;
};

// A word joins a line when its vertical extent overlaps that of the line's tallest word by at
// least this share of the lower of the two heights.
inline constexpr double SATIR_ORTUSME_ORANI = 0.5;
// A blank goes between two words of a line that the text does not join with one when the gap
// exceeds this share of the left word's font size.
inline constexpr double KELIME_ARALIGI_ORANI = 0.15;

// The gap between two neighbouring words of a line, whichever stands left.
inline double kelime_araligi(const MetinKutusu& a, const MetinKutusu& b) {
  return std::max(b.x0 - a.x1, a.x0 - b.x1);
}

// Whether a blank stands between two neighbouring words of a line: the renderer's word on the
// left says so, or, where the renderer did not put them on one line, a gap of more than
// KELIME_ARALIGI_ORANI of the font size lies between them.
inline bool arada_bosluk(const MetinKutusu& a, const MetinKutusu& b) {
  const MetinKutusu& sol = a.x0 <= b.x0 ? a : b;
  if (sol.bosluk_sonra) return true;
  if (a.satir >= 0 && a.satir == b.satir) return false;
  return kelime_araligi(a, b) > KELIME_ARALIGI_ORANI * std::max(a.boyut, 1.0);
}

// A block of lines stands beside the one before it as a column of a table or of labels (whose
// lines join those of the other at the same heights) when it is narrower than this share of the
// page's text; wider blocks side by side are columns of text, read one after the other.
inline constexpr double ETIKET_SUTUNU_ORANI = 0.4;

// The page's words as lines from top to bottom, words left to right, blanks around each line's
// text removed; words without visible text are left out. `karakterler`: whether each line gets
// its characters' sizes and fonts (`chars`), which the editable road reads from the words.
std::vector<PdfSatiri> metin_satirlari(std::vector<MetinKutusu> kutular, bool karakterler = true);

}  // namespace donusum
