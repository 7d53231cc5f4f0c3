/*
 * Trims, cleans, compares and hashes text. kirp decodes code points to recognise white space
 * beyond ASCII, while the other functions work on bytes.
 */
#include "core/metin.hpp"

#include "core/utf8.hpp"

namespace donusum {

namespace {
bool bosluk(char32_t c) {
  return c == ' ' || (c >= '\t' && c <= '\r') || (c >= 0x1C && c <= 0x1F) || c == 0x85 ||
         c == 0xA0 || c == 0x1680 || (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 ||
         c == 0x202F || c == 0x205F || c == 0x3000;
}

}  // namespace

std::string_view kirp(std::string_view s) {
  std::size_t bas = 0;
  while (bas < s.size()) {
    const auto [c, n] = utf8_coz(s, bas);
    if (!bosluk(c)) break;
    bas += n;
  }
  // UTF-8 is decoded forwards, so the end is found by remembering where the last non-space
  // character stopped: "  a b " gives bas 2 and son 5. Input of white space alone gives an empty
  // view. The result points into the caller's text and must not outlive it.
  std::size_t son = bas;
  for (std::size_t i = bas; i < s.size();) {
    const auto [c, n] = utf8_coz(s, i);
    i += n;
    if (!bosluk(c)) son = i;
  }
  return s.substr(bas, son - bas);
}

std::string denetimsiz(std::string_view s) {
  std::string sonuc;
  sonuc.reserve(s.size());
  for (std::size_t i = 0; i < s.size(); ++i) {
    const auto c = static_cast<unsigned char>(s[i]);
    const auto sonraki = i + 1 < s.size() ? static_cast<unsigned char>(s[i + 1]) : 0;
    if (c < 0x20) {
      sonuc += "\uFFFD";
    } else if (c == 0xC2 && sonraki >= 0x80 && sonraki <= 0x9F) {  // U+0080 to U+009F
      sonuc += "\uFFFD";
      // Skips the second byte of the pair, so C2 85 becomes one replacement character.
      ++i;
    } else {
      sonuc += static_cast<char>(c);
    }
  }
  return sonuc;
}

std::string kucuk_harf(std::string_view metin) {
  std::string s(metin);
  for (char& c : s)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return s;
}

bool esit_harf_duyarsiz(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
    if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
    if (x != y) return false;
  }
  return true;
}

std::uint64_t fnv1a(std::string_view s) {
  std::uint64_t h = 14695981039346656037ull;
  // Without the unsigned cast, bytes from 0x80 up could be sign-extended and change the hash.
  for (const char c : s) h = (h ^ static_cast<unsigned char>(c)) * 1099511628211ull;
  return h;
}

}  // namespace donusum
