#include "pdf_in/metin_paragraflari.hpp"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string_view>
#include <unordered_set>

#include "core/utf8.hpp"
#include "pdf_in/pdf_oku.hpp"

namespace donusum {
namespace {

inline constexpr double KARAKTER_PUNTOSU = 12.0;  // a word without a size
// × size: the narrowest blank a writer puts between two words of a line.
inline constexpr double BOSLUK_ORANI = 0.2;
// × size: the usual line pitch of a document without two lines in a row.
inline constexpr double VARSAYILAN_ADIM = 1.2;
// Points of extra gap above a paragraph that are no space above (a writer's space below).
inline constexpr double BOSLUK_ESIGI = 1.5;
inline constexpr std::string_view YUMUSAK_TIRE = "\xC2\xAD";
// A line's blanks are as wide as the document's narrowest (not stretched to justify it) within
// this factor.
inline constexpr double DOGAL_ARALIK_PAYI = 1.08;

enum class Tip { sol, tam, orta, sag };

// One line, measured from its page's frame.
struct Satir {
  std::vector<Segment> segs;
  double ls = 0, rs = 0, genislik = 0;  // gaps to the frame's edges; the frame's width
  double top = 0, size = 0;             // size: of its largest word
  double ilk_kelime = 0;                // width of its first word
  double aralik = 0;                    // its mean blank between words, × size
  std::size_t aralik_sayisi = 0;
  Tip tip = Tip::sol;
  bool simetrik = false;  // as far from both edges of the frame
  std::size_t sayfa = 0;
  int nesne = -1;  // the block standing here instead of text
};

bool harf_bayti(unsigned char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c >= 0x80;
}

void segment_ekle(std::vector<Segment>& segs, Segment s) {
  if (s.text.empty()) return;
  if (!segs.empty() && segs.back().bold == s.bold && segs.back().italic == s.italic &&
      segs.back().under == s.under && segs.back().size == s.size)
    segs.back().text += s.text;
  else
    segs.push_back(std::move(s));
}

// The flags of the last font name looked at: the words of a line mostly share one.
struct FontBayraklari {
  const std::string* ad = nullptr;
  bool kalin = false, egik = false;
  void al(const std::string& yeni) {
    if (ad && *ad == yeni) return;
    ad = &yeni, kalin = kalin_font_mu(yeni), egik = egik_font_mu(yeni);
  }
};

// The word's characters as segments of `size` points, split where the font changes inside it.
void kelime_segmentleri(const MetinKutusu& k, double size, FontBayraklari& bayraklar,
                        std::vector<Segment>& segs) {
  if (k.metin.empty()) return;
  // Most words have one font: the whole word is one segment, in that font's flags.
  if (k.font_adlari.size() <= 1) {
    bool bold = k.kalin, italic = k.egik;
    if (!k.font_adlari.empty()) {
      bayraklar.al(k.font_adlari.front());
      bold = bold || bayraklar.kalin, italic = italic || bayraklar.egik;
    }
    if (!segs.empty() && segs.back().bold == bold && segs.back().italic == italic &&
        segs.back().under == k.alti_cizili && segs.back().size == size)
      segs.back().text += k.metin;
    else
      segs.push_back({k.metin, bold, italic, k.alti_cizili, size});
    return;
  }
  Segment s;
  s.size = size;
  s.under = k.alti_cizili;
  std::size_t i = 0, bas = 0;
  const std::string* onceki = nullptr;
  for (std::size_t b = 0; b < k.metin.size(); ++i) {
    const std::string* ad = karakter_fontu(k, i);
    // Each character has a name of its own: names are compared, not their places.
    if (b == 0 || !ad != !onceki || (ad && *ad != *onceki)) {
      // The flags are those of the word's first font.
      const bool ilk_font = !ad || *ad == k.font_adlari.front();
      if (ad) bayraklar.al(*ad);
      const bool bold = (ad && bayraklar.kalin) || (ilk_font && k.kalin);
      const bool italic = (ad && bayraklar.egik) || (ilk_font && k.egik);
      if (b > 0 && (bold != s.bold || italic != s.italic)) {
        s.text = k.metin.substr(bas, b - bas);
        segment_ekle(segs, s);
        bas = b;
      }
      s.bold = bold, s.italic = italic;
      onceki = ad;
    }
    b += utf8_coz(k.metin, b).second;
  }
  s.text = k.metin.substr(bas);
  segment_ekle(segs, std::move(s));
}

Satir satir_olc(const PdfSatiri& p, const MetinCercevesi& c, std::size_t sayfa) {
  Satir s;
  s.sayfa = sayfa;
  s.top = p.ust;
  s.genislik = std::max(c.sag - c.sol, 1.0);
  s.ls = std::max(0.0, p.x0 - c.sol);
  s.rs = std::max(0.0, c.sag - p.x1);
  const MetinKutusu* onceki = nullptr;
  FontBayraklari bayraklar;
  // Sizes rounded as the last word's was, when they are the same.
  double boyut = NAN, size = 0;
  for (const MetinKutusu& k : p.kelimeler) {
    if (onceki && !s.segs.empty()) {
      const double aralik = kelime_araligi(*onceki, k), size = std::max(onceki->boyut, 1.0);
      if (s.rs > KENAR_PAYI && aralik > SEKME_ORANI * size)
        s.segs.back().text += '\t';
      else if (arada_bosluk(*onceki, k))
        s.segs.back().text += ' ', s.aralik += aralik / size, ++s.aralik_sayisi;
    }
    if (!(k.boyut == boyut))
      boyut = k.boyut, size = bir_ondalik(k.boyut > 0 ? k.boyut : KARAKTER_PUNTOSU);
    kelime_segmentleri(k, size, bayraklar, s.segs);
    s.size = std::max(s.size, k.boyut);
    onceki = &k;
  }
  if (!(s.size > 0)) s.size = KARAKTER_PUNTOSU;
  if (s.aralik_sayisi) s.aralik /= static_cast<double>(s.aralik_sayisi);
  if (!p.kelimeler.empty()) s.ilk_kelime = p.kelimeler.front().x1 - p.kelimeler.front().x0;
  s.simetrik = s.ls > KENAR_PAYI && std::abs(s.ls - s.rs) <= 2 * KENAR_PAYI;
  if (s.simetrik && s.ls > ORTALI_ORANI * s.genislik)
    s.tip = Tip::orta;
  else if (s.rs <= KENAR_PAYI)
    s.tip = s.ls > SAGA_YASLI_ORANI * s.genislik ? Tip::sag : Tip::tam;
  return s;
}

// The lower median.
double ortanca(std::vector<double> v, double bos) {
  if (v.empty()) return bos;
  const auto orta = v.begin() + static_cast<std::ptrdiff_t>((v.size() - 1) / 2);
  std::nth_element(v.begin(), orta, v.end());
  return *orta;
}

// The usual distance of two lines' tops, as a share of the upper line's size.
double adim_orani(const std::vector<Satir>& s) {
  std::vector<double> oranlar;
  for (std::size_t i = 1; i < s.size(); ++i)
    if (s[i].sayfa == s[i - 1].sayfa && s[i].top > s[i - 1].top && s[i].nesne < 0 &&
        s[i - 1].nesne < 0)
      oranlar.push_back((s[i].top - s[i - 1].top) / s[i - 1].size);
  return ortanca(std::move(oranlar), VARSAYILAN_ADIM);
}

// Whether `a` ended because `b`'s first word did not fit in the `yer` points left after it.
bool sarildi(const Satir& a, const Satir& b, double yer) {
  return yer < BOSLUK_ORANI * a.size + b.ilk_kelime;
}

bool uzun(const Satir& a) { return a.genislik - a.ls - a.rs > 0.5 * a.genislik; }

// Whether line `i` opens a paragraph of its own with a hanging indent although the line before
// reaches the right edge: that line's blanks are not stretched (a justified paragraph's last
// line, full by chance), and `i` runs on into the next line, which starts right of it.
bool asili_baslar(const std::vector<Satir>& s, std::size_t i, double adim, double dogal) {
  const Satir& a = s[i - 1];
  const Satir& b = s[i];
  if (i + 1 >= s.size() || a.rs > KENAR_PAYI || a.aralik_sayisi < 2 ||
      a.aralik > DOGAL_ARALIK_PAYI * dogal)
    return false;
  const Satir& c = s[i + 1];
  return c.nesne < 0 && c.sayfa == b.sayfa && c.top > b.top &&
         c.top - b.top <= SATIR_ARALIGI_ORANI * adim * b.size && c.ls > b.ls + 2 * KENAR_PAYI &&
         sarildi(b, c, b.rs);
}

// Whether line `i` goes on with the paragraph that starts at line `bas`. Its right indent `sag`
// is set by the first two lines when they are long and share both edges short of the frame's
// (lines justified between indents, which would pass for centred ones).
bool devam_eder(const std::vector<Satir>& s, std::size_t bas, std::size_t i, double adim,
                double dogal, double& sag) {
  const Satir& a = s[i - 1];
  const Satir& b = s[i];
  if (a.nesne >= 0 || b.nesne >= 0) return false;
  if (a.sayfa != b.sayfa) {
    if (b.sayfa != a.sayfa + 1) return false;
  } else if (b.top <= a.top || b.top - a.top > SATIR_ARALIGI_ORANI * adim * a.size) {
    return false;
  }
  if (std::abs(a.size - b.size) > 0.1 * std::max(a.size, b.size)) return false;
  const bool ilk = i - 1 == bas;
  if (ilk && a.rs > KENAR_PAYI && uzun(a) && std::abs(a.ls - b.ls) <= 2 * KENAR_PAYI &&
      std::abs(a.rs - b.rs) <= KENAR_PAYI) {
    sag = std::min(a.rs, b.rs);
    return true;
  }
  if (sag > 0) return sarildi(a, b, a.rs - sag) && std::abs(b.ls - s[bas + 1].ls) <= 2 * KENAR_PAYI;
  if (a.tip == Tip::orta || a.tip == Tip::sag) return b.tip == a.tip && sarildi(a, b, a.ls + a.rs);
  if (b.tip == Tip::orta || b.tip == Tip::sag || !sarildi(a, b, a.rs)) return false;
  // The second line may start anywhere near the first (a first-line or hanging indent); the
  // rest start where the second does.
  if (ilk ? std::abs(a.ls - b.ls) >= SAGA_YASLI_ORANI * b.genislik
          : std::abs(b.ls - s[bas + 1].ls) > 2 * KENAR_PAYI)
    return false;
  return !asili_baslar(s, i, adim, dogal);
}

// The word before a line-end hyphen in `metin`, the hyphen excluded; empty when none.
std::string_view tireli_kelime(std::string_view metin, std::size_t tire) {
  const std::string_view govde = metin.substr(0, metin.size() - tire);
  const std::size_t bosluk = govde.find_last_of(' ');
  const std::string_view kelime =
      bosluk == std::string_view::npos ? govde : govde.substr(bosluk + 1);
  if (kelime.empty() || !harf_bayti(static_cast<unsigned char>(kelime.back()))) return {};
  return kelime;
}

std::string_view noktalamasiz(std::string_view kelime) {
  constexpr std::string_view NOKTALAMA = ".,;:!?\"'()[]{}<>";
  const std::size_t bas = kelime.find_first_not_of(NOKTALAMA);
  if (bas == std::string_view::npos) return {};
  return kelime.substr(bas, kelime.find_last_not_of(NOKTALAMA) - bas + 1);
}

// Every word of the document without its surrounding punctuation, as views into its lines;
// gathered when first asked for (a line that ends in a hyphen asks).
struct Sozluk {
  const std::vector<std::vector<PdfSatiri>>& sayfalar;
  std::optional<std::unordered_set<std::string_view>> kelimeler;

