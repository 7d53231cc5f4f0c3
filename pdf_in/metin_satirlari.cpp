#include "pdf_in/metin_satirlari.hpp"

#include <algorithm>
#include <optional>

#include "core/utf8.hpp"

namespace donusum {
namespace {

bool bos_mu(const std::string& metin) {
  return std::all_of(metin.begin(), metin.end(), [](unsigned char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
  });
}

std::string kirp(const std::string& metin) {
  const auto bas = metin.find_first_not_of(" \t\r\n");
  if (bas == std::string::npos) return {};
  return metin.substr(bas, metin.find_last_not_of(" \t\r\n") - bas + 1);
}

// A line so far: its whole extent, and the extent of its tallest word, against which new words
// are measured (so that a chain of shifted words cannot creep down into the next line).
struct Grup {
  double top, bottom;
  double ref_top, ref_bottom;
  std::vector<MetinKutusu> kelimeler;
};

// Points a block may reach into the one beside it.
constexpr double KENAR_PAYI_SATIR = 1.0;

bool ayni_satir(const Grup& g, const MetinKutusu& k) {
  const double ortak = std::min(g.ref_bottom, k.alt) - std::max(g.ref_top, k.ust);
  const double alcak = std::min(g.ref_bottom - g.ref_top, k.alt - k.ust);
  // Boxes without height (some fonts give none) share a line when they touch.
  if (alcak <= 0) return ortak >= 0;
  return ortak > 0 && ortak >= SATIR_ORTUSME_ORANI * alcak;
}

void karakterleri_ekle(const MetinKutusu& k, std::vector<PdfKarakter>& chars) {
  std::size_t i = 0;
  for (std::size_t b = 0; b < k.metin.size(); ++b) {
    if (devam_bayti(k.metin[b])) continue;
    PdfKarakter c;
    if (k.boyut > 0) c.boyut = k.boyut;
    if (const std::string* ad = karakter_fontu(k, i); ad && !ad->empty()) c.font_adi = *ad;
    chars.push_back(std::move(c));
    ++i;
  }
}

// The code points of UTF-8 text as byte ranges [start, end).
std::vector<std::pair<std::size_t, std::size_t>> kod_noktalari(const std::string& s) {
  std::vector<std::pair<std::size_t, std::size_t>> v;
  for (std::size_t i = 0; i < s.size();) {
    std::size_t j = i + 1;
    while (j < s.size() && devam_bayti(s[j])) ++j;
    v.emplace_back(i, j);
    i = j;
  }
  return v;
}

// Hebrew, Arabic, Syriac, Thaana, N'Ko and their presentation forms.
bool sagdan_sola(char32_t c) {
  return (c >= 0x0590 && c <= 0x08FF) || (c >= 0xFB1D && c <= 0xFDFF) ||
         (c >= 0xFE70 && c <= 0xFEFF);
}

bool soldan_saga(char32_t c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
         (c >= 0xC0 && c < 0x0590 && c != 0xD7 && c != 0xF7);
}

// How many of the word's letters are written from right to left, and how many from left to right.
std::pair<std::size_t, std::size_t> yonler(const std::string& s) {
  std::pair<std::size_t, std::size_t> n{0, 0};
  for (std::size_t b = 0; b < s.size();) {
    const auto [c, uzunluk] = utf8_coz(s, b);
    n.first += sagdan_sola(c);
    n.second += soldan_saga(c);
    b += uzunluk;
  }
  return n;
}

// Poppler gives words of right-to-left scripts with their characters in the order they stand
// on the page. A line mostly of such letters is turned into the order it is read in: its words
// from right to left, the characters of each right-to-left word reversed, while a run of other
// words (numbers, Latin) keeps its own order; a word of punctuation alone goes with the line.
void sagdan_sola_diz(std::vector<MetinKutusu>& kelimeler) {
  std::size_t rtl = 0, ltr = 0;
  std::vector<bool> ters(kelimeler.size());
  for (std::size_t i = 0; i < kelimeler.size(); ++i) {
    const auto [r, l] = yonler(kelimeler[i].metin);
    rtl += r, ltr += l;
    ters[i] = r > 0 && r >= l;
  }
  if (rtl == 0) return;
  for (std::size_t i = 0; i < kelimeler.size(); ++i) {
    if (!ters[i]) continue;
    MetinKutusu& k = kelimeler[i];
    const auto parcalar = kod_noktalari(k.metin);
    std::string yeni;
    for (auto it = parcalar.rbegin(); it != parcalar.rend(); ++it)
      yeni += k.metin.substr(it->first, it->second - it->first);
    k.metin = std::move(yeni);
    std::reverse(k.font_adlari.begin(), k.font_adlari.end());
  }
  if (rtl <= ltr) return;
  for (std::size_t i = 0; i < kelimeler.size(); ++i) {
    const std::string& t = kelimeler[i].metin;
    const auto [r, l] = yonler(t);
    if (r == 0 && l == 0 &&
        std::none_of(t.begin(), t.end(), [](char c) { return c >= '0' && c <= '9'; }))
      ters[i] = true;
  }
  std::reverse(kelimeler.begin(), kelimeler.end());
  std::reverse(ters.begin(), ters.end());
  for (std::size_t i = 0; i < kelimeler.size();) {
    std::size_t j = i;
    while (j < kelimeler.size() && !ters[j]) ++j;
    std::reverse(kelimeler.begin() + static_cast<std::ptrdiff_t>(i),
                 kelimeler.begin() + static_cast<std::ptrdiff_t>(j));
    i = j + 1;
  }
}

PdfSatiri satir_yap(Grup& g, bool karakterler) {
  std::stable_sort(g.kelimeler.begin(), g.kelimeler.end(),
                   [](const MetinKutusu& a, const MetinKutusu& b) { return a.x0 < b.x0; });
  sagdan_sola_diz(g.kelimeler);
  PdfSatiri satir;
  satir.x0 = g.kelimeler.front().x0;
  satir.x1 = g.kelimeler.front().x1;
  satir.ust = g.top;
  satir.alt = g.bottom;
  const MetinKutusu* onceki = nullptr;
  for (const MetinKutusu& k : g.kelimeler) {
    if (onceki && arada_bosluk(*onceki, k)) satir.metin += ' ';
    satir.metin += k.metin;
    if (karakterler) karakterleri_ekle(k, satir.karakterler);
    satir.x0 = std::min(satir.x0, k.x0);
    satir.x1 = std::max(satir.x1, k.x1);
    onceki = &k;
  }
  satir.metin = kirp(satir.metin);
  satir.kelimeler = std::move(g.kelimeler);
  return satir;
}

double sol(const Grup& g) {
  double x = g.kelimeler.front().x0;
  for (const MetinKutusu& k : g.kelimeler) x = std::min(x, k.x0);
  return x;
}

double sag(const Grup& g) {
  double x = g.kelimeler.front().x1;
  for (const MetinKutusu& k : g.kelimeler) x = std::max(x, k.x1);
  return x;
}

// Blocks of the renderer that stand side by side with lines at the same heights, the left one
// narrow (labels and their values, a table's columns without rules), as lines across them: each
// line of the right block joins the left block's line at its height, or stands on its own among
// them at its height.
std::vector<Grup> yan_yana_bloklar(std::vector<Grup> gruplar) {
  if (gruplar.size() < 3) return gruplar;
  double x0 = sol(gruplar.front()), x1 = sag(gruplar.front());
  for (const Grup& g : gruplar) x0 = std::min(x0, sol(g)), x1 = std::max(x1, sag(g));
  const double genislik = x1 - x0;
  std::vector<Grup> sonuc;
  std::size_t bolge = 0;  // first line of the region the next block may join
  for (std::size_t i = 0; i < gruplar.size();) {
    std::size_t j = i + 1;
    while (j < gruplar.size() &&
           gruplar[j].kelimeler.front().blok == gruplar[i].kelimeler.front().blok)
      ++j;
    bool katilir = false;
    if (bolge < sonuc.size()) {
      double b_sol = sol(gruplar[i]), a_sol = sol(sonuc[bolge]), a_sag = sag(sonuc[bolge]);
      for (std::size_t k = i; k < j; ++k) b_sol = std::min(b_sol, sol(gruplar[k]));
      for (std::size_t k = bolge; k < sonuc.size(); ++k)
        a_sol = std::min(a_sol, sol(sonuc[k])), a_sag = std::max(a_sag, sag(sonuc[k]));
      std::size_t eslesen = 0;
      for (std::size_t k = i; k < j; ++k)
        for (std::size_t a = bolge; a < sonuc.size(); ++a)
          if (ayni_satir(sonuc[a], gruplar[k].kelimeler.front())) {
            ++eslesen;
            break;
          }
      katilir = b_sol >= a_sag - KENAR_PAYI_SATIR &&
                a_sag - a_sol < ETIKET_SUTUNU_ORANI * genislik && eslesen >= 2 &&
                2 * eslesen >= j - i;
    }
    if (!katilir) {
      bolge = sonuc.size();
      for (std::size_t k = i; k < j; ++k) sonuc.push_back(std::move(gruplar[k]));
      i = j;
      continue;
    }
    for (std::size_t k = i; k < j; ++k) {
      Grup& b = gruplar[k];
      std::optional<std::size_t> yer;
      for (std::size_t a = bolge; a < sonuc.size() && !yer; ++a)
        if (ayni_satir(sonuc[a], b.kelimeler.front())) yer = a;
      if (yer) {
        Grup& a = sonuc[*yer];
        a.top = std::min(a.top, b.top), a.bottom = std::max(a.bottom, b.bottom);
        for (MetinKutusu& w : b.kelimeler) a.kelimeler.push_back(std::move(w));
        continue;
      }
      std::size_t yeni = sonuc.size();
      for (std::size_t a = bolge; a < sonuc.size(); ++a)
        if (sonuc[a].top > b.top) {
          yeni = a;
          break;
        }
      sonuc.insert(sonuc.begin() + static_cast<std::ptrdiff_t>(yeni), std::move(b));
    }
    i = j;
  }
  return sonuc;
}

}  // namespace

std::vector<PdfSatiri> metin_satirlari(std::vector<MetinKutusu> kutular, bool karakterler) {
  std::erase_if(kutular, [](const MetinKutusu& k) { return bos_mu(k.metin); });
  const bool sirali =
      !kutular.empty() && std::all_of(kutular.begin(), kutular.end(),
                                      [](const MetinKutusu& k) { return k.satir >= 0; });
  if (!sirali)
    std::stable_sort(kutular.begin(), kutular.end(),
                     [](const MetinKutusu& a, const MetinKutusu& b) {
                       return a.ust < b.ust || (a.ust == b.ust && a.x0 < b.x0);
                     });
  std::vector<Grup> gruplar;
  const auto ekle = [](Grup& g, MetinKutusu& k) {
    g.top = std::min(g.top, k.ust);
    g.bottom = std::max(g.bottom, k.alt);
    if (k.alt - k.ust > g.ref_bottom - g.ref_top) g.ref_top = k.ust, g.ref_bottom = k.alt;
    g.kelimeler.push_back(std::move(k));
  };
  for (MetinKutusu& k : kutular) {
    // The renderer's lines in its reading order; the next of its lines joins when it goes on
    // to the right on the same height (the two sides of a wide gap, which it takes for two
    // columns of one line each).
    const bool ayni =
        !gruplar.empty() &&
        (sirali ? gruplar.back().kelimeler.back().satir == k.satir ||
                      (ayni_satir(gruplar.back(), k) && k.x0 >= gruplar.back().kelimeler.back().x1)
                : ayni_satir(gruplar.back(), k));
    if (ayni) {
      ekle(gruplar.back(), k);
    } else {
      gruplar.push_back({k.ust, k.alt, k.ust, k.alt, {}});
      gruplar.back().kelimeler.push_back(std::move(k));
    }
  }
  if (sirali) gruplar = yan_yana_bloklar(std::move(gruplar));
  std::vector<PdfSatiri> satirlar;
  for (Grup& g : gruplar) satirlar.push_back(satir_yap(g, karakterler));
  return satirlar;
}

}  // namespace donusum
