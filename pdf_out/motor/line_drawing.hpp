#pragma once
#include <cairo.h>
#include <pango/pango.h>

#include <string>
#include <vector>

// Drawing a laid-out line with cairo: the work-arounds that keep a PDF's text layer whole,
// and glyphs gathered into few text operations.
namespace donusum {

// Whether the cluster at `c` is a blank: a space or a non-breaking space.
bool is_blank_glyph(const char* c);

// Pango draws a tab as no glyph at all, which leaves no character in the text layer: words
// either side would read as one. Each tab becomes a space glyph with the tab's advance.
void tabs_as_spaces(PangoLayoutLine* line, const char* text);

// An underline drawn by hand, as Pango would draw it under a run in that font.
struct HandUnderline {
  PangoFont* font;
  int x, w;  // Pango units from the line start
};

// cairo 1.16 drops a text operation that has no ink, so a run made only of blanks (between
// a bold and an italic word) would reach the PDF as a gap, not as a space character. Such a
// run joins a neighbouring run: its blanks are set in that run's font with their own advance,
// so the line looks the same and the text layer gets its spaces. Where the two differ in
// underline, the joined run's underlines are drawn by hand.
std::vector<HandUnderline> join_blank_runs(PangoLayoutLine* line, const char* text);

// The glyphs of consecutive runs in one font, shown in one text operation: cairo's PDF
// surface records and analyses every operation on its own, and a paragraph is mostly one
// font. The glyphs are placed exactly as Pango's cairo renderer places them, with
// the same clusters, so the page and its text layer stay as they were.
class GlyphBatch {
 public:
  explicit GlyphBatch(cairo_t* cr) : cr_(cr) {}
  GlyphBatch(const GlyphBatch&) = delete;
  GlyphBatch& operator=(const GlyphBatch&) = delete;
  ~GlyphBatch() { flush(); }

  // Adds the line's runs when every one of them is drawn as plain glyphs; otherwise draws
  // nothing and returns false, and the line goes to Pango's renderer.
  bool add_line(PangoLayoutLine* line, const char* text, double x, double y);
  // Shows what was gathered; comes before anything else is drawn.
  void flush();

 private:
  // A left-to-right run of known glyphs whose attributes draw nothing beyond them.
  static bool plain_run(const PangoGlyphItem* run);
  void add_run(PangoGlyphItem* run, const char* text, double x, double y, int x_off);

  cairo_t* cr_;
  cairo_scaled_font_t* font_ = nullptr;
  std::vector<cairo_glyph_t> glyphs_;
  std::vector<cairo_text_cluster_t> clusters_;
  std::string text_;
};

}  // namespace donusum
