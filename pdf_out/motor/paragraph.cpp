#include "pdf_out/motor/paragraph.hpp"

#include <pango/pangocairo.h>

#include <algorithm>
#include <charconv>
#include <cmath>

#include "core/hatalar.hpp"
#include "core/utf8.hpp"
#include "core/yollar.hpp"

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
  if (c == ' ' || (c >= '\n' && c <= '\r') || (c >= 0x1C && c <= 0x1F)) return 1;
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

// Tab stops every `aralik` points from the frame's left edge, for a layout whose left edge lies
// `sol` points into the frame and which is `genislik` wide. A hanging indent of `asili` points
// is a stop of its own, as in Word, and clears the regular stops before it.
void sekmeleri_kur(PangoLayout* layout, double sol, double genislik, double aralik, double asili) {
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
void yasla(PangoLayoutLine* line, const char* text, double width) {
  struct Glyph {
    PangoGlyphInfo* info;
    bool bosluk;
    bool sekme;
  };
  std::vector<Glyph> glifler;
  for (GSList* r = line->runs; r; r = r->next) {
    auto* run = static_cast<PangoGlyphItem*>(r->data);
    const char* item_text = text + run->item->offset;
    for (int i = 0; i < run->glyphs->num_glyphs; ++i) {
      const char* c = item_text + run->glyphs->log_clusters[i];
      glifler.push_back({&run->glyphs->glyphs[i], bosluk_glifi(c), *c == '\t'});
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

struct ParagraphItem::Chunk {
  PangoLayout* layout;
  explicit Chunk(PangoLayout* l) : layout(l) {}
  Chunk(const Chunk&) = delete;
  Chunk& operator=(const Chunk&) = delete;
  ~Chunk() { g_object_unref(layout); }
};

namespace {
// Bytes laid out at a time: Pango lays out such a stretch quickly and far within its 32-bit
// widths (a line of 10^6 characters overflows them and comes back as one line of width 0).
constexpr std::size_t PARCA_BAYT = 4096;
// A line may overhang its box by this much before its characters count as not placed.
constexpr double TASMA_PAYI = 1.0;
constexpr double EN_BUYUK_PUNTO = 10000;

std::shared_ptr<const ParagraphItem::Text> metin_kur(std::string isaret) {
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
std::pair<std::size_t, std::size_t> runs_within(const ParagraphItem::Text::Piece& p, std::size_t bas,
                                            std::size_t son) {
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
std::size_t kesim(const std::string& s, std::size_t bas, std::size_t boy) {
  for (std::size_t i = bas + boy; i > bas + boy / 2; --i)
    if (s[i - 1] == ' ') return i;
  // Pango shapes a word again for every line it breaks off, so a word gets shorter stretches.
  std::size_t son = bas + boy / 16;
  while (son > bas + 1 && devam_bayti(s[son])) --son;
  return son;
}

// One grapheme at most: a box narrower than a single letter still holds it.
bool tek_harf(PangoLayout* layout, const PangoLayoutLine* line) {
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
}  // namespace

ParagraphItem::ParagraphItem(std::string markup, ParaStyle style)
    : style_(std::move(style)), text_(metin_kur(std::move(markup))) {
  end_ = {text_->pieces.size(), 0};
  next_ = start_;
}

const std::string& ParagraphItem::markup() const { return *text_->markup; }

void ParagraphItem::reset(double avail_w) {
  avail_w_ = avail_w;
  lines_.clear();
  next_ = start_;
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
  for (;;) {
    const bool sonuncu = parca_sonu - bas <= boy;
    const std::size_t son = sonuncu ? parca_sonu : kesim(p.text, bas, boy);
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
      sekmeleri_kur(layout, origin + asma, genislik, style_.tab_interval,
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
      if (lbas == beklenen && (l.width <= l.room + TASMA_PAYI || tek_harf(layout, line)))
        yerlesen += kod_noktasi_sayisi(std::string_view(metin + lbas, lboy));
      beklenen = lbas + lboy;
      // The last line of each piece, before a forced break or the paragraph end, stays ragged.
      if (style_.alignment == Alignment::justify && !(parca_biter && i + 1 == tutulan)) {
        yasla(line, metin, l.room);
        l.width = l.room;
      }
      double en_buyuk = 0;
      const auto [q0, q1] = runs_within(p, l.start.byte, l.start.byte + lboy);
      for (std::size_t r = q0; r < q1; ++r)
        en_buyuk = std::max(en_buyuk, p.runs[r].size.value_or(style_.font_size));
      l.size = en_buyuk > 0 ? en_buyuk : style_.font_size;
      lines_.push_back(std::move(l));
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

namespace {
bool alti_cizili(const PangoGlyphItem* run) {
  for (const GSList* a = run->item->analysis.extra_attrs; a; a = a->next) {
    const auto* nit = static_cast<const PangoAttribute*>(a->data);
    if (nit->klass->type == PANGO_ATTR_UNDERLINE &&
        reinterpret_cast<const PangoAttrInt*>(nit)->value != PANGO_UNDERLINE_NONE)
      return true;
  }
  return false;
}

void alt_cizgiyi_kaldir(PangoGlyphItem* run) {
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

bool yalniz_bosluk(const char* text, const PangoGlyphItem* run) {
  if (run->glyphs->num_glyphs == 0) return false;
  for (int i = 0; i < run->glyphs->num_glyphs; ++i)
    if (const char* c = text + run->item->offset + run->glyphs->log_clusters[i];
        !bosluk_glifi(c) && *c != '\t')
      return false;
  return true;
}

// Pango draws a tab as no glyph at all, which leaves no character in the text layer: words
// either side would read as one. Each tab becomes a space glyph with the tab's advance.
void sekmeleri_bosluk_yap(PangoLayoutLine* line, const char* text) {
  for (GSList* r = line->runs; r; r = r->next) {
    auto* run = static_cast<PangoGlyphItem*>(r->data);
    hb_font_t* hb = pango_font_get_hb_font(run->item->analysis.font);
    hb_codepoint_t bosluk = 0;
    if (!hb || !hb_font_get_nominal_glyph(hb, ' ', &bosluk)) continue;
    for (int i = 0; i < run->glyphs->num_glyphs; ++i)
      if (text[run->item->offset + run->glyphs->log_clusters[i]] == '\t')
        run->glyphs->glyphs[i].glyph = bosluk;
  }
}

int genislik(const PangoGlyphString* g) {
  int w = 0;
  for (int i = 0; i < g->num_glyphs; ++i) w += g->glyphs[i].geometry.width;
  return w;
}

// An underline drawn by hand, as Pango would draw it under a run in that font.
struct ElCizgisi {
  PangoFont* font;
  int x, w;  // Pango units from the line start
};

// cairo 1.16 drops a text operation that has no ink, so a run made only of blanks (between
// a bold and an italic word) would reach the PDF as a gap, not as a space character. Such a
// run joins a neighbouring run: its blanks are set in that run's font with their own advance,
// so the line looks the same and the text layer gets its spaces. Where the two differ in
// underline, the joined run's underlines are drawn by hand.
std::vector<ElCizgisi> bosluk_kosularini_birlestir(PangoLayoutLine* line, const char* text) {
  std::vector<ElCizgisi> cizgiler;
  std::vector<PangoGlyphItem*> runs;
  for (GSList* r = line->runs; r; r = r->next)
    runs.push_back(static_cast<PangoGlyphItem*>(r->data));
  for (std::size_t i = 0; i < runs.size(); ++i) {
    PangoGlyphItem* r = runs[i];
    if (!r || !yalniz_bosluk(text, r) || r->item->analysis.level % 2) continue;
    PangoGlyphItem* once = nullptr;
    PangoGlyphItem* sonra = nullptr;
    for (std::size_t j = i; j-- > 0;)
      if (runs[j]) {
        once = runs[j];
        break;
      }
    if (i + 1 < runs.size()) sonra = runs[i + 1];
    const auto bitisik = [&](PangoGlyphItem* a, PangoGlyphItem* b) {
      return a && b && a->item->analysis.level % 2 == 0 && b->item->analysis.level % 2 == 0 &&
             a->item->offset + a->item->length == b->item->offset;
    };
    if (!bitisik(once, r)) once = nullptr;
    if (!bitisik(r, sonra)) sonra = nullptr;
    if (sonra && yalniz_bosluk(text, sonra)) sonra = nullptr;
    const bool cizili = alti_cizili(r);
    PangoGlyphItem* komsu = once && alti_cizili(once) == cizili     ? once
                            : sonra && alti_cizili(sonra) == cizili ? sonra
                            : once                                  ? once
                                                                    : sonra;
    if (!komsu) continue;
    hb_font_t* hb = pango_font_get_hb_font(komsu->item->analysis.font);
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
    if (alti_cizili(komsu) != cizili) {
      int x = 0;
      for (PangoGlyphItem* q : runs) {
        if (q == komsu || q == r) break;
        if (q) x += genislik(q->glyphs);
      }
      const int wr = genislik(r->glyphs), wk = genislik(komsu->glyphs);
      const bool r_once = komsu == sonra;
      if (cizili) cizgiler.push_back({r->item->analysis.font, r_once ? x : x + wk, wr});
      if (alti_cizili(komsu))
        cizgiler.push_back({komsu->item->analysis.font, r_once ? x + wr : x, wk});
      alt_cizgiyi_kaldir(komsu);
    }
    PangoGlyphString* g = komsu->glyphs;
    const int nk = g->num_glyphs, nr = r->glyphs->num_glyphs;
    pango_glyph_string_set_size(g, nk + nr);
    if (komsu == once) {
      for (int j = 0; j < nr; ++j) {
        g->glyphs[nk + j] = bosluklar[j];
        g->log_clusters[nk + j] =
            r->glyphs->log_clusters[j] + (r->item->offset - komsu->item->offset);
      }
    } else {
      for (int j = nk; j-- > 0;) {
        g->glyphs[j + nr] = g->glyphs[j];
        g->log_clusters[j + nr] = g->log_clusters[j] + (komsu->item->offset - r->item->offset);
      }
      for (int j = 0; j < nr; ++j) {
        g->glyphs[j] = bosluklar[j];
        g->log_clusters[j] = r->glyphs->log_clusters[j];
      }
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
// The glyphs of consecutive runs in one font, shown in one text operation: cairo's PDF
// surface records and analyses every operation on its own, and a paragraph is mostly one
// font. The glyphs are placed exactly as Pango's cairo renderer places them, with
// the same clusters, so the page and its text layer stay as they were.
class GlifDizisi {
 public:
  explicit GlifDizisi(cairo_t* cr) : cr_(cr) {}
  GlifDizisi(const GlifDizisi&) = delete;
  GlifDizisi& operator=(const GlifDizisi&) = delete;
  ~GlifDizisi() { bosalt(); }

  // Adds the line's runs when every one of them is drawn as plain glyphs; otherwise draws
  // nothing and returns false, and the line goes to Pango's renderer.
  bool satir_ekle(PangoLayoutLine* line, const char* text, double x, double y) {
    for (GSList* r = line->runs; r; r = r->next)
      if (!duz_kosu(static_cast<PangoGlyphItem*>(r->data))) return false;
    int x_off = 0;
    for (GSList* r = line->runs; r; r = r->next) {
      auto* run = static_cast<PangoGlyphItem*>(r->data);
      kosu_ekle(run, text, x, y, x_off);
      x_off += pango_glyph_string_get_width(run->glyphs);
    }
    return true;
  }

  // Shows what was gathered; comes before anything else is drawn.
  void bosalt() {
    if (!kumeler_.empty()) {
      cairo_save(cr_);
      cairo_set_scaled_font(cr_, font_);
      cairo_show_text_glyphs(cr_, metin_.data(), static_cast<int>(metin_.size()), glifler_.data(),
                             static_cast<int>(glifler_.size()), kumeler_.data(),
                             static_cast<int>(kumeler_.size()),
                             static_cast<cairo_text_cluster_flags_t>(0));
      cairo_restore(cr_);
    }
    glifler_.clear();
    kumeler_.clear();
    metin_.clear();
    font_ = nullptr;
  }

 private:
  // A left-to-right run of known glyphs whose attributes draw nothing beyond them.
  static bool duz_kosu(const PangoGlyphItem* run) {
    if (run->item->analysis.level % 2 || run->y_offset != 0 || run->start_x_offset != 0 ||
        run->end_x_offset != 0 ||
        (run->item->analysis.flags & PANGO_ANALYSIS_FLAG_CENTERED_BASELINE))
      return false;
    if (!PANGO_IS_CAIRO_FONT(run->item->analysis.font)) return false;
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

  void kosu_ekle(PangoGlyphItem* run, const char* text, double x, double y, int x_off) {
    cairo_scaled_font_t* font =
        pango_cairo_font_get_scaled_font(PANGO_CAIRO_FONT(run->item->analysis.font));
    if (font != font_) {
      bosalt();
      font_ = font;
    }
    // As pango_cairo_show_layout_line: the run's origin in doubles, each glyph from it.
    const double base_x = x + static_cast<double>(x_off) / PANGO_SCALE;
    const double base_y = y;
    int x_position = 0;
    for (int i = 0; i < run->glyphs->num_glyphs; ++i) {
      const PangoGlyphInfo& gi = run->glyphs->glyphs[i];
      const double cx =
          base_x + static_cast<double>(x_position + gi.geometry.x_offset) / PANGO_SCALE;
      const double cy = gi.geometry.y_offset == 0
                            ? base_y
                            : base_y + static_cast<double>(gi.geometry.y_offset) / PANGO_SCALE;
      if (gi.glyph != PANGO_GLYPH_EMPTY) glifler_.push_back({gi.glyph, cx, cy});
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
      const int son = j == n ? run->item->length : kume[j];
      int adet = 0;
      for (int g = i; g < j; ++g) adet += run->glyphs->glyphs[g].glyph != PANGO_GLYPH_EMPTY;
      kumeler_.push_back({son - bayt, adet});
      bayt = son;
      i = j;
    }
    metin_.append(bas, static_cast<std::size_t>(run->item->length));
  }

  cairo_t* cr_;
  cairo_scaled_font_t* font_ = nullptr;
  std::vector<cairo_glyph_t> glifler_;
  std::vector<cairo_text_cluster_t> kumeler_;
  std::string metin_;
};
}  // namespace

void ParagraphItem::draw(cairo_t* cr, double x, double top) {
  if (lines_.empty()) return;
  const double f = style_.alignment == Alignment::centre  ? 0.5
                   : style_.alignment == Alignment::right ? 1.0
                                                          : 0.0;
  cairo_set_source_rgb(cr, 0, 0, 0);
  GlifDizisi glifler(cr);
  for (std::size_t i = 0; i < lines_.size(); ++i) {
    const Line& l = lines_[i];
    const double baseline = top + lines_.front().size + static_cast<double>(i) * style_.leading;
    const double lx = x + l.x + f * (l.room - l.width);
    sekmeleri_bosluk_yap(l.line, pango_layout_get_text(l.chunk->layout));
    const auto cizgiler =
        bosluk_kosularini_birlestir(l.line, pango_layout_get_text(l.chunk->layout));
    cairo_move_to(cr, lx, baseline);
    // Pango's renderer takes its origin from the current point, in user space.
    double ux = 0, uy = 0;
    cairo_get_current_point(cr, &ux, &uy);
    if (!glifler.satir_ekle(l.line, pango_layout_get_text(l.chunk->layout), ux, uy)) {
      glifler.bosalt();
      pango_cairo_show_layout_line(cr, l.line);
    }
    if (!cizgiler.empty()) glifler.bosalt();
    for (const ElCizgisi& c : cizgiler) {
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
