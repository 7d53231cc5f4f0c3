#include "core/metin.hpp"

#include <charconv>

namespace donusum {

namespace {
bool bosluk(char32_t c) {
  return c == ' ' || (c >= '\t' && c <= '\r') || (c >= 0x1C && c <= 0x1F) || c == 0x85 ||
         c == 0xA0 || c == 0x1680 || (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 ||
         c == 0x202F || c == 0x205F || c == 0x3000;
}

// The code point starting at byte i, and its length; broken bytes count as one each.
std::pair<char32_t, std::size_t> coz(std::string_view s, std::size_t i) {
  const auto c = static_cast<unsigned char>(s[i]);
  const std::size_t n = c < 0x80         ? 1
                        : (c >> 5) == 6  ? 2
                        : (c >> 4) == 14 ? 3
                        : (c >> 3) == 30 ? 4
                                         : 1;
  if (n == 1 || i + n > s.size()) return {c, 1};
  char32_t k = c & (0xFF >> (n + 1));
  for (std::size_t j = 1; j < n; ++j) k = (k << 6) | (static_cast<unsigned char>(s[i + j]) & 0x3F);
  return {k, n};
}
}  // namespace

std::string_view kirp(std::string_view s) {
  std::size_t bas = 0;
  while (bas < s.size()) {
    const auto [c, n] = coz(s, bas);
    if (!bosluk(c)) break;
    bas += n;
  }
  std::size_t son = bas;
  for (std::size_t i = bas; i < s.size();) {
    const auto [c, n] = coz(s, i);
    i += n;
    if (!bosluk(c)) son = i;
  }
  return s.substr(bas, son - bas);
}

std::string genel_sayi(double deger) {
  char tampon[32];
  const auto sonuc =
      std::to_chars(tampon, tampon + sizeof tampon, deger, std::chars_format::general, 6);
  return std::string(tampon, sonuc.ptr);
}

std::size_t kod_noktasi_sayisi(std::string_view s) {
  std::size_t adet = 0;
  for (const char c : s) adet += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  return adet;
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
      ++i;
    } else {
      sonuc += static_cast<char>(c);
    }
  }
  return sonuc;
}

std::uint64_t fnv1a(std::string_view s) {
  std::uint64_t h = 14695981039346656037ull;
  for (const char c : s) h = (h ^ static_cast<unsigned char>(c)) * 1099511628211ull;
  return h;
}

}  // namespace donusum
