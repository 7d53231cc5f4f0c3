/*
 * Repairs the runs of a laid-out Pango line so that tabs and lone blanks reach the PDF as space
 * characters, and gathers plain runs into shared cairo text operations. tabs_as_spaces and
 * join_blank_runs edit the line's glyph items in place, so they have to run before GlyphBatch
 * copies the glyphs out. The `text` passed along must be the string the line was laid out from,
 * since item and cluster offsets index its bytes. GlyphBatch collects glyphs, clusters and text
 * side by side until the font changes or flush is called.
 */
#include "pdf_out/motor/line_drawing.hpp"

#include <pango/pangocairo.h>

namespace donusum {

namespace {
bool is_underlined(const PangoGlyphItem* run) {
  for (const GSList* a = run->item->analysis.extra_attrs; a; a = a->next) {
    const auto* nit = static_cast<const PangoAttribute*>(a->data);
    if (nit->klass->type == PANGO_ATTR_UNDERLINE &&
        reinterpret_cast<const PangoAttrInt*>(nit)->value != PANGO_UNDERLINE_NONE)
      return true;
  }
  return false;
}

void drop_underline(PangoGlyphItem* run) {
  // A reference to the item's own list head: deleting the first node must update the item, or it
  // would point at a freed link.
  GSList*& liste = run->item->analysis.extra_attrs;
  for (GSList* a = liste; a;) {
    GSList* sonraki = a->next;
    auto* nit = static_cast<PangoAttribute*>(a->data);
    if (nit->klass->type == PANGO_ATTR_UNDERLINE) {
      pango_attribute_destroy(nit);
      liste = g_slist_delete_link(liste, a);
    }
    a = sonraki;
  }
}

bool only_blanks(const char* text, const PangoGlyphItem* run) {
  if (run->glyphs->num_glyphs == 0) return false;
  // log_clusters holds byte offsets from the start of the item, so item->offset is added to reach
  // the character in `text`.
  for (int i = 0; i < run->glyphs->num_glyphs; ++i)
    if (const char* c = text + run->item->offset + run->glyphs->log_clusters[i];
        !is_blank_glyph(c) && *c != '\t')
      return false;
  return true;
}

int glyphs_width(const PangoGlyphString* g) {
  int w = 0;
  for (int i = 0; i < g->num_glyphs; ++i) w += g->glyphs[i].geometry.width;
  return w;
}
}  // namespace

bool is_blank_glyph(const char* c) {
  return c[0] == ' ' ||
         (static_cast<unsigned char>(c[0]) == 0xC2 && static_cast<unsigned char>(c[1]) == 0xA0);
}

void tabs_as_spaces(PangoLayoutLine* line, const char* text) {
  for (GSList* r = line->runs; r; r = r->next) {
    auto* run = static_cast<PangoGlyphItem*>(r->data);
    hb_font_t* hb = pango_font_get_hb_font(run->item->analysis.font);
    hb_codepoint_t bosluk = 0;
    // Without a space glyph in the font the run keeps its tabs as Pango left them.
    if (!hb || !hb_font_get_nominal_glyph(hb, ' ', &bosluk)) continue;
    for (int i = 0; i < run->glyphs->num_glyphs; ++i)
      if (text[run->item->offset + run->glyphs->log_clusters[i]] == '\t')
        run->glyphs->glyphs[i].glyph = bosluk;
  }
}

std::vector<HandUnderline> join_blank_runs(PangoLayoutLine* line, const char* text) {
  std::vector<HandUnderline> cizgiler;
  // A snapshot of the line's list: runs are unlinked from that list while the loop goes on, and a
  // joined run leaves a null here so that the indices stay valid.
  std::vector<PangoGlyphItem*> runs;
  for (GSList* r = line->runs; r; r = r->next)
    runs.push_back(static_cast<PangoGlyphItem*>(r->data));
  for (std::size_t i = 0; i < runs.size(); ++i) {
    PangoGlyphItem* r = runs[i];
    if (!r || !only_blanks(text, r) || r->item->analysis.level % 2) continue;
    PangoGlyphItem* once = nullptr;
    PangoGlyphItem* sonra = nullptr;
    for (std::size_t j = i; j-- > 0;)
      if (runs[j]) {
        once = runs[j];
        break;
      }
    if (i + 1 < runs.size()) sonra = runs[i + 1];
    // One item covers one byte range, so two runs can merge only when they touch in the text:
    // offset 4 with length 3 goes with a run at offset 7.
    const auto bitisik = [&](PangoGlyphItem* a, PangoGlyphItem* b) {
      return a && b && a->item->analysis.level % 2 == 0 && b->item->analysis.level % 2 == 0 &&
             a->item->offset + a->item->length == b->item->offset;
    };
    if (!bitisik(once, r)) once = nullptr;
    if (!bitisik(r, sonra)) sonra = nullptr;
    if (sonra && only_blanks(text, sonra)) sonra = nullptr;
    const bool cizili = is_underlined(r);
    // The run before is preferred, then the run after, when its underline state matches, since
    // that spares the hand-drawn lines. Failing a match, whichever exists is taken, the one before
    // first.
    PangoGlyphItem* komsu = once && is_underlined(once) == cizili     ? once
                            : sonra && is_underlined(sonra) == cizili ? sonra
                            : once                                    ? once
                                                                      : sonra;
    if (!komsu) continue;
    hb_font_t* hb = pango_font_get_hb_font(komsu->item->analysis.font);
    // The new glyphs are built in a copy, so one missing from the neighbour's font leaves the run
    // untouched. The copy keeps the old advances.
    std::vector<PangoGlyphInfo> bosluklar(r->glyphs->glyphs,
                                          r->glyphs->glyphs + r->glyphs->num_glyphs);
    bool tamam = hb != nullptr;
    for (int g = 0; tamam && g < r->glyphs->num_glyphs; ++g) {
      const gunichar k = g_utf8_get_char(text + r->item->offset + r->glyphs->log_clusters[g]);
      hb_codepoint_t glif = 0;
      tamam = hb_font_get_nominal_glyph(hb, k == '\t' ? ' ' : k, &glif);
      bosluklar[g].glyph = glif;
    }
    if (!tamam) continue;
    // Underlines of both parts by hand, when they differ.
    if (is_underlined(komsu) != cizili) {
      // x sums the widths up to whichever of the two runs comes first. With x 5000, a neighbour of
      // 3000 and blanks of 1000, underlined blanks start at 8000 when they follow and at 5000 when
      // they lead; an underlined neighbour behind them starts at 6000.
      int x = 0;
      for (PangoGlyphItem* q : runs) {
        if (q == komsu || q == r) break;
        if (q) x += glyphs_width(q->glyphs);
      }
      const int wr = glyphs_width(r->glyphs), wk = glyphs_width(komsu->glyphs);
      const bool r_once = komsu == sonra;
      if (cizili) cizgiler.push_back({r->item->analysis.font, r_once ? x : x + wk, wr});
      if (is_underlined(komsu))
        cizgiler.push_back({komsu->item->analysis.font, r_once ? x + wr : x, wk});
      // The merged run has one set of attributes, so an underline left on it would also stretch
      // under the blanks.
      drop_underline(komsu);
    }
    PangoGlyphString* g = komsu->glyphs;
    const int nk = g->num_glyphs, nr = r->glyphs->num_glyphs;
    pango_glyph_string_set_size(g, nk + nr);
    if (komsu == once) {
      // Cluster offsets are rebased to the neighbour's start: with the neighbour at 4 and the
      // blanks at 7, a blank's offset 0 becomes 3.
      for (int j = 0; j < nr; ++j) {
        g->glyphs[nk + j] = bosluklar[j];
        g->log_clusters[nk + j] =
            r->glyphs->log_clusters[j] + (r->item->offset - komsu->item->offset);
      }
    } else {
      // Moves from the last glyph down so that none is overwritten before it is copied. With the
      // blanks at 7 and the neighbour at 8, its cluster offset 0 becomes 1.
      for (int j = nk; j-- > 0;) {
        g->glyphs[j + nr] = g->glyphs[j];
        g->log_clusters[j + nr] = g->log_clusters[j] + (komsu->item->offset - r->item->offset);
      }
      for (int j = 0; j < nr; ++j) {
        g->glyphs[j] = bosluklar[j];
        g->log_clusters[j] = r->glyphs->log_clusters[j];
      }
      // Set after the loop above, which still needs the old offset.
      komsu->item->offset = r->item->offset;
    }
    komsu->item->length += r->item->length;
    komsu->item->num_chars += r->item->num_chars;
    line->runs = g_slist_remove(line->runs, r);
    pango_glyph_item_free(r);
    runs[i] = nullptr;
  }
  return cizgiler;
}

bool GlyphBatch::add_line(PangoLayoutLine* line, const char* text, double x, double y) {
  // Every run is checked before the first is added, so a refused line leaves nothing half
  // gathered.
  for (GSList* r = line->runs; r; r = r->next)
    if (!plain_run(static_cast<PangoGlyphItem*>(r->data))) return false;
  int x_off = 0;
  for (GSList* r = line->runs; r; r = r->next) {
    auto* run = static_cast<PangoGlyphItem*>(r->data);
    add_run(run, text, x, y, x_off);
    x_off += pango_glyph_string_get_width(run->glyphs);
  }
  return true;
}

void GlyphBatch::flush() {
  if (!clusters_.empty()) {
    cairo_save(cr_);
    cairo_set_scaled_font(cr_, font_);
    cairo_show_text_glyphs(cr_, text_.data(), static_cast<int>(text_.size()), glyphs_.data(),
                           static_cast<int>(glyphs_.size()), clusters_.data(),
                           static_cast<int>(clusters_.size()),
                           static_cast<cairo_text_cluster_flags_t>(0));
    cairo_restore(cr_);
  }
  glyphs_.clear();
  clusters_.clear();
  text_.clear();
  font_ = nullptr;
}

bool GlyphBatch::plain_run(const PangoGlyphItem* run) {
  if (run->item->analysis.level % 2 || run->y_offset != 0 || run->start_x_offset != 0 ||
      run->end_x_offset != 0 || (run->item->analysis.flags & PANGO_ANALYSIS_FLAG_CENTERED_BASELINE))
    return false;
  if (!PANGO_IS_CAIRO_FONT(run->item->analysis.font)) return false;
  // Extra attributes such as an underline need Pango's renderer; the hyphen attribute concerns
  // line breaking and paints nothing itself.
  for (const GSList* a = run->item->analysis.extra_attrs; a; a = a->next) {
    const auto* nit = static_cast<const PangoAttribute*>(a->data);
    if (nit->klass->type != PANGO_ATTR_INSERT_HYPHENS) return false;
  }
  // Pango draws a box for a glyph the font lacks.
  for (int i = 0; i < run->glyphs->num_glyphs; ++i)
    if (const PangoGlyph g = run->glyphs->glyphs[i].glyph;
        g != PANGO_GLYPH_EMPTY && (g & PANGO_GLYPH_UNKNOWN_FLAG))
      return false;
  return true;
}

void GlyphBatch::add_run(PangoGlyphItem* run, const char* text, double x, double y, int x_off) {
  cairo_scaled_font_t* font =
      pango_cairo_font_get_scaled_font(PANGO_CAIRO_FONT(run->item->analysis.font));
  // Fonts are compared by pointer and no reference is taken, so a font must stay alive until its
  // glyphs are flushed.
  if (font != font_) {
    flush();
    font_ = font;
  }
  // As pango_cairo_show_layout_line: the run's origin in doubles, each glyph from it.
  const double base_x = x + static_cast<double>(x_off) / PANGO_SCALE;
  const double base_y = y;
  // The position stays a sum of whole Pango units and is scaled afresh for each glyph, so rounding
  // does not build up along the run.
  int x_position = 0;
  for (int i = 0; i < run->glyphs->num_glyphs; ++i) {
    const PangoGlyphInfo& gi = run->glyphs->glyphs[i];
    const double cx = base_x + static_cast<double>(x_position + gi.geometry.x_offset) / PANGO_SCALE;
    const double cy = gi.geometry.y_offset == 0
                          ? base_y
                          : base_y + static_cast<double>(gi.geometry.y_offset) / PANGO_SCALE;
    if (gi.glyph != PANGO_GLYPH_EMPTY) glyphs_.push_back({gi.glyph, cx, cy});
    x_position += gi.geometry.width;
  }
  const char* bas = text + run->item->offset;
  // The clusters of a left-to-right run as Pango's glyph item iterator finds them: a cluster
  // runs on while the glyphs point no further into the text. An empty glyph (a blank that
  // ends the line) is no glyph of its cluster.
  const int n = run->glyphs->num_glyphs;
  const int* kume = run->glyphs->log_clusters;
  int bayt = 0;
  for (int i = 0; i < n;) {
    int j = i + 1;
    while (j < n && kume[j] <= kume[i]) ++j;
    // The last cluster runs to the item's end. An item of 5 bytes with log_clusters 0, 0, 3 gives
    // a cluster of 3 bytes and 2 glyphs, then one of 2 bytes and 1 glyph.
    const int son = j == n ? run->item->length : kume[j];
    int adet = 0;
    for (int g = i; g < j; ++g) adet += run->glyphs->glyphs[g].glyph != PANGO_GLYPH_EMPTY;
    clusters_.push_back({son - bayt, adet});
    bayt = son;
    i = j;
  }
  // cairo needs the clusters' byte counts to add up to the text, so the run's bytes go in whole,
  // those of empty glyphs included.
  text_.append(bas, static_cast<std::size_t>(run->item->length));
}

}  // namespace donusum
