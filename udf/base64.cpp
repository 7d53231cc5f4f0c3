#include "udf/base64.hpp"

#include <array>
#include <cstdint>

namespace donusum {
namespace {

constexpr std::string_view ALFABE =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

constexpr std::array<std::int8_t, 128> cozum_tablosu() {
  std::array<std::int8_t, 128> t{};
  for (auto& v : t) v = -1;
  for (std::size_t i = 0; i < ALFABE.size(); ++i)
    t[static_cast<unsigned char>(ALFABE[i])] = static_cast<std::int8_t>(i);
  return t;
}
constexpr auto COZUM = cozum_tablosu();

}  // namespace

std::string base64_kodla(std::string_view b) {
  std::string s;
  s.reserve((b.size() + 2) / 3 * 4);
  std::size_t i = 0;
  for (; i + 3 <= b.size(); i += 3) {
    const std::uint32_t v = static_cast<std::uint8_t>(b[i]) << 16 |
                            static_cast<std::uint8_t>(b[i + 1]) << 8 |
                            static_cast<std::uint8_t>(b[i + 2]);
    s += ALFABE[v >> 18];
    s += ALFABE[(v >> 12) & 63];
    s += ALFABE[(v >> 6) & 63];
    s += ALFABE[v & 63];
  }
  if (const auto kalan = b.size() - i; kalan > 0) {
    std::uint32_t v = static_cast<std::uint8_t>(b[i]) << 16;
    if (kalan == 2) v |= static_cast<std::uint8_t>(b[i + 1]) << 8;
    s += ALFABE[v >> 18];
    s += ALFABE[(v >> 12) & 63];
    s += kalan == 2 ? ALFABE[(v >> 6) & 63] : '=';
    s += '=';
  }
  return s;
}

std::optional<std::string> base64_coz(std::string_view metin) {
  std::string sonuc;
  sonuc.reserve(metin.size() / 4 * 3);
  int konum = 0, dolgu = 0;  // place in the group of four; "=" seen at places 2 and 3
  std::uint32_t birikim = 0;
  for (const char ch : metin) {
    const auto c = static_cast<unsigned char>(ch);
    if (c >= 0x80) return std::nullopt;
    if (c == '=') {
      // Padding completes the last group; "=" where no group needs it is skipped.
      if (konum >= 2 && konum + ++dolgu >= 4) {
        if (konum == 2) {
          sonuc += static_cast<char>(birikim >> 4);
        } else {
          sonuc += static_cast<char>(birikim >> 10);
          sonuc += static_cast<char>(birikim >> 2);
        }
        return sonuc;
      }
      continue;
    }
    const int v = COZUM[c];
    if (v < 0) continue;
    dolgu = 0;
    birikim = birikim << 6 | static_cast<std::uint32_t>(v);
    if (++konum == 4) {
      sonuc += static_cast<char>(birikim >> 16);
      sonuc += static_cast<char>(birikim >> 8);
      sonuc += static_cast<char>(birikim);
      birikim = 0;
      konum = 0;
    }
  }
  if (konum != 0) return std::nullopt;
  return sonuc;
}

}  // namespace donusum
