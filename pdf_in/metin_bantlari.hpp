#pragma once
#include <string_view>
#include <vector>

#include "core/model.hpp"
#include "pdf_in/metin_satirlari.hpp"

namespace donusum {

// A band line lies within this share of the page's height from its top or bottom edge.
inline constexpr double BANT_BOLGESI_ORANI = 0.15;
// The tops of one band's lines on its pages differ by at most this many points.
inline constexpr double BANT_KONUM_PAYI = 2.0;
// The value of `pageNumber-spec` for a live page number.
inline constexpr std::string_view SAYFA_NUMARASI_ALANI = "BSP";

// The header and footer bands found on a document's pages.
struct MetinBantlari {
  std::vector<Band> headers;
  std::vector<Band> footers;
};

// Finds the lines that repeat at the same place at the top or the bottom of at least two pages,
// outside the body's text (a line's height or more away from it), identical or identical but
// for their digits, removes them from every page where they stand and gives them as bands (of
// the side's most frequent line each). A number that is the page's own on every such page
// becomes the band's live page number, the text before it its `pageNumber-foreStr`, the text
// after it dropped when it holds no letter ("- 3 -", "3 / 12"); other lines whose digits change
// (a number that is not the page's, words after the page's) stay body text. `boyutlar[i]` is
// page i's size.
MetinBantlari metin_bantlari(std::vector<std::vector<PdfSatiri>>& sayfalar,
                             const std::vector<SayfaBoyutu>& boyutlar);

}  // namespace donusum
