#include "pdf_out/motor/layout.hpp"

#include <cairo-pdf.h>
#include <pango/pangocairo.h>

#include <charconv>
#include <cmath>
#include <deque>
#include <exception>
#include <optional>
#include <string_view>
#include <unordered_set>
#include <utility>

#include "core/hatalar.hpp"
#include "pdf_out/motor/cairo_reason.hpp"
#include "pdf_out/motor/image_item.hpp"
#include "pdf_out/motor/word_lines.hpp"

namespace donusum {

namespace {
// Slack in points for sums of doubles: an item that ends this little below the floor still counts
// as fitting.
constexpr double EPS = 1e-6;

std::string points_text(double v) {
  char tampon[32];
  const auto sonuc = std::to_chars(tampon, tampon + sizeof tampon, v, std::chars_format::fixed, 1);
  return std::string(tampon, sonuc.ptr);
}

// The item's kind as the user reads it in an error line; kinds of items made elsewhere pass
// unchanged.
std::string kind_name(const Flowable& f) {
  static constexpr std::pair<std::string_view, std::string_view> ADLAR[] = {
      {"paragraph", "paragraf"},   {"spacer", "boşluk"},
      {"image", "resim"},          {"table", "tablo"},
      {"pagebreak", "sayfa sonu"}, {"condpagebreak", "koşullu sayfa sonu"}};
  const std::string_view tur = f.kind();
  for (const auto& [kind, ad] : ADLAR)
    if (kind == tur) return std::string(ad);
  return std::string(tur);
}
}  // namespace

PangoFontMap* fontconfig_font_map() {
  return pango_cairo_font_map_new_for_font_type(CAIRO_FONT_TYPE_FT);
}

LayoutContext::LayoutContext(const FontMapMaker& make_map) : map_(make_map()) {
  // Points throughout. Set on the map too: Pango measures each font's metrics in a context of
  // its own made from the map, and with one resolution it shares the fonts looked up for ours
  // instead of asking fontconfig a second time. Setting it empties the map's caches, so a
  // shared map is set once.
  if (pango_cairo_font_map_get_resolution(PANGO_CAIRO_FONT_MAP(map_)) != 72)
    pango_cairo_font_map_set_resolution(PANGO_CAIRO_FONT_MAP(map_), 72);
  context_ = pango_font_map_create_context(map_);
  pango_cairo_context_set_resolution(context_, 72);
  // Pango copies the options, so they can be destroyed as soon as they are set.
  cairo_font_options_t* secenek = cairo_font_options_create();
  // Unhinted metrics keep advances exact at every size, as they are in the PDF.
  cairo_font_options_set_hint_metrics(secenek, CAIRO_HINT_METRICS_OFF);
  cairo_font_options_set_hint_style(secenek, CAIRO_HINT_STYLE_NONE);
  pango_cairo_context_set_font_options(context_, secenek);
  cairo_font_options_destroy(secenek);
  // By default Pango rounds positions to whole units, which are whole points at this resolution:
  // an advance of 5.4 would become 5.
  pango_context_set_round_glyph_positions(context_, FALSE);
  pango_context_set_language(context_, pango_language_from_string("tr"));
}

LayoutContext::~LayoutContext() {
  words_.reset();
  g_object_unref(context_);
  g_object_unref(map_);
}

WordCache& LayoutContext::words() {
  if (!words_) words_ = std::make_unique<WordCache>(context_);
  return *words_;
}

// Padding comes off on both sides: a width of 595 with margins of 72 and padding 6 leaves 595 -
// 144 - 12 = 439. cursor_ reads top_, so top_ must stay declared before it.
Frame::Frame(const PageSetup& p)
    : x0_(p.left + p.padding),
      top_(p.top + p.padding),
      floor_(p.height - p.bottom - p.padding),
      w_(p.width - p.left - p.right - 2 * p.padding),
      cursor_(top_) {}

// Space before is dropped at the frame top; between items the larger of the two spaces wins.
double Frame::gap(const Flowable& f) const {
  if (at_top_) return 0;
  // The cursor already includes the previous space after, so only the excess is added: 6 after and
  // 10 before give 4 more, 10 in total.
  return std::max(f.space_before() - prev_space_after_, 0.0);
}

bool Frame::add(LayoutContext& c, Flowable& f, cairo_t* cr, Size* placed_size, double* placed_x,
                double* placed_top) {
  const double s = gap(f);
  const double h = floor_ - cursor_ - s;
  if (h <= 0) return false;
  const Size size = f.wrap(c, w_, h);
  const double bottom = cursor_ + s + size.h;
  if (bottom > floor_ + EPS) return false;
  // Items wider than the frame are centred too, so they overhang both sides evenly.
  const double x = f.h_align() == HAlign::centre  ? x0_ + (w_ - size.w) / 2
                   : f.h_align() == HAlign::right ? x0_ + w_ - size.w
                                                  : x0_;
  const double top = cursor_ + s;
  f.draw(cr, x, top);
  if (placed_size) *placed_size = size;
  if (placed_x) *placed_x = x;
  if (placed_top) *placed_top = top;
  // Space after may run past the floor; the next item then finds no room.
  const double next = bottom + f.space_after();
  if (next != cursor_) at_top_ = false;
  cursor_ = next;
  prev_space_after_ = f.space_after();
  return true;
}

// Offers the item the same height as add does, gap included, so a first piece cut here fits when
// add places it next.
Flow Frame::split(LayoutContext& c, Flowable& f) {
  const double h = floor_ - cursor_ - gap(f);
  if (h <= 0) return {};
  return f.split(c, w_, h);
}

struct PdfSurface::Output {
  PdfSink sink;
  std::string bytes;  // when there is no sink
  std::size_t* written;
  std::exception_ptr error;
};

namespace {
// cairo cannot carry an exception: what the sink throws is kept for check_sink, and cairo is
// told the write failed, after which it writes nothing more.
cairo_status_t write_bytes(void* kapanis, const unsigned char* veri, unsigned int uzunluk) {
  auto* cikti = static_cast<PdfSurface::Output*>(kapanis);
  if (cikti->error) return CAIRO_STATUS_WRITE_ERROR;
  const std::string_view parca(reinterpret_cast<const char*>(veri), uzunluk);
  try {
    if (cikti->sink)
      cikti->sink(parca);
    else
      cikti->bytes.append(parca);
  } catch (...) {
    cikti->error = std::current_exception();
    return CAIRO_STATUS_WRITE_ERROR;
  }
  *cikti->written += uzunluk;
  return CAIRO_STATUS_SUCCESS;
}
}  // namespace

PdfSurface::PdfSurface(double w, double h, const std::string& title, PdfSink sink)
    : output_(std::make_unique<Output>(Output{std::move(sink), {}, &written_, nullptr})),
      surface_(cairo_pdf_surface_create_for_stream(write_bytes, output_.get(), w, h)),
      cr_(cairo_create(surface_)) {
  cairo_pdf_surface_set_metadata(surface_, CAIRO_PDF_METADATA_TITLE, title.c_str());
}

// Runs with both pointers null after a completed finish, and with live ones when an exception ends
// the layout early. Destroying the surface may still write to bytes_, which outlives this body.
PdfSurface::~PdfSurface() {
  if (cr_) cairo_destroy(cr_);
  if (surface_) cairo_surface_destroy(surface_);
}

void PdfSurface::check_sink() const {
  if (output_->error) std::rethrow_exception(output_->error);
}

void check_cairo(cairo_t* cr) {
  if (const cairo_status_t durum = cairo_status(cr); durum != CAIRO_STATUS_SUCCESS)
    throw PdfHatasi("PDF çizilemedi: " + cairo_reason(durum));
  if (const cairo_status_t durum = cairo_surface_status(cairo_get_target(cr));
      durum != CAIRO_STATUS_SUCCESS)
    throw PdfHatasi("PDF çizilemedi: " + cairo_reason(durum));
}

std::string PdfSurface::finish() {
  check_sink();
  check_cairo(cr_);
  cairo_destroy(cr_);
  cr_ = nullptr;
  cairo_surface_finish(surface_);
  check_sink();
  if (const cairo_status_t durum = cairo_surface_status(surface_); durum != CAIRO_STATUS_SUCCESS)
    throw PdfHatasi("PDF yazılamadı: " + cairo_reason(durum));
  cairo_surface_destroy(surface_);
  surface_ = nullptr;
  return std::move(output_->bytes);
}

std::string DocTemplate::build(LayoutContext& c, Flow flow, const PageCallback& on_page,
                               LayoutRecord* record) {
  std::string pdf;
  write(
      c, std::move(flow), on_page, [&](std::string_view parca) { pdf += parca; }, record);
  return pdf;
}

namespace {
// A flow that is all there already, handed over at once.
FlowSource whole_flow(Flow& flow) {
  return [&flow](Flow& next) {
    if (flow.empty()) return false;
    next = std::move(flow);
    flow.clear();
    return true;
  };
}
}  // namespace

void DocTemplate::write(LayoutContext& c, Flow flow, const PageCallback& on_page,
                        const PdfSink& sink, LayoutRecord* record) {
  write(c, whole_flow(flow), on_page, sink, record);
}

void DocTemplate::write(LayoutContext& c, const FlowSource& flow, const PageCallback& on_page,
                        const PdfSink& sink, LayoutRecord* record) {
  PdfSurface pdf(page_.width, page_.height, title_, sink);
  cairo_t* cr = pdf.cr();
  run(c, flow, on_page, record, cr, [&](int page) {
    pdf.check_sink();
    check_cairo(cr);
    cairo_show_page(cr);
    pdf.check_sink();
    if (pdf.size() > budget_.max_bytes)
      throw ButceHatasi("belge çok büyük: PDF " + std::to_string(page) + ". sayfada " +
                        std::to_string(pdf.size() >> 20) + " MB (en çok " +
                        std::to_string(budget_.max_bytes >> 20) + " MB)");
    return true;
  });
  pdf.finish();
}

void DocTemplate::draw_first_page(LayoutContext& c, Flow flow, const PageCallback& on_page,
                                  cairo_t* cr) {
  run(c, whole_flow(flow), on_page, nullptr, cr, [&](int) {
    check_cairo(cr);
    return false;
  });
}

void DocTemplate::run(LayoutContext& c, const FlowSource& flow, const PageCallback& on_page,
                      LayoutRecord* record, cairo_t* cr,
                      const std::function<bool(int page)>& page_done) {
  PageImages resimler;
  resimler.attach(cr);
  std::deque<FlowablePtr> queue;
  Flow next;
  // The next items of the flow once the queue has run dry; false at the flow's end.
  const auto refill = [&] {
    while (queue.empty()) {
      next.clear();
      if (!flow(next)) return false;
      for (FlowablePtr& f : next) queue.push_back(std::move(f));
    }
    return true;
  };
  const auto pop = [&] { queue.pop_front(); };
  std::optional<Frame> frame;
  int page = 0;
  bool open = false;

  // Pages begin lazily, so a trailing page break adds no blank page.
  const auto begin_page = [&] {
    ++page;
    if (static_cast<std::size_t>(page) > budget_.max_pages)
      throw ButceHatasi("belge çok uzun: " + std::to_string(budget_.max_pages) +
                        " sayfadan fazlası yazılmaz");
    if (std::chrono::steady_clock::now() > budget_.deadline)
      throw ButceHatasi("belge süre sınırını aştı: " + std::to_string(page - 1) +
                        " sayfa yazılmışken süre doldu");
    resimler.new_page();
    if (record) record->push_back({page_.width, page_.height, {}});
    PageCanvas canvas(cr, c, page_, page);
    if (on_page) on_page(canvas);
    // The page's headers and footers may need more room than its margins give.
    PageSetup govde = page_;
    govde.top = std::max(govde.top, canvas.reserved_top() - govde.padding);
    govde.bottom = std::max(govde.bottom, canvas.reserved_bottom() - govde.padding);
    frame.emplace(govde);
    open = true;
  };
  // Whether to go on after the page.
  const auto end_page = [&] {
    open = false;
    return page_done(page);
  };
  const auto place = [&](Flowable& f) {
    Size size;
    double x = 0, top = 0;
    if (!frame->add(c, f, cr, &size, &x, &top)) return false;
    if (record) record->back().items.push_back({f.kind(), x, top, size.w, size.h});
    return true;
  };

  while (!queue.empty() || refill()) {
    const FlowablePtr f = queue.front();
    if (!open) begin_page();
    if (dynamic_cast<PageBreakItem*>(f.get())) {
      pop();
      if (!end_page()) return;
      continue;
    }
    if (const auto* kosul = dynamic_cast<CondPageBreak*>(f.get())) {
      pop();
      if (!frame->at_top() && frame->avail_h() < kosul->height() && !end_page()) return;
      continue;
    }
    if (place(*f)) {
      pop();
      continue;
    }
    Flow parts = frame->split(c, *f);
    if (!parts.empty()) {
      pop();
      if (!place(*parts.front()))
        throw DuzenHatasi("öğe bölünemedi: " + kind_name(*f) + ", sayfa " + std::to_string(page));
      for (auto it = parts.rbegin(); it != std::prev(parts.rend()); ++it) queue.push_front(*it);
      continue;
    }
    if (frame->at_top()) {
      const Size size = f->wrap(c, frame->avail_w(), frame->avail_h());
      throw DuzenHatasi("öğe sayfaya sığmıyor: " + kind_name(*f) + " " + points_text(size.w) +
                        " × " + points_text(size.h) + " pt, çerçeve " +
                        points_text(frame->avail_w()) + " × " + points_text(frame->avail_h()) +
                        " pt, sayfa " + std::to_string(page));
    }
    if (!end_page()) return;
  }
  if (page == 0) begin_page();
  if (open) end_page();
}

}  // namespace donusum
