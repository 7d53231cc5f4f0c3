#pragma once
#include <vector>

#include "core/model.hpp"
#include "pdf_in/metin_satirlari.hpp"

namespace donusum {

// Rules whose ends lie this many points apart still meet; positions this close are one.
inline constexpr double CIZGI_PAYI = 2.0;
// udf2pdf draws a table this many times as wide as the sum of its column widths.
inline constexpr double TABLO_GENISLIK_ORANI = 1.28;
// A page with more crossings of rules than this is searched for no tables (linear bound).
inline constexpr std::size_t KESISIM_SINIRI = 4'000'000;

// Finds the grids of horizontal and vertical rules on a page (at least two cells) and makes each
// a bordered table: rows and columns from the rules' positions, a cell spanning the columns
// between which no rule runs in its row, the words inside each cell as its paragraphs (made as
// the body's are). The words taken into a table leave `satirlar`; in the place of its first one
// (or, holding none, where its top falls among the lines) a line stands for the table, whose
// `nesne` indexes the table in `nesneler`, where it is appended.
void metin_tablolari(std::vector<PdfSatiri>& satirlar, const std::vector<Cizgi>& cizgiler,
                     std::vector<Block>& nesneler);

}  // namespace donusum
