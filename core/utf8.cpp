/*
 * Decodes, cuts, counts, checks, repairs and encodes UTF-8 held in plain strings. The first three
 * tell bytes apart by their top bits, while the validator and the repairer each apply the same
 * stricter table of lead bytes and second-byte bounds. A change to that table in one belongs in
 * the other too, or repaired text may no longer pass the validator.
 */
#include "core/utf8.hpp"

#include <cstdint>
#include <cstring>

namespace donusum {

std::pair<char32_t, std::size_t> utf8_coz(std::string_view s, std::size_t i) {
  // Read before any length check, so i must lie inside the text.
  const auto c = static_cast<unsigned char>(s[i]);
  const std::size_t n = c < 0x80         ? 1
                        : (c >> 5) == 6  ? 2
                        : (c >> 4) == 14 ? 3
                        : (c >> 3) == 30 ? 4
                                         : 1;
  if (n == 1 || i + n > s.size()) return {c, 1};
  // The mask keeps the lead byte's payload: 0x1F, 0x0F or 0x07 for n of 2, 3 or 4. For E2 82 AC, k
  // goes 0x2, 0x82, 0x20AC.
  char32_t k = c & (0xFF >> (n + 1));
  for (std::size_t j = 1; j < n; ++j) {
    if (!devam_bayti(s[i + j])) return {c, 1};
    k = (k << 6) | (static_cast<unsigned char>(s[i + j]) & 0x3F);
  }
  return {k, n};
}

std::string_view utf8_basi(std::string_view s, std::size_t n) {
  std::size_t i = 0;
  // k advances on starting bytes only, so the cut falls before a code point and not inside one:
  // "aéb" with n = 2 stops at byte 3.
  for (std::size_t k = 0; i < s.size(); ++i)
    if (!devam_bayti(s[i]) && k++ == n) break;
  return s.substr(0, i);
}

std::size_t kod_noktasi_sayisi(std::string_view s) {
  std::size_t adet = 0;
  for (const char c : s) adet += !devam_bayti(c);
  return adet;
}

bool gecerli_utf8(std::string_view s) {
  const auto* p = reinterpret_cast<const unsigned char*>(s.data());
  const auto* son = p + s.size();
  while (p < son) {
    // Eight ASCII bytes at a time, the common case; a group holding others goes by character.
    if (son - p >= 8) {
      std::uint64_t sekiz;
      std::memcpy(&sekiz, p, 8);
      // A set top bit marks a byte as non-ASCII, and the test holds in either byte order.
      if ((sekiz & 0x8080808080808080ULL) == 0) {
        p += 8;
        continue;
      }
    }
    // A sequence may straddle the group's end and carry p up to three bytes past it, so length
    // checks go by son.
    const auto* grup_sonu = son - p >= 8 ? p + 8 : son;
    while (p < grup_sonu) {
      if (*p < 0x80) {
        ++p;
        continue;
      }
      int n = 0;
      unsigned alt = 0x80, ust = 0xBF;
      if (*p >= 0xC2 && *p <= 0xDF) {
        n = 1;
      } else if (*p >= 0xE0 && *p <= 0xEF) {
        n = 2;
        if (*p == 0xE0) alt = 0xA0;
        if (*p == 0xED) ust = 0x9F;
      } else if (*p >= 0xF0 && *p <= 0xF4) {
        n = 3;
        if (*p == 0xF0) alt = 0x90;
        if (*p == 0xF4) ust = 0x8F;
      } else {
        return false;
      }
      // The length test comes first, so that p[1] to p[n] exist when read.
      if (son - p <= n || p[1] < alt || p[1] > ust) return false;
      for (int k = 2; k <= n; ++k)
        if (p[k] < 0x80 || p[k] > 0xBF) return false;
      p += n + 1;
    }
  }
  return true;
}

std::string utf8_onar(std::string_view s) {
  std::string sonuc;
  sonuc.reserve(s.size());
  const auto n = s.size();
  std::size_t i = 0;
  while (i < n) {
    const auto c = static_cast<std::uint8_t>(s[i]);
    std::size_t uzunluk = 0;
    std::uint32_t alt = 0x80, ust = 0xBF;  // bounds of the second byte
    if (c < 0x80) {                        // a run of ASCII goes over whole
      std::size_t j = i + 1;
      while (j < n && static_cast<std::uint8_t>(s[j]) < 0x80) ++j;
      sonuc.append(s.substr(i, j - i));
      i = j;
      continue;
    } else if (c >= 0xC2 && c <= 0xDF) {
      uzunluk = 2;
    } else if (c >= 0xE0 && c <= 0xEF) {
      uzunluk = 3;
      if (c == 0xE0) alt = 0xA0;
      if (c == 0xED) ust = 0x9F;  // no surrogates
    } else if (c >= 0xF0 && c <= 0xF4) {
      uzunluk = 4;
      if (c == 0xF0) alt = 0x90;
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
      // j rests on the byte that broke the sequence, which is then read again as a possible start:
      // E2 82 41 gives one U+FFFD and "A". A byte that cannot lead is replaced alone, so C0 80
      // gives two.
      i = uzunluk > 0 ? j : i + 1;
    }
  }
  return sonuc;
}

void utf8_ekle(std::string& s, char32_t c) {
  if (c < 0x80) {
    s += static_cast<char>(c);
  } else if (c < 0x800) {
    s += static_cast<char>(0xC0 | (c >> 6));
    s += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    // U+20AC takes this branch: 0xE0 | 0x2, 0x80 | 0x02 and 0x80 | 0x2C give E2 82 AC.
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

}  // namespace donusum
