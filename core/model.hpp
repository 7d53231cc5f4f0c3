#pragma once
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace donusum {

inline constexpr double DEFAULT_POINT_SIZE = 12.0;
inline constexpr std::string_view DEFAULT_FONT = "Times New Roman";
inline constexpr double UDF_MARGIN_SCALE = 2.0 / 3.0;
// Margin of each side of a document that names none, in UDF units.
inline constexpr double DEFAULT_MARGIN = 42.51968479156494;

// Encoded image file bytes (PNG, JPEG, GIF, ...), never decoded pixels.
using Bytes = std::string;

// One run of uniformly styled text; may hold "\n" and tabs, never the paragraph end.
struct Segment {
  std::string text;
  bool bold = false;
  bool italic = false;
  bool under = false;
  double size = DEFAULT_POINT_SIZE;  // UDF point size
};

// Lengths in UDF units (points when a Word or PDF reader made them).
struct Paragraph {
  int align = 0;  // 0 left, 1 centre, 2 right, 3 justify; other values travel unchanged
  double left = 0.0;
  double right = 0.0;
  double first = 0.0;
  double space_above = 0.0;
  double space_below = 0.0;
  double line_spacing = 0.0;  // extra space between lines
  std::vector<Segment> segs;  // empty: a blank paragraph
};

struct Block;

// A table cell is a flow of its own.
using Cell = std::vector<Block>;

// One row; `spans` is empty for rows that carry no widths of their own (Word tables).
struct TableRow {
  std::vector<Cell> cells;
  std::vector<double> spans;
};

struct Table {
  std::vector<TableRow> rows;  // rows may hold different numbers of cells
  std::vector<double> spans;   // column widths, UDF units
  int declared_columns = 0;    // 0: the source declared none
  bool borderless = false;
};

struct Image {
  Bytes data;  // empty when the source element held no data
  bool page_image = false;
  std::optional<double> page_width;  // points; absent or 0: no page size given
  std::optional<double> page_height;
  std::optional<double> width = std::nullopt;  // drawn size in points; absent: none given
  std::optional<double> height = std::nullopt;
  int align = 1;  // alignment of the paragraph it stands in, as Paragraph::align
};

struct PageBreak {};

// One item of a flow: a paragraph, a table, an image or a page break.
struct Block : std::variant<Paragraph, Table, Image, PageBreak> {
  using variant::variant;
};

// One header or footer entry; `attrs` keeps the file's attribute order.
struct Band {
  std::vector<Block> blocks;
  std::vector<std::pair<std::string, std::string>> attrs;
};

struct Margins {
  double left = DEFAULT_MARGIN;
  double right = DEFAULT_MARGIN;
  double top = DEFAULT_MARGIN;
  double bottom = DEFAULT_MARGIN;
};

// The document. A plain block sequence is a Document whose attributes keep their defaults.
struct Document {
  std::vector<Block> blocks;
  Margins margins;
  int orientation = 1;  // 2 is landscape; every other value portrait
  std::vector<Band> headers;
  std::vector<Band> footers;
};

// The text of a paragraph: its segments' texts joined.
std::string paragraph_text(const Paragraph& p);

// Calls `fn` with the text of every segment of the blocks, table cells included, in reading
// order, until it returns false; tells whether it never did.
bool segment_texts(const std::vector<Block>& bloklar,
                       const std::function<bool(const std::string&)>& fn);

// Characters (code points) of text in the blocks, table cells included; of a document, its
// bands as well.
std::size_t text_length(const std::vector<Block>& bloklar);
std::size_t text_length(const Document& belge);

// A segment; a size of 0 becomes DEFAULT_POINT_SIZE, a negative one stays.
Segment make_segment(std::string text, bool bold = false, bool italic = false, bool under = false,
                     double size = DEFAULT_POINT_SIZE);

// A paragraph block with the given segments and fields.
Block make_paragraph(std::vector<Segment> segs = {}, int align = 0, double left = 0.0,
                     double right = 0.0, double first = 0.0, double space_above = 0.0,
                     double space_below = 0.0, double line_spacing = 0.0);

// Output point size of a UDF size: × 0.75, kept within 8.5 and 22.0; 9.0 for no number.
double output_point_size(std::optional<double> deger);
double output_point_size(std::string_view metin);

}  // namespace donusum
