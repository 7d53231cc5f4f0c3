#pragma once
#include <cairo.h>
#include <pango/pango.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace donusum {

// The flowing page-layout engine over pango and cairo. It knows nothing of UDF or of the
// document model: pdf_out/ maps the model onto these items, and only that mapping does.
//
// The protocol, for every item (Flowable):
//   wrap(avail_w, avail_h)  measures the item at the available width and returns its size;
//                           it is called first and may keep the line breaks for draw.
//   split(avail_w, avail_h) is called only when the item did not fit the space left: it
//                           returns the first piece (which fits) and the rest, or nothing
//                           when the item cannot be cut there (it then moves to a new page).
//   draw(cr, x, top)        paints at the top-left corner, after a wrap at the same width.
// A frame stacks items top to bottom (the larger of space after and space before between two
// items, none at the frame top) and the document template moves to a new page when the frame
// is full. Units are points, y grows downwards.

struct Size {
  double w = 0;
  double h = 0;
};

enum class HAlign { left, centre, right };

// Height an item reports when it can never be placed (a page break inside a table cell).
inline constexpr double UNPLACEABLE = 72000;

// Gives a font map the caller then owns (g_object_unref), used by the calling thread only.
using FontMapMaker = std::function<PangoFontMap*()>;

// A fontconfig font map (the same on every platform), the maker used when none is given.
PangoFontMap* fontconfig_font_map();

// Text measuring state of one document: a font map from `make_map`, resolution 72, unhinted
// metrics and unrounded glyph positions. One thread lays a document out: cairo 1.16's cache
// of glyphs, which every thread of a process shares, is not safe against threads measuring
// at once once it starts to evict.
class WordCache;

class LayoutContext {
 public:
  explicit LayoutContext(const FontMapMaker& make_map = fontconfig_font_map);
  ~LayoutContext();
  LayoutContext(const LayoutContext&) = delete;
  LayoutContext& operator=(const LayoutContext&) = delete;
  PangoContext* pango() const { return context_; }
  // The words shaped for this document's lines, made on first use.
  WordCache& words();

 private:
  PangoFontMap* map_;
  PangoContext* context_;
  std::unique_ptr<WordCache> words_;
};

class Flowable;
using FlowablePtr = std::shared_ptr<Flowable>;
// Items are never changed by split, so pieces may share them.
using Flow = std::vector<FlowablePtr>;
// Hands a flow over a few items at a time, so that a long document never stands as items all
// at once: appends the next items (maybe none) and returns true, or false at the flow's end.
using FlowSource = std::function<bool(Flow& next)>;

class Flowable {
 public:
  virtual ~Flowable() = default;
  // The size at this available width; may cache line breaks for draw.
  virtual Size wrap(LayoutContext& c, double avail_w, double avail_h) = 0;
  // Empty: cannot be cut to fit avail_h; otherwise the first piece (which fits) and the rest.
  virtual Flow split(LayoutContext&, double, double) { return {}; }
  // Paints at the top-left corner (x, top), after a wrap at the same width.
  virtual void draw(cairo_t* cr, double x, double top) = 0;
  virtual double space_before() const { return 0; }
  virtual double space_after() const { return 0; }
  virtual HAlign h_align() const { return HAlign::left; }
  // A short name for layout records: "paragraph", "spacer", "image", "table", ...
  virtual const char* kind() const = 0;
  // True where wrap costs next to nothing (no text to lay out): not worth another thread.
  virtual bool wraps_quickly() const { return false; }
};

class Spacer : public Flowable {
 public:
  bool wraps_quickly() const override { return true; }
  Spacer(double w, double h) : w_(w), h_(h) {}
  Size wrap(LayoutContext&, double, double) override { return {w_, h_}; }
  void draw(cairo_t*, double, double) override {}
  const char* kind() const override { return "spacer"; }
  Size size() const { return {w_, h_}; }

 private:
  double w_, h_;
};

// Ends the page; the template handles it, inside a table cell it cannot be placed.
class PageBreakItem : public Flowable {
 public:
  bool wraps_quickly() const override { return true; }
  Size wrap(LayoutContext&, double, double) override { return {0, UNPLACEABLE}; }
  void draw(cairo_t*, double, double) override {}
  const char* kind() const override { return "pagebreak"; }
};

// Ends the page when less than `height` is left in the frame; nothing inside a table cell.
class CondPageBreak : public Flowable {
 public:
  bool wraps_quickly() const override { return true; }
  explicit CondPageBreak(double height) : height_(height) {}
  Size wrap(LayoutContext&, double, double) override { return {0, 0}; }
  void draw(cairo_t*, double, double) override {}
  const char* kind() const override { return "condpagebreak"; }
  double height() const { return height_; }

 private:
  double height_;
};

struct PageSetup {
  double width = 0;
  double height = 0;
  double left = 0;
  double right = 0;
  double top = 0;
  double bottom = 0;
  double padding = 6;  // the frame keeps its content this far inside the margins
};

// One page's frame: the box inside the margins less the padding.
class Frame {
 public:
  explicit Frame(const PageSetup& p);
  double avail_w() const { return w_; }
  // Space left down to the floor.
  double avail_h() const { return floor_ - cursor_; }
  bool at_top() const { return at_top_; }
  // Places and draws the item when it fits; returns whether it did. `placed` gets the box.
  bool add(LayoutContext& c, Flowable& f, cairo_t* cr, Size* placed_size, double* placed_x,
           double* placed_top);
  // The item cut to the space left (empty when it cannot be cut).
  Flow split(LayoutContext& c, Flowable& f);

