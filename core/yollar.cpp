/*
 * Converts between filesystem paths and UTF-8 text, and repairs or lowers such text. Text taken
 * from a path passes through the repair; text made into a path is used as it stands. The functions
 * share no state.
 */
#include "core/yollar.hpp"

#include <cstdint>

namespace donusum {

std::string utf8_onar(std::string_view s) {
  std::string sonuc;
  sonuc.reserve(s.size());
  const auto n = s.size();
  std::size_t i = 0;
  while (i < n) {
    const auto c = static_cast<std::uint8_t>(s[i]);
    std::size_t uzunluk = 0;
    std::uint32_t alt = 0x80, ust = 0xBF;  // bounds of the second byte
    if (c < 0x80) {  // a run of ASCII goes over whole
      std::size_t j = i + 1;
      while (j < n && static_cast<std::uint8_t>(s[j]) < 0x80) ++j;
      sonuc.append(s.substr(i, j - i));
      i = j;
      continue;
    } else if (c >= 0xC2 && c <= 0xDF) {
      uzunluk = 2;
    } else if (c >= 0xE0 && c <= 0xEF) {
      uzunluk = 3;
      // A lower second byte would be an overlong form: E0 80 80 would spell U+0000 in three bytes.
      if (c == 0xE0) alt = 0xA0;
      if (c == 0xED) ust = 0x9F;  // no surrogates
    } else if (c >= 0xF0 && c <= 0xF4) {
      uzunluk = 4;
      if (c == 0xF0) alt = 0x90;
      // F4 90 would start past U+10FFFF, the last code point.
      if (c == 0xF4) ust = 0x8F;
    }
    // Maximal subpart rule: one U+FFFD per broken prefix, as decoders agree on.
    std::size_t j = i + 1;
    bool gecerli = uzunluk > 0;
    for (std::size_t k = 1; gecerli && k < uzunluk; ++k, ++j) {
      if (j >= n) {
        gecerli = false;
        break;
      }
      const auto d = static_cast<std::uint8_t>(s[j]);
      const std::uint32_t a = k == 1 ? alt : 0x80, u = k == 1 ? ust : 0xBF;
      if (d < a || d > u) {
        gecerli = false;
        break;
      }
    }
    if (gecerli) {
      sonuc.append(s.substr(i, uzunluk));
      i += uzunluk;
    } else {
      sonuc += "\xEF\xBF\xBD";
      // j stands on the byte that broke the sequence, which is read again as a possible start: E2
      // 82 41 gives one U+FFFD, then A.
      i = uzunluk > 0 ? j : i + 1;
    }
  }
  return sonuc;
}

std::string yol_metni(const std::filesystem::path& yol) {
  const std::u8string u8 = yol.u8string();
  return utf8_onar(std::string_view(reinterpret_cast<const char*>(u8.data()), u8.size()));
}

std::filesystem::path utf8_yol(std::string_view metin) {
  // char8_t makes the path read the bytes as UTF-8, not in the platform's narrow encoding.
  return std::filesystem::path(
      std::u8string(reinterpret_cast<const char8_t*>(metin.data()), metin.size()));
}

std::string kucuk_harf(std::string_view metin) {
  std::string s(metin);
  // Bytes of multi-byte characters fall outside A-Z, so İ stays unchanged.
  for (char& c : s)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return s;
}

}  // namespace donusum
