// The inline mark-up of PDF paragraphs, parsed and laid out into a narrow column: measured a
// stretch at a time, split at a page end, and drawn (blank runs joined to their neighbours).
#include <cairo-pdf.h>

#include <cstdint>
#include <string>

#include "core/hatalar.hpp"
#include "pdf_out/motor/paragraph.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* veri, std::size_t boyut) {
  using namespace donusum;
  const std::string girdi(reinterpret_cast<const char*>(veri), boyut);
  (void)parse_markup(girdi);
  static LayoutContext baglam;
  ParaStyle stil;
  stil.font_name = "Liberation Sans";
  stil.font_size = 9;
  stil.leading = 11.25;
  stil.alignment = boyut % 2 ? Alignment::justify : Alignment::centre;
  stil.first_line_indent = boyut % 3 ? -10 : 14;
  cairo_surface_t* yuzey = cairo_pdf_surface_create_for_stream(
      [](void*, const unsigned char*, unsigned int) { return CAIRO_STATUS_SUCCESS; }, nullptr, 200,
      200);
  cairo_t* cr = cairo_create(yuzey);
  try {
    auto p = std::make_shared<ParagraphItem>(girdi, stil);
    p->wrap(baglam, 60, 100);
    Flow parcalar = p->split(baglam, 60, 100);
    if (parcalar.empty()) parcalar = {p};
    for (const FlowablePtr& f : parcalar) {
      f->wrap(baglam, 60, 1e6);
      f->draw(cr, 0, 0);
    }
  } catch (const DuzenHatasi&) {
    // A character that lands on no line is reported, not lost.
  }
  cairo_destroy(cr);
  cairo_surface_destroy(yuzey);
  return 0;
}
