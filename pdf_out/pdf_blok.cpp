/*
 * Turns document blocks into the flowables that the page layout places. The block dispatcher and
 * the table builder call each other, so a table nested in a cell goes through the same path as one
 * at the top. Each level passes down the full text width unchanged but a smaller limit box, and
 * sizes are worked out from the first and then cut to the second. The picture cache travels along
 * the same calls, so one picture used in several places shares one loaded object. Flattening
 * tables into plain blocks is a separate path that builds no flowables.
 */
#include "pdf_out/pdf_blok.hpp"

#include <algorithm>
#include <numeric>

#include "core/metin.hpp"
#include "core/resim.hpp"
#include "core/utf8.hpp"
#include "pdf_out/motor/image_item.hpp"
#include "pdf_out/motor/row_table.hpp"
#include "pdf_out/pdf_paragraf.hpp"

namespace donusum {

namespace {
constexpr double TABLO_ORANI = 1.28;
constexpr double KENARSIZ_SAYFA_SONU = 240;
constexpr double RESIM_YUKSEKLIK_SINIRI = 500;
constexpr std::string_view AYIRAC = "————————————————————————————————————————";

// Both styles are built once and live as long as the program, so callers may hold the reference.
const RowStyle& satir_stili(bool kenarsiz) {
  static const RowStyle izgarali{}, izgarasiz = [] {
    RowStyle s;
    s.grid = false;
    return s;
  }();
  return kenarsiz ? izgarasiz : izgarali;
}

double toplam(const std::vector<double>& v) { return std::accumulate(v.begin(), v.end(), 0.0); }

// Without a cache from the caller, a local one serves this call alone; the item shares ownership
// of the picture, so it outlives that cache.
Flow resim(const Image& img, double yazi_genisligi, const Sinirlar& sinir,
           ResimOnbellegi* onbellek) {
  ResimOnbellegi yerel;
  ResimOnbellegi& o = onbellek ? *onbellek : yerel;
  // A null entry means the picture is left out. It goes in before the size is read, so an
  // unreadable picture is counted on its first use and later uses return empty at the check below.
  const auto [yer, yeni] = o.resimler.try_emplace(img.data, nullptr);
  if (yeni) {
    const auto boyut = resim_boyutu(img.data);
    if (boyut && boyut->genislik > 0 && boyut->yukseklik > 0)
      yer->second = std::make_shared<LazyImage>(img.data, *boyut, o.butce);
    else
      ++o.butce->left_out;
  }
  if (!yer->second) return {};
  // The size can be used unchecked here: an entry is filled only after both sides were read from
  // this data and found above zero.
  const auto boyut = resim_boyutu(img.data);
  const bool boyutlu = !img.page_image && (img.width || img.height);
  const Olcu olcu =
      boyutlu ? verilen_olcu(img, boyut->genislik, boyut->yukseklik, yazi_genisligi, sinir)
              : resim_olcusu(boyut->genislik, boyut->yukseklik, yazi_genisligi, sinir);
  // A refusal empties the shared entry, so later uses of the same picture are dropped too, even
  // smaller ones. Items made earlier keep their own pointer.
  if (!yer->second->reserve(olcu.w, olcu.h)) {
    yer->second = nullptr;  // left out, counted once
    return {};
  }
  const HAlign yan = img.page_image                     ? HAlign::centre
                     : img.align == 0 || img.align == 3 ? HAlign::left
                     : img.align == 2                   ? HAlign::right
                                                        : HAlign::centre;
  return {std::make_shared<ImageItem>(yer->second, olcu.w, olcu.h, yan)};
}

Flow tablo(const Table& t, double yazi_genisligi, const Sinirlar& sinir,
           ResimOnbellegi* onbellek) {
  Flow cikti;
  if (t.borderless) cikti.push_back(std::make_shared<CondPageBreak>(KENARSIZ_SAYFA_SONU));
  const RowStyle& stil = satir_stili(t.borderless);
  // Every row with cells becomes its own one-row table, since rows may differ in cell count and
  // widths. The only spacer comes after the last row, so nothing is put between rows.
  for (const TableRow& satir : t.rows) {
    if (satir.cells.empty()) continue;
    std::vector<double> genislik = sutun_genislikleri(t, satir, yazi_genisligi);
    // A table nested in a narrower cell shrinks in proportion instead of spilling over.
    if (const double w = toplam(genislik); w > sinir.genislik && w > 0)
      for (double& g : genislik) g *= sinir.genislik / w;
    std::vector<Flow> hucreler;
    for (std::size_t i = 0; i < satir.cells.size(); ++i) {
      // The contents get the cell less its padding: with the default style a cell 100 wide leaves
      // 94. The width stops at 0 when the padding is wider than the cell.
      const Sinirlar ic{sinir.yukseklik - stil.pad_top - stil.pad_bottom,
                        std::max(0.0, genislik[i] - stil.pad_left - stil.pad_right)};
      Flow hucre;
      for (const Block& b : satir.cells[i]) {
        if (const auto* p = std::get_if<Paragraph>(&b)) {
          // Only paragraphs inside cells are cut into pieces; those outside tables reach the
          // dispatcher whole.
          for (const Paragraph& parca : ic::p_bol(*p))
            for (auto& f : pdf_blok(Block(parca), yazi_genisligi, true, ic, onbellek))
              hucre.push_back(f);
        } else {
          for (auto& f : pdf_blok(b, yazi_genisligi, true, ic, onbellek)) hucre.push_back(f);
        }
      }
      hucreler.push_back(std::move(hucre));
    }
    cikti.push_back(std::make_shared<RowTable>(std::move(hucreler), std::move(genislik), stil));
  }
  cikti.push_back(std::make_shared<Spacer>(1, 4));
  return cikti;
}

Paragraph parca_paragrafi(std::vector<Segment> segs, const Paragraph& kaynak) {
  Paragraph p;
  p.segs = std::move(segs);
  p.align = kaynak.align;
  p.left = kaynak.left;
  return p;
}
}  // namespace

// The shape picks a target width, and one factor then scales both sides, so the aspect holds. A
// 1400 by 1000 picture has ratio 1.4 and, in a text width of 450, aims at 370, giving about 370 by
// 264. The 1.0 among the factors keeps small pictures from being enlarged.
Olcu resim_olcusu(double w, double h, double yazi_genisligi, const Sinirlar& sinir) {
  const double oran = w / std::max(1.0, h);
  double en = yazi_genisligi;
  if (oran >= 1.2 && oran <= 1.6)
    en = std::min(yazi_genisligi, 370.0);
  else if (oran < 1)
    en = std::min(yazi_genisligi, 330.0);
  const double carpan =
      std::min({en / w, RESIM_YUKSEKLIK_SINIRI / h, 1.0, sinir.yukseklik / h, sinir.genislik / w});
  return {w * carpan, h * carpan};
}

Olcu verilen_olcu(const Image& img, double w, double h, double yazi_genisligi,
                  const Sinirlar& sinir) {
  // A side that is not given follows the picture's own aspect.
  const double oran = w / std::max(1.0, h);
  // For an 800 by 400 picture with only a height of 100 given, the ratio 2 makes the width 200.
  // With neither side given both come out as 0 and the automatic size is used.
  const double gw = img.width.value_or(img.height.value_or(0.0) * oran);
  const double gh = img.height.value_or(gw / std::max(oran, 1e-9));
  if (!(gw > 0) || !(gh > 0)) return resim_olcusu(w, h, yazi_genisligi, sinir);
  const double carpan =
      std::min({1.0, yazi_genisligi / gw, sinir.genislik / gw, sinir.yukseklik / gh});
  return {gw * carpan, gh * carpan};
}

std::vector<double> sutun_genislikleri(const Table& t, const TableRow& satir,
                                       double yazi_genisligi) {
  const std::size_t n = satir.cells.size();
  // The table's own widths set the total when it has them, even for a row that brings its own.
  // Table widths of 100, 100 and 100 aim at 384, and a row of 200 and 100 becomes 256 and 128, so
  // its outer edges match the other rows.
  const double kaynak = !t.spans.empty() ? toplam(t.spans) : toplam(satir.spans);
  const double hedef =
      kaynak > 0 ? std::min(yazi_genisligi, kaynak * TABLO_ORANI) : yazi_genisligi;
  // A declared count of 0 means none was given and contradicts nothing.
  const bool tutarsiz =
      t.declared_columns != 0 && static_cast<std::size_t>(t.declared_columns) != n;
  const auto olcekle = [&](const std::vector<double>& spans) {
    const double s = toplam(spans);
    const double carpan = s > 0 ? hedef / s : 1.0;
    std::vector<double> g;
    for (const double v : spans) g.push_back(v * carpan);
    return g;
  };
  // A row's own widths, one per cell, describe its cells whatever the declared column count
  // says: a cell merged over columns leaves a row with fewer cells than the table has.
  if (satir.spans.size() == n && n > 0) return olcekle(satir.spans);
  if (!tutarsiz && t.spans.size() == n) return olcekle(t.spans);
  // With no usable widths the cells share the target equally; a row without cells gets an empty
  // list.
  return std::vector<double>(n, n ? hedef / static_cast<double>(n) : 0.0);
}

Flow pdf_blok(const Block& b, double yazi_genisligi, bool tablo_ici, const Sinirlar& sinir,
              ResimOnbellegi* onbellek) {
  if (std::holds_alternative<PageBreak>(b)) return {std::make_shared<PageBreakItem>()};
  if (const auto* p = std::get_if<Paragraph>(&b)) return {pdf_paragraf(*p, tablo_ici)};
  if (const auto* img = std::get_if<Image>(&b))
    return resim(*img, yazi_genisligi, sinir, onbellek);
  if (const auto* t = std::get_if<Table>(&b)) return tablo(*t, yazi_genisligi, sinir, onbellek);
  return {};
}

// Cutting starts only above one and a half times the limit, which spares slightly long text a
// short tail: with a limit of 1000, 1500 characters stay whole and 1501 are cut. Text of several
// segments is returned as it is.
std::vector<Paragraph> ic::uzun_bol(const Paragraph& b, std::size_t siniri) {
  if (b.segs.size() != 1 || kod_noktasi_sayisi(b.segs[0].text) * 2 <= siniri * 3) return {b};
  const Segment& seg = b.segs[0];
  std::vector<std::string> parcalar;
  std::string parca;
  std::size_t parca_boyu = 0;
  const std::string_view metin = seg.text;
  for (std::size_t bas = 0;;) {
    const std::size_t son = std::min(metin.find(' ', bas), metin.size());
    const std::string_view kelime = metin.substr(bas, son - bas);
    const std::size_t boy = kod_noktasi_sayisi(kelime);
    // Lengths are in code points, and the 1 is the blank that would join the word. That blank is
    // dropped at a cut, and a word longer than the limit stays whole in a piece of its own.
    if (parca_boyu > 0 && parca_boyu + 1 + boy > siniri) {
      parcalar.push_back(std::move(parca));
      parca.assign(kelime);
      parca_boyu = boy;
    } else if (parca_boyu > 0 || !parca.empty()) {
      parca += ' ';
      parca += kelime;
      parca_boyu += 1 + boy;
    } else {
      parca.assign(kelime);
      parca_boyu = boy;
    }
    if (son == metin.size()) break;
    bas = son + 1;
  }
  if (!parca.empty()) parcalar.push_back(std::move(parca));
  std::vector<Paragraph> cikti;
  for (std::string& p : parcalar)
    cikti.push_back(parca_paragrafi(
        {make_segment(std::move(p), seg.bold, seg.italic, seg.under, seg.size)}, b));
  return cikti;
}

// Line breaks are cut first and length second, because the length cut looks only at blanks.
std::vector<Paragraph> ic::p_bol(const Paragraph& b) {
  const bool satir_sonu = std::any_of(b.segs.begin(), b.segs.end(), [](const Segment& s) {
    return s.text.find('\n') != std::string::npos;
  });
  if (!satir_sonu) return ic::uzun_bol(b);
  std::vector<std::vector<Segment>> parcalar(1);
  for (const Segment& seg : b.segs) {
    const std::string_view metin = seg.text;
    for (std::size_t bas = 0;;) {
      const std::size_t son = std::min(metin.find('\n', bas), metin.size());
      // Empty stretches add no segment, but each line break still opens a new list. So "a", two
      // breaks and "b" give three paragraphs, the middle one without segments, which keeps the
      // blank line.
      if (son > bas)
        parcalar.back().push_back(make_segment(std::string(metin.substr(bas, son - bas)), seg.bold,
                                               seg.italic, seg.under, seg.size));
      if (son == metin.size()) break;
      parcalar.emplace_back();
      bas = son + 1;
    }
  }
  std::vector<Paragraph> cikti;
  for (auto& segs : parcalar)
    for (Paragraph& p : ic::uzun_bol(parca_paragrafi(std::move(segs), b)))
      cikti.push_back(std::move(p));
  return cikti;
}

std::vector<Block> tablolari_duzlestir(const std::vector<Block>& bloklar) {
  std::vector<Block> cikti;
  for (const Block& b : bloklar) {
    const auto* t = std::get_if<Table>(&b);
    if (!t) {
      cikti.push_back(b);
      continue;
    }
    for (const TableRow& satir : t->rows) {
      // Recursion replaces nested tables as well, so the result holds no table at any depth. Cells
      // follow in reading order, and a nested row brings its own rule before the rule of the row
      // around it.
      for (const Cell& hucre : satir.cells)
        for (Block& ic : tablolari_duzlestir(hucre)) cikti.push_back(std::move(ic));
      cikti.push_back(
          make_paragraph({make_segment(std::string(AYIRAC), false, false, false, 8)}, 1));
    }
  }
  return cikti;
}

}  // namespace donusum
