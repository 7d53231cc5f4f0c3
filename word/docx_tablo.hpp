#pragma once
#include <pugixml.hpp>
#include <vector>

namespace donusum {

// One cell of a Word table row as the model takes it: `tc` is empty for a cell that continues
// a vertical merge, whose content stays in the merge's first cell.
struct DocxTabloHucresi {
  pugi::xml_node tc;
};

// A row: its cells in order (a cell spanning several grid columns once) and their widths in
// points, empty when the table gives none.
struct DocxTabloSatiri {
  std::vector<DocxTabloHucresi> hucreler;
  std::vector<double> spans;
};

// The shape of a Word table: rows, the column widths of its widest row (points; empty when
// the table gives none), that row's cell count as the declared columns, and whether no
// border of the table, its style or its cells shows.
struct DocxTabloDuzeni {
  std::vector<DocxTabloSatiri> satirlar;
  std::vector<double> spans;
  int declared_columns = 0;
  bool borderless = false;
};

// Widths come from w:tblGrid (a cell spanning columns gets their sum), or from the cells'
// own widths where the grid is missing; `stiller` is the styles part (w:styles), possibly
// empty.
DocxTabloDuzeni tablo_duzeni(pugi::xml_node tbl, pugi::xml_node stiller);

// Whether no border of the table shows: its style chain (or the default table style), its
// own w:tblBorders and its cells' w:tcBorders all none or nil.
bool kenarsiz_mi(pugi::xml_node tbl, pugi::xml_node stiller);

}  // namespace donusum
