/*
 * Turns a small inline mark-up into styled text runs, with a separate list of runs for each piece
 * between line breaks. parse_markup scans once from left to right, keeping the open styles in a
 * MarkupState and passing text to add_text, which stamps it with the current style. When the scan
 * is over, collapse_blanks tidies the white space of each piece on its own. Tags and entities it
 * does not know stay as literal text, so no input is rejected.
 */
#include "pdf_out/motor/markup.hpp"

#include <algorithm>
#include <charconv>
#include <utility>

namespace donusum {

namespace {
constexpr std::string_view NBSP = "\xC2\xA0";

// Counters instead of flags let tags nest: after two bold tags and one closing tag the text is
// still bold. The last entry of `sizes` is in force, and an empty list means no size was given.
struct MarkupState {
  int bold = 0, italic = 0, under = 0;
  std::vector<double> sizes;
};

void add_text(MarkupPieces& parcalar, const MarkupState& d, std::string_view metin) {
  auto& parca = parcalar.back();
  const std::optional<double> boy =
      d.sizes.empty() ? std::nullopt : std::optional<double>(d.sizes.back());
  if (!parca.empty()) {
    // Text in an unchanged style extends the last run, so a stretch interrupted by an entity still
    // ends up as one run.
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
std::optional<double> font_size_of(std::string_view etiket) {
  constexpr std::string_view ON = "font size=\"";
  if (!etiket.starts_with(ON) || !etiket.ends_with("\"")) return std::nullopt;
  // ON is 11 characters long, so a 14-character tag with size 12 yields the 2 characters between
  // the quotes.
  const std::string_view sayi = etiket.substr(ON.size(), etiket.size() - ON.size() - 1);
  double deger = 0;
  const auto [son, hata] = std::from_chars(sayi.data(), sayi.data() + sayi.size(), deger);
  // The whole value must be a number, so 12pt is refused; the negated comparison also refuses NaN.
  if (hata != std::errc() || son != sayi.data() + sayi.size() || !(deger > 0)) return std::nullopt;
  return deger;
}

// Length of the white-space character at the start of `s`, 0 when there is none. The
// non-breaking space is no white space here: it is how the mark-up keeps blanks.
std::size_t blank_length(std::string_view s) {
  const auto c = static_cast<unsigned char>(s[0]);
  // A tab lies just below this range and so stays in the text.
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

std::vector<TextRun> collapse_blanks(const std::vector<TextRun>& runs) {
  std::vector<TextRun> cikti;
  cikti.reserve(runs.size());
  // A blank is held back until more text follows, which drops blanks at both ends of the piece;
  // `dolu` says that text has been seen. The single space goes into the run where the gap began:
  // "a " followed by " b" becomes "a " and "b".
  bool bekleyen = false, dolu = false;
  std::size_t bekleyen_run = 0;
  for (const TextRun& run : runs) {
    cikti.push_back({std::string(), run.bold, run.italic, run.under, run.size});
    const std::string_view s = run.text;
    for (std::size_t i = 0; i < s.size();) {
      if (const std::size_t n = blank_length(s.substr(i)); n > 0) {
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
      // The characters up to the next blank go over at once; a byte past ASCII may begin one.
      std::size_t j = i + 1;
      while (j < s.size()) {
        const auto c = static_cast<unsigned char>(s[j]);
        if (c > ' ' && c < 0x80) {
          ++j;
        } else if (blank_length(s.substr(j)) == 0) {
          ++j;
        } else {
          break;
        }
      }
      cikti.back().text.append(s.substr(i, j - i));
      i = j;
      dolu = true;
    }
  }
  // Empty runs go last because bekleyen_run is an index into this list.
  std::erase_if(cikti, [](const TextRun& r) { return r.text.empty(); });
  return cikti;
}
}  // namespace

MarkupPieces parse_markup(std::string_view m) {
  MarkupPieces parcalar(1);
  MarkupState d;
  for (std::size_t i = 0; i < m.size();) {
    if (m[i] == '&') {
      static constexpr std::pair<std::string_view, std::string_view> VARLIKLAR[] = {
          {"&amp;", "&"}, {"&lt;", "<"}, {"&gt;", ">"}, {"&nbsp;", NBSP}};
      bool bulundu = false;
      for (const auto& [ad, karsilik] : VARLIKLAR) {
        if (m.substr(i).starts_with(ad)) {
          add_text(parcalar, d, karsilik);
          // Stepping over the whole entity keeps its result from being read again, so an escaped
          // ampersand followed by "lt;" does not turn into a bracket.
          i += ad.size();
          bulundu = true;
          break;
        }
      }
      if (!bulundu) add_text(parcalar, d, m.substr(i++, 1));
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
        } else if (const auto boy = font_size_of(etiket))
          d.sizes.push_back(*boy);
        else
          taninan = false;
        if (taninan) {
          i = son + 1;
          continue;
        }
      }
      // An unclosed or unknown tag gives up just its opening bracket as text; the scan goes on
      // right behind it, so entities inside are still decoded.
      add_text(parcalar, d, m.substr(i++, 1));
      continue;
    }
    const std::size_t son = m.find_first_of("&<", i);
    const std::size_t bitis = son == std::string_view::npos ? m.size() : son;
    add_text(parcalar, d, m.substr(i, bitis - i));
    i = bitis;
  }
  // Working piece by piece makes blanks around a line break vanish, while two breaks in a row
  // leave an empty piece between them.
  for (auto& parca : parcalar) parca = collapse_blanks(parca);
  return parcalar;
}

}  // namespace donusum
