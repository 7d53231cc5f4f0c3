/*
 * Turns bytes into Base64 text and back. Both directions share one alphabet: the encoder indexes
 * it directly, the decoder goes through a reverse table built from it at compile time. Each moves
 * 24 bits at a time, three bytes against four characters, and handles a short last group apart.
 * The decoder returns at the "=" that completes a group, so text after it is not looked at.
 */
#include "udf/base64.hpp"

#include <array>
#include <cstdint>

namespace donusum {
namespace {

constexpr std::string_view ALFABE =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Only ASCII has a slot, so a byte must be checked against 0x80 before the lookup; -1 marks
// characters outside the alphabet.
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
    // A single byte left, "M" (0x4D), gives indexes 19 and 16 and so "TQ==".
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
  // Written into room made beforehand; three bytes per four characters at most.
  std::string sonuc(metin.size() / 4 * 3 + 3, '\0');
  std::size_t yazilan = 0;
  const auto yaz = [&](std::uint32_t b) { sonuc[yazilan++] = static_cast<char>(b); };
  int konum = 0, dolgu = 0;  // place in the group of four; "=" seen at places 2 and 3
  std::uint32_t birikim = 0;
  for (const char ch : metin) {
    const auto c = static_cast<unsigned char>(ch);
    if (c >= 0x80) return std::nullopt;
    // At place 2 two "=" are needed, at place 3 one; an alphabet character in between resets the
    // count.
    if (c == '=') {
      // Padding completes the last group; "=" where no group needs it is skipped.
      if (konum >= 2 && konum + ++dolgu >= 4) {
        if (konum == 2) {
          // Two characters hold 12 bits; the low 4 are filler and dropped.
          yaz(birikim >> 4);
        } else {
          yaz(birikim >> 10);
          yaz(birikim >> 2);
        }
        sonuc.resize(yazilan);
        return sonuc;
      }
      continue;
    }
    const int v = COZUM[c];
    if (v < 0) continue;
    dolgu = 0;
    birikim = birikim << 6 | static_cast<std::uint32_t>(v);
    if (++konum == 4) {
      yaz(birikim >> 16);
      yaz(birikim >> 8);
      yaz(birikim);
      birikim = 0;
      konum = 0;
    }
  }
  if (konum != 0) return std::nullopt;
  sonuc.resize(yazilan);
  return sonuc;
}

}  // namespace donusum
