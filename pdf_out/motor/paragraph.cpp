#include "pdf_out/motor/paragraph.hpp"

#include <pango/pangocairo.h>

#include <charconv>
#include <cmath>

namespace donusum {

namespace {
constexpr double EPS = 1e-6;
constexpr std::string_view NBSP = "\xC2\xA0";

struct Durum {
  int bold = 0, italic = 0, under = 0;
  std::vector<double> sizes;
};

void ekle(MarkupPieces& parcalar, const Durum& d, std::string_view metin) {
  auto& parca = parcalar.back();
  const std::optional<double> boy =
      d.sizes.empty() ? std::nullopt : std::optional<double>(d.sizes.back());
  if (!parca.empty()) {
    TextRun& son = parca.back();
    if (son.bold == (d.bold > 0) && son.italic == (d.italic > 0) && son.under == (d.under > 0) &&
        son.size == boy) {
      son.text += metin;
      return;
    }
  }
  parca.push_back({std::string(metin), d.bold > 0, d.italic > 0, d.under > 0, boy});
}

// The number inside <font size="...">, or nullopt for any other tag.
std::optional<double> font_boyu(std::string_view etiket) {
  constexpr std::string_view ON = "font size=\"";
  if (!etiket.starts_with(ON) || !etiket.ends_with("\"")) return std::nullopt;
  const std::string_view sayi = etiket.substr(ON.size(), etiket.size() - ON.size() - 1);
  double deger = 0;
  const auto [son, hata] = std::from_chars(sayi.data(), sayi.data() + sayi.size(), deger);
  if (hata != std::errc() || son != sayi.data() + sayi.size() || !(deger > 0)) return std::nullopt;
  return deger;
}

// Length of the white-space character at the start of `s`, 0 when there is none. The
// non-breaking space is no white space here: it is how the mark-up keeps blanks.
std::size_t bosluk_uzunlugu(std::string_view s) {
  const auto c = static_cast<unsigned char>(s[0]);
  if (c == ' ' || (c >= '\t' && c <= '\r') || (c >= 0x1C && c <= 0x1F)) return 1;
  if (s.starts_with("\xC2\x85")) return 2;
  if (s.size() >= 3 && c == 0xE2 && static_cast<unsigned char>(s[1]) == 0x80) {
    const auto d = static_cast<unsigned char>(s[2]);
    if ((d >= 0x80 && d <= 0x8A) || d == 0xA8 || d == 0xA9) return 3;  // U+2000..200A, 2028/9
  }
  if (s.starts_with("\xE3\x80\x80") || s.starts_with("\xE1\x9A\x80") ||
      s.starts_with("\xE2\x81\x9F"))
    return 3;  // U+3000, U+1680, U+205F
  return 0;
}

std::vector<TextRun> bosluklari_daralt(const std::vector<TextRun>& runs) {
  std::vector<TextRun> cikti;
  bool bekleyen = false, dolu = false;
  std::size_t bekleyen_run = 0;
  for (const TextRun& run : runs) {
    TextRun yeni = run;
    yeni.text.clear();
    cikti.push_back(std::move(yeni));
    const std::string_view s = run.text;
    for (std::size_t i = 0; i < s.size();) {
      if (const std::size_t n = bosluk_uzunlugu(s.substr(i)); n > 0) {
        if (dolu && !bekleyen) {
          bekleyen = true;
          bekleyen_run = cikti.size() - 1;
        }
        i += n;
        continue;
      }
      if (bekleyen) {
        cikti[bekleyen_run].text += ' ';
        bekleyen = false;
      }
      cikti.back().text += s[i++];
      dolu = true;
    }
  }
  std::erase_if(cikti, [](const TextRun& r) { return r.text.empty(); });
  return cikti;
}
}  // namespace

MarkupPieces parse_markup(std::string_view m) {
  MarkupPieces parcalar(1);
  Durum d;
  for (std::size_t i = 0; i < m.size();) {
    if (m[i] == '&') {
      static constexpr std::pair<std::string_view, std::string_view> VARLIKLAR[] = {
          {"&amp;", "&"}, {"&lt;", "<"}, {"&gt;", ">"}, {"&nbsp;", NBSP}};
      bool bulundu = false;
      for (const auto& [ad, karsilik] : VARLIKLAR) {
        if (m.substr(i).starts_with(ad)) {
          ekle(parcalar, d, karsilik);
          i += ad.size();
          bulundu = true;
          break;
        }
      }
      if (!bulundu) ekle(parcalar, d, m.substr(i++, 1));
      continue;
    }
    if (m[i] == '<') {
      const std::size_t son = m.find('>', i);
      if (son != std::string_view::npos) {
        const std::string_view etiket = m.substr(i + 1, son - i - 1);
        bool taninan = true;
        if (etiket == "b")
          ++d.bold;
        else if (etiket == "/b")
          d.bold = std::max(0, d.bold - 1);
        else if (etiket == "i")
          ++d.italic;
        else if (etiket == "/i")
          d.italic = std::max(0, d.italic - 1);
        else if (etiket == "u")
          ++d.under;
        else if (etiket == "/u")
          d.under = std::max(0, d.under - 1);
        else if (etiket == "br/" || etiket == "br /" || etiket == "br")
          parcalar.emplace_back();
        else if (etiket == "/font") {
          if (!d.sizes.empty()) d.sizes.pop_back();
        } else if (const auto boy = font_boyu(etiket))
          d.sizes.push_back(*boy);
        else
          taninan = false;
        if (taninan) {
          i = son + 1;
          continue;
        }
      }
      ekle(parcalar, d, m.substr(i++, 1));
      continue;
    }
    const std::size_t son = m.find_first_of("&<", i);
    const std::size_t bitis = son == std::string_view::npos ? m.size() : son;
    ekle(parcalar, d, m.substr(i, bitis - i));
    i = bitis;
  }
  for (auto& parca : parcalar) parca = bosluklari_daralt(parca);
  return parcalar;
}

namespace {
bool bosluk_glifi(const char* c) {
  return c[0] == ' ' ||
         (static_cast<unsigned char>(c[0]) == 0xC2 && static_cast<unsigned char>(c[1]) == 0xA0);
}

// Spreads the line's slack over its inner blanks. Pango leaves a line unjustified when it
// breaks exactly where a style run ends, so every line is justified here, alike.
void yasla(PangoLayoutLine* line, const char* text, double width) {
  struct Glif {
    PangoGlyphInfo* info;
    bool bosluk;
  };
  std::vector<Glif> glifler;
  for (GSList* r = line->runs; r; r = r->next) {
    auto* run = static_cast<PangoGlyphItem*>(r->data);
    const char* item_text = text + run->item->offset;
    for (int i = 0; i < run->glyphs->num_glyphs; ++i)
      glifler.push_back(
          {&run->glyphs->glyphs[i], bosluk_glifi(item_text + run->glyphs->log_clusters[i])});
  }
  std::size_t son = glifler.size();
  while (son > 0 && glifler[son - 1].bosluk) --son;
  long dolu = 0;
  int adet = 0;
  std::size_t bas = 0;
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

struct ParagraphItem::Laid {
  struct Line {
    std::size_t piece;
    PangoLayoutLine* line;  // owned by the piece's layout
    double x, width;
    int start, length;
  };
  double avail_w = -1;
  double box_w = 0;   // the layout width; lines align within it
  double origin = 0;  // from the item's left edge to the layout's
  double first_size = 0;
  std::vector<PangoLayout*> layouts;
  std::vector<std::string> texts;
  std::vector<Line> lines;
  Laid() = default;
  Laid(const Laid&) = delete;
  Laid& operator=(const Laid&) = delete;
  ~Laid() {
    for (PangoLayout* l : layouts) g_object_unref(l);
  }
};

ParagraphItem::ParagraphItem(std::string markup, ParaStyle style)
    : ParagraphItem(markup, style, std::make_shared<MarkupPieces>(parse_markup(markup))) {}

ParagraphItem::ParagraphItem(std::string markup, ParaStyle style,
                             std::shared_ptr<const MarkupPieces> pieces)
    : markup_(std::move(markup)), style_(std::move(style)), pieces_(std::move(pieces)) {}

const ParagraphItem::Laid& ParagraphItem::lay_out(LayoutContext& c, double avail_w) {
  if (laid_ && std::abs(laid_->avail_w - avail_w) < EPS) return *laid_;
  max_lines_ = static_cast<std::size_t>(-1);
  auto laid = std::make_shared<Laid>();
  laid->avail_w = avail_w;
  const double first = style_.first_line_indent;
  laid->origin = style_.left_indent + std::min(first, 0.0);
  laid->box_w =
      std::max(1.0, avail_w - style_.left_indent - style_.right_indent - std::min(first, 0.0));
  laid->first_size = style_.font_size;

  PangoFontDescription* font = pango_font_description_new();
  pango_font_description_set_family(font, style_.font_name.c_str());
  pango_font_description_set_absolute_size(font, style_.font_size * PANGO_SCALE);

  std::size_t adet = pieces_->size();
  // A trailing forced break ends the last line; it opens no empty one.
  if (adet > 1 && (*pieces_)[adet - 1].empty()) --adet;
  if (adet == 1 && (*pieces_)[0].empty()) adet = 0;
  for (std::size_t k = 0; k < adet; ++k) {
    const auto& runs = (*pieces_)[k];
    std::string text;
    PangoAttrList* attrs = pango_attr_list_new();
    for (const TextRun& run : runs) {
      const auto start = static_cast<guint>(text.size());
      text += run.text;
      const auto end = static_cast<guint>(text.size());
      const auto insert = [&](PangoAttribute* a) {
        a->start_index = start;
        a->end_index = end;
        pango_attr_list_insert(attrs, a);
      };
      if (run.bold) insert(pango_attr_weight_new(PANGO_WEIGHT_BOLD));
      if (run.italic) insert(pango_attr_style_new(PANGO_STYLE_ITALIC));
      if (run.under) insert(pango_attr_underline_new(PANGO_UNDERLINE_SINGLE));
      if (run.size) insert(pango_attr_size_new_absolute(static_cast<int>(*run.size * PANGO_SCALE)));
    }
    pango_attr_list_insert(attrs, pango_attr_insert_hyphens_new(FALSE));
    PangoLayout* layout = pango_layout_new(c.pango());
    pango_layout_set_font_description(layout, font);
    pango_layout_set_width(layout, static_cast<int>(laid->box_w * PANGO_SCALE));
    pango_layout_set_wrap(layout, PANGO_WRAP_WORD_CHAR);
    // A negative indent gives a full first line and indents the others, hence the origin.
    pango_layout_set_indent(layout, k == 0 ? static_cast<int>(first * PANGO_SCALE) : 0);
    pango_layout_set_alignment(layout, PANGO_ALIGN_LEFT);
    pango_layout_set_text(layout, text.data(), static_cast<int>(text.size()));
    pango_layout_set_attributes(layout, attrs);
    pango_attr_list_unref(attrs);
    laid->layouts.push_back(layout);

    const std::size_t ilk_satir = laid->lines.size();
    PangoLayoutIter* iter = pango_layout_get_iter(layout);
    do {
      PangoLayoutLine* line = pango_layout_iter_get_line_readonly(iter);
      PangoRectangle logical;
      pango_layout_iter_get_line_extents(iter, nullptr, &logical);
      laid->lines.push_back({k, line, static_cast<double>(logical.x) / PANGO_SCALE,
                             static_cast<double>(logical.width) / PANGO_SCALE,
                             pango_layout_line_get_start_index(line),
                             pango_layout_line_get_length(line)});
    } while (pango_layout_iter_next_line(iter));
    pango_layout_iter_free(iter);
    // The last line of each piece, before a forced break or the paragraph end, stays ragged.
    if (style_.alignment == Alignment::justify)
      for (std::size_t i = ilk_satir; i + 1 < laid->lines.size(); ++i) {
        auto& l = laid->lines[i];
        yasla(l.line, text.c_str(), laid->box_w - l.x);
        l.width = laid->box_w - l.x;
      }
    laid->texts.push_back(std::move(text));

    if (k == 0 && !laid->lines.empty()) {
      const auto& l0 = laid->lines.front();
      double largest = 0;
      int pos = 0;
      for (const TextRun& run : runs) {
        const int end = pos + static_cast<int>(run.text.size());
        if (pos < l0.start + l0.length && end > l0.start)
          largest = std::max(largest, run.size.value_or(style_.font_size));
        pos = end;
      }
      if (largest > 0) laid->first_size = largest;
    }
  }
  pango_font_description_free(font);
  laid_ = std::move(laid);
  return *laid_;
}

std::size_t ParagraphItem::line_count() const {
  return laid_ ? std::min(laid_->lines.size(), max_lines_) : 0;
}

std::vector<std::string> ParagraphItem::line_texts() const {
  std::vector<std::string> cikti;
  for (std::size_t i = 0; i < line_count(); ++i) {
    const auto& l = laid_->lines[i];
    cikti.push_back(laid_->texts[l.piece].substr(static_cast<std::size_t>(l.start),
                                                 static_cast<std::size_t>(l.length)));
  }
  return cikti;
}

Size ParagraphItem::wrap(LayoutContext& c, double avail_w, double) {
  lay_out(c, avail_w);
  return {avail_w, static_cast<double>(line_count()) * style_.leading};
}

namespace {
// The pieces before and from byte `bayt` of piece `k`.
std::pair<MarkupPieces, MarkupPieces> kes(const MarkupPieces& p, std::size_t k, std::size_t bayt) {
  MarkupPieces once(p.begin(), p.begin() + static_cast<std::ptrdiff_t>(k));
  MarkupPieces sonra;
  std::vector<TextRun> sol, sag;
  std::size_t pos = 0;
  for (const TextRun& run : p[k]) {
    const std::size_t end = pos + run.text.size();
    if (end <= bayt) {
      sol.push_back(run);
    } else if (pos >= bayt) {
      sag.push_back(run);
    } else {
      TextRun a = run, b = run;
      a.text = run.text.substr(0, bayt - pos);
      b.text = run.text.substr(bayt - pos);
      sol.push_back(std::move(a));
      sag.push_back(std::move(b));
    }
    pos = end;
  }
  while (!sol.empty() && sol.back().text.ends_with(' ')) {
    sol.back().text.pop_back();
    if (sol.back().text.empty()) sol.pop_back();
  }
  while (!sag.empty() && sag.front().text.starts_with(' ')) {
    sag.front().text.erase(0, 1);
    if (sag.front().text.empty()) sag.erase(sag.begin());
  }
  if (!sol.empty() || bayt > 0) once.push_back(std::move(sol));
  sonra.push_back(std::move(sag));
  sonra.insert(sonra.end(), p.begin() + static_cast<std::ptrdiff_t>(k) + 1, p.end());
  return {std::move(once), std::move(sonra)};
}
}  // namespace

Flow ParagraphItem::split(LayoutContext& c, double avail_w, double avail_h) {
  lay_out(c, avail_w);
  const std::size_t n = line_count();
  const auto s = static_cast<std::size_t>(std::floor(avail_h / style_.leading + EPS));
  // A single line left at the page end would be an orphan: the paragraph moves on whole.
  if (s <= 1 || s >= n) return {};
  const auto& cut = laid_->lines[s];
  auto [once, sonra] = kes(*pieces_, cut.piece, static_cast<std::size_t>(cut.start));
  auto first = std::shared_ptr<ParagraphItem>(
      new ParagraphItem(markup_, style_, std::make_shared<MarkupPieces>(std::move(once))));
  first->laid_ = laid_;
  first->max_lines_ = s;
  ParaStyle rest_style = style_;
  rest_style.first_line_indent = 0;
  auto rest = std::shared_ptr<ParagraphItem>(
      new ParagraphItem(markup_, rest_style, std::make_shared<MarkupPieces>(std::move(sonra))));
  return {first, rest};
}

void ParagraphItem::draw(cairo_t* cr, double x, double top) {
  if (!laid_) return;
  const double f = style_.alignment == Alignment::centre  ? 0.5
                   : style_.alignment == Alignment::right ? 1.0
                                                          : 0.0;
  cairo_set_source_rgb(cr, 0, 0, 0);
  for (std::size_t i = 0; i < line_count(); ++i) {
    const auto& l = laid_->lines[i];
    const double baseline = top + laid_->first_size + static_cast<double>(i) * style_.leading;
    const double lx = x + laid_->origin + l.x + f * (laid_->box_w - l.x - l.width);
    cairo_move_to(cr, lx, baseline);
    pango_cairo_show_layout_line(cr, l.line);
  }
}

}  // namespace donusum
