#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "pdf_out/motor/layout.hpp"
#include "pdf_out/motor/markup.hpp"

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
  // A tab advances to the next multiple of this distance from the frame's left edge; 0 leaves
  // Pango's default of eight blanks.
  double tab_interval = 0;
  // Plain Latin text is broken over words shaped once per document (the same lines as Pango's
  // layout); false lays every paragraph out with Pango.
  bool cached_words = true;
};

// A paragraph of mark-up text set in a style. Splits between lines; the first baseline lies
// the largest font size of the first line below the top, later ones `leading` apart.
//
// The text is laid out lazily, a stretch of a few thousand characters at a time, and only as
// far as the space asked about needs: a paragraph of any length costs time in proportion to
// its text, and a cut at a page end costs what the page holds. Each stretch is checked: every
// character given must land on a line inside the paragraph's box, else DuzenHatasi.
class ParagraphItem : public Flowable {
 public:
  ParagraphItem(std::string markup, ParaStyle style);
  const std::string& markup() const;
  const ParaStyle& style() const { return style_; }

  Size wrap(LayoutContext& c, double avail_w, double avail_h) override;
  Flow split(LayoutContext& c, double avail_w, double avail_h) override;
  void draw(cairo_t* cr, double x, double top) override;
  double space_before() const override { return style_.space_before; }
  double space_after() const override { return style_.space_after; }
  const char* kind() const override { return "paragraph"; }

  // After wrap: the number of lines measured and the text of each (for tests). A wrap with a
  // height the paragraph exceeds measures only a little beyond that height.
  std::size_t line_count() const { return lines_.size(); }
  std::vector<std::string> line_texts() const;
  // How many of the measured lines were broken over cached words rather than by Pango.
  std::size_t word_line_count() const;

  struct Text;
  struct Chunk;
  // A place in the text: a piece (between forced breaks) and a byte in it.
  struct Position {
    std::size_t piece = 0;
    std::size_t byte = 0;
    auto operator<=>(const Position&) const = default;
  };
  // One measured line, drawn from the layout of its stretch.
  struct Line {
    std::shared_ptr<Chunk> chunk;
    PangoLayoutLine* line = nullptr;  // owned by the chunk's layout
    Position start;
    std::size_t length = 0;  // bytes
    double x = 0;            // from the item's left edge to where the line may start
    double room = 0;         // the width it may take from there
    double width = 0;        // the width it takes
    double size = 0;         // the largest font size on it
  };

 private:
  void measure_chunk(LayoutContext& c);
  void finish_line(Line& l, std::size_t piece, bool piece_end);
  void reset(double avail_w);

  ParaStyle style_;
  std::shared_ptr<const Text> text_;
  Position start_;  // where this item's text begins
  Position end_;    // where it ends
  double avail_w_ = -1;
  std::vector<Line> lines_;
  Position next_;  // the first byte not yet on a measured line
};

}  // namespace donusum
