#include "pdf_out/motor/paragraph.hpp"

#include <pango/pangocairo.h>

#include <algorithm>
#include <cmath>

#include "core/hatalar.hpp"
#include "core/utf8.hpp"
#include "core/yollar.hpp"
#include "pdf_out/motor/line_drawing.hpp"
#include "pdf_out/motor/word_lines.hpp"

namespace donusum {

namespace {
constexpr double EPS = 1e-6;

// Tab stops every `aralik` points from the frame's left edge, for a layout whose left edge lies
// `sol` points into the frame and which is `genislik` wide. A hanging indent of `asili` points
// is a stop of its own, as in Word, and clears the regular stops before it.
void set_tab_stops(PangoLayout* layout, double sol, double genislik, double aralik, double asili) {
  std::vector<int> konumlar;
  if (asili > 0) konumlar.push_back(static_cast<int>(std::lround(asili * PANGO_SCALE)));
  const double bas = std::max(sol, sol + asili);
  for (int k = static_cast<int>(std::floor(bas / aralik)) + 1;
       k * aralik <= sol + genislik + aralik && konumlar.size() < 200; ++k)
    konumlar.push_back(static_cast<int>(std::lround((k * aralik - sol) * PANGO_SCALE)));
  PangoTabArray* sekmeler = pango_tab_array_new(static_cast<int>(konumlar.size()), FALSE);
  for (std::size_t i = 0; i < konumlar.size(); ++i)
    pango_tab_array_set_tab(sekmeler, static_cast<int>(i), PANGO_TAB_LEFT, konumlar[i]);
  pango_layout_set_tabs(layout, sekmeler);
  pango_tab_array_free(sekmeler);
}

// Spreads the line's slack over its inner blanks. Pango leaves a line unjustified when it
// breaks exactly where a style run ends, so every line is justified here, alike. As in Word,
// only the blanks after the line's last tab stretch, so that text keeps to its tab stop.
void justify_line(PangoLayoutLine* line, const char* text, double width) {
  struct Glyph {
    PangoGlyphInfo* info;
    bool bosluk;
    bool sekme;
  };
  std::size_t toplam = 0;
  for (GSList* r = line->runs; r; r = r->next)
    toplam += static_cast<std::size_t>(static_cast<PangoGlyphItem*>(r->data)->glyphs->num_glyphs);
  std::vector<Glyph> glifler;
  glifler.reserve(toplam);
  for (GSList* r = line->runs; r; r = r->next) {
    auto* run = static_cast<PangoGlyphItem*>(r->data);
    const char* item_text = text + run->item->offset;
    for (int i = 0; i < run->glyphs->num_glyphs; ++i) {
      const char* c = item_text + run->glyphs->log_clusters[i];
      glifler.push_back({&run->glyphs->glyphs[i], is_blank_glyph(c), *c == '\t'});
    }
  }
  std::size_t son = glifler.size();
  while (son > 0 && glifler[son - 1].bosluk) --son;
  long dolu = 0;
  int adet = 0;
  std::size_t bas = 0;
  for (std::size_t i = son; i-- > 0;)
    if (glifler[i].sekme) {
      bas = i + 1;
      break;
    }
  for (std::size_t i = 0; i < bas; ++i) dolu += glifler[i].info->geometry.width;
  while (bas < son && glifler[bas].bosluk) dolu += glifler[bas++].info->geometry.width;
  for (std::size_t i = bas; i < son; ++i) {
    dolu += glifler[i].info->geometry.width;
    adet += glifler[i].bosluk;
  }
  for (std::size_t i = son; i < glifler.size(); ++i) glifler[i].info->geometry.width = 0;
  const double bos = width * PANGO_SCALE - static_cast<double>(dolu);
  if (adet == 0 || bos <= 0) return;
  const double pay = bos / adet;
  double birikim = 0;
  for (std::size_t i = bas; i < son; ++i) {
    if (!glifler[i].bosluk) continue;
    const double yeni = birikim + pay;
    glifler[i].info->geometry.width += static_cast<int>(std::lround(yeni) - std::lround(birikim));
    birikim = yeni;
  }
}
}  // namespace

struct ParagraphItem::Text {
  struct Run {
    std::size_t start, end;  // bytes in the piece
    bool bold, italic, under;
    std::optional<double> size;
  };
  struct Piece {
    std::string text;
    std::vector<Run> runs;
  };
  std::vector<Piece> pieces;
  std::shared_ptr<const std::string> markup;
};

// The lines of one stretch: a Pango layout's, or lines broken over cached words.
struct ParagraphItem::Chunk {
  PangoLayout* layout = nullptr;
  std::unique_ptr<WordLines> words;
  std::shared_ptr<const Text> owner;  // keeps the words' text
  const char* base = nullptr;         // the words' text
  explicit Chunk(PangoLayout* l) : layout(l) {}
  Chunk(std::unique_ptr<WordLines> w, std::shared_ptr<const Text> t, const char* b)
      : words(std::move(w)), owner(std::move(t)), base(b) {}
  Chunk(const Chunk&) = delete;
  Chunk& operator=(const Chunk&) = delete;
  ~Chunk() {
    if (layout) g_object_unref(layout);
  }
  // The text the lines' items point into.
  const char* text() const { return layout ? pango_layout_get_text(layout) : base; }
};

namespace {
// Bytes laid out at a time: Pango lays out such a stretch quickly and far within its 32-bit
// widths (a line of 10^6 characters overflows them and comes back as one line of width 0).
constexpr std::size_t PARCA_BAYT = 4096;
// A line may overhang its box by this much before its characters count as not placed.
constexpr double TASMA_PAYI = 1.0;
constexpr double EN_BUYUK_PUNTO = 10000;

std::shared_ptr<const ParagraphItem::Text> make_text(std::string isaret) {
  const MarkupPieces parcalar = parse_markup(isaret);
  auto metin = std::make_shared<ParagraphItem::Text>();
  metin->markup = std::make_shared<const std::string>(std::move(isaret));
  std::size_t adet = parcalar.size();
  // A trailing forced break ends the last line; it opens no empty one.
  if (adet > 1 && parcalar[adet - 1].empty()) --adet;
  if (adet == 1 && parcalar[0].empty()) adet = 0;
  for (std::size_t k = 0; k < adet; ++k) {
    ParagraphItem::Text::Piece parca;
    for (const TextRun& run : parcalar[k]) {
      const std::size_t bas = parca.text.size();
      // Pango replaces bytes that are no UTF-8 (a NUL included) in its own copy of the text,
      // whose offsets would then no longer be ours.
      std::string yazi = utf8_onar(run.text);
      for (std::size_t i; (i = yazi.find('\0')) != std::string::npos;) yazi.replace(i, 1, "\uFFFD");
      parca.text += yazi;
      parca.runs.push_back({bas, parca.text.size(), run.bold, run.italic, run.under, run.size});
    }
    metin->pieces.push_back(std::move(parca));
  }
  return metin;
}

// The runs of a piece that overlap the bytes [bas, son).
std::pair<std::size_t, std::size_t> runs_within(const ParagraphItem::Text::Piece& p,
                                                std::size_t bas, std::size_t son) {
  const auto ilk = std::upper_bound(p.runs.begin(), p.runs.end(), bas,
                                    [](std::size_t b, const auto& r) { return b < r.end; });
  auto sonra = ilk;
  while (sonra != p.runs.end() && sonra->start < son) ++sonra;
  return {static_cast<std::size_t>(ilk - p.runs.begin()),
          static_cast<std::size_t>(sonra - p.runs.begin())};
}

// Where a stretch that starts at `bas` ends: after the last blank within its second half, or
// else at a character boundary (inside a long word). The last line of a stretch is laid out
// again with the next one, so the cut only has to fall inside that line.
std::size_t cut_point(const std::string& s, std::size_t bas, std::size_t boy) {
  for (std::size_t i = bas + boy; i > bas + boy / 2; --i)
    if (s[i - 1] == ' ') return i;
  // Pango shapes a word again for every line it breaks off, so a word gets shorter stretches.
  std::size_t son = bas + boy / 16;
  while (son > bas + 1 && devam_bayti(s[son])) --son;
  return son;
}

// One grapheme at most: a box narrower than a single letter still holds it.
bool single_letter_line(PangoLayout* layout, const PangoLayoutLine* line) {
  const char* metin = pango_layout_get_text(layout);
  int adet = 0;
  const PangoLogAttr* nit = pango_layout_get_log_attrs_readonly(layout, &adet);
  const auto bas = g_utf8_pointer_to_offset(metin, metin + line->start_index);
  // The blank that ends a line at a soft break takes no room.
  int uzunluk = line->length;
  while (uzunluk > 0 && metin[line->start_index + uzunluk - 1] == ' ') --uzunluk;
  const auto son = g_utf8_pointer_to_offset(metin, metin + line->start_index + uzunluk);
  for (auto i = bas + 1; i < son && i < adet; ++i)
    if (nit[i].is_cursor_position) return false;
  return true;
}
// The runs of the bytes [bas, son) as the items Pango would make of them, each in its font:
// a run whose font differs by an attribute is an item of its own, runs without one join.
// Underlines go to `cizgi`. False where a font is none for plain Latin text.
bool word_runs(LayoutContext& c, const ParagraphItem::Text::Piece& p, const ParaStyle& st,
               std::size_t bas, std::size_t son, std::vector<WordRun>& out,
               std::vector<Underline>& cizgi) {
  const auto [r0, r1] = runs_within(p, bas, son);
  bool onceki = true;  // whether an attribute of the font ended before the next run
  for (std::size_t r = r0; r < r1; ++r) {
    const ParagraphItem::Text::Run& run = p.runs[r];
    const bool nitelikli = run.bold || run.italic || run.size.has_value();
    const std::size_t a = std::max(run.start, bas), b = std::min(run.end, son);
    if (a >= b) {
      onceki = onceki || nitelikli;
      continue;
    }
    if (run.under) cizgi.push_back({a, b});
    if (!nitelikli && !onceki && !out.empty()) {
      out.back().end = b;
    } else {
      const int boyut = static_cast<int>(
          (run.size ? std::min(*run.size, EN_BUYUK_PUNTO) : st.font_size) * PANGO_SCALE);
      const int f = c.words().font(st.font_name, boyut, run.bold, run.italic);
      if (f < 0) return false;
      out.push_back({a, b, f});
    }
    onceki = nitelikli;
  }
  return !out.empty() && out.front().start == bas && out.back().end == son;
}
}  // namespace

ParagraphItem::ParagraphItem(std::string markup, ParaStyle style)
    : style_(std::move(style)), text_(make_text(std::move(markup))) {
  end_ = {text_->pieces.size(), 0};
  next_ = start_;
}

const std::string& ParagraphItem::markup() const { return *text_->markup; }

void ParagraphItem::reset(double avail_w) {
  avail_w_ = avail_w;
  lines_.clear();
  next_ = start_;
}

// Justifies a measured line where the style asks for it, finds its largest size and keeps it.
void ParagraphItem::finish_line(Line& l, std::size_t piece, bool piece_end) {
  const Text::Piece& p = text_->pieces[piece];
  // The last line of each piece, before a forced break or the paragraph end, stays ragged.
  if (style_.alignment == Alignment::justify && !piece_end) {
    justify_line(l.line, l.chunk->text(), l.room);
    l.width = l.room;
  }
  double en_buyuk = 0;
  const auto [q0, q1] = runs_within(p, l.start.byte, l.start.byte + l.length);
  for (std::size_t r = q0; r < q1; ++r)
    en_buyuk = std::max(en_buyuk, p.runs[r].size.value_or(style_.font_size));
  l.size = en_buyuk > 0 ? en_buyuk : style_.font_size;
  lines_.push_back(std::move(l));
}

void ParagraphItem::measure_chunk(LayoutContext& c) {
  const Text::Piece& p = text_->pieces[next_.piece];
  const std::size_t parca_sonu = next_.piece == end_.piece ? end_.byte : p.text.size();
  const bool ilk_satir = next_ == Position{};
  const double first = style_.first_line_indent;
  const double origin = style_.left_indent + std::min(first, 0.0);
  const double box_w =
      std::max(1.0, avail_w_ - style_.left_indent - style_.right_indent - std::min(first, 0.0));
  // A negative first-line indent hangs: every later line starts that much further in.
  const double asma = ilk_satir ? 0.0 : std::max(0.0, -first);
  const double genislik = std::max(1.0, box_w - asma);

  PangoFontDescription* font = pango_font_description_new();
  pango_font_description_set_family(font, style_.font_name.c_str());
  pango_font_description_set_absolute_size(font, style_.font_size * PANGO_SCALE);

  const std::size_t bas = next_.byte;
  std::size_t boy = PARCA_BAYT;
  // Plain text to its piece's end is broken over cached words, exactly as the layout below
  // would break it; what that cannot match goes to Pango.
  std::vector<WordRun> kelime_runs;
  std::vector<Underline> cizgiler;
  bool kelimeyle = style_.cached_words && parca_sonu == p.text.size() &&
                   word_runs(c, p, style_, bas, parca_sonu, kelime_runs, cizgiler);
  for (;;) {
    const bool sonuncu = parca_sonu - bas <= boy;
    const std::size_t son = sonuncu ? parca_sonu : cut_point(p.text, bas, boy);
    // A stretch cut inside a word ends a line there, which the words cannot repeat.
    if (kelimeyle && !sonuncu && p.text[son - 1] != ' ') kelimeyle = false;
    if (kelimeyle) {
      const int w = static_cast<int>(genislik * PANGO_SCALE);
      const int girinti = ilk_satir ? static_cast<int>(first * PANGO_SCALE) : 0;
      const LineBoxes kutu{std::max(0, girinti >= 0 ? w - girinti : w), std::max(girinti, 0),
                           std::max(0, girinti < 0 ? w + girinti : w), std::max(-girinti, 0)};
      auto satirlar = break_words(c.words(), p.text, bas, parca_sonu, sonuncu ? parca_sonu : son,
                                  kelime_runs, cizgiler, kutu);
      if (!satirlar) {
        kelimeyle = false;
      } else if (satirlar->lines.empty()) {
        boy *= 2;
        continue;
      } else {
        auto chunk = std::make_shared<Chunk>(std::move(satirlar), text_, p.text.data());
        for (std::size_t i = 0; i < chunk->words->lines.size(); ++i) {
          const WordLine& k = chunk->words->lines[i];
          const double x = (i == 0 ? kutu.first_x : kutu.x) / double(PANGO_SCALE);
          Line l;
          l.chunk = chunk;
          l.line = k.line;
          l.start = {next_.piece, k.start};
          l.length = k.length;
          l.x = origin + asma + x;
          l.room = genislik - x;
          l.width = k.width / double(PANGO_SCALE);
          finish_line(l, next_.piece, k.start + k.length == p.text.size());
          next_.byte = k.start + k.length;
        }
        if (next_.byte == p.text.size()) next_ = {next_.piece + 1, 0};
        break;
      }
    }
    PangoAttrList* attrs = pango_attr_list_new();
    const auto [r0, r1] = runs_within(p, bas, son);
    for (std::size_t r = r0; r < r1; ++r) {
      const Text::Run& run = p.runs[r];
      const auto insert = [&](PangoAttribute* a) {
        a->start_index = static_cast<guint>(std::max(run.start, bas) - bas);
        a->end_index = static_cast<guint>(std::min(run.end, son) - bas);
        pango_attr_list_insert(attrs, a);
      };
      if (run.bold) insert(pango_attr_weight_new(PANGO_WEIGHT_BOLD));
      if (run.italic) insert(pango_attr_style_new(PANGO_STYLE_ITALIC));
      if (run.under) insert(pango_attr_underline_new(PANGO_UNDERLINE_SINGLE));
      // Sizes beyond Pango's integer units would overflow them; no page holds such a letter.
      if (run.size)
        insert(pango_attr_size_new_absolute(
            static_cast<int>(std::min(*run.size, EN_BUYUK_PUNTO) * PANGO_SCALE)));
    }
    pango_attr_list_insert(attrs, pango_attr_insert_hyphens_new(FALSE));
    PangoLayout* layout = pango_layout_new(c.pango());
    auto chunk = std::make_shared<Chunk>(layout);
    pango_layout_set_font_description(layout, font);
    pango_layout_set_width(layout, static_cast<int>(genislik * PANGO_SCALE));
    pango_layout_set_wrap(layout, PANGO_WRAP_WORD_CHAR);
    // A negative indent gives a full first line and indents the others, hence the origin.
    pango_layout_set_indent(layout, ilk_satir ? static_cast<int>(first * PANGO_SCALE) : 0);
    pango_layout_set_alignment(layout, PANGO_ALIGN_LEFT);
    if (style_.tab_interval > 0)
      set_tab_stops(layout, origin + asma, genislik, style_.tab_interval,
                    ilk_satir ? std::max(0.0, -first) : 0.0);
    pango_layout_set_text(layout, p.text.data() + bas, static_cast<int>(son - bas));
    pango_layout_set_attributes(layout, attrs);
    pango_attr_list_unref(attrs);

    const int satir_sayisi = pango_layout_get_line_count(layout);
    // The stretch's last line may continue in the text after it: it is laid out again.
    if (!sonuncu && satir_sayisi < 2) {
      boy *= 2;
      continue;
    }
    const std::size_t tutulan = static_cast<std::size_t>(satir_sayisi) - (sonuncu ? 0 : 1);
    const char* metin = pango_layout_get_text(layout);
    const bool parca_biter = sonuncu && parca_sonu == p.text.size();
    std::size_t verilen_son = son - bas, yerlesen = 0;
    if (!sonuncu)
      verilen_son = static_cast<std::size_t>(
          pango_layout_get_line_readonly(layout, satir_sayisi - 1)->start_index);
    std::size_t beklenen = 0;
    PangoLayoutIter* iter = pango_layout_get_iter(layout);
    for (std::size_t i = 0; i < tutulan; ++i, pango_layout_iter_next_line(iter)) {
      PangoLayoutLine* line = pango_layout_iter_get_line_readonly(iter);
      PangoRectangle logical;
      pango_layout_iter_get_line_extents(iter, nullptr, &logical);
      const auto lbas = static_cast<std::size_t>(line->start_index);
      const auto lboy = static_cast<std::size_t>(line->length);
      Line l;
      l.chunk = chunk;
      l.line = line;
      l.start = {next_.piece, bas + lbas};
      l.length = lboy;
      l.x = origin + asma + static_cast<double>(logical.x) / PANGO_SCALE;
      l.room = genislik - static_cast<double>(logical.x) / PANGO_SCALE;
      l.width = static_cast<double>(logical.width) / PANGO_SCALE;
      // Lines tile the stretch; a line past its box or out of order loses its characters.
      if (lbas == beklenen && (l.width <= l.room + TASMA_PAYI || single_letter_line(layout, line)))
        yerlesen += kod_noktasi_sayisi(std::string_view(metin + lbas, lboy));
      beklenen = lbas + lboy;
      finish_line(l, next_.piece, parca_biter && i + 1 == tutulan);
    }
    pango_layout_iter_free(iter);
    if (const std::size_t verilen = kod_noktasi_sayisi(std::string_view(metin, verilen_son));
        yerlesen != verilen) {
      pango_font_description_free(font);
      throw DuzenHatasi("paragraf metni eksik yerleşti: " + std::to_string(verilen) +
                        " karakterden " + std::to_string(yerlesen) + " karakter satırlarda");
    }
    next_.byte = bas + verilen_son;
    if (sonuncu) next_ = parca_biter ? Position{next_.piece + 1, 0} : end_;
    break;
  }
  pango_font_description_free(font);
}

std::size_t ParagraphItem::word_line_count() const {
  return static_cast<std::size_t>(
      std::count_if(lines_.begin(), lines_.end(), [](const Line& l) { return !l.chunk->layout; }));
}

std::vector<std::string> ParagraphItem::line_texts() const {
  std::vector<std::string> cikti;
  for (const Line& l : lines_)
    cikti.push_back(text_->pieces[l.start.piece].text.substr(l.start.byte, l.length));
  return cikti;
}

Size ParagraphItem::wrap(LayoutContext& c, double avail_w, double avail_h) {
  if (std::abs(avail_w_ - avail_w) >= EPS) reset(avail_w);
  // Measured until the lines exceed the height asked about, or the text ends.
  while (next_ < end_ && static_cast<double>(lines_.size()) * style_.leading <= avail_h + EPS)
    measure_chunk(c);
  return {avail_w, static_cast<double>(lines_.size()) * style_.leading};
}

Flow ParagraphItem::split(LayoutContext& c, double avail_w, double avail_h) {
  wrap(c, avail_w, avail_h);
  const std::size_t n = lines_.size();
  const auto s = static_cast<std::size_t>(std::floor(avail_h / style_.leading + EPS));
  // A single line left at the page end would be an orphan: the paragraph moves on whole.
  if (s <= 1 || s >= n) return {};
  auto first = std::make_shared<ParagraphItem>(*this);
  first->lines_.resize(s);
  first->end_ = first->next_ = lines_[s].start;
  auto rest = std::make_shared<ParagraphItem>(*this);
  rest->style_.first_line_indent = 0;
  rest->start_ = lines_[s].start;
  rest->lines_.erase(rest->lines_.begin(), rest->lines_.begin() + static_cast<std::ptrdiff_t>(s));
  return {first, rest};
}

void ParagraphItem::draw(cairo_t* cr, double x, double top) {
  if (lines_.empty()) return;
  const double f = style_.alignment == Alignment::centre  ? 0.5
                   : style_.alignment == Alignment::right ? 1.0
                                                          : 0.0;
  cairo_set_source_rgb(cr, 0, 0, 0);
  GlyphBatch glifler(cr);
  for (std::size_t i = 0; i < lines_.size(); ++i) {
    const Line& l = lines_[i];
    const double baseline = top + lines_.front().size + static_cast<double>(i) * style_.leading;
    const double lx = x + l.x + f * (l.room - l.width);
    const char* metin = l.chunk->text();
    // Lines broken over words hold no tabs.
    if (l.chunk->layout) tabs_as_spaces(l.line, metin);
    const auto cizgiler = join_blank_runs(l.line, metin);
    cairo_move_to(cr, lx, baseline);
    // Pango's renderer takes its origin from the current point, in user space.
    double ux = 0, uy = 0;
    cairo_get_current_point(cr, &ux, &uy);
    if (!glifler.add_line(l.line, metin, ux, uy)) {
      glifler.flush();
      if (l.line->layout) {
        pango_cairo_show_layout_line(cr, l.line);
      } else {
        // Lines broken over words are no layout's: their runs are drawn one by one.
        double rx = lx;
        for (GSList* r = l.line->runs; r; r = r->next) {
          auto* run = static_cast<PangoGlyphItem*>(r->data);
          cairo_move_to(cr, rx, baseline);
          pango_cairo_show_glyph_item(cr, metin, run);
          rx += pango_glyph_string_get_width(run->glyphs) / double(PANGO_SCALE);
        }
      }
    }
    if (!cizgiler.empty()) glifler.flush();
    for (const HandUnderline& c : cizgiler) {
      PangoFontMetrics* m = pango_font_get_metrics(c.font, nullptr);
      const double konum = pango_font_metrics_get_underline_position(m) / double(PANGO_SCALE);
      const double kalinlik = pango_font_metrics_get_underline_thickness(m) / double(PANGO_SCALE);
      pango_font_metrics_unref(m);
      cairo_rectangle(cr, lx + c.x / double(PANGO_SCALE), baseline - konum,
                      c.w / double(PANGO_SCALE), kalinlik);
      cairo_fill(cr);
    }
  }
}

}  // namespace donusum