 private:
  double gap(const Flowable& f) const;
  double x0_, top_, floor_, w_, cursor_;
  double prev_space_after_ = 0;
  bool at_top_ = true;
};

// The page being started, handed to the page callback before any item is drawn.
class PageCanvas {
 public:
  PageCanvas(cairo_t* cr, LayoutContext& c, const PageSetup& page, int number)
      : cr_(cr), context_(c), page_(page), number_(number) {}
  int page_number() const { return number_; }
  const PageSetup& page() const { return page_; }
  cairo_t* cr() const { return cr_; }
  LayoutContext& context() const { return context_; }
  // Keeps the body of this page at least `top` below the top edge and `bottom` above the
  // bottom edge, where that is more than its margins and padding give.
  void reserve(double top, double bottom) {
    reserved_top_ = std::max(reserved_top_, top);
    reserved_bottom_ = std::max(reserved_bottom_, bottom);
  }
  double reserved_top() const { return reserved_top_; }
  double reserved_bottom() const { return reserved_bottom_; }

 private:
  cairo_t* cr_;
  LayoutContext& context_;
  const PageSetup& page_;
  int number_;
  double reserved_top_ = 0, reserved_bottom_ = 0;
};

using PageCallback = std::function<void(PageCanvas&)>;

// What the template placed, page by page, for tests and diagnostics.
struct PlacedItem {
  std::string kind;
  double x = 0, top = 0, w = 0, h = 0;
};
struct PageRecord {
  double width = 0, height = 0;
  std::vector<PlacedItem> items;
};
using LayoutRecord = std::vector<PageRecord>;

// Takes the bytes of a PDF in order as they are made; may throw to stop the writing.
using PdfSink = std::function<void(std::string_view bytes)>;

// Bounds of one layout, checked at every page: what a document may cost, whatever it holds.
struct Budget {
  std::size_t max_pages = std::numeric_limits<std::size_t>::max();
  std::size_t max_bytes = std::numeric_limits<std::size_t>::max();  // of the PDF being made
  std::chrono::steady_clock::time_point deadline = std::chrono::steady_clock::time_point::max();
  // Decoded pixels of all the pictures of a flow; pictures past it are left out.
  std::uint64_t max_image_pixels = std::numeric_limits<std::uint64_t>::max();
};

// Lays a flow out on pages of one size and returns the PDF bytes. Throws DuzenHatasi when an
// item fits on no page, PdfHatasi when cairo fails, ButceHatasi when the layout would pass
// its budget; the page callback's errors pass through.
class DocTemplate {
 public:
  DocTemplate(PageSetup page, std::string title, Budget budget = {})
      : page_(page), title_(std::move(title)), budget_(budget) {}
  std::string build(LayoutContext& c, Flow flow, const PageCallback& on_page,
                    LayoutRecord* record = nullptr);
  // The same, handing the PDF to `sink` page by page as each page is finished, so that no
  // more than a page of it is held; what `sink` throws comes out of here as it was thrown.
  void write(LayoutContext& c, Flow flow, const PageCallback& on_page, const PdfSink& sink,
             LayoutRecord* record = nullptr);
  // The same for a flow that is made as the layout takes it; placed items are let go.
  void write(LayoutContext& c, const FlowSource& flow, const PageCallback& on_page,
             const PdfSink& sink, LayoutRecord* record = nullptr);
  // Lays out and draws the first page alone on `cr` (a thumbnail on an image surface, scaled
  // to the page's points); the rest of the flow is never laid out.
  void draw_first_page(LayoutContext& c, Flow flow, const PageCallback& on_page, cairo_t* cr);

 private:
  // Lays the flow out page by page on `cr`; `end_page` is called after each page is drawn,
  // with its number, and tells whether to go on.
  void run(LayoutContext& c, const FlowSource& flow, const PageCallback& on_page,
           LayoutRecord* record, cairo_t* cr, const std::function<bool(int page)>& end_page);
  PageSetup page_;
  std::string title_;
  Budget budget_;
};

// Owns a cairo PDF surface with the title set, writing into memory or into a sink.
class PdfSurface {
 public:
  PdfSurface(double w, double h, const std::string& title, PdfSink sink = nullptr);
  ~PdfSurface();
  PdfSurface(const PdfSurface&) = delete;
  PdfSurface& operator=(const PdfSurface&) = delete;
  cairo_surface_t* surface() const { return surface_; }
  cairo_t* cr() const { return cr_; }
  // The bytes written so far.
  std::size_t size() const { return written_; }
  // Throws again what the sink threw, once cairo has given up writing.
  void check_sink() const;
  // Finishes the document and hands over its bytes (none when they went to a sink); throws
  // PdfHatasi on a cairo error and what the sink threw.
  std::string finish();
  // What cairo's write callback works on.
  struct Output;

 private:
  std::size_t written_ = 0;
  std::unique_ptr<Output> output_;
  cairo_surface_t* surface_;
  cairo_t* cr_;
};

// Throws PdfHatasi when cairo reports an error on the context or its surface.
void check_cairo(cairo_t* cr);

}  // namespace donusum
