#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "pdf_out/motor/layout.hpp"

namespace donusum {

enum class Alignment { left, centre, right, justify };

struct ParaStyle {
  std::string name = "p";
  std::string font_name = "Liberation Sans";
  double font_size = 10;
  double leading = 12;  // distance between baselines
  Alignment alignment = Alignment::left;
  double left_indent = 0;
  double right_indent = 0;
  double first_line_indent = 0;  // added to the left indent on the first line
  double space_before = 0;
  double space_after = 0;
};

// A run of text in one style; `size` is unset where the paragraph's size applies.
struct TextRun {
  std::string text;
  bool bold = false;
  bool italic = false;
  bool under = false;
  std::optional<double> size;
  bool operator==(const TextRun&) const = default;
};

// The lines between forced breaks, each a list of runs.
using MarkupPieces = std::vector<std::vector<TextRun>>;

// Scans the inline mark-up: &amp; &lt; &gt; &nbsp; <b> <i> <u> <font size="n"> and their
// closing tags, <br/>. Anything else is literal text. White space other than the non-breaking
// space collapses to one blank and is dropped at the ends of every piece.
MarkupPieces parse_markup(std::string_view markup);

// A paragraph of mark-up text set in a style. Splits between lines; the first baseline lies
// the largest font size of the first line below the top, later ones `leading` apart.
class ParagraphItem : public Flowable {
 public:
  ParagraphItem(std::string markup, ParaStyle style);
  const std::string& markup() const { return markup_; }
  const ParaStyle& style() const { return style_; }

  Size wrap(LayoutContext& c, double avail_w, double avail_h) override;
  Flow split(LayoutContext& c, double avail_w, double avail_h) override;
  void draw(cairo_t* cr, double x, double top) override;
  double space_before() const override { return style_.space_before; }
  double space_after() const override { return style_.space_after; }
  const char* kind() const override { return "paragraph"; }

  // After wrap: the number of lines and the text of each (for tests).
  std::size_t line_count() const;
  std::vector<std::string> line_texts() const;

  struct Laid;

 private:
  ParagraphItem(std::string markup, ParaStyle style, std::shared_ptr<const MarkupPieces> pieces);
  const Laid& lay_out(LayoutContext& c, double avail_w);

  std::string markup_;
  ParaStyle style_;
  std::shared_ptr<const MarkupPieces> pieces_;
  std::shared_ptr<Laid> laid_;
  std::size_t max_lines_ = static_cast<std::size_t>(-1);
};

}  // namespace donusum
