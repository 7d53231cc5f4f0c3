#pragma once
#include <vector>

#include "core/model.hpp"
#include "pdf_in/metin_satirlari.hpp"

namespace donusum {

// A line ends within this many points of its frame's edge to count as reaching it.
inline constexpr double KENAR_PAYI = 1.0;
// A line's top lower than this many usual line pitches below the previous line's starts a new
// paragraph.
inline constexpr double SATIR_ARALIGI_ORANI = 1.3;
// A full line starting right of this share of the frame's width is right-aligned, not indented.
inline constexpr double SAGA_YASLI_ORANI = 0.25;
// A gap wider than this many times the font size inside a line that does not reach the frame's
// right edge (whose blanks were not stretched to justify it) is a tab.
inline constexpr double SEKME_ORANI = 1.0;
// A line is centred when it starts right of this share of the frame's width and its two gaps
// to the frame's edges are equal (an indented line that happens to end as far from the right
// edge passes for one below it).
inline constexpr double ORTALI_ORANI = 0.05;

// The text frame of a page: the extremes of its lines, in points from the page's left edge.
struct MetinCercevesi {
  double sol = 0.0, sag = 0.0;
};

// The paragraphs of the text pages, one list per page (`sayfalar[i]` holds page i's lines top
// to bottom, none for a page that goes as a picture; `boyutlar[i]` its size, all pages of one
// size when left out). Lines join into paragraphs by their vertical gaps, their edges and
// whether the line before was full; a paragraph that a page end cuts belongs to the page it
// starts on. Alignment and indents are measured in points from each page's text frame, space
// above from the gap over the usual line pitch; a word hyphenated at a line end is joined when
// the joined word occurs elsewhere or the hyphen is soft. Linear in the number of words.
// A line that stands for another block (PdfSatiri::nesne) ends the paragraph before it and
// gives `nesneler[nesne]` in its place.
std::vector<std::vector<Block>> metin_paragraflari(
    const std::vector<std::vector<PdfSatiri>>& sayfalar,
    const std::vector<SayfaBoyutu>& boyutlar = {}, std::vector<Block> nesneler = {});

// The text frame of each page with lines (empty frames for the others): the extremes of its
// lines, widened to the usual frame of the pages of its size when its text is narrower (a last
// page of a few short lines).
std::vector<MetinCercevesi> metin_cerceveleri(const std::vector<std::vector<PdfSatiri>>& sayfalar,
                                              const std::vector<SayfaBoyutu>& boyutlar = {});

// A word is bold when its font's name says so (Bold, Black, Semibold, Heavy), italic for Italic
// or Oblique.
bool kalin_font_mu(const std::string& ad);
bool egik_font_mu(const std::string& ad);

}  // namespace donusum
