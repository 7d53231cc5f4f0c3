#include "pdf_in/metin_bantlari.hpp"

#include <cmath>
#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <utility>

namespace donusum {
namespace {

bool rakam_mi(char c) { return c >= '0' && c <= '9'; }

// Every run of digits as one "0": lines identical but for their digits share it.
std::string rakamsiz(const std::string& s) {
  std::string k;
  for (std::size_t i = 0; i < s.size(); ++i)
    if (!rakam_mi(s[i]))
      k += s[i];
    else if (i == 0 || !rakam_mi(s[i - 1]))
      k += '0';
  return k;
}

// Any byte outside ASCII counts as a letter: the Turkish letters are.
bool harf_var(const std::string& s) {
  for (const char c : s) {
    const auto b = static_cast<unsigned char>(c);
    if (b >= 0x80 || ((b | 0x20) >= 'a' && (b | 0x20) <= 'z')) return true;
  }
  return false;
}

// The digit runs of a line as [start, end) offsets.
std::vector<std::pair<std::size_t, std::size_t>> sayilar(const std::string& s) {
  std::vector<std::pair<std::size_t, std::size_t>> v;
  for (std::size_t i = 0; i < s.size();) {
    if (!rakam_mi(s[i])) {
      ++i;
      continue;
    }
    const std::size_t bas = i;
    while (i < s.size() && rakam_mi(s[i])) ++i;
    v.emplace_back(bas, i);
  }
  return v;
}

struct Aday {
  std::size_t sayfa = 0, satir = 0;
};

struct Grup {
  double konum = 0.0;
  std::vector<Aday> adaylar;
};

// The band line candidate of a page on one side: its outermost line, near the edge and a line's
// height or more away from the body.
std::optional<std::size_t> aday(const std::vector<PdfSatiri>& satirlar, const SayfaBoyutu& boyut,
                                bool ust) {
  if (satirlar.empty()) return std::nullopt;
  // Lines come in reading order, which need not be from top to bottom.
  const auto ustte = [&](std::size_t a, std::size_t b) {
    return ust ? satirlar[a].ust < satirlar[b].ust : satirlar[a].alt > satirlar[b].alt;
  };
  std::size_t i = 0;
  for (std::size_t j = 1; j < satirlar.size(); ++j)
    if (ustte(j, i)) i = j;
  const PdfSatiri& s = satirlar[i];
  // A table or picture is no band.
  if (s.nesne >= 0) return std::nullopt;
  const double bolge = BANT_BOLGESI_ORANI * boyut.yukseklik;
  if (ust ? s.ust > bolge : s.alt < boyut.yukseklik - bolge) return std::nullopt;
  std::optional<std::size_t> komsu;
  for (std::size_t j = 0; j < satirlar.size(); ++j)
    if (j != i && (!komsu || ustte(j, *komsu))) komsu = j;
  if (komsu) {
    const PdfSatiri& k = satirlar[*komsu];
    const double aralik = ust ? k.ust - s.alt : s.ust - k.alt;
    if (aralik < s.alt - s.ust) return std::nullopt;
  }
  return i;
}

// The line's number that is its page's own on every page of the group, as an index into its
// digit runs.
std::optional<std::size_t> sayfa_numarasi(const std::vector<std::vector<PdfSatiri>>& sayfalar,
                                          const std::vector<Aday>& adaylar) {
  const std::string& ilk = sayfalar[adaylar[0].sayfa][adaylar[0].satir].metin;
  const std::size_t n = sayilar(ilk).size();
  for (std::size_t k = 0; k < n; ++k) {
    bool hepsi = true;
    for (const Aday& a : adaylar) {
      const std::string& t = sayfalar[a.sayfa][a.satir].metin;
      const auto [bas, son] = sayilar(t)[k];
      if (t.substr(bas, son - bas) != std::to_string(a.sayfa + 1)) {
        hepsi = false;
        break;
      }
    }
    if (hepsi) return k;
  }
  return std::nullopt;
}

// The group's band: a live page number, or the line's text when it is the same on every page (a
// number that changes otherwise would be shown wrong on all pages but one).
std::optional<Band> bant(const std::vector<std::vector<PdfSatiri>>& sayfalar,
                         const std::vector<Aday>& adaylar, const SayfaBoyutu& boyut) {
  const PdfSatiri& s = sayfalar[adaylar[0].sayfa][adaylar[0].satir];
  Band b;
  if (const std::optional<std::size_t> k = sayfa_numarasi(sayfalar, adaylar)) {
    const auto [bas, son] = sayilar(s.metin)[*k];
    if (!harf_var(s.metin.substr(son))) {
      b.attrs.emplace_back("pageNumber-spec", std::string(SAYFA_NUMARASI_ALANI));
      if (bas > 0) b.attrs.emplace_back("pageNumber-foreStr", s.metin.substr(0, bas));
      return b;
    }
  }
  for (const Aday& a : adaylar)
    if (sayfalar[a.sayfa][a.satir].metin != s.metin) return std::nullopt;
  const double orta = (s.x0 + s.x1) / 2, genislik = boyut.genislik;
  const int hiza = std::abs(orta - genislik / 2) < 0.05 * genislik ? 1
                   : orta < genislik / 2                           ? 0
                                                                   : 2;
  const double punto = s.kelimeler.empty() ? 0.0 : s.kelimeler.front().boyut;
  b.blocks.push_back(make_paragraph({make_segment(s.metin, false, false, false, punto)}, hiza));
  return b;
}

// The side's most frequent repeated line, taken off its pages.
std::optional<Band> kenar_bandi(std::vector<std::vector<PdfSatiri>>& sayfalar,
                                const std::vector<SayfaBoyutu>& boyutlar, bool ust) {
  std::map<std::string, std::vector<Grup>> gruplar;
  for (std::size_t p = 0; p < sayfalar.size(); ++p) {
    const std::optional<std::size_t> i = aday(sayfalar[p], boyutlar[p], ust);
    if (!i) continue;
    const PdfSatiri& s = sayfalar[p][*i];
    std::vector<Grup>& ayni = gruplar[rakamsiz(s.metin)];
    Grup* g = nullptr;
    for (Grup& h : ayni)
      if (std::abs(h.konum - s.ust) <= BANT_KONUM_PAYI) g = &h;
    if (!g) g = &ayni.emplace_back(Grup{s.ust, {}});
    g->adaylar.push_back({p, *i});
  }
  const Grup* en = nullptr;
  std::optional<Band> b;
  for (const auto& [anahtar, ayni] : gruplar)
    for (const Grup& g : ayni) {
      if (g.adaylar.size() < 2 || (en && g.adaylar.size() <= en->adaylar.size())) continue;
      if (std::optional<Band> bu = bant(sayfalar, g.adaylar, boyutlar[g.adaylar[0].sayfa])) {
        en = &g;
        b = std::move(bu);
      }
    }
  if (!en) return std::nullopt;
  for (const Aday& a : en->adaylar)
    sayfalar[a.sayfa].erase(sayfalar[a.sayfa].begin() + static_cast<std::ptrdiff_t>(a.satir));
  return b;
}

}  // namespace

MetinBantlari metin_bantlari(std::vector<std::vector<PdfSatiri>>& sayfalar,
                             const std::vector<SayfaBoyutu>& boyutlar) {
  MetinBantlari sonuc;
  if (std::optional<Band> b = kenar_bandi(sayfalar, boyutlar, true))
    sonuc.headers.push_back(std::move(*b));
  if (std::optional<Band> b = kenar_bandi(sayfalar, boyutlar, false))
    sonuc.footers.push_back(std::move(*b));
  return sonuc;
}

}  // namespace donusum
