#include "udf/html_metne.hpp"

#include <algorithm>
#include <cstdint>
#include <iterator>

#include "udf/udf_bicimi.hpp"

namespace donusum {
namespace {

struct HtmlVarligi {
  std::string_view ad;
  std::string_view deger;
};
struct SayisalDegisim {
  char32_t kod;
  std::string_view deger;
};
#include "udf/html5_varliklari.inc"

// Longest name part of a named reference, in code points, as HTML5 parsers bound it.
constexpr std::size_t EN_UZUN_AD = 32;

const HtmlVarligi* varlik_bul(std::string_view ad) {
  const auto it =
      std::lower_bound(std::begin(HTML5_VARLIKLARI), std::end(HTML5_VARLIKLARI), ad,
                       [](const HtmlVarligi& v, std::string_view a) { return v.ad < a; });
  return it != std::end(HTML5_VARLIKLARI) && it->ad == ad ? it : nullptr;
}

bool ondalik(char c) { return c >= '0' && c <= '9'; }
bool onaltilik(char c) { return ondalik(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }
int onaltilik_deger(char c) {
  return ondalik(c) ? c - '0' : (c >= 'a' ? c - 'a' + 10 : c - 'A' + 10);
}

// The character of a numeric reference under HTML5's replacement rules.
void sayisal_ekle(std::string& s, std::uint64_t kod) {
  const auto degisim = std::find_if(std::begin(SAYISAL_DEGISIMLER), std::end(SAYISAL_DEGISIMLER),
                                    [&](const SayisalDegisim& d) { return d.kod == kod; });
  if (degisim != std::end(SAYISAL_DEGISIMLER)) {
    s += degisim->deger;
  } else if ((kod >= 0xD800 && kod <= 0xDFFF) || kod > 0x10FFFF) {
    s += "\xEF\xBF\xBD";
  } else if (!std::binary_search(std::begin(YASAK_KOD_NOKTALARI), std::end(YASAK_KOD_NOKTALARI),
                                 static_cast<char32_t>(kod))) {
    utf8_ekle(s, static_cast<char32_t>(kod));
  }
}

// Lower-case ASCII prefix test at `i`.
bool onek_mi(std::string_view s, std::size_t i, std::string_view onek) {
  if (s.size() - i < onek.size()) return false;
  for (std::size_t k = 0; k < onek.size(); ++k) {
    char c = s[i + k];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != onek[k]) return false;
  }
  return true;
}

bool ascii_bosluk(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// Replaces each tag that starts, after "<" and optional white space, with one of the words and
// runs to the next ">".
std::string etiketleri_degistir(std::string_view s, std::initializer_list<std::string_view> sozler,
                                std::string_view yerine) {
  std::string t;
  t.reserve(s.size());
  std::size_t i = 0;
  while (i < s.size()) {
    if (s[i] == '<') {
      std::size_t j = i + 1;
      while (j < s.size() && ascii_bosluk(s[j])) ++j;
      const bool uyar = std::any_of(sozler.begin(), sozler.end(),
                                    [&](std::string_view soz) { return onek_mi(s, j, soz); });
      if (uyar) {
        if (const std::size_t son = s.find('>', j); son != std::string_view::npos) {
          t += yerine;
          i = son + 1;
          continue;
        }
      }
    }
    t += s[i++];
  }
  return t;
}

// Removes every "<", one or more characters other than ">", and ">".
std::string etiketleri_sil(std::string_view s) {
  std::string t;
  t.reserve(s.size());
  std::size_t i = 0;
  while (i < s.size()) {
    if (s[i] == '<' && i + 1 < s.size() && s[i + 1] != '>') {
      if (const std::size_t son = s.find('>', i + 1); son != std::string_view::npos) {
        i = son + 1;
        continue;
      }
    }
    t += s[i++];
  }
  return t;
}

}  // namespace

std::string html_cozumle(std::string_view s) {
  std::string t;
  t.reserve(s.size());
  std::size_t i = 0;
  while (i < s.size()) {
    const std::size_t amp = s.find('&', i);
    if (amp == std::string_view::npos) {
      t += s.substr(i);
      break;
    }
    t += s.substr(i, amp - i);
    i = amp + 1;
    if (i < s.size() && s[i] == '#') {
      std::size_t j = i + 1;
      const bool hex =
          j < s.size() && (s[j] == 'x' || s[j] == 'X') && j + 1 < s.size() && onaltilik(s[j + 1]);
      if (hex) ++j;
      const std::size_t rakam_basi = j;
      std::uint64_t kod = 0;
      while (j < s.size() && (hex ? onaltilik(s[j]) : ondalik(s[j]))) {
        // Saturates: any value beyond U+10FFFF is replaced alike.
        if (kod <= 0x10FFFF) kod = kod * (hex ? 16 : 10) + onaltilik_deger(s[j]);
        ++j;
      }
      if (j == rakam_basi) {
        t += '&';
        continue;
      }
      if (j < s.size() && s[j] == ';') ++j;
      sayisal_ekle(t, kod);
      i = j;
      continue;
    }
    // Name part: up to 32 code points other than tab, line feed, form feed, space, "<", "&",
    // "#" and ";", then an optional ";".
    std::size_t j = i, kod_noktasi = 0;
    while (j < s.size() && kod_noktasi < EN_UZUN_AD) {
      const char c = s[j];
      if (c == '\t' || c == '\n' || c == '\f' || c == ' ' || c == '<' || c == '&' || c == '#' ||
          c == ';')
        break;
      ++j;
      while (j < s.size() && (static_cast<unsigned char>(s[j]) & 0xC0) == 0x80) ++j;
      ++kod_noktasi;
    }
    if (j == i) {
      t += '&';
      continue;
    }
    if (j < s.size() && s[j] == ';') ++j;
    const std::string_view ad = s.substr(i, j - i);
    if (const HtmlVarligi* v = varlik_bul(ad)) {
      t += v->deger;
      i = j;
      continue;
    }
    // The longest prefix of at least two characters that names a reference allowed without ";".
    bool bulundu = false;
    for (std::size_t x = ad.size() - 1; x >= 2; --x) {
      if (const HtmlVarligi* v = varlik_bul(ad.substr(0, x))) {
        t += v->deger;
        t += ad.substr(x);
        bulundu = true;
        break;
      }
    }
    if (!bulundu) {
      t += '&';
      t += ad;
    }
    i = j;
  }
  return t;
}

std::string html_metne(std::string_view s) {
  std::string t = html_cozumle(s);
  if (t.find('<') == std::string::npos) return t;
  t = etiketleri_degistir(t, {"br", "/tr", "/table"}, "\n");
  t = etiketleri_degistir(t, {"/td"}, "\t");
  t = etiketleri_sil(t);
  // Runs of three or more line feeds become two.
  std::string u;
  u.reserve(t.size());
  std::size_t dizi = 0;
  for (const char c : t) {
    dizi = c == '\n' ? dizi + 1 : 0;
    if (dizi <= 2) u += c;
  }
  const std::size_t bas = u.find_first_not_of('\n');
  if (bas == std::string::npos) return {};
  return u.substr(bas, u.find_last_not_of('\n') + 1 - bas);
}

}  // namespace donusum
