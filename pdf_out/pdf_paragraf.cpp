#include "pdf_out/pdf_paragraf.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "core/metin.hpp"
#include "core/sayi.hpp"
#include "core/xml_kacis.hpp"
#include "pdf_out/fontlar.hpp"

namespace donusum {

namespace {
constexpr double VARSAYILAN_BOY = 9.0;  // output_point_size(DEFAULT_POINT_SIZE)
constexpr double TABLO_EN_KUCUK = 11.25;
// Word's default tab stops, 1.25 cm apart, in UDF units: UDF carries tabs, not their stops.
constexpr double SEKME_ARALIGI = 35.4;

// Right-aligned text keeps no runs of blanks and tabs: they would push the line out.
std::string bosluklari_tekle(std::string_view s) {
  std::string cikti;
  for (std::size_t i = 0; i < s.size();) {
    std::size_t j = i;
    while (j < s.size() && (s[j] == ' ' || s[j] == '\t')) ++j;
    if (j - i >= 2) {
      cikti += ' ';
      i = j;
    } else {
      cikti += s[i++];
    }
  }
  return cikti;
}

std::string degistir(std::string_view s, char eski, std::string_view yeni) {
  std::string cikti;
  for (const char c : s) {
    if (c == eski)
      cikti += yeni;
    else
      cikti += c;
  }
  return cikti;
}
}  // namespace

FlowablePtr pdf_paragraf(const Paragraph& b, bool tablo_ici) {
  double en_buyuk = VARSAYILAN_BOY;
  // A blank paragraph is a blank line of its size, empty segments included.
  double bos_boy = b.segs.empty() ? VARSAYILAN_BOY : 0.0;
  std::string isaret;
  for (const Segment& seg : b.segs) {
    std::string metin = b.align == 2 ? bosluklari_tekle(seg.text) : seg.text;
    metin = xml_kacir(metin, XmlKacis::yalin);
    double boy = output_point_size(std::optional<double>(seg.size));
    if (tablo_ici) boy = std::max(boy, TABLO_EN_KUCUK);
    bos_boy = std::max(bos_boy, boy);
    if (metin.empty()) continue;
    en_buyuk = std::max(en_buyuk, boy);
    if (std::abs(boy - VARSAYILAN_BOY) > 0.01)
      metin = "<font size=\"" + genel_sayi(boy) + "\">" + metin + "</font>";
    if (seg.bold) metin = "<b>" + metin + "</b>";
    if (seg.italic) metin = "<i>" + metin + "</i>";
    if (seg.under) metin = "<u>" + metin + "</u>";
    isaret += metin;
  }
  isaret = degistir(isaret, '\n', "<br/>");
  const double ek_aralik = std::max(0.0, b.line_spacing) * UDF_MARGIN_SCALE;
  const double once = std::max(0.0, b.space_above) * UDF_MARGIN_SCALE;
  const double sonra = std::max(1.0, b.space_below * UDF_MARGIN_SCALE);
  // As high as the line and the spacing the paragraph would take with one letter in it.
  if (kirp(isaret).empty() && isaret.find('\t') == std::string::npos)
    return std::make_shared<Spacer>(1, once + bos_boy * 1.25 + ek_aralik + sonra);
  if (tablo_ici) en_buyuk = std::max(en_buyuk, TABLO_EN_KUCUK);

  ParaStyle stil;
  stil.name = "p";
  stil.font_name = PDF_FONT();
  stil.font_size = en_buyuk;
  stil.leading = en_buyuk * 1.25 + ek_aralik;
  stil.tab_interval = SEKME_ARALIGI * UDF_MARGIN_SCALE;
  const auto hiza = HIZA.find(b.align);
  stil.alignment = hiza == HIZA.end() ? Alignment::left : hiza->second;
  stil.left_indent = b.left * UDF_MARGIN_SCALE;
  stil.right_indent = b.right * UDF_MARGIN_SCALE;
  stil.first_line_indent = b.first * UDF_MARGIN_SCALE;
  stil.space_before = once;
  stil.space_after = sonra;
  return std::make_shared<ParagraphItem>(std::move(isaret), std::move(stil));
}

}  // namespace donusum
