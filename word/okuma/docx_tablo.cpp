/*
 * Reads the shape of a Word table from its XML: rows and cells, column widths, the style regions
 * each cell belongs to, and whether any border shows. The grid is read first because the rows
 * place their cells on it; the style chain and w:tblLook then decide the regions. The union of all
 * cells' regions limits which conditional style borders count, so the border test comes last. The
 * results hold pugixml handles into the caller's document, which must outlive them.
 */
#include "word/okuma/docx_tablo.hpp"

#include <algorithm>
#include <array>
#include <charconv>
#include <optional>
#include <string_view>
#include <unordered_set>

#include "word/okuma/docx_bicem.hpp"
#include "word/okuma/docx_paketi.hpp"

namespace donusum {
namespace {

// Points in one twip: 1440 twips make 72 points.
constexpr double TWIP = 1.0 / 20.0;
// Word allows 63 grid columns; a larger span is a broken file and counts as the rest of the row.
constexpr int EN_GENIS_KAPSAM = 64;
// basedOn chains are a few styles long; a longer one loops or is hostile.
constexpr int EN_UZUN_STIL_ZINCIRI = 32;

// A missing element or an unreadable value gives `varsayilan`. The clamp comes before the cast, so
// a value of 5000 becomes 64 and no number is too large for int.
int tam_deger(pugi::xml_node oge, int varsayilan) {
  if (!oge) return varsayilan;
  const auto deger = docx_olcusu(oge.attribute("w:val"), 1.0);
  if (!deger) return varsayilan;
  return static_cast<int>(std::clamp(*deger, 0.0, double(EN_GENIS_KAPSAM)));
}

// The cell's own width in points, when given as a length.
std::optional<double> hucre_genisligi(pugi::xml_node tc) {
  const pugi::xml_node tcw = tc.child("w:tcPr").child("w:tcW");
  const std::string_view tur = tcw.attribute("w:type").value();
  // A width without a type counts as twips; percentages and automatic widths are no lengths and
  // give none.
  if (!tcw || !(tur.empty() || tur == "dxa")) return std::nullopt;
  const auto g = docx_olcusu(tcw.attribute("w:w"), TWIP);
  if (!g || *g <= 0.0) return std::nullopt;
  return g;
}

// The grid's column widths in points. When they add up to nothing the result is empty, which tells
// satir_duzeni to use the cells' own widths.
std::vector<double> izgara(pugi::xml_node tbl) {
  std::vector<double> sutunlar;
  double toplam = 0.0;
  for (const pugi::xml_node col : tbl.child("w:tblGrid").children("w:gridCol")) {
    // A bad or negative width becomes 0 but keeps its entry, so later columns stay at their index.
    const double g = std::max(0.0, docx_olcusu(col.attribute("w:w"), TWIP).value_or(0.0));
    sutunlar.push_back(g);
    toplam += g;
  }
  if (toplam <= 0.0) sutunlar.clear();
  return sutunlar;
}

// A w:vMerge without a value continues the merge; only "restart" begins a new one.
bool dikey_devam(pugi::xml_node tc) {
  const pugi::xml_node vm = tc.child("w:tcPr").child("w:vMerge");
  return vm && std::string_view(vm.attribute("w:val").value()) != "restart";
}

bool yatay_devam(pugi::xml_node tc) {
  const pugi::xml_node hm = tc.child("w:tcPr").child("w:hMerge");
  return hm && std::string_view(hm.attribute("w:val").value()) != "restart";
}

// Lays a row's cells on the grid, with `konum` as the grid column where the next cell begins. On a
// grid of 100, 50 and 50 points, a second cell that spans two columns starts at column 1 and gets
// 100 points.
DocxTabloSatiri satir_duzeni(pugi::xml_node tr, const std::vector<double>& sutunlar) {
  DocxTabloSatiri satir;
  std::vector<std::optional<double>> genislikler;
  std::size_t konum =
      static_cast<std::size_t>(tam_deger(tr.child("w:trPr").child("w:gridBefore"), 0));
  for (const pugi::xml_node tc : satir_hucreleri(tr)) {
    // At least 1, so that every cell moves `konum` on even when the file gives a span of 0.
    const std::size_t kapsam =
        static_cast<std::size_t>(std::max(1, tam_deger(tc.child("w:tcPr").child("w:gridSpan"), 1)));
    std::optional<double> genislik;
    // With a grid, a cell that starts beyond its last column matches neither branch and stays
    // without a width.
    if (!sutunlar.empty() && konum < sutunlar.size()) {
      double toplam = 0.0;
      // A span that runs past the grid is cut at its last column.
      for (std::size_t i = konum; i < std::min(sutunlar.size(), konum + kapsam); ++i)
        toplam += sutunlar[i];
      genislik = toplam;
    } else if (sutunlar.empty()) {
      genislik = hucre_genisligi(tc);
    }
    // Done before the merge test, because a cell merged into the one before still takes up its
    // grid columns.
    konum += kapsam;
    // An old-style horizontal merge: the cell widens the one before it.
    if (yatay_devam(tc) && !satir.hucreler.empty()) {
      // Cells of 40 and 60 points become one of 100; if either width is unknown, the first cell's
      // entry stays as it was.
      if (genislikler.back() && genislik) *genislikler.back() += *genislik;
      continue;
    }
    // A vertical continuation keeps its place with an empty node, so cells and widths stay in
    // step.
    satir.hucreler.push_back({dikey_devam(tc) ? pugi::xml_node() : tc});
    genislikler.push_back(genislik);
  }
  // Widths are given for the whole row or not at all, so that spans[j] belongs to hucreler[j].
  const bool hepsi = std::all_of(genislikler.begin(), genislikler.end(),
                                 [](const auto& g) { return g.has_value(); });
  if (hepsi && !genislikler.empty())
    for (const auto& g : genislikler) satir.spans.push_back(*g);
  return satir;
}

// Border sides of a table in the order top, left, bottom, right, insideH, insideV.
using Kenarlar = std::array<std::optional<bool>, 6>;

bool gorunur(pugi::xml_node kenar) {
  const std::string_view val = kenar.attribute("w:val").value();
  return !(val.empty() || val == "none" || val == "nil");
}

// Only the sides present in `kap` are set; the others keep what an earlier call gave them. Callers
// therefore go from the weakest source to the strongest.
void kenarlari_uygula(pugi::xml_node kap, Kenarlar& kenarlar) {
  for (const pugi::xml_node k : kap.children()) {
    const std::string_view ad = k.name();
    const int yer = ad == "w:top"                         ? 0
                    : (ad == "w:left" || ad == "w:start") ? 1
                    : ad == "w:bottom"                    ? 2
                    : (ad == "w:right" || ad == "w:end")  ? 3
                    : ad == "w:insideH"                   ? 4
                    : ad == "w:insideV"                   ? 5
                                                          : -1;
    if (yer >= 0) kenarlar[static_cast<std::size_t>(yer)] = gorunur(k);
  }
}

bool gorunen_var(pugi::xml_node kap) {
  for (const pugi::xml_node k : kap.children())
    if (gorunur(k)) return true;
  return false;
}

bool dogru(pugi::xml_attribute a) {
  const std::string_view v = a.value();
  return v == "1" || v == "true" || v == "on";
}

// With `varsayilan` set, `kimlik` is ignored and the first table style marked as default is taken.
// The result is an empty node when nothing fits.
pugi::xml_node stil_bul(pugi::xml_node stiller, std::string_view kimlik, bool varsayilan) {
  for (const pugi::xml_node s : stiller.children("w:style")) {
    if (std::string_view(s.attribute("w:type").value()) != "table") continue;
    if (varsayilan ? dogru(s.attribute("w:default"))
                   : std::string_view(s.attribute("w:styleId").value()) == kimlik)
      return s;
  }
  return {};
}

// The chain from the table's style (or the default table style) to its root.
std::vector<pugi::xml_node> stil_zinciri(pugi::xml_node tbl, pugi::xml_node stiller) {
  const pugi::xml_node stil_ogesi = tbl.child("w:tblPr").child("w:tblStyle");
  // A table that names a style the file does not have gets an empty chain, not the default style.
  pugi::xml_node stil = stil_ogesi ? stil_bul(stiller, stil_ogesi.attribute("w:val").value(), false)
                                   : stil_bul(stiller, {}, true);
  std::vector<pugi::xml_node> zincir;
  std::unordered_set<const void*> gorulen;
  // Stops at a missing parent, at the length limit or at a style already seen: if A is based on B
  // and B on A, the chain is A, B.
  while (stil && zincir.size() < EN_UZUN_STIL_ZINCIRI &&
         gorulen.insert(stil.internal_object()).second) {
    zincir.push_back(stil);
    stil = stil_bul(stiller, stil.child("w:basedOn").attribute("w:val").value(), false);
  }
  return zincir;
}

// Table borders are collected side by side, so a nearer source can switch off what a farther one
// set. A visible border on cells, rows or active style regions ends the search at once.
bool kenarsiz(pugi::xml_node tbl, const std::vector<pugi::xml_node>& zincir,
              TabloBolgeleri bolgeler) {
  const pugi::xml_node tblpr = tbl.child("w:tblPr");
  Kenarlar kenarlar;
  // The root's borders apply first.
  for (auto it = zincir.rbegin(); it != zincir.rend(); ++it) {
    kenarlari_uygula(it->child("w:tblPr").child("w:tblBorders"), kenarlar);
    // Borders a style gives its cells, or parts of the table such as the header row.
    if (gorunen_var(it->child("w:tcPr").child("w:tcBorders"))) return false;
    for (const pugi::xml_node kosul : it->children("w:tblStylePr")) {
      const auto bolge = tablo_bolgesi(kosul.attribute("w:type").value());
      // Borders of a region that no cell is in, such as a last row that is switched off, do not
      // count.
      if (!bolge || !(bolgeler & bolge_biti(*bolge))) continue;
      if (gorunen_var(kosul.child("w:tblPr").child("w:tblBorders")) ||
          gorunen_var(kosul.child("w:tcPr").child("w:tcBorders")))
        return false;
    }
  }
  // Applied after the chain so that the table's own "none" beats a line from its style.
  kenarlari_uygula(tblpr.child("w:tblBorders"), kenarlar);
  // A side that no source mentions counts as not shown.
  for (const auto& k : kenarlar)
    if (k.value_or(false)) return false;
  for (const pugi::xml_node tr : tablo_satirlari(tbl)) {
    if (gorunen_var(tr.child("w:tblPrEx").child("w:tblBorders"))) return false;
    for (const pugi::xml_node tc : satir_hucreleri(tr))
      if (gorunen_var(tc.child("w:tcPr").child("w:tcBorders"))) return false;
  }
  return true;
}

// A band size: the table's own, else the nearest style's; at least 1.
int bant_boyutu(pugi::xml_node tbl, const std::vector<pugi::xml_node>& zincir, const char* ad) {
  // 0 stands for "not given" here and lets the search go on along the chain, nearest style first.
  int boyut = tam_deger(tbl.child("w:tblPr").child(ad), 0);
  for (auto it = zincir.begin(); boyut == 0 && it != zincir.end(); ++it)
    boyut = tam_deger(it->child("w:tblPr").child(ad), 0);
  return std::max(1, boyut);
}

TabloGorunumu gorunum(pugi::xml_node tbl, const std::vector<pugi::xml_node>& zincir) {
  const pugi::xml_node look = tbl.child("w:tblPr").child("w:tblLook");
  // A table without w:tblLook reads as a mask of 0: bands on, no header or footer parts.
  unsigned maske = 0;
  const std::string_view val = look.attribute("w:val").value();
  // On text that is not hexadecimal the mask stays 0. A value of 04A0 is 0x0400 + 0x0080 + 0x0020:
  // first row and first column on, vertical bands off.
  std::from_chars(val.data(), val.data() + val.size(), maske, 16);
  // An attribute wins over its bit in the mask even when it says 0.
  const auto bayrak = [&](const char* ad, unsigned bit) {
    const pugi::xml_attribute a = look.attribute(ad);
    return a ? dogru(a) : (maske & bit) != 0;
  };
  TabloGorunumu g;
  g.ilk_satir = bayrak("w:firstRow", 0x0020);
  g.son_satir = bayrak("w:lastRow", 0x0040);
  g.ilk_sutun = bayrak("w:firstColumn", 0x0080);
  g.son_sutun = bayrak("w:lastColumn", 0x0100);
  g.yatay_bant = !bayrak("w:noHBand", 0x0200);
  g.dikey_bant = !bayrak("w:noVBand", 0x0400);
  g.satir_bandi = bant_boyutu(tbl, zincir, "w:tblStyleRowBandSize");
  g.sutun_bandi = bant_boyutu(tbl, zincir, "w:tblStyleColBandSize");
  return g;
}

}  // namespace

std::optional<TabloBolgesi> tablo_bolgesi(std::string_view tur) {
  // The names stand in the order of the enum, since the index found is cast to it; a new region
  // has to be added at the same place in both, and BOLGE_SAYISI raised.
  constexpr std::string_view ADLAR[BOLGE_SAYISI] = {
      "wholeTable", "band1Vert", "band2Vert", "band1Horz", "band2Horz", "firstCol", "lastCol",
      "firstRow",   "lastRow",   "neCell",    "nwCell",    "seCell",    "swCell"};
  for (int i = 0; i < BOLGE_SAYISI; ++i)
    if (ADLAR[i] == tur) return static_cast<TabloBolgesi>(i);
  return std::nullopt;
}

TabloBolgeleri hucre_bolgeleri(const TabloGorunumu& g, int satir, int satir_sayisi, int sutun,
                               int sutun_sayisi) {
  using enum TabloBolgesi;
  TabloBolgeleri b = bolge_biti(butun);
  const bool ilk_sa = g.ilk_satir && satir == 0;
  const bool son_sa = g.son_satir && satir + 1 == satir_sayisi;
  const bool ilk_su = g.ilk_sutun && sutun == 0;
  const bool son_su = g.son_sutun && sutun + 1 == sutun_sayisi;
  if (g.yatay_bant && !ilk_sa && !son_sa) {
    // With a header row and a band size of 2, rows 1 and 2 give 0 and take the odd band, rows 3
    // and 4 give 1 and take the even one. Row 0 never gets here when it is a header, so the
    // difference is not negative.
    const int sira = (satir - (g.ilk_satir ? 1 : 0)) / std::max(1, g.satir_bandi);
    b |= bolge_biti(sira % 2 == 0 ? tek_satir_bandi : cift_satir_bandi);
  }
  if (g.dikey_bant && !ilk_su && !son_su) {
    const int sira = (sutun - (g.ilk_sutun ? 1 : 0)) / std::max(1, g.sutun_bandi);
    b |= bolge_biti(sira % 2 == 0 ? tek_sutun_bandi : cift_sutun_bandi);
  }
  if (ilk_su) b |= bolge_biti(ilk_sutun);
  if (son_su) b |= bolge_biti(son_sutun);
  if (ilk_sa) b |= bolge_biti(ilk_satir);
  if (son_sa) b |= bolge_biti(son_satir);
  // A corner needs both its row and its column switched on; in a table of one row the cell can be
  // in top and bottom corners at once.
  if (ilk_sa && son_su) b |= bolge_biti(sag_ust);
  if (ilk_sa && ilk_su) b |= bolge_biti(sol_ust);
  if (son_sa && son_su) b |= bolge_biti(sag_alt);
  if (son_sa && ilk_su) b |= bolge_biti(sol_alt);
  return b;
}

bool kenarsiz_mi(pugi::xml_node tbl, pugi::xml_node stiller, TabloBolgeleri bolgeler) {
  return kenarsiz(tbl, stil_zinciri(tbl, stiller), bolgeler);
}

DocxTabloDuzeni tablo_duzeni(pugi::xml_node tbl, pugi::xml_node stiller) {
  DocxTabloDuzeni duzen;
  const std::vector<double> sutunlar = izgara(tbl);
  // All rows are laid out before any region is worked out, because the last row is known only from
  // the final count.
  for (const pugi::xml_node tr : tablo_satirlari(tbl))
    duzen.satirlar.push_back(satir_duzeni(tr, sutunlar));
  const std::vector<pugi::xml_node> zincir = stil_zinciri(tbl, stiller);
  const TabloGorunumu g = gorunum(tbl, zincir);
  TabloBolgeleri hepsi = 0;
  const int satir_sayisi = static_cast<int>(duzen.satirlar.size());
  for (int i = 0; i < satir_sayisi; ++i) {
    auto& hucreler = duzen.satirlar[static_cast<std::size_t>(i)].hucreler;
    // The column given is the cell's place in its row, not its grid column, so the last cell of a
    // shorter row still counts as last column.
    for (std::size_t j = 0; j < hucreler.size(); ++j) {
      hucreler[j].bolgeler = hucre_bolgeleri(g, i, satir_sayisi, static_cast<int>(j),
                                             static_cast<int>(hucreler.size()));
      hepsi |= hucreler[j].bolgeler;
    }
  }
  // The first of the widest rows gives the table's columns.
  const DocxTabloSatiri* en_genis = nullptr;
  // The strict comparison keeps the first of equally wide rows. If that row has no widths, the
  // table gets neither widths nor a declared column count, even if another row has them.
  for (const DocxTabloSatiri& s : duzen.satirlar)
    if (!en_genis || s.hucreler.size() > en_genis->hucreler.size()) en_genis = &s;
  if (en_genis && !en_genis->spans.empty()) {
    duzen.spans = en_genis->spans;
    duzen.declared_columns = static_cast<int>(en_genis->hucreler.size());
  }
  duzen.borderless = kenarsiz(tbl, zincir, hepsi);
  return duzen;
}

}  // namespace donusum
