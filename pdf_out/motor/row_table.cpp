/*
 * Lays out one table row whose cells hold stacks of flowables, and cuts it in two when the height
 * on offer ends inside it. The items are measured once into cached sizes, from which wrapping,
 * splitting and drawing all take their positions, so wrap or split has to run before draw. A split
 * builds two new rows that share the uncut items with this one and measure themselves afresh. Two
 * flags mark the cut edges, which get no rule.
 */
#include "pdf_out/motor/row_table.hpp"

#include <algorithm>
#include <numeric>

namespace donusum {

namespace {
constexpr double EPS = 1e-6;
}

RowTable::RowTable(std::vector<Flow> cells, std::vector<double> col_widths, RowStyle style)
    : cells_(std::move(cells)), widths_(std::move(col_widths)), style_(style) {
  // Makes one width per cell: missing ones repeat the last, surplus ones are dropped. Three cells
  // with widths 50 and 80 get 50, 80, 80.
  widths_.resize(cells_.size(), widths_.empty() ? 0.0 : widths_.back());
}

// A row continued from a cut drops the space before its first items, so their text starts right
// under the padding.
double RowTable::space_before(const Flow& hucre, std::size_t j) const {
  return j > 0 || !open_top_ ? hucre[j]->space_before() : 0.0;
}

// Items inside a cell stack with the sum of their spaces, as in Word: the first item's space
// before and the last one's space after make the cell taller too. The cell height is
// unlimited here.
void RowTable::measure(LayoutContext& c) {
  // The cached heights depend on open_top_, so that flag has to be set before the first
  // measurement.
  if (measured_) return;
  sizes_.assign(cells_.size(), {});
  content_.assign(cells_.size(), 0.0);
  for (std::size_t i = 0; i < cells_.size(); ++i) {
    const double w = widths_[i] - style_.pad_left - style_.pad_right;
    const double h = UNPLACEABLE - style_.pad_top - style_.pad_bottom;
    double toplam = 0;
    for (std::size_t j = 0; j < cells_[i].size(); ++j) {
      Flowable& f = *cells_[i][j];
      const Size s = f.wrap(c, w, h);
      sizes_[i].push_back(s);
      toplam += space_before(cells_[i], j) + s.h + f.space_after();
    }
    content_[i] = toplam;
  }
  measured_ = true;
}

Size RowTable::wrap(LayoutContext& c, double, double) {
  measure(c);
  const double w = std::accumulate(widths_.begin(), widths_.end(), 0.0);
  if (fixed_height_) return {w, *fixed_height_};
  const double icerik =
      content_.empty() ? 0.0 : *std::max_element(content_.begin(), content_.end());
  return {w, icerik + style_.pad_top + style_.pad_bottom};
}

Flow RowTable::split(LayoutContext& c, double, double avail_h) {
  measure(c);
  // Bottom padding is not taken off here; the first piece's height is capped instead. With 100
  // available and paddings of 4, 95 of content fits the room of 96, and the piece becomes 100
  // high, not 103.
  const double room = avail_h - style_.pad_top;
  if (room < 1) return {};
  std::vector<Flow> once(cells_.size()), sonra(cells_.size());
  double en_yuksek = 0;
  bool kalan_var = false, once_dolu = false;
  for (std::size_t i = 0; i < cells_.size(); ++i) {
    const Flow& hucre = cells_[i];
    const double w = widths_[i] - style_.pad_left - style_.pad_right;
    double kullanilan = 0;
    std::size_t j = 0;
    for (; j < hucre.size(); ++j) {
      const double sb = space_before(hucre, j);
      // An item's own space after is left out of the test: it may run past the room.
      if (kullanilan + sb + sizes_[i][j].h > room + EPS) break;
      once[i].push_back(hucre[j]);
      kullanilan += sb + sizes_[i][j].h + hucre[j]->space_after();
    }
    if (j == hucre.size()) {
      en_yuksek = std::max(en_yuksek, kullanilan);
      // A cell without items fits but does not count as content placed.
      once_dolu = once_dolu || j > 0;
      continue;
    }
    const double sb = space_before(hucre, j);
    Flow parcalar = hucre[j]->split(c, w, room - kullanilan - sb);
    std::size_t devam = j;
    if (!parcalar.empty()) {
      once[i].push_back(parcalar.front());
      // The front piece is new, so its height comes from wrapping it, not from sizes_.
      kullanilan += sb + parcalar.front()->wrap(c, w, room - kullanilan - sb).h;
      sonra[i].insert(sonra[i].end(), parcalar.begin() + 1, parcalar.end());
      ++devam;
    } else if (j == 0) {
      // Nothing of this cell fits: a row piece without it would lose the cell's start.
      return {};
    } else {
      // The piece ends at the page end: no space after its last item.
      kullanilan -= hucre[j - 1]->space_after();
    }
    // The remainder starts at item j if that moved on whole, or after it if its pieces were
    // already shared out.
    sonra[i].insert(sonra[i].end(), hucre.begin() + static_cast<std::ptrdiff_t>(devam),
                    hucre.end());
    en_yuksek = std::max(en_yuksek, kullanilan);
    kalan_var = true;
    once_dolu = true;
  }
  // With no remainder in any cell there is nothing to continue, so the row stays whole.
  if (!kalan_var || !once_dolu) return {};
  auto ilk = std::make_shared<RowTable>(std::move(once), widths_, style_);
  ilk->fixed_height_ = std::min(avail_h, en_yuksek + style_.pad_top + style_.pad_bottom);
  ilk->open_top_ = open_top_;
  ilk->open_bottom_ = true;
  auto kalan = std::make_shared<RowTable>(std::move(sonra), widths_, style_);
  kalan->open_top_ = true;
  // A remainder inherits the lower edge, so a piece cut at both ends has neither horizontal rule.
  kalan->open_bottom_ = open_bottom_;
  return {ilk, kalan};
}

void RowTable::draw(cairo_t* cr, double x, double top) {
  const double h =
      fixed_height_
          ? *fixed_height_
          : (content_.empty() ? 0.0 : *std::max_element(content_.begin(), content_.end())) +
                style_.pad_top + style_.pad_bottom;
  double cx = x;
  for (std::size_t i = 0; i < cells_.size(); ++i) {
    const double w = widths_[i] - style_.pad_left - style_.pad_right;
    double y = top + style_.pad_top;
    for (std::size_t j = 0; j < cells_[i].size(); ++j) {
      Flowable& f = *cells_[i][j];
      const Size s = sizes_[i][j];
      y += space_before(cells_[i], j);
      // With 100 of inner width and an item 60 wide, centring shifts it by 20 and right alignment
      // by 40.
      const double slack = f.h_align() == HAlign::centre  ? (w - s.w) / 2
                           : f.h_align() == HAlign::right ? w - s.w
                                                          : 0;
      f.draw(cr, cx + style_.pad_left + slack, y);
      y += s.h + f.space_after();
    }
    cx += widths_[i];
  }
  if (!style_.grid || cells_.empty()) return;
  cairo_save(cr);
  cairo_set_line_width(cr, style_.grid_width);
  cairo_set_source_rgb(cr, style_.grid_grey, style_.grid_grey, style_.grid_grey);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_SQUARE);
  const double sag = x + std::accumulate(widths_.begin(), widths_.end(), 0.0);
  cx = x;
  // One vertical more than there are cells closes the right side; the guard below keeps that last
  // pass inside widths_.
  for (std::size_t i = 0; i <= cells_.size(); ++i) {
    cairo_move_to(cr, cx, top);
    cairo_line_to(cr, cx, top + h);
    if (i < widths_.size()) cx += widths_[i];
  }
  if (!open_top_) {
    cairo_move_to(cr, x, top);
    cairo_line_to(cr, sag, top);
  }
  if (!open_bottom_) {
    cairo_move_to(cr, x, top + h);
    cairo_line_to(cr, sag, top + h);
  }
  cairo_stroke(cr);
  cairo_restore(cr);
}

}  // namespace donusum
