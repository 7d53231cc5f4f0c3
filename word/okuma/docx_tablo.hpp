#pragma once
#include <optional>
#include <pugixml.hpp>
#include <string_view>
#include <vector>

namespace donusum {

// The parts of a table that a table style formats apart (w:tblStylePr), in the order they
// apply: each overrides those before it.
enum class TabloBolgesi {
  butun,             // wholeTable
  tek_sutun_bandi,   // band1Vert
  cift_sutun_bandi,  // band2Vert
  tek_satir_bandi,   // band1Horz
  cift_satir_bandi,  // band2Horz
  ilk_sutun,
  son_sutun,
  ilk_satir,
  son_satir,
  sag_ust,  // neCell
  sol_ust,  // nwCell
  sag_alt,  // seCell
  sol_alt,  // swCell
};
inline constexpr int BOLGE_SAYISI = 13;
// A set of regions, one bit each.
using TabloBolgeleri = unsigned;
constexpr TabloBolgeleri bolge_biti(TabloBolgesi b) { return 1u << static_cast<int>(b); }
// The region a w:tblStylePr's w:type names; none for an unknown name.
std::optional<TabloBolgesi> tablo_bolgesi(std::string_view tur);

// One cell of a Word table row as the model takes it: `tc` is empty for a cell that continues
// a vertical merge, whose content stays in the merge's first cell. `bolgeler` are the regions
// of the table style that the table's w:tblLook switches on for it.
struct DocxTabloHucresi {
  pugi::xml_node tc;
  TabloBolgeleri bolgeler = 0;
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

// What w:tblLook switches on (the attributes, or the old hexadecimal w:val where they are
// missing) and the band sizes of the table or its style.
struct TabloGorunumu {
  bool ilk_satir = false, son_satir = false, ilk_sutun = false, son_sutun = false;
  bool yatay_bant = true, dikey_bant = true;
  int satir_bandi = 1, sutun_bandi = 1;
};

// The regions of the cell in row `satir` of `satir_sayisi` and at place `sutun` of the
// `sutun_sayisi` cells of its row. Bands count from the first row and column that are no
// header.
TabloBolgeleri hucre_bolgeleri(const TabloGorunumu& g, int satir, int satir_sayisi, int sutun,
                               int sutun_sayisi);

// Whether no border of the table shows: its style chain (or the default table style) with
// the conditional parts of `bolgeler`, its own w:tblBorders and its cells' w:tcBorders all
// none or nil.
bool kenarsiz_mi(pugi::xml_node tbl, pugi::xml_node stiller, TabloBolgeleri bolgeler);

}  // namespace donusum
