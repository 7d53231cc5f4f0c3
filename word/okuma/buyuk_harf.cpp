#include "word/okuma/buyuk_harf.hpp"

#include "core/utf8.hpp"

namespace donusum {
namespace {

// Pairs of capital and small letter next to each other, the capital on the even code (or on
// the odd one where `tek_buyuk`).
struct Cift {
  char32_t ilk, son;
  bool tek_buyuk;
};
constexpr Cift CIFTLER[] = {
    {0x0100, 0x012F, false}, {0x0132, 0x0137, false}, {0x0139, 0x0148, true},
    {0x014A, 0x0177, false}, {0x0179, 0x017E, true},  {0x01DE, 0x01EF, false},
    {0x01F8, 0x021F, false}, {0x0460, 0x0481, false}, {0x048A, 0x04BF, false},
    {0x04C1, 0x04CE, true},  {0x04D0, 0x052F, false}, {0x1E00, 0x1E95, false},
    {0x1EA0, 0x1EFF, false},
};

char32_t buyugu(char32_t c, bool turkce) {
  if (c >= 'a' && c <= 'z') return c == 'i' && turkce ? 0x0130 : c - 0x20;
  if (c < 0x80) return c;
  if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return c - 0x20;
  if (c == 0xFF) return 0x0178;
  if (c == 0x0131) return 'I';                                             // dotless ı
  if (c == 0x017F) return 'S';                                             // long s
  if (c >= 0x03B1 && c <= 0x03C9) return c == 0x03C2 ? 0x03A3 : c - 0x20;  // Greek, final sigma
  switch (c) {
    case 0x03AC:
      return 0x0386;
    case 0x03AD:
      return 0x0388;
    case 0x03AE:
      return 0x0389;
    case 0x03AF:
      return 0x038A;
    case 0x03CC:
      return 0x038C;
    case 0x03CD:
      return 0x038E;
    case 0x03CE:
      return 0x038F;
    default:
      break;
  }
  if (c >= 0x0430 && c <= 0x044F) return c - 0x20;  // Cyrillic
  if (c >= 0x0450 && c <= 0x045F) return c - 0x50;
  for (const Cift& cift : CIFTLER)
    if (c >= cift.ilk && c <= cift.son) {
      // The small letter follows its capital.
      const bool kucuk = (c % 2 == 0) == cift.tek_buyuk;
      return kucuk ? c - 1 : c;
    }
  return c;
}

}  // namespace

std::string buyuk_harfle(std::string_view metin, bool turkce) {
  std::string sonuc;
  sonuc.reserve(metin.size());
  for (std::size_t i = 0; i < metin.size();) {
    const auto [c, boy] = utf8_coz(metin, i);
    if (boy == 1 && c >= 0x80) {
      sonuc += metin[i++];  // broken bytes stay as they are
      continue;
    }
    const char32_t buyuk = buyugu(c, turkce);
    if (buyuk == c)
      sonuc.append(metin.substr(i, boy));
    else
      utf8_ekle(sonuc, buyuk);
    i += boy;
  }
  return sonuc;
}

}  // namespace donusum
