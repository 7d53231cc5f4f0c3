#include "pdf_in/metin_satirlari.hpp"

#include <algorithm>

namespace donusum {
namespace {

bool bos_mu(const std::string& metin) {
  return std::all_of(metin.begin(), metin.end(),
                     [](unsigned char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; });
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

bool ayni_satir(const Grup& g, const MetinKutusu& k) {
  const double ortak = std::min(g.ref_bottom, k.bottom) - std::max(g.ref_top, k.top);
  const double alcak = std::min(g.ref_bottom - g.ref_top, k.bottom - k.top);
  // Boxes without height (some fonts give none) share a line when they touch.
  if (alcak <= 0) return ortak >= 0;
  return ortak > 0 && ortak >= SATIR_ORTUSME_ORANI * alcak;
}

void karakterleri_ekle(const MetinKutusu& k, std::vector<PdfKarakter>& chars) {
  std::size_t i = 0;
  for (std::size_t b = 0; b < k.text.size(); ++b) {
    if ((static_cast<unsigned char>(k.text[b]) & 0xC0) == 0x80) continue;
    PdfKarakter c;
    if (k.size > 0) c.size = k.size;
    if (i < k.fontnames.size() && !k.fontnames[i].empty()) c.fontname = k.fontnames[i];
    chars.push_back(std::move(c));
    ++i;
  }
}

PdfSatiri satir_yap(Grup& g) {
  std::stable_sort(g.kelimeler.begin(), g.kelimeler.end(),
                   [](const MetinKutusu& a, const MetinKutusu& b) { return a.x0 < b.x0; });
  PdfSatiri satir;
  satir.x0 = g.kelimeler.front().x0;
  satir.x1 = g.kelimeler.front().x1;
  satir.top = g.top;
  satir.bottom = g.bottom;
  const MetinKutusu* onceki = nullptr;
  for (const MetinKutusu& k : g.kelimeler) {
    if (onceki && (onceki->bosluk_sonra ||
                   k.x0 - onceki->x1 > KELIME_ARALIGI_ORANI * std::max(onceki->size, 1.0)))
      satir.text += ' ';
    satir.text += k.text;
    karakterleri_ekle(k, satir.chars);
    satir.x0 = std::min(satir.x0, k.x0);
    satir.x1 = std::max(satir.x1, k.x1);
    onceki = &k;
  }
  satir.text = kirp(satir.text);
  satir.kelimeler = std::move(g.kelimeler);
  return satir;
}

}  // namespace

std::vector<PdfSatiri> metin_satirlari(std::vector<MetinKutusu> kutular) {
  std::erase_if(kutular, [](const MetinKutusu& k) { return bos_mu(k.text); });
  std::stable_sort(kutular.begin(), kutular.end(), [](const MetinKutusu& a, const MetinKutusu& b) {
    return a.top < b.top || (a.top == b.top && a.x0 < b.x0);
  });
  std::vector<Grup> gruplar;
  for (MetinKutusu& k : kutular) {
    if (!gruplar.empty() && ayni_satir(gruplar.back(), k)) {
      Grup& g = gruplar.back();
      g.top = std::min(g.top, k.top);
      g.bottom = std::max(g.bottom, k.bottom);
      if (k.bottom - k.top > g.ref_bottom - g.ref_top) g.ref_top = k.top, g.ref_bottom = k.bottom;
      g.kelimeler.push_back(std::move(k));
    } else {
      gruplar.push_back({k.top, k.bottom, k.top, k.bottom, {}});
      gruplar.back().kelimeler.push_back(std::move(k));
    }
  }
  std::vector<PdfSatiri> satirlar;
  for (Grup& g : gruplar) satirlar.push_back(satir_yap(g));
  return satirlar;
}

}  // namespace donusum
