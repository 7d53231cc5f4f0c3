/*
 * Turns ruled grids into tables by geometry alone. Rules are split by direction, collinear pieces
 * joined, and those that cross, directly or through others, gathered into one grid whose row and
 * column edges are their distinct positions. Words then go into cells by their centres, and each
 * cell's words pass through the line and paragraph steps on their own. Grids are handled one after
 * another on the same line list, so each works on what the earlier ones left, their tables'
 * placeholder lines included.
 */
#include "pdf_in/metin_tablolari.hpp"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <optional>

#include "pdf_in/metin_paragraflari.hpp"
#include "pdf_in/pdf_oku.hpp"

namespace donusum {
namespace {

// Shortest rule (points) that may bound a cell.
inline constexpr double EN_KISA_CIZGI = 3.0;

bool yatay(const Cizgi& c) { return c.y1 - c.y0 < c.x1 - c.x0; }

// Collinear rules that touch or overlap as one: horizontal ones along x, vertical ones along y.
std::vector<Cizgi> birlestir(std::vector<Cizgi> v, bool yatay_mi) {
  const auto konum = [&](const Cizgi& c) { return yatay_mi ? c.y0 : c.x0; };
  const auto bas = [&](const Cizgi& c) { return yatay_mi ? c.x0 : c.y0; };
  std::sort(v.begin(), v.end(), [&](const Cizgi& a, const Cizgi& b) {
    return konum(a) < konum(b) || (konum(a) == konum(b) && bas(a) < bas(b));
  });
  std::vector<Cizgi> sonuc;
  std::size_t grup = 0;  // first rule of the current position
  for (const Cizgi& c : v) {
    // The distance is taken from the group's first rule, not from the last one, so a chain of
    // slightly shifted rules cannot drift: at 100, 100.8 and 101.2 the third is 1.2 away and opens
    // a new group.
    if (sonuc.empty() || konum(c) - konum(sonuc[grup]) > CIZGI_PAYI / 2) grup = sonuc.size();
    bool katildi = false;
    for (std::size_t i = grup; i < sonuc.size() && !katildi; ++i) {
      Cizgi& d = sonuc[i];
      if (yatay_mi && c.x0 <= d.x1 + CIZGI_PAYI && c.x1 >= d.x0 - CIZGI_PAYI)
        d.x0 = std::min(d.x0, c.x0), d.x1 = std::max(d.x1, c.x1), katildi = true;
      else if (!yatay_mi && c.y0 <= d.y1 + CIZGI_PAYI && c.y1 >= d.y0 - CIZGI_PAYI)
        d.y0 = std::min(d.y0, c.y0), d.y1 = std::max(d.y1, c.y1), katildi = true;
    }
    if (!katildi) sonuc.push_back(c);
  }
  return sonuc;
}

// `y` is the horizontal rule and `d` the vertical one; the slack at both ends lets a corner drawn
// up to 2 points short still meet.
bool kesisir(const Cizgi& y, const Cizgi& d) {
  return d.x0 >= y.x0 - CIZGI_PAYI && d.x0 <= y.x1 + CIZGI_PAYI && y.y0 >= d.y0 - CIZGI_PAYI &&
         y.y0 <= d.y1 + CIZGI_PAYI;
}

// Root of the set holding `i`; each step points a node at its grandparent, which shortens later
// lookups.
std::size_t kok(std::vector<std::size_t>& ata, std::size_t i) {
  while (ata[i] != i) i = ata[i] = ata[ata[i]];
  return i;
}

// Sorted positions, those within CIZGI_PAYI of the one before taken as it.
std::vector<double> konumlar(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  std::vector<double> s;
  for (const double x : v)
    if (s.empty() || x - s.back() > CIZGI_PAYI) s.push_back(x);
  return s;
}

// One grid: its rows' and columns' edges and its rules.
struct Izgara {
  std::vector<double> ys, xs;
  std::vector<Cizgi> dikeyler;
};

// Whether a vertical rule runs at `x` through the height `y`.
bool dikey_var(const Izgara& g, double x, double y) {
  return std::any_of(g.dikeyler.begin(), g.dikeyler.end(), [&](const Cizgi& d) {
    return std::abs(d.x0 - x) <= CIZGI_PAYI && d.y0 <= y && d.y1 >= y;
  });
}

std::vector<Izgara> izgaralar(const std::vector<Cizgi>& cizgiler) {
  std::vector<Cizgi> h, v;
  for (const Cizgi& c : cizgiler) {
    if (std::max(c.x1 - c.x0, c.y1 - c.y0) < EN_KISA_CIZGI) continue;
    (yatay(c) ? h : v).push_back(c);
  }
  h = birlestir(std::move(h), true);
  v = birlestir(std::move(v), false);
  // The product is tested before the pairwise loop below, whose work grows with it.
  if (h.size() < 2 || v.size() < 2 || h.size() * v.size() > KESISIM_SINIRI) return {};
  // Horizontal rules take the first h.size() indices and vertical ones the rest; each starts as
  // its own set, and a crossing joins two.
  std::vector<std::size_t> ata(h.size() + v.size());
  std::iota(ata.begin(), ata.end(), std::size_t{0});
  for (std::size_t i = 0; i < h.size(); ++i)
    for (std::size_t j = 0; j < v.size(); ++j)
      if (kesisir(h[i], v[j])) ata[kok(ata, i)] = kok(ata, h.size() + j);
  std::vector<std::optional<std::size_t>> sira(ata.size());
  std::vector<Izgara> gruplar;
  std::vector<std::vector<double>> ys, xs;
  for (std::size_t i = 0; i < ata.size(); ++i) {
    const std::size_t k = kok(ata, i);
    if (!sira[k]) {
      sira[k] = gruplar.size();
      gruplar.emplace_back();
      ys.emplace_back();
      xs.emplace_back();
    }
    const std::size_t g = *sira[k];
    if (i < h.size()) {
      ys[g].push_back(h[i].y0);
    } else {
      xs[g].push_back(v[i - h.size()].x0);
      gruplar[g].dikeyler.push_back(v[i - h.size()]);
    }
  }
  std::vector<Izgara> sonuc;
  for (std::size_t g = 0; g < gruplar.size(); ++g) {
    gruplar[g].ys = konumlar(std::move(ys[g]));
    gruplar[g].xs = konumlar(std::move(xs[g]));
    // These count edges, not cells: three row edges and two column edges make 2 × 1 = 2 cells and
    // pass. A rule that crosses nothing leaves one axis empty and drops out here too.
    const std::size_t satir = gruplar[g].ys.size(), sutun = gruplar[g].xs.size();
    // A frame around text is no table: a grid has two cells at least.
    if (satir >= 2 && sutun >= 2 && (satir - 1) * (sutun - 1) >= 2)
      sonuc.push_back(std::move(gruplar[g]));
  }
  return sonuc;
}

// The cells of each row as [first column, last column + 1).
std::vector<std::vector<std::pair<std::size_t, std::size_t>>> hucreler(const Izgara& g) {
  std::vector<std::vector<std::pair<std::size_t, std::size_t>>> satirlar;
  for (std::size_t r = 0; r + 1 < g.ys.size(); ++r) {
    const double orta = (g.ys[r] + g.ys[r + 1]) / 2;
    std::vector<std::pair<std::size_t, std::size_t>> s;
    // A cell grows until a rule closes it, and the last edge closes it in any case. With four
    // edges and no rule at the second, the row gives [0, 2) and [2, 3).
    std::size_t bas = 0;
    for (std::size_t c = 1; c < g.xs.size(); ++c)
      if (c + 1 == g.xs.size() || dikey_var(g, g.xs[c], orta)) {
        s.emplace_back(bas, c);
        bas = c;
      }
    satirlar.push_back(std::move(s));
  }
  return satirlar;
}

// Takes edge indices, not columns, and undoes the drawing factor: edges 128 points apart give 128
// / 1.28 = 100.
double genislik(const Izgara& g, std::size_t bas, std::size_t son) {
  return bir_ondalik((g.xs[son] - g.xs[bas]) / TABLO_GENISLIK_ORANI);
}

}  // namespace

void metin_tablolari(std::vector<PdfSatiri>& satirlar, const std::vector<Cizgi>& cizgiler,
                     std::vector<Block>& nesneler) {
  for (const Izgara& g : izgaralar(cizgiler)) {
    const auto yapi = hucreler(g);
    std::vector<std::vector<std::vector<MetinKutusu>>> icerik(yapi.size());
    for (std::size_t r = 0; r < yapi.size(); ++r) icerik[r].resize(yapi[r].size());
    // An index into `kalan`, which only grows while the lines are sorted out, so it stays valid
    // until the insertion.
    std::optional<std::size_t> yer;
    std::vector<PdfSatiri> kalan;
    for (PdfSatiri& s : satirlar) {
      if (s.nesne >= 0) {
        kalan.push_back(std::move(s));
        continue;
      }
      std::vector<MetinKutusu> disarida;
      for (MetinKutusu& k : s.kelimeler) {
        const double x = (k.x0 + k.x1) / 2, y = (k.ust + k.alt) / 2;
        // One less than upper_bound is the last edge at or before the centre: with edges 0, 20 and
        // 40, a centre at 20 falls in row 1, while -5 gives -1 and 40 gives 2, both outside.
        const auto r = std::upper_bound(g.ys.begin(), g.ys.end(), y) - g.ys.begin() - 1;
        const auto c = std::upper_bound(g.xs.begin(), g.xs.end(), x) - g.xs.begin() - 1;
        if (r < 0 || c < 0 || static_cast<std::size_t>(r) + 1 >= g.ys.size() ||
            static_cast<std::size_t>(c) + 1 >= g.xs.size()) {
          disarida.push_back(std::move(k));
          continue;
        }
        const auto& satir = yapi[static_cast<std::size_t>(r)];
        std::size_t h = 0;
        while (h + 1 < satir.size() && satir[h].second <= static_cast<std::size_t>(c)) ++h;
        icerik[static_cast<std::size_t>(r)][h].push_back(std::move(k));
        if (!yer) yer = kalan.size();
      }
      // Moving words out leaves the size of `kelimeler` as it was, so equal counts mean that none
      // was taken and the line stays whole. A line taken in part is built anew from the words left
      // and stands after the table; one taken whole disappears.
      if (disarida.size() == s.kelimeler.size()) {
        s.kelimeler = std::move(disarida);
        kalan.push_back(std::move(s));
      } else if (!disarida.empty()) {
        for (PdfSatiri& parca : metin_satirlari(std::move(disarida), false))
          kalan.push_back(std::move(parca));
      }
    }
    Table t;
    for (std::size_t c = 0; c + 1 < g.xs.size(); ++c) t.spans.push_back(genislik(g, c, c + 1));
    t.declared_columns = static_cast<int>(t.spans.size());
    for (std::size_t r = 0; r < yapi.size(); ++r) {
      TableRow satir;
      for (std::size_t h = 0; h < yapi[r].size(); ++h) {
        Cell hucre;
        std::vector<std::vector<PdfSatiri>> sayfa{metin_satirlari(std::move(icerik[r][h]), false)};
        for (std::vector<Block>& bloklar : metin_paragraflari(sayfa))
          for (Block& b : bloklar) hucre.push_back(std::move(b));
        satir.cells.push_back(std::move(hucre));
        satir.spans.push_back(genislik(g, yapi[r][h].first, yapi[r][h].second));
      }
      t.rows.push_back(std::move(satir));
    }
    PdfSatiri yerine;
    yerine.x0 = g.xs.front();
    yerine.x1 = g.xs.back();
    yerine.ust = g.ys.front();
    yerine.alt = g.ys.back();
    // Read before the append, so it is the index the table gets.
    yerine.nesne = static_cast<int>(nesneler.size());
    nesneler.emplace_back(std::move(t));
    if (!yer) {
      yer = kalan.size();
      for (std::size_t i = 0; i < kalan.size(); ++i)
        if (kalan[i].ust > yerine.ust) {
          yer = i;
          break;
        }
    }
    kalan.insert(kalan.begin() + static_cast<std::ptrdiff_t>(*yer), std::move(yerine));
    satirlar = std::move(kalan);
  }
}

}  // namespace donusum
