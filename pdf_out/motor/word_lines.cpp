#include "pdf_out/motor/word_lines.hpp"

#include <pango/pangocairo.h>

#include <algorithm>

#include "core/utf8.hpp"

namespace donusum {

namespace {
// Bytes of the longest word broken here.
constexpr std::size_t EN_UZUN_KELIME = 1024;
// Bytes of text whose breaks are found at once beyond the last line kept.
constexpr std::size_t PAY_BAYT = 4096;

bool same_glyph(const PangoGlyphInfo& a, const PangoGlyphInfo& b) {
  return a.glyph == b.glyph && a.geometry.width == b.geometry.width &&
         a.geometry.x_offset == b.geometry.x_offset && a.geometry.y_offset == b.geometry.y_offset;
}

// Characters Pango itemizes with the Latin text around them into one left-to-right item of
// one font, and breaks only as the Unicode rules say: Latin letters without combining marks,
// and the punctuation, digits and symbols of the Basic Latin, Latin-1 and general punctuation
// blocks that are neither emoji, tabs, controls nor soft hyphens.
bool plain_latin(gunichar c) {
  if (c < 0x20 || (c >= 0x7F && c < 0xA0) || c == 0xAD || c == 0xA9 || c == 0xAE) return false;
  if (c < 0x250) {
    const GUnicodeScript s = g_unichar_get_script(c);
    return s == G_UNICODE_SCRIPT_LATIN || s == G_UNICODE_SCRIPT_COMMON;
  }
  if (c >= 0x1E00 && c < 0x1F00) return true;  // Latin Extended Additional
  // General punctuation up to the line separators, currency signs; not U+2027 (hyphenation
  // point), U+203C and U+2049 (emoji).
  return (c >= 0x2010 && c < 0x2027) || (c >= 0x2030 && c < 0x205F && c != 0x203C && c != 0x2049) ||
         (c >= 0x20A0 && c < 0x20C1);
}
}  // namespace

WordCache::~WordCache() {
  for (auto& f : fonts_)
    if (f->font) g_object_unref(f->font);
  if (scratch_) pango_glyph_string_free(scratch_);
}

int WordCache::font(const std::string& family, int size, bool bold, bool italic) {
  const FontKey key{family, size, bold, italic};
  for (const auto& [k, i] : font_keys_)
    if (k == key) return i;
  const int sonuc = probe(key, "a", PANGO_SCRIPT_LATIN);
  font_keys_.push_back({key, sonuc});
  return sonuc;
}

int WordCache::without_latin(int font) {
  WordFont& f = *fonts_[static_cast<std::size_t>(font)];
  if (f.common == -2) {
    const FontKey key = f.key;
    const int ikiz = probe(key, "1", PANGO_SCRIPT_COMMON);
    fonts_[static_cast<std::size_t>(font)]->common = ikiz;
  }
  return fonts_[static_cast<std::size_t>(font)]->common;
}

// The font and analysis Pango gives `sample` in this face, as a font of the cache; -1 where
// that is not one left-to-right item of the script expected.
int WordCache::probe(const FontKey& key, const char* sample, PangoScript script) {
  int sonuc = -1;
  PangoLayout* layout = pango_layout_new(context_);
  PangoFontDescription* desc = pango_font_description_new();
  pango_font_description_set_family(desc, key.family.c_str());
  pango_font_description_set_absolute_size(desc, key.size);
  if (key.bold) pango_font_description_set_weight(desc, PANGO_WEIGHT_BOLD);
  if (key.italic) pango_font_description_set_style(desc, PANGO_STYLE_ITALIC);
  pango_layout_set_font_description(layout, desc);
  pango_font_description_free(desc);
  pango_layout_set_text(layout, sample, -1);
  PangoLayoutLine* line = pango_layout_get_line_readonly(layout, 0);
  if (line && line->runs && !line->runs->next) {
    const auto* run = static_cast<const PangoGlyphItem*>(line->runs->data);
    const PangoAnalysis& a = run->item->analysis;
    if (a.font && PANGO_IS_CAIRO_FONT(a.font) && a.level == 0 && a.script == script &&
        (a.flags & 0x7) == 0 && !a.extra_attrs) {
      auto f = std::make_unique<WordFont>();
      f->key = key;
      f->font = PANGO_FONT(g_object_ref(a.font));
      f->analysis = a;
      f->analysis.font = f->font;
      f->analysis.flags = 0;
      f->analysis.extra_attrs = nullptr;
      f->analysis.shape_engine = nullptr;
      f->analysis.lang_engine = nullptr;
      sonuc = static_cast<int>(fonts_.size());
      fonts_.push_back(std::move(f));
      words_.emplace_back();
      leads_.emplace_back();
      if (!scratch_) scratch_ = pango_glyph_string_new();
      shape(*fonts_.back(), " ", scratch_);
      fonts_.back()->space = scratch_->num_glyphs == 1 ? scratch_->glyphs[0].geometry.width : 0;
      if (scratch_->num_glyphs != 1) sonuc = -1;
    }
  }
  g_object_unref(layout);
  return sonuc;
}

bool WordCache::covers(int font, gunichar c) {
  WordFont& f = *fonts_[static_cast<std::size_t>(font)];
  const auto [it, yeni] = f.covers.try_emplace(c, false);
  if (yeni) it->second = pango_font_has_char(f.font, c);
  return it->second;
}

void WordCache::shape(const WordFont& f, std::string_view text, PangoGlyphString* out) {
  PangoItem item{};
  item.offset = 0;
  item.length = static_cast<int>(text.size());
  item.num_chars = static_cast<int>(g_utf8_strlen(text.data(), static_cast<gssize>(text.size())));
  item.analysis = f.analysis;
  pango_shape_item(&item, text.data(), static_cast<int>(text.size()), nullptr, out,
                   PANGO_SHAPE_NONE);
}

void WordCache::make_room() {
  if (count_ < limit_) return;
  for (auto& t : words_) t.clear();
  for (auto& t : leads_) t.clear();
  breaks_.clear();
  blank_breaks_.clear();
  count_ = 0;
}

const ShapedWord& WordCache::word(int font, std::string_view text) {
  auto& tablo = words_[static_cast<std::size_t>(font)];
  if (const auto it = tablo.find(text); it != tablo.end()) return it->second;
  ++count_;
  ShapedWord& w = tablo.try_emplace(std::string(text)).first->second;
  for (const char* p = text.data(); p < text.data() + text.size(); p = g_utf8_next_char(p))
    if (const gunichar c = g_utf8_get_char(p); c != ' ' && (!plain_latin(c) || !covers(font, c)))
      return w;
  const WordFont& f = *fonts_[static_cast<std::size_t>(font)];
  shape(f, text, scratch_);
  w.glyphs.assign(scratch_->glyphs, scratch_->glyphs + scratch_->num_glyphs);
  w.clusters.assign(scratch_->log_clusters, scratch_->log_clusters + scratch_->num_glyphs);
  for (const PangoGlyphInfo& g : w.glyphs) w.width += g.geometry.width;
  // Shaped after a blank, the word must come out the same, the blank only wider or narrower:
  // then the words of a run can be laid side by side.
  std::string sonra = " ";
  sonra += text;
  shape(f, sonra, scratch_);
  w.usable = !w.glyphs.empty() && scratch_->num_glyphs == static_cast<int>(w.glyphs.size()) + 1 &&
             scratch_->log_clusters[0] == 0;
  for (std::size_t i = 0; w.usable && i < w.glyphs.size(); ++i)
    w.usable = same_glyph(w.glyphs[i], scratch_->glyphs[i + 1]) &&
               scratch_->log_clusters[i + 1] == w.clusters[i] + 1;
  for (const PangoGlyphInfo& g : w.glyphs)
    if (g.glyph == PANGO_GLYPH_EMPTY || (g.glyph & PANGO_GLYPH_UNKNOWN_FLAG)) w.usable = false;
  if (w.usable) w.lead = scratch_->glyphs[0].geometry.width - f.space;
  return w;
}

std::optional<int> WordCache::lead_after(int font, std::string_view before, std::string_view text) {
  auto& tablo = leads_[static_cast<std::size_t>(font)];
  std::string anahtar(before);
  anahtar += text;
  if (const auto it = tablo.find(anahtar); it != tablo.end()) return it->second;
  const ShapedWord& w = word(font, text);
  ++count_;
  std::optional<int>& sonuc = tablo[anahtar];
  const WordFont& f = *fonts_[static_cast<std::size_t>(font)];
  shape(f, before, scratch_);
  if (!w.usable || scratch_->num_glyphs != 1) return sonuc;
  const int tek = scratch_->glyphs[0].geometry.width;
  shape(f, anahtar, scratch_);
  if (scratch_->num_glyphs != static_cast<int>(w.glyphs.size()) + 1 ||
      scratch_->log_clusters[0] != 0)
    return sonuc;
  const int kaydir = static_cast<int>(before.size());
  for (std::size_t i = 0; i < w.glyphs.size(); ++i)
    if (!same_glyph(w.glyphs[i], scratch_->glyphs[i + 1]) ||
        scratch_->log_clusters[i + 1] != w.clusters[i] + kaydir)
      return sonuc;
  sonuc = scratch_->glyphs[0].geometry.width - tek;
  return sonuc;
}

const std::vector<std::uint32_t>& WordCache::word_breaks(std::string_view word) {
  if (const auto it = breaks_.find(word); it != breaks_.end()) return it->second;
  ++count_;
  std::vector<std::uint32_t>& sonuc = breaks_.try_emplace(std::string(word)).first->second;
  const auto adet =
      static_cast<std::size_t>(g_utf8_strlen(word.data(), static_cast<gssize>(word.size())));
  attrs_.resize(adet + 1);
  pango_get_log_attrs(word.data(), static_cast<int>(word.size()), 0,
                      pango_context_get_language(context_), attrs_.data(),
                      static_cast<int>(attrs_.size()));
  const char* p = word.data();
  for (std::size_t i = 1; i < adet; ++i) {
    p = g_utf8_next_char(p);
    if (attrs_[i].is_line_break) sonuc.push_back(static_cast<std::uint32_t>(p - word.data()));
  }
  return sonuc;
}

bool WordCache::breaks_after_blank(gunichar before, gunichar after) {
  const std::uint64_t anahtar = (static_cast<std::uint64_t>(before) << 32) | after;
  const auto [it, yeni] = blank_breaks_.try_emplace(anahtar, false);
  if (yeni) {
    ++count_;
    std::string uc;
    char tampon[6];
    uc.append(tampon, static_cast<std::size_t>(g_unichar_to_utf8(before, tampon)));
    uc += ' ';
    uc.append(tampon, static_cast<std::size_t>(g_unichar_to_utf8(after, tampon)));
    PangoLogAttr nit[4];
    pango_get_log_attrs(uc.data(), static_cast<int>(uc.size()), 0,
                        pango_context_get_language(context_), nit, 4);
    it->second = nit[2].is_line_break;
  }
  return it->second;
}

WordLines::~WordLines() {
  for (WordLine& l : lines) {
    g_slist_free_full(l.line->runs,
                      [](gpointer p) { pango_glyph_item_free(static_cast<PangoGlyphItem*>(p)); });
    delete l.line;
  }
  if (text_holder) g_object_unref(text_holder);
}

namespace {
// The text between two places a line may break at (a word and the blank after it, mostly),
// inside one run.
struct Unit {
  std::size_t start, end;  // bytes
  int chars;
  std::size_t run;
  const ShapedWord* shaped;
  int lead;    // what it adds to the last glyph before it in its run
  bool blank;  // ends with a blank
  bool brk;    // a line may break after it
};

PangoGlyphItem* make_run(const std::vector<Unit>& units, std::size_t a, std::size_t b,
                         const WordFont& f) {
  auto* item = pango_item_new();
  item->offset = static_cast<int>(units[a].start);
  item->length = static_cast<int>(units[b - 1].end - units[a].start);
  int chars = 0;
  for (std::size_t u = a; u < b; ++u) chars += units[u].chars;
  item->num_chars = chars;
  // The item records in its flags how it was allocated; pango_item_free reads them.
  const guint8 bayrak = item->analysis.flags;
  item->analysis = f.analysis;
  item->analysis.flags = bayrak;
  item->analysis.font = PANGO_FONT(g_object_ref(f.font));
  PangoGlyphString* g = pango_glyph_string_new();
  int n = 0;
  for (std::size_t u = a; u < b; ++u) n += static_cast<int>(units[u].shaped->glyphs.size());
  pango_glyph_string_set_size(g, n);
  int k = 0;
  for (std::size_t u = a; u < b; ++u) {
    const ShapedWord& w = *units[u].shaped;
    // The blank before this word kerns with it, as when the run is shaped whole.
    if (u > a) g->glyphs[k - 1].geometry.width += units[u].lead;
    const int kaydir = static_cast<int>(units[u].start - units[a].start);
    for (std::size_t i = 0; i < w.glyphs.size(); ++i, ++k) {
      g->glyphs[k] = w.glyphs[i];
      g->log_clusters[k] = w.clusters[i] + kaydir;
    }
  }
  auto* run = g_slice_new0(PangoGlyphItem);
  run->item = item;
  run->glyphs = g;
  return run;
}
}  // namespace

std::unique_ptr<WordLines> break_words(WordCache& cache, std::string_view text, std::size_t from,
                                       std::size_t end, std::size_t keep_before,
                                       const std::vector<WordRun>& runs,
                                       const std::vector<Underline>& underlines,
                                       const LineBoxes& boxes) {
  if (from >= end || runs.empty()) return nullptr;
  cache.make_room();
  // Breaks are found over the text up to a little beyond the last line that may be kept.
  std::size_t son = end;
  if (end - from > keep_before - from + 2 * PAY_BAYT) {
    son = keep_before + PAY_BAYT;
    const std::size_t sinir = std::min(end, son + EN_UZUN_KELIME);
    while (son < sinir && text[son - 1] != ' ') ++son;
    // No blank that far on: a word longer than any this path takes, left to Pango.
    if (son < end && text[son - 1] != ' ') return nullptr;
  }
  // Where a line may break, byte by byte from `from`: Pango's rules, asked of each distinct
  // word and pair of characters around a blank once.
  std::vector<char> kirilir(son - from + 1, 0);
  for (std::size_t i = from; i < son;) {
    std::size_t j = i;
    while (j < son && text[j] != ' ') ++j;
    // Two blanks, or a blank first, have no word between them; a word this long fits no line
    // and would be kept whole, once for every stretch it spans.
    if (j == i || j - i > EN_UZUN_KELIME) return nullptr;
    for (const std::uint32_t k : cache.word_breaks(text.substr(i, j - i)))
      kirilir[i - from + k] = 1;
    if (j < son) {
      ++j;
      if (j == end) {
        kirilir[j - from] = 1;
      } else {
        const gunichar once = g_utf8_get_char(g_utf8_prev_char(text.data() + j - 1));
        const gunichar sonra = g_utf8_get_char(text.data() + j);
        kirilir[j - from] = cache.breaks_after_blank(once, sonra);
      }
    }
    i = j;
  }
  kirilir[son - from] |= son == end;

  // Pango gives a layout's text the script of its first Latin letter; one without any keeps
  // none, and is shaped so.
  bool latin = false;
  for (const char* p = text.data() + from; !latin && p < text.data() + keep_before;
       p = g_utf8_next_char(p)) {
    const auto b = static_cast<unsigned char>(*p);
    latin = b < 0x80 ? g_ascii_isalpha(static_cast<char>(b))
                     : g_unichar_get_script(g_utf8_get_char(p)) == G_UNICODE_SCRIPT_LATIN;
  }
  std::vector<int> fontlar;
  for (const WordRun& run : runs) {
    fontlar.push_back(latin ? run.font : cache.without_latin(run.font));
    if (fontlar.back() < 0) return nullptr;
  }

  std::vector<Unit> units;
  std::size_t karakter = 0;  // chars of the unit
  for (std::size_t r = 0; r < runs.size(); ++r) {
    const WordRun& run = runs[r];
    const int font = fontlar[r];
    const std::size_t rson = std::min(run.end, son);
    std::size_t i = run.start;
    while (i < rson) {
      const std::size_t bas = i;
      karakter = 0;
      bool bosluk = false;
      for (; i < rson; ++i) {
        // A place a line may break at ends the unit, as a blank does after it.
        if (i > bas && kirilir[i - from]) break;
        karakter += !devam_bayti(text[i]);
        if (text[i] == ' ') {
          bosluk = true;
          ++i;
          break;
        }
      }
      const std::string_view yazi = text.substr(bas, i - bas);
      const ShapedWord& w = cache.word(font, yazi);
      if (!w.usable) return nullptr;
      int lead = 0;
      if (bas > run.start) {
        if (units.back().blank) {
          lead = w.lead;
        } else {
          const std::size_t onceki =
              static_cast<std::size_t>(g_utf8_prev_char(text.data() + bas) - text.data());
          const auto l = cache.lead_after(font, text.substr(onceki, bas - onceki), yazi);
          if (!l) return nullptr;
          lead = *l;
        }
      }
      units.push_back(
          {bas, i, static_cast<int>(karakter), r, &w, lead, bosluk, kirilir[i - from] != 0});
    }
    if (rson == son) break;
  }
  if (units.empty()) return nullptr;

  auto sonuc = std::make_unique<WordLines>();
  PangoAttrList* cizgiler = nullptr;
  if (!underlines.empty()) {
    cizgiler = pango_attr_list_new();
    for (const Underline& u : underlines) {
      PangoAttribute* a = pango_attr_underline_new(PANGO_UNDERLINE_SINGLE);
      a->start_index = static_cast<guint>(u.start);
      a->end_index = static_cast<guint>(u.end);
      pango_attr_list_insert(cizgiler, a);
    }
    sonuc->text_holder = pango_layout_new(cache.context());
    pango_layout_set_text(sonuc->text_holder, text.data(), static_cast<int>(son));
  }
  std::size_t u0 = 0;
  bool ilk = true;
  while (u0 < units.size()) {
    const int genislik = ilk ? boxes.first_width : boxes.width;
    // Greedily the last break whose line fits, measured as Pango measures a candidate: the
    // runs shaped on their own, less the final blank as the whole run had it.
    std::size_t en_iyi = units.size();
    long toplam = 0;
    for (std::size_t u = u0; u < units.size(); ++u) {
      const Unit& b = units[u];
      if (u > u0 && units[u - 1].run == b.run) toplam += b.lead;
      toplam += b.shaped->width;
      if (!b.brk) continue;
      long olcu = toplam;
      if (b.blank) {
        long bosluk = b.shaped->glyphs.back().geometry.width;
        if (u + 1 < units.size() && units[u + 1].run == b.run) bosluk += units[u + 1].lead;
        olcu -= bosluk;
      }
      if (olcu <= genislik)
        en_iyi = u;
      else
        break;
    }
    // Not even the first word fits: Pango breaks inside it.
    if (en_iyi == units.size()) {
      if (cizgiler) pango_attr_list_unref(cizgiler);
      return nullptr;
    }
    const std::size_t u1 = en_iyi + 1;
    if (units[u1 - 1].end >= keep_before && !(units[u1 - 1].end == end && keep_before == end))
      break;
    if (units[u1 - 1].end == son && son != end) break;

    auto* line = new PangoLayoutLine{};
    line->start_index = static_cast<int>(units[u0].start);
    line->is_paragraph_start = ilk;
    line->resolved_dir = PANGO_DIRECTION_LTR;
    for (std::size_t a = u0; a < u1;) {
      std::size_t b = a + 1;
      while (b < u1 && units[b].run == units[a].run) ++b;
      PangoGlyphItem* run = make_run(units, a, b, cache.font_at(fontlar[units[a].run]));
      line->runs = g_slist_append(line->runs, run);
      a = b;
    }
    line->length = static_cast<int>(units[u1 - 1].end - units[u0].start);
    const bool sarildi = units[u1 - 1].end != end;
    // As Pango does: the blank a wrapped line ends with takes no room.
    if (sarildi && units[u1 - 1].blank) {
      PangoGlyphString* g = static_cast<PangoGlyphItem*>(g_slist_last(line->runs)->data)->glyphs;
      const int son_g = g->num_glyphs - 1;
      if (!(g->num_glyphs >= 2 && g->log_clusters[son_g] == g->log_clusters[son_g - 1])) {
        g->glyphs[son_g].geometry.width = 0;
        g->glyphs[son_g].glyph = PANGO_GLYPH_EMPTY;
      }
    }
    line->layout = sonuc->text_holder;
    if (cizgiler) {
      // As the layout does once its lines are broken: the runs cut where underlines begin
      // and end, their pieces carrying the underline.
      GSList* parcalar = nullptr;
      for (GSList* r = line->runs; r; r = r->next)
        parcalar = g_slist_concat(
            parcalar, pango_glyph_item_apply_attrs(static_cast<PangoGlyphItem*>(r->data),
                                                   text.data(), cizgiler));
      g_slist_free(line->runs);
      line->runs = parcalar;
    }
    int w = 0;
    for (GSList* r = line->runs; r; r = r->next)
      w += pango_glyph_string_get_width(static_cast<PangoGlyphItem*>(r->data)->glyphs);
    sonuc->lines.push_back({line, units[u0].start, units[u1 - 1].end - units[u0].start, w});
    u0 = u1;
    ilk = false;
  }
  if (cizgiler) pango_attr_list_unref(cizgiler);
  return sonuc;
}

}  // namespace donusum
