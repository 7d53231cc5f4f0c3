/*
 * Locale-independent text helpers: numbers are written and parsed, white space trimmed, code
 * points encoded as UTF-8 and names compared by bytes. Both number readers pass their text through
 * the trimmer first, which in turn asks the white-space test how many bytes to skip. Nothing here
 * keeps state, and unreadable numbers come back as an empty optional rather than an exception.
 */
#include "udf/udf_bicimi.hpp"

#include <charconv>
#include <cmath>
#include <limits>

namespace donusum {

std::string genel_sayi(double deger) {
  char tampon[64];
  // Six significant digits with trailing zeros dropped: 0.1 + 0.2 gives "0.3", 1234567 gives
  // "1.23457e+06".
  const auto sonuc = std::to_chars(tampon, tampon + sizeof tampon, deger,
                                   std::chars_format::general, 6);
  return std::string(tampon, sonuc.ptr);
}

// Tests only the start of the text; `uzunluk` is written only when the result is true, so callers
// must not use it otherwise.
bool bosluk_mu(std::string_view m, std::size_t& uzunluk) {
  if (m.empty()) return false;
  const auto c = static_cast<unsigned char>(m[0]);
  if (c == ' ' || (c >= '\t' && c <= '\r') || (c >= 0x1C && c <= 0x1F)) {
    uzunluk = 1;
    return true;
  }
  // U+0085, U+00A0 and the spaces of U+1680, U+2000..U+200A, U+2028/9, U+202F, U+205F, U+3000.
  if (m.size() >= 2 && c == 0xC2 && (static_cast<unsigned char>(m[1]) == 0x85 ||
                                     static_cast<unsigned char>(m[1]) == 0xA0)) {
    uzunluk = 2;
    return true;
  }
  if (m.size() >= 3) {
    const auto b = static_cast<unsigned char>(m[1]), d = static_cast<unsigned char>(m[2]);
    const bool bosluk = (c == 0xE1 && b == 0x9A && d == 0x80) ||
                        (c == 0xE2 && b == 0x80 && (d <= 0x8A || d == 0xA8 || d == 0xA9 ||
                                                    d == 0xAF)) ||
                        (c == 0xE2 && b == 0x81 && d == 0x9F) ||
                        (c == 0xE3 && b == 0x80 && d == 0x80);
    if (bosluk) {
      uzunluk = 3;
      return true;
    }
  }
  return false;
}

std::string_view kirp(std::string_view m) {
  std::size_t n = 0;
  while (bosluk_mu(m, n)) m.remove_prefix(n);
  // Trailing white space: find the last position from which only white space follows.
  std::size_t son = 0, i = 0;
  while (i < m.size()) {
    if (bosluk_mu(m.substr(i), n)) {
      i += n;
    } else {
      // Steps over a whole code point, so the cut never splits a multi-byte character. For "a b "
      // `son` becomes 1, then 3, and the last space leaves it there.
      ++i;
      while (i < m.size() && (static_cast<unsigned char>(m[i]) & 0xC0) == 0x80) ++i;
      son = i;
    }
  }
  return m.substr(0, son);
}

std::optional<double> sayi_oku(std::string_view metin) {
  metin = kirp(metin);
  // std::from_chars accepts no leading plus sign, so one is dropped here.
  if (!metin.empty() && metin.front() == '+') metin.remove_prefix(1);
  if (metin.empty() || metin.front() == '+') return std::nullopt;
  double deger = 0.0;
  const auto [son, hata] = std::from_chars(metin.data(), metin.data() + metin.size(), deger);
  // Text left over, as in "12pt", means no number; from_chars also reads "inf" and "nan", which
  // the finite test turns away.
  if (hata != std::errc() || son != metin.data() + metin.size() || !std::isfinite(deger))
    return std::nullopt;
  return deger;
}

std::optional<long long> tam_sayi_oku(std::string_view metin) {
  metin = kirp(metin);
  if (!metin.empty() && metin.front() == '+') metin.remove_prefix(1);
  if (metin.empty() || metin.front() == '+') return std::nullopt;
  long long deger = 0;
  const auto [son, hata] = std::from_chars(metin.data(), metin.data() + metin.size(), deger);
  // Overflow yields none instead of a clamped value, and "3.0" fails because parsing stops at the
  // point.
  if (hata != std::errc() || son != metin.data() + metin.size()) return std::nullopt;
  return deger;
}

void utf8_ekle(std::string& s, char32_t c) {
  if (c < 0x80) {
    s += static_cast<char>(c);
  } else if (c < 0x800) {
    // U+0131 becomes C4 B1: 0x131 >> 6 is 4, and the low six bits are 0x31.
    s += static_cast<char>(0xC0 | (c >> 6));
    s += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    s += static_cast<char>(0xE0 | (c >> 12));
    s += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    s += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    s += static_cast<char>(0xF0 | (c >> 18));
    s += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    s += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    s += static_cast<char>(0x80 | (c & 0x3F));
  }
}

bool esit_harf_duyarsiz(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    // Only ASCII letters fold, so "I" matches "i" but never the two-byte "ı".
    if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
    if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
    if (x != y) return false;
  }
  return true;
}

}  // namespace donusum
