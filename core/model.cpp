/*
 * Builds segments and paragraphs, converts point sizes and walks the text of a document.
 * segment_texts is the shared walk, and both text_length overloads rest on it. The text form of
 * output_point_size parses its input and leaves the scaling to the numeric form.
 */
#include "core/model.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "core/metin.hpp"
#include "core/utf8.hpp"

namespace donusum {

Segment make_segment(std::string text, bool bold, bool italic, bool under, double size) {
  return Segment{std::move(text), bold, italic, under, size == 0.0 ? DEFAULT_POINT_SIZE : size};
}

Block make_paragraph(std::vector<Segment> segs, int align, double left, double right, double first,
                     double space_above, double space_below, double line_spacing) {
  return Paragraph{align,       left,        right,        first,
                   space_above, space_below, line_spacing, std::move(segs)};
}

double output_point_size(std::optional<double> deger) {
  // NaN is caught first because it would pass through min and max unchanged.
  if (!deger || std::isnan(*deger)) return 9.0;
  // 16 gives 12.0, 10 gives 7.5 and is raised to 8.5, and 40 gives 30 and is cut to 22.0.
  return std::min(std::max(*deger * 0.75, 8.5), 22.0);
}

double output_point_size(std::string_view metin) {
  // A number in text form, surrounding white space allowed, as a user would type it.
  const auto bosluk = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
  while (!metin.empty() && bosluk(metin.front())) metin.remove_prefix(1);
  while (!metin.empty() && bosluk(metin.back())) metin.remove_suffix(1);
  // from_chars does not accept a leading plus sign.
  if (!metin.empty() && metin.front() == '+') metin.remove_prefix(1);
  double deger = 0.0;
  const auto [son, hata] = std::from_chars(metin.data(), metin.data() + metin.size(), deger);
  // The whole text must be a number: "16pt" or "12,5" stops early and gives 9.0.
  if (metin.empty() || hata != std::errc() || son != metin.data() + metin.size())
    return output_point_size(std::nullopt);
  return output_point_size(std::optional<double>(deger));
}

std::string paragraph_text(const Paragraph& p) {
  std::string metin;
  for (const Segment& s : p.segs) metin += s.text;
  return metin;
}

bool segment_texts(const std::vector<Block>& bloklar,
                       const std::function<bool(const std::string&)>& fn) {
  for (const Block& b : bloklar) {
    // Images and page breaks match neither branch and are passed over.
    if (const auto* p = std::get_if<Paragraph>(&b)) {
      for (const Segment& s : p->segs)
        if (!fn(s.text)) return false;
    } else if (const auto* t = std::get_if<Table>(&b)) {
      for (const TableRow& satir : t->rows)
        for (const Cell& hucre : satir.cells)
          if (!segment_texts(hucre, fn)) return false;
    }
  }
  return true;
}

std::size_t text_length(const std::vector<Block>& bloklar) {
  std::size_t n = 0;
  segment_texts(bloklar, [&n](const std::string& metin) {
    n += kod_noktasi_sayisi(metin);
    return true;
  });
  return n;
}

std::size_t text_length(const Document& belge) {
  std::size_t n = text_length(belge.blocks);
  for (const auto* bantlar : {&belge.headers, &belge.footers})
    for (const Band& b : *bantlar) n += text_length(b.blocks);
  return n;
}

}  // namespace donusum
