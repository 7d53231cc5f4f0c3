#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The inline mark-up of a paragraph item: its runs of text and their styles.
namespace donusum {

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
// space and the tab collapses to one blank and is dropped at the ends of every piece.
MarkupPieces parse_markup(std::string_view markup);

}  // namespace donusum