  bool var(std::string_view kelime) {
    if (!kelimeler) {
      kelimeler.emplace();
      for (const std::vector<PdfSatiri>& sayfa : sayfalar)
        for (const PdfSatiri& satir : sayfa)
          for (const MetinKutusu& k : satir.kelimeler)
            if (const std::string_view w = noktalamasiz(k.metin); !w.empty()) kelimeler->insert(w);
    }
    return kelimeler->count(kelime) > 0;
  }
};

// Appends a line's segments to a paragraph's: after one blank, or without one after a
// hyphenated word, whose hyphen goes when it is soft or the joined word occurs elsewhere.
void satir_ekle(std::vector<Segment>& segs, const std::vector<Segment>& yeni, Sozluk& sozluk) {
  if (!segs.empty() && !yeni.empty()) {
    std::string& son = segs.back().text;
    const std::size_t tire = std::string_view(son).ends_with(YUMUSAK_TIRE) ? YUMUSAK_TIRE.size()
                             : std::string_view(son).ends_with('-')        ? 1
                                                                           : 0;
    const std::string_view kelime = tire ? tireli_kelime(son, tire) : std::string_view();
    const std::string& ilk = yeni.front().text;
    if (!kelime.empty() && !ilk.empty() && harf_bayti(static_cast<unsigned char>(ilk[0]))) {
      const std::string_view ek = noktalamasiz(std::string_view(ilk).substr(0, ilk.find(' ')));
      std::string birlesik(kelime);
      birlesik += ek;
      if (tire == YUMUSAK_TIRE.size() || sozluk.var(birlesik)) son.resize(son.size() - tire);
    } else {
      son += ' ';
    }
  }
  for (const Segment& s : yeni) segment_ekle(segs, s);
}

Paragraph paragraf_yap(const std::vector<Satir>& s, std::size_t bas, std::size_t son, double sag,
                       double space_above, Sozluk& sozluk) {
  Paragraph p;
  const auto hepsi = [&](std::size_t ilk, std::size_t sonraki, auto kosul) {
    return std::all_of(s.begin() + static_cast<std::ptrdiff_t>(ilk),
                       s.begin() + static_cast<std::ptrdiff_t>(sonraki), kosul);
  };
  const bool cok_satirli = son > bas;
  if (sag == 0 && hepsi(bas, son + 1, [](const Satir& x) { return x.tip == Tip::orta; }))
    p.align = 1;
  else if (hepsi(bas, son + 1, [](const Satir& x) { return x.tip == Tip::sag; }))
    p.align = 2;
  else if (cok_satirli &&
           hepsi(bas, son, [&](const Satir& x) { return std::abs(x.rs - sag) <= KENAR_PAYI; }))
    p.align = 3;
  if (p.align == 0 || p.align == 3) {
    const double govde = cok_satirli ? s[bas + 1].ls : s[bas].ls;
    // A single line keeps its indent as a first-line one, which draws the same.
    p.left = cok_satirli ? bir_ondalik(govde) : 0.0;
    p.first = bir_ondalik(cok_satirli ? s[bas].ls - govde : s[bas].ls);
    p.right = bir_ondalik(sag);
  }
  p.space_above = space_above;
  for (std::size_t i = bas; i <= son; ++i) satir_ekle(p.segs, s[i].segs, sozluk);
  return p;
}

}  // namespace

bool kalin_font_mu(const std::string& ad) {
  for (const char* iz : {"Bold", "Black", "Semibold", "Heavy"})
    if (ad.find(iz) != std::string::npos) return true;
  return false;
}

bool egik_font_mu(const std::string& ad) {
  return ad.find("Italic") != std::string::npos || ad.find("Oblique") != std::string::npos;
}

std::vector<MetinCercevesi> metin_cerceveleri(const std::vector<std::vector<PdfSatiri>>& sayfalar,
                                              const std::vector<SayfaBoyutu>& boyutlar) {
  std::vector<MetinCercevesi> cerceveler(sayfalar.size());
  for (std::size_t i = 0; i < sayfalar.size(); ++i) {
    if (sayfalar[i].empty()) continue;
    MetinCercevesi& c = cerceveler[i];
    c = {sayfalar[i].front().x0, sayfalar[i].front().x1};
    for (const PdfSatiri& satir : sayfalar[i]) {
      c.sol = std::min(c.sol, satir.x0);
      c.sag = std::max(c.sag, satir.x1);
    }
  }
  const auto boy = [&](std::size_t i) { return i < boyutlar.size() ? boyutlar[i] : SayfaBoyutu{}; };
  const auto ayni_boy = [&](std::size_t i, std::size_t j) {
    return std::abs(boy(i).genislik - boy(j).genislik) < 1 &&
           std::abs(boy(i).yukseklik - boy(j).yukseklik) < 1;
  };
  // The usual frame of the pages of the same size, taken narrow: the lower median of the right
  // edges, the upper one of the left edges.
  std::vector<MetinCercevesi> genis = cerceveler;
  for (std::size_t i = 0; i < sayfalar.size(); ++i) {
    if (sayfalar[i].empty()) continue;
    std::vector<double> soller, saglar;
    for (std::size_t j = 0; j < sayfalar.size(); ++j)
      if (!sayfalar[j].empty() && ayni_boy(i, j)) {
        soller.push_back(-cerceveler[j].sol);
        saglar.push_back(cerceveler[j].sag);
      }
    genis[i] = {std::min(cerceveler[i].sol, -ortanca(std::move(soller), 0.0)),
                std::max(cerceveler[i].sag, ortanca(std::move(saglar), 0.0))};
  }
  return genis;
}

std::vector<std::vector<Block>> metin_paragraflari(
    const std::vector<std::vector<PdfSatiri>>& sayfalar, const std::vector<SayfaBoyutu>& boyutlar,
    std::vector<Block> nesneler) {
  const std::vector<MetinCercevesi> cerceveler = metin_cerceveleri(sayfalar, boyutlar);
  std::vector<Satir> s;
  for (std::size_t i = 0; i < sayfalar.size(); ++i)
    for (const PdfSatiri& satir : sayfalar[i]) {
      if (satir.nesne >= 0) {
        if (static_cast<std::size_t>(satir.nesne) >= nesneler.size()) continue;
        Satir n;
        n.sayfa = i;
        n.top = satir.ust;
        n.size = KARAKTER_PUNTOSU;
        n.nesne = satir.nesne;
        s.push_back(std::move(n));
        continue;
      }
      s.push_back(satir_olc(satir, cerceveler[i], i));
      if (s.back().segs.empty()) s.pop_back();
    }
  // A line near the frame's edges is centred too when a neighbour is centred at another width.
  for (std::size_t i = 0; i < s.size(); ++i) {
    const auto ortali_komsu = [&](std::size_t j) {
      return j < s.size() && s[j].sayfa == s[i].sayfa && s[j].simetrik &&
             std::abs(s[j].ls - s[i].ls) > 2 * KENAR_PAYI;
    };
    if (s[i].simetrik && (ortali_komsu(i - 1) || ortali_komsu(i + 1))) s[i].tip = Tip::orta;
  }
  const double adim = adim_orani(s);
  // The blank of a line that no justification stretched: the lower tenth of the lines' blanks.
  std::vector<double> araliklar;
  for (const Satir& x : s)
    if (x.aralik_sayisi >= 3) araliklar.push_back(x.aralik);
  double dogal = 0.0;
  if (!araliklar.empty()) {
    const auto onda = araliklar.begin() + static_cast<std::ptrdiff_t>(araliklar.size() / 10);
    std::nth_element(araliklar.begin(), onda, araliklar.end());
    dogal = *onda;
  }
  Sozluk sozluk{sayfalar, std::nullopt};
  std::vector<std::vector<Block>> sonuc(sayfalar.size());
  for (std::size_t bas = 0; bas < s.size();) {
    if (s[bas].nesne >= 0) {
      sonuc[s[bas].sayfa].push_back(std::move(nesneler[static_cast<std::size_t>(s[bas].nesne)]));
      ++bas;
      continue;
    }
    std::size_t son = bas;
    double sag = 0.0;
    while (son + 1 < s.size() && devam_eder(s, bas, son + 1, adim, dogal, sag)) ++son;
    double space_above = 0.0;
    if (bas > 0 && s[bas - 1].sayfa == s[bas].sayfa && s[bas - 1].nesne < 0) {
      const double fazla = s[bas].top - s[bas - 1].top - adim * s[bas - 1].size;
      if (fazla > BOSLUK_ESIGI) space_above = bir_ondalik(fazla);
    }
    sonuc[s[bas].sayfa].push_back(paragraf_yap(s, bas, son, sag, space_above, sozluk));
    bas = son + 1;
  }
  return sonuc;
}

}  // namespace donusum
