#pragma once
#include <optional>
#include <vector>

#include "pdf_out/motor/layout.hpp"

namespace donusum {

struct RowStyle {
  bool grid = true;  // all cell borders, outer and inner
  double grid_width = 0.5;
  double grid_grey = 0.5;  // grey level of the grid lines
  double pad_left = 3, pad_right = 3, pad_top = 2, pad_bottom = 2;
};

// A table of one row: cells of items side by side at fixed column widths, contents aligned
// at the top. At a page end it splits inside the row, cutting every cell; the first piece
// then has no bottom line and the continuation no top line, so the row reads as one.
class RowTable : public Flowable {
 public:
  RowTable(std::vector<Flow> cells, std::vector<double> col_widths, RowStyle style);
  const std::vector<Flow>& cells() const { return cells_; }
  const std::vector<double>& col_widths() const { return widths_; }
  const RowStyle& style() const { return style_; }

  Size wrap(LayoutContext& c, double avail_w, double avail_h) override;
  Flow split(LayoutContext& c, double avail_w, double avail_h) override;
  void draw(cairo_t* cr, double x, double top) override;
  HAlign h_align() const override { return HAlign::centre; }
  const char* kind() const override { return "table"; }

 private:
  void measure(LayoutContext& c);
  // The space before item j of a cell; none for the first item of a continuation.
  double space_before(const Flow& hucre, std::size_t j) const;
  std::vector<Flow> cells_;
  std::vector<double> widths_;
  RowStyle style_;
  std::optional<double> fixed_height_;
  bool open_top_ = false, open_bottom_ = false;
  // From the last wrap: each item's size, and each cell's content height.
  std::vector<std::vector<Size>> sizes_;
  std::vector<double> content_;
  bool measured_ = false;
};

}  // namespace donusum
