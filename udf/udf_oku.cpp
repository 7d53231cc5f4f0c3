#include "udf/udf_oku.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <deque>
#include <functional>
#include <limits>
#include <memory>
#include <unordered_set>
#include <utility>
#include <vector>

#include "core/dosya.hpp"
#include "core/hata_nedeni.hpp"
#include "core/hatalar.hpp"
#include "core/metin.hpp"
#include "core/sayi.hpp"
#include "core/utf8.hpp"
#include "core/yollar.hpp"
#include "core/zip_arsivi.hpp"
#include "udf/base64.hpp"
#include "udf/belge_metni.hpp"
#include "udf/html_metne.hpp"
#include "udf/icerik_akisi.hpp"
#include "udf/udf_bicimi.hpp"
#include "udf/udf_dugumu.hpp"
#include "udf/udf_xml.hpp"
#include "udf/veri_haritasi.hpp"

namespace donusum {
namespace {

// What reading a flow yields: the blocks, and for every paragraph among them, in document
// order, whether its text runs on into the next paragraph.
struct OkunanAkis {
  std::vector<Block> bloklar;
  std::vector<bool> devam;
  // A paragraph holding only its closing line feed stays as a blank paragraph (in the body
  // and its cells; not in bands nor in a page break, where it only carries the element).
  bool bos_satir_kalir = false;
};

// What reading one file carries from element to element: the document text, the field values,
// the bytes of text copied into the model (or counted in place) so far, and the character
// budget: past it, ranges keep only their last code point and the rest is counted in `atlanan`.
struct Okuma {
  const BelgeMetni& metin;
  VeriHaritasi& veri;
  std::size_t verilen = 0;
  std::size_t karakter_siniri = std::numeric_limits<std::size_t>::max();
  std::size_t atlanan = 0;
  bool kisaltildi = false;
  // Ranges are cut once the code points of the ranges given pass the budget, rather than their
  // bytes: a document of Turkish text within the budget is then cut only near it.
  bool kod_noktasiyla = false;
  std::size_t verilen_kod = 0;
};

// The blocks of one element, appended to `akis`; `derinlik` counts the enclosing page breaks
// and tables. Throws UdfHatasi beyond EN_DERIN_ICICE, or when the text would pass
// EN_BUYUK_METIN.
void udf_el(const pugi::xml_node& el, Okuma& okuma, OkunanAkis& akis, int derinlik = 0);

constexpr std::string_view SATIR_SONU = "\n";

int tam_int(long long v) {
  return static_cast<int>(
      std::clamp<long long>(v, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

bool satir_sonuyla_biter(std::string_view s) { return !s.empty() && s.back() == '\n'; }

// An image record; none when its data or its page size cannot be decoded.
std::optional<Image> resim_oku(const pugi::xml_node& el) {
  Image r;
  std::string yedek;
  std::optional<std::string_view> kaynak = oznitelik(el, "imageData");
  if (!kaynak || kaynak->empty()) kaynak = bas_metin(el, yedek);
  if (kaynak) {
    auto cozulen = base64_coz(*kaynak);
    if (!cozulen) return std::nullopt;
    r.data = std::move(*cozulen);
  }
  r.page_image = dogru_mu(el, "data-page-image");
  for (auto [ad, alan] : {std::pair{"data-page-width", &r.page_width},
                          std::pair{"data-page-height", &r.page_height}}) {
    const auto m = oznitelik(el, ad);
    if (!m || m->empty()) continue;
    const auto deger = sayi_oku(*m);
    if (!deger) return std::nullopt;
    if (*deger != 0.0) *alan = *deger;
  }
  // A drawn size that is no positive finite number is as good as none: the picture keeps its
  // own size, as in a file of a reader that never wrote one.
  for (auto [ad, alan] : {std::pair{"data-width", &r.width}, std::pair{"data-height", &r.height}}) {
    const auto m = oznitelik(el, ad);
    if (!m) continue;
    const auto deger = sayi_oku(*m);
    if (deger && std::isfinite(*deger) && *deger > 0.0) *alan = *deger;
  }
  return r;
}

// Column widths; an item that is no number fails the file.
std::vector<double> genislikler(const pugi::xml_node& el) {
  std::vector<double> sonuc;
  const auto m = oznitelik(el, "columnSpans");
  if (!m) return sonuc;
  std::string_view kalan = *m;
  while (true) {
    const std::size_t virgul = kalan.find(',');
    const std::string_view oge = kirp(kalan.substr(0, virgul));
    if (!oge.empty()) {
      const auto deger = sayi_oku(oge);
      if (!deger) throw UdfHatasi("sütun genişliği sayı değil: '" + utf8_onar(oge) + "'");
      sonuc.push_back(*deger);
    }
    if (virgul == std::string_view::npos) break;
    kalan.remove_prefix(virgul + 1);
  }
  return sonuc;
}

bool esit(const char* a, const char* b) { return std::strcmp(a, b) == 0; }

// The attributes of a text-bearing element, found in one pass; the first of a name counts.
struct MetinOznitelikleri {
  const char* bas = nullptr;
  const char* uzunluk = nullptr;
  const char* boyut = nullptr;
  const char* alan = nullptr;
  const char* kalin = nullptr;
  const char* egik = nullptr;
  const char* alti_cizili = nullptr;

  explicit MetinOznitelikleri(const pugi::xml_node& el) {
    for (pugi::xml_attribute a = el.first_attribute(); a; a = a.next_attribute()) {
      const char* ad = a.name();
      // The first letter picks the one name to compare with.
      const char** yer = nullptr;
      switch (ad[0]) {
        case 's':
          yer = esit(ad, "startOffset") ? &bas : esit(ad, "size") ? &boyut : nullptr;
          break;
        case 'l':
          yer = esit(ad, "length") ? &uzunluk : nullptr;
          break;
        case 'f':
          yer = esit(ad, "fieldName") ? &alan : nullptr;
          break;
        case 'b':
          yer = esit(ad, "bold") ? &kalin : nullptr;
          break;
        case 'i':
          yer = esit(ad, "italic") ? &egik : nullptr;
          break;
        case 'u':
          yer = esit(ad, "underline") ? &alti_cizili : nullptr;
          break;
        default:
          break;
      }
      if (yer && !*yer) *yer = a.value();
    }
  }
};

// An offset or length; one too large for any integer reaches past the end of the text.
std::optional<long long> aralik_sayisi(const char* m) { return doyan_tam_sayi_oku(m); }

// Counts `bayt` more bytes of text copied into the model; fails the file past EN_BUYUK_METIN.
void metin_ver(Okuma& okuma, std::size_t bayt) {
  if (bayt > EN_BUYUK_METIN - okuma.verilen)
    throw UdfHatasi("belge metni çok büyük (" + std::to_string(EN_BUYUK_METIN / (1024 * 1024)) +
                    " MB üstü)");
  okuma.verilen += bayt;
}

// The two words whose cedilla before them is removed from a range's text.
constexpr std::string_view IMZA_SOZLERI[] = {
    "\xC2\xB8"
    "e-imzal\xC4\xB1"
    "d\xC4\xB1r",
    "\xC2\xB8"
    "e-imzalanm\xC4\xB1\xC5\x9Ft\xC4\xB1r"};

// The text of a range given by its attribute texts, with the cedillas before "e-imzalıdır"
// and "e-imzalanmıştır" removed; counted before it is copied. Once the bytes given pass the
// character budget and `kisaltilabilir` holds, only the range's last code point is copied
// (the paragraph still sees whether it ends a line) and its other characters are counted.
std::string dilim_metni(Okuma& okuma, const char* bas_m, const char* uzun_m,
                        bool kisaltilabilir = false) {
  if (!bas_m || !uzun_m) return {};
  const auto bas = aralik_sayisi(bas_m);
  const auto uzun = aralik_sayisi(uzun_m);
  // Negative offsets and lengths are never written; such a range has no text.
  if (!bas || !uzun || *bas < 0 || *uzun < 0) return {};
  const std::string_view aralik =
      okuma.metin.dilim(static_cast<std::size_t>(*bas), static_cast<std::size_t>(*uzun));
  metin_ver(okuma, aralik.size());
  if (okuma.kod_noktasiyla) okuma.verilen_kod += kod_noktasi_sayisi(aralik);
  if (kisaltilabilir &&
      (okuma.kod_noktasiyla ? okuma.verilen_kod : okuma.verilen) > okuma.karakter_siniri &&
      !aralik.empty()) {
    okuma.kisaltildi = true;
    std::size_t silinen = 0;  // the cedillas a copy would lose; none is the last code point
    if (aralik.find("\xC2\xB8") != std::string_view::npos)
      for (const std::string_view soz : IMZA_SOZLERI)
        for (std::size_t i = aralik.find(soz); i != std::string_view::npos;
             i = aralik.find(soz, i + soz.size()))
          ++silinen;
    // The last code point stays, and the one before a closing line feed: a paragraph of that
    // range keeps its text once the line feed goes, as it would in full.
    std::size_t son = aralik.size(), kalan = 0;
    for (int k = 0; k < (aralik.back() == '\n' ? 2 : 1) && son > 0; ++k, ++kalan) {
      --son;
      while (son > 0 && devam_bayti(aralik[son])) --son;
    }
    okuma.atlanan += kod_noktasi_sayisi(aralik) - silinen - kalan;
    return std::string(aralik.substr(son));
  }
  std::string s(aralik);
  if (s.find("\xC2\xB8") == std::string::npos) return s;
  for (const std::string_view soz : IMZA_SOZLERI)
    for (std::size_t i = s.find(soz); i != std::string::npos; i = s.find(soz, i)) s.erase(i, 2);
  return s;
}

void paragraf_oku(const pugi::xml_node& el, Okuma& okuma, OkunanAkis& akis) {
  Paragraph p;
  // Only the first attribute of a name counts, as in a lookup by name.
  std::array<bool, 7> goruldu{};
  for (pugi::xml_attribute a = el.first_attribute(); a; a = a.next_attribute()) {
    const char* ad = a.name();
    const int sira = esit(ad, "LeftIndent")        ? 0
                     : esit(ad, "RightIndent")     ? 1
                     : esit(ad, "FirstLineIndent") ? 2
                     : esit(ad, "SpaceAbove")      ? 3
                     : esit(ad, "SpaceBelow")      ? 4
                     : esit(ad, "LineSpacing")     ? 5
                     : esit(ad, "Alignment")       ? 6
                                                   : -1;
    if (sira < 0 || goruldu[static_cast<std::size_t>(sira)]) continue;
    goruldu[static_cast<std::size_t>(sira)] = true;
    double* const alanlar[] = {&p.left,        &p.right,       &p.first,
                               &p.space_above, &p.space_below, &p.line_spacing};
    if (sira < 6) {
      *alanlar[sira] = sayi_oku(a.value()).value_or(0.0);
    } else if (const auto d = sayi_oku(a.value())) {
      // Truncated toward zero; a value beyond the range of int keeps to its end.
      p.align = static_cast<int>(std::clamp(std::trunc(*d), double(std::numeric_limits<int>::min()),
                                            double(std::numeric_limits<int>::max())));
    }
  }

  std::vector<Image> resimler;
  bool alan_var = false;
  for (pugi::xml_node c = el.first_child(); c; c = c.next_sibling()) {
    if (c.type() != pugi::node_element) continue;
    if (ad_mi(c, "image")) {
      if (auto r = resim_oku(c)) {
        // A paragraph that names no alignment centres its picture, as it always did.
        r->align = goruldu[6] ? p.align : 1;
        resimler.push_back(std::move(*r));
      }
      continue;
    }
    const MetinOznitelikleri oz(c);
    // A field's own text is compared with its name, so it is never cut.
    std::string txt = dilim_metni(okuma, oz.bas, oz.uzunluk, !ad_mi(c, "field"));
    if (ad_mi(c, "field")) {
      alan_var = true;
      const std::string ad(oz.alan ? oz.alan : "");
      const bool sonlu = satir_sonuyla_biter(txt);
      if (auto deger = alan_degeri(okuma.veri, ad)) {
        metin_ver(okuma, deger->size());
        txt = std::move(*deger);
        if (sonlu) txt += SATIR_SONU;
      } else if (kirp(txt) == ad && !okuma.veri.bos()) {
        txt = sonlu ? std::string(SATIR_SONU) : std::string();
      }
    }
    if (txt.empty()) continue;
    const double boyut =
        oz.boyut ? sayi_oku(oz.boyut).value_or(DEFAULT_POINT_SIZE) : DEFAULT_POINT_SIZE;
    p.segs.push_back(make_segment(std::move(txt), dogru_mu(oz.kalin), dogru_mu(oz.egik),
                                  dogru_mu(oz.alti_cizili), boyut));
  }
  // A paragraph that set an image aside never runs on.
  const bool son_satir = !p.segs.empty() && satir_sonuyla_biter(p.segs.back().text);
  const bool devam = !p.segs.empty() && !son_satir && resimler.empty();
  bool bos_satir = false;
  if (son_satir) {
    p.segs.back().text.pop_back();
    if (p.segs.back().text.empty()) {
      // A line typed blank; not one left blank by a placeholder that had no value.
      bos_satir = p.segs.size() == 1 && resimler.empty() && !alan_var && akis.bos_satir_kalir;
      p.segs.pop_back();
    }
  }
  if (bos_satir) {
    akis.bloklar.emplace_back(std::move(p));
    akis.devam.push_back(false);
  } else if (!p.segs.empty()) {
    akis.bloklar.emplace_back(std::move(p));
    akis.devam.push_back(devam);
  }
  for (Image& r : resimler) akis.bloklar.emplace_back(std::move(r));
}

// Blank lines that end the body or a cell are left out: at the body's end they would at most
// add an empty page, and every empty cell is written holding one.
void bos_sonlari_at(OkunanAkis& akis) {
  while (!akis.bloklar.empty() && std::holds_alternative<Paragraph>(akis.bloklar.back()) &&
         std::get<Paragraph>(akis.bloklar.back()).segs.empty()) {
    akis.bloklar.pop_back();
    akis.devam.pop_back();
  }
}

void tablo_oku(const pugi::xml_node& el, Okuma& okuma, OkunanAkis& akis, int derinlik) {
  Table t;
  for (pugi::xml_node satir = el.first_child(); satir; satir = satir.next_sibling()) {
    if (satir.type() != pugi::node_element || std::string_view(satir.name()) != "row") continue;
    TableRow r;
    for (pugi::xml_node hucre = satir.first_child(); hucre; hucre = hucre.next_sibling()) {
      if (hucre.type() != pugi::node_element || std::string_view(hucre.name()) != "cell") continue;
      OkunanAkis ic;
      ic.bos_satir_kalir = akis.bos_satir_kalir;
      for (pugi::xml_node c = hucre.first_child(); c; c = c.next_sibling())
        if (c.type() == pugi::node_element) udf_el(c, okuma, ic, derinlik);
      bos_sonlari_at(ic);
      r.cells.push_back(std::move(ic.bloklar));
      akis.devam.insert(akis.devam.end(), ic.devam.begin(), ic.devam.end());
    }
    if (r.cells.empty()) continue;
    r.spans = genislikler(satir);
    t.rows.push_back(std::move(r));
  }
  t.spans = genislikler(el);
  if (const auto m = oznitelik(el, "columnCount"))
    if (const auto n = tam_sayi_oku(*m);
        n && *n >= std::numeric_limits<int>::min() && *n <= std::numeric_limits<int>::max())
      t.declared_columns = static_cast<int>(*n);
  if (const auto m = oznitelik(el, "border")) t.borderless = esit_harf_duyarsiz(*m, "borderNone");
  if (!t.rows.empty()) akis.bloklar.emplace_back(std::move(t));
}

// The document's flow when the element tree gives no block: one paragraph per line of the
// pieces taken as one text.
std::vector<Block> satir_paragraflari(const std::vector<std::string_view>& parcalar, Okuma& okuma) {
  std::vector<Block> bloklar;
  std::string satir;
  const auto ekle = [&](std::string_view s) {
    metin_ver(okuma, s.size());
    satir += s;
  };
  for (const std::string_view parca : parcalar) {
    for (std::size_t i = 0;;) {
      const std::size_t j = parca.find('\n', i);
      if (j == std::string_view::npos) {
        ekle(parca.substr(i));
        break;
      }
      ekle(parca.substr(i, j - i));
      bloklar.push_back(make_paragraph({make_segment(std::exchange(satir, {}))}));
      i = j + 1;
    }
  }
  bloklar.push_back(make_paragraph({make_segment(std::move(satir))}));
  return bloklar;
}

// Code-point ranges [bas, son) of the document text.
using Araliklar = std::vector<std::pair<std::size_t, std::size_t>>;

// The ranges that the text-bearing elements below a band claim. pugixml walks the tree
// without recursion, so a deeply nested band cannot exhaust the stack.
void bant_araliklari(pugi::xml_node bant, Araliklar& araliklar) {
  struct Gezgin : pugi::xml_tree_walker {
    Araliklar* araliklar;
    bool for_each(pugi::xml_node& n) override {
      if (n.type() != pugi::node_element || ad_mi(n, "image") || !ad_mi(n.parent(), "paragraph"))
        return true;
      const MetinOznitelikleri oz(n);
      if (!oz.bas || !oz.uzunluk) return true;
      const auto bas = aralik_sayisi(oz.bas), uzun = aralik_sayisi(oz.uzunluk);
      if (!bas || !uzun || *bas < 0 || *uzun <= 0) return true;
      const auto b = static_cast<std::size_t>(*bas);
      const auto u = static_cast<std::size_t>(*uzun);
      araliklar->emplace_back(b, u > SIZE_MAX - b ? SIZE_MAX : b + u);
      return true;
    }
  } gezgin;
  gezgin.araliklar = &araliklar;
  bant.traverse(gezgin);
}

// The pieces of the document text outside the ranges that bands claim, in order: what the
// line fallback may show.
std::vector<std::string_view> bantsiz_metin(const BelgeMetni& metin, Araliklar araliklar) {
  if (araliklar.empty()) return {metin.metin()};
  std::sort(araliklar.begin(), araliklar.end());
  std::vector<std::string_view> sonuc;
  std::size_t konum = 0;
  for (const auto& [bas, son] : araliklar) {
    if (bas > konum) sonuc.push_back(metin.dilim(konum, bas - konum));
    konum = std::max(konum, son);
  }
  sonuc.push_back(metin.dilim(konum, SIZE_MAX));
  return sonuc;
}

// How deep below an element that is given back once read its nodes may lie: pugixml frees a
// subtree by recursion. Read page breaks and tables hold at most EN_DERIN_ICICE levels of
// their own, each of a few nodes.
constexpr int EN_DERIN_BIRAKILAN = 4 * EN_DERIN_ICICE;

// Whether no node lies more than `sinir` levels below the element; walked without recursion.
bool sig_mi(const pugi::xml_node& el, int sinir) {
  int derinlik = 1;
  for (pugi::xml_node n = el.first_child(); n;) {
    if (derinlik > sinir) return false;
    if (const pugi::xml_node c = n.first_child()) {
      n = c;
      ++derinlik;
      continue;
    }
    while (!n.next_sibling()) {
      n = n.parent();
      if (n == el) return true;
      --derinlik;
    }
    n = n.next_sibling();
  }
  return true;
}

void udf_el(const pugi::xml_node& el, Okuma& okuma, OkunanAkis& akis, int derinlik) {
  if (el.type() != pugi::node_element) return;
  if (ad_esit(el, "page-break")) {
    derinligi_denetle(derinlik + 1);
    const bool bos_satir_kalir = akis.bos_satir_kalir;
    akis.bos_satir_kalir = false;
    for (pugi::xml_node c = el.first_child(); c; c = c.next_sibling())
      udf_el(c, okuma, akis, derinlik + 1);
    akis.bos_satir_kalir = bos_satir_kalir;
    akis.bloklar.emplace_back(PageBreak{});
  } else if (ad_esit(el, "paragraph")) {
    paragraf_oku(el, okuma, akis);
  } else if (ad_esit(el, "table")) {
    derinligi_denetle(derinlik + 1);
    tablo_oku(el, okuma, akis, derinlik + 1);
  } else if (ad_esit(el, "image")) {
    if (auto r = resim_oku(el)) akis.bloklar.emplace_back(std::move(*r));
  }
}

void tum_p_sirali(std::vector<Block>& bloklar, std::vector<Paragraph*>& out) {
  for (Block& b : bloklar) {
    if (auto* p = std::get_if<Paragraph>(&b)) {
      out.push_back(p);
    } else if (auto* t = std::get_if<Table>(&b)) {
      for (TableRow& r : t->rows)
        for (Cell& hucre : r.cells) tum_p_sirali(hucre, out);
    }
  }
}

std::vector<Block> bos_temizle(std::vector<Block> bloklar,
                               const std::unordered_set<const Paragraph*>& silinecek) {
  if (silinecek.empty()) return bloklar;
  std::vector<Block> sonuc;
  sonuc.reserve(bloklar.size());
  for (Block& b : bloklar) {
    if (const auto* p = std::get_if<Paragraph>(&b); p && silinecek.count(p)) continue;
    if (auto* t = std::get_if<Table>(&b))
      for (TableRow& r : t->rows)
        for (Cell& hucre : r.cells) hucre = bos_temizle(std::move(hucre), silinecek);
    sonuc.push_back(std::move(b));
  }
  return sonuc;
}

std::vector<Block> devamlari_birlestir(OkunanAkis akis) {
  std::vector<Paragraph*> liste;
  tum_p_sirali(akis.bloklar, liste);
  if (liste.size() != akis.devam.size()) throw std::logic_error("paragraf sayısı tutmuyor");
  std::unordered_set<const Paragraph*> silinecek;
  for (std::size_t i = 0; i < liste.size();) {
    Paragraph& bas = *liste[i];
    bool devam = akis.devam[i];
    std::size_t j = i + 1;
    for (; devam && j < liste.size(); ++j) {
      auto& segs = liste[j]->segs;
      bas.segs.insert(bas.segs.end(), std::make_move_iterator(segs.begin()),
                      std::make_move_iterator(segs.end()));
      devam = akis.devam[j];
      silinecek.insert(liste[j]);
    }
    i = j;
  }
  return bos_temizle(std::move(akis.bloklar), silinecek);
}

}  // namespace

namespace {

// The archive of a UDF file, with errors that speak of UDF.
ZipArsivi udf_arsivi(const std::filesystem::path& yol) {
  std::string baytlar;
  try {
    baytlar = dosyayi_oku(yol);
  } catch (const DonusumHatasi& e) {
    throw UdfHatasi(e.what());
  }
  if (baytlar.empty()) throw UdfHatasi("dosya boş: bir UDF (ZIP) arşivi değil");
  try {
    return ZipArsivi(std::move(baytlar));
  } catch (const ZipDegil& e) {
    throw UdfHatasi("UDF dosyası açılamadı: " + e.neden());
  } catch (const ZipHatasi& e) {
    throw UdfHatasi(std::string("UDF arşivi açılamadı: ") + e.what());
  }
}

std::string icerik_oku(const ZipArsivi& arsiv) {
  std::optional<std::string> xml;
  try {
    xml = arsiv.oku(ICERIK_GIRDISI, EN_BUYUK_ICERIK);
  } catch (const ZipHatasi& e) {
    throw UdfHatasi(e.what());
  }
  if (!xml) throw UdfHatasi("content.xml bulunamadı");
  return std::move(*xml);
}

}  // namespace

namespace {

// What reading the elements of one file builds, element by element.
struct OgeOkumasi {
  Document liste;  // the bands; the body's blocks once given on
  OkunanAkis govde;
  Araliklar bant_metinleri;
  OgeOkumasi() { govde.bos_satir_kalir = true; }
};

// One element child of <elements>: a header, a footer or a block of the body.
void ogeyi_oku(const pugi::xml_node& c, Okuma& okuma, OgeOkumasi& o) {
  const bool ust = ad_mi(c, "header");
  if (ust || ad_mi(c, "footer")) {
    OkunanAkis bant_akisi;
    for (pugi::xml_node b = c.first_child(); b; b = b.next_sibling()) udf_el(b, okuma, bant_akisi);
    Band bant;
    bant.blocks = devamlari_birlestir(std::move(bant_akisi));
    for (pugi::xml_attribute a = c.first_attribute(); a; a = a.next_attribute())
      bant.attrs.emplace_back(a.name(), a.value());
    (ust ? o.liste.headers : o.liste.footers).push_back(std::move(bant));
    bant_araliklari(c, o.bant_metinleri);
  } else {
    udf_el(c, okuma, o.govde);
  }
}

// Paragraphs of a block in document order, those of its table cells included.
std::size_t paragraf_sayisi(const Block& b) {
  if (std::holds_alternative<Paragraph>(b)) return 1;
  std::size_t n = 0;
  if (const auto* t = std::get_if<Table>(&b))
    for (const TableRow& r : t->rows)
      for (const Cell& hucre : r.cells)
        for (const Block& ic : hucre) n += paragraf_sayisi(ic);
  return n;
}

// The body's blocks given on in groups as soon as nothing read later can change them: after
// a block that is no blank paragraph (those at the end are left out) and whose last paragraph
// does not run on. Paragraphs run on only within a group, so the groups hold the blocks
// devamlari_birlestir makes of the whole body. Each block is looked at once. With no birak()
// before bitir(), the whole body is one group.
class GovdeBirakici {
 public:
  explicit GovdeBirakici(std::function<void(std::vector<Block>)> ver) : ver_(std::move(ver)) {}

  // After an element: gives on what is final of the body read so far.
  void birak(OkunanAkis& govde) {
    for (; taranan_ < govde.bloklar.size(); ++taranan_) {
      const Block& b = govde.bloklar[taranan_];
      paragraflar_ += paragraf_sayisi(b);
      const auto* p = std::get_if<Paragraph>(&b);
      if ((paragraflar_ == 0 || !govde.devam[paragraflar_ - 1]) && !(p && p->segs.empty())) {
        blok_sonu_ = taranan_ + 1;
        paragraf_sonu_ = paragraflar_;
      }
    }
    if (blok_sonu_ == 0) return;
    const auto bloklar = static_cast<std::ptrdiff_t>(blok_sonu_);
    const auto paragraflar = static_cast<std::ptrdiff_t>(paragraf_sonu_);
    OkunanAkis grup;
    grup.bloklar.assign(std::make_move_iterator(govde.bloklar.begin()),
                        std::make_move_iterator(govde.bloklar.begin() + bloklar));
    grup.devam.assign(govde.devam.begin(), govde.devam.begin() + paragraflar);
    govde.bloklar.erase(govde.bloklar.begin(), govde.bloklar.begin() + bloklar);
    govde.devam.erase(govde.devam.begin(), govde.devam.begin() + paragraflar);
    taranan_ -= blok_sonu_;
    paragraflar_ -= paragraf_sonu_;
    blok_sonu_ = paragraf_sonu_ = 0;
    ver(devamlari_birlestir(std::move(grup)));
  }

  // At the end: the rest, blank paragraphs at its end left out. False when the body gave no
  // block at all.
  bool bitir(OkunanAkis& govde) {
    bos_sonlari_at(govde);
    if (!govde.bloklar.empty()) ver(devamlari_birlestir(std::move(govde)));
    govde = {};
    return verildi_;
  }

  // Gives on a group of final blocks.
  void ver(std::vector<Block> grup) {
    verildi_ = true;
    ver_(std::move(grup));
  }

 private:
  std::function<void(std::vector<Block>)> ver_;
  std::size_t taranan_ = 0, paragraflar_ = 0;      // blocks looked at, and their paragraphs
  std::size_t blok_sonu_ = 0, paragraf_sonu_ = 0;  // the end of the last group found
  bool verildi_ = false;
};

// The end of the body: the rest given on; a body that gives no block shows the document text
// line by line, the text its bands claim left out, as one group.
void govdeyi_bitir(OgeOkumasi& o, Okuma& okuma, GovdeBirakici& birakici) {
  if (birakici.bitir(o.govde)) return;
  const std::vector<std::string_view> kalan =
      bantsiz_metin(okuma.metin, std::move(o.bant_metinleri));
  if (std::any_of(kalan.begin(), kalan.end(), [](std::string_view s) { return !kirp(s).empty(); }))
    birakici.ver(satir_paragraflari(kalan, okuma));
}

// The page format of <properties> (a null node when there is none), and the character budget
// against the document's `karakter` characters of text, as belgeyi_oku says.
void belgeyi_bitir(Document& liste, const pugi::xml_node& ozellikler, const Okuma& okuma,
                   const std::function<std::size_t()>& karakter, std::size_t karakter_siniri,
                   bool& kisaltildi) {
  if (const pugi::xml_node sayfa = cocuk(ozellikler, "pageFormat")) {
    liste.margins.left = sayi_ya_da(sayfa, "leftMargin", DEFAULT_MARGIN);
    liste.margins.right = sayi_ya_da(sayfa, "rightMargin", DEFAULT_MARGIN);
    liste.margins.top = sayi_ya_da(sayfa, "topMargin", DEFAULT_MARGIN);
    liste.margins.bottom = sayi_ya_da(sayfa, "bottomMargin", DEFAULT_MARGIN);
    if (const auto m = oznitelik(sayfa, "paperOrientation"))
      if (const auto o = tam_sayi_oku(*m)) liste.orientation = tam_int(*o);
  }
  // Fewer bytes given than the budget's characters are fewer characters too.
  if (okuma.verilen > karakter_siniri) {
    const std::size_t n = karakter() + okuma.atlanan;
    if (n > karakter_siniri) throw karakter_butcesi_hatasi(n, karakter_siniri);
    kisaltildi = okuma.kisaltildi;
  }
}

// The document from the whole of content.xml and its tree, with the text past the character
// budget cut short; then `kisaltildi` tells that the document has no more characters than the
// budget all the same. Only a fault's line and column read the file again.
Document butun_oku(const std::filesystem::path& yol, std::string xml, std::size_t karakter_siniri,
                   bool& kisaltildi) {
  // The tree points into `xml`, which therefore lives as long as the tree.
  pugi::xml_document belge;
  udf_xml_coz(xml, belge, [&] { return icerik_oku(udf_arsivi(yol)); });
  const pugi::xml_node kok = belge.document_element();
  // The document text is used where it lies, its sections joined in place.
  std::string yedek;
  const BelgeMetni metin(bas_metin(cocuk(kok, "content"), yedek).value_or(""));
  VeriHaritasi veri = veri_haritasi(kok);
  Okuma okuma{metin, veri};
  okuma.karakter_siniri = karakter_siniri;

  OgeOkumasi o;
  if (pugi::xml_node ogeler = cocuk(kok, "elements")) {
    // In a large file each element is given back once read: the tree was built in document
    // order and pugixml frees a page of it once every node on the page is gone, so the tree
    // shrinks as the model grows. One too deep to free safely stays until the whole tree goes.
    const bool birak = xml.size() > KUCUK_ICERIK;
    for (pugi::xml_node c = ogeler.first_child(), sonraki; c; c = sonraki) {
      sonraki = c.next_sibling();
      if (c.type() == pugi::node_element) ogeyi_oku(c, okuma, o);
      if (birak && (c.type() != pugi::node_element || sig_mi(c, EN_DERIN_BIRAKILAN)))
        ogeler.remove_child(c);
    }
  }
  Document liste = std::move(o.liste);
  GovdeBirakici birakici([&](std::vector<Block> grup) { liste.blocks = std::move(grup); });
  govdeyi_bitir(o, okuma, birakici);
  belgeyi_bitir(
      liste, cocuk(kok, "properties"), okuma, [&] { return text_length(liste); }, karakter_siniri,
      kisaltildi);
  return liste;
}

// A pass over content.xml as it is inflated, by IcerikAkisi; false when the stream fails.
bool icerigi_gec(const ZipArsivi& arsiv, IcerikAkisi& akis) {
  try {
    ZipGirdisiOkuyucu okuyucu(arsiv, ICERIK_GIRDISI, EN_BUYUK_ICERIK);
    if (!okuyucu.var()) return false;
    for (std::string_view parca; !(parca = okuyucu.sonraki()).empty();) akis.ver(parca);
  } catch (const std::exception&) {
    return false;
  }
  return akis.bitir();
}

// The reading of the elements in one pass over content.xml, with the text and the data
// section that the first pass took.
struct OgeGecisi {
  const IcerikAkisi& ilk;
  std::size_t karakter_siniri;
  std::optional<BelgeMetni> metin;
  VeriHaritasi veri;
  std::optional<Okuma> okuma;
  OgeOkumasi o;
  GovdeBirakici birakici;

  bool kod_noktasiyla = false;

  OgeGecisi(const IcerikAkisi& ilk_, std::size_t sinir, std::function<void(std::vector<Block>)> ver,
            bool kod = false)
      : ilk(ilk_), karakter_siniri(sinir), birakici(std::move(ver)), kod_noktasiyla(kod) {}

  // Set up at the first element, once the first pass has taken the text and the data.
  Okuma& okuma_kur() {
    if (!okuma) {
      metin.emplace(ilk.metin_var ? std::string_view(ilk.metin) : std::string_view());
      veri = veri_haritasi(ilk.data);
      okuma.emplace(Okuma{*metin, veri});
      okuma->karakter_siniri = karakter_siniri;
      okuma->kod_noktasiyla = kod_noktasiyla;
    }
    return *okuma;
  }
  void oge(const pugi::xml_node& c) {
    ogeyi_oku(c, okuma_kur(), o);
    birakici.birak(o.govde);
  }
  void bitir() { govdeyi_bitir(o, okuma_kur(), birakici); }
};

// The document read as content.xml is inflated, in one pass over it, or two when its text or
// its data section comes after its elements; the body's groups go to `ver`, the rest into the
// document returned. Before a second pass `bastan` is called: the groups given so far are
// void, the body is given again from its start. The first pass stays in `ilk`. None when the
// stream fails in any way; past the stream it throws as belgeyi_bitir.
std::optional<Document> akarak_gec(const ZipArsivi& arsiv, std::size_t karakter_siniri,
                                   bool& kisaltildi,
                                   const std::function<void(std::vector<Block>)>& ver,
                                   const std::function<void()>& bastan,
                                   std::unique_ptr<IcerikAkisi>& ilk, bool kod_noktasiyla = false) {
  std::size_t karakter = 0;  // of the body's groups given on
  const auto say_ver = [&](std::vector<Block> grup) {
    karakter += text_length(grup);
    ver(std::move(grup));
  };
  std::optional<OgeGecisi> gecis;
  ilk = std::make_unique<IcerikAkisi>(true, arsiv.bildirilen_boyut(ICERIK_GIRDISI).value_or(0),
                                      [&](const pugi::xml_node& c) { gecis->oge(c); });
  gecis.emplace(*ilk, karakter_siniri, say_ver, kod_noktasiyla);
  if (!icerigi_gec(arsiv, *ilk)) return std::nullopt;
  if (ilk->ikinci_gecis_gerekir()) {
    bastan();
    karakter = 0;
    gecis.emplace(*ilk, karakter_siniri, say_ver, kod_noktasiyla);
    IcerikAkisi ikinci(false, 0, [&](const pugi::xml_node& c) { gecis->oge(c); });
    if (!icerigi_gec(arsiv, ikinci)) return std::nullopt;
  }
  gecis->bitir();
  Document liste = std::move(gecis->o.liste);
  belgeyi_bitir(
      liste, ilk->ozellikler.first_child(), *gecis->okuma,
      [&] { return karakter + text_length(liste); }, karakter_siniri, kisaltildi);
  return liste;
}

// The same document as a whole; none when the stream fails.
std::optional<Document> akarak_oku(const ZipArsivi& arsiv, std::size_t karakter_siniri,
                                   bool& kisaltildi) {
  std::vector<Block> bloklar;
  std::unique_ptr<IcerikAkisi> ilk;
  std::optional<Document> liste = akarak_gec(
      arsiv, karakter_siniri, kisaltildi,
      [&](std::vector<Block> grup) {
        if (bloklar.empty()) {
          bloklar = std::move(grup);
        } else {
          bloklar.insert(bloklar.end(), std::make_move_iterator(grup.begin()),
                         std::make_move_iterator(grup.end()));
        }
      },
      [&] { bloklar.clear(); }, ilk);
  if (liste) liste->blocks = std::move(bloklar);
  return liste;
}

// The document, with the text past the character budget cut short; then `kisaltildi` tells
// that the document has no more characters than the budget all the same. A reader that keeps
// the whole model gains little from streaming content.xml (the model is the larger part, and
// a writer's output more still), and expat reads it at half pugixml's speed: it is read whole.
// The archive goes before parsing.
Document belgeyi_oku(const std::filesystem::path& yol, std::size_t karakter_siniri,
                     bool& kisaltildi) {
  return butun_oku(yol, icerik_oku(udf_arsivi(yol)), karakter_siniri, kisaltildi);
}

}  // namespace

ButceHatasi karakter_butcesi_hatasi(std::size_t karakter, std::size_t sinir) {
  return ButceHatasi("belge çok büyük: " + std::to_string(karakter) + " karakter metin (en çok " +
                     std::to_string(sinir) + " karakter)");
}

namespace {
// Whether the block is a picture or a table that holds one.
bool resim_tutar(const Block& b) {
  if (std::holds_alternative<Image>(b)) return true;
  if (const auto* t = std::get_if<Table>(&b))
    for (const TableRow& r : t->rows)
      for (const Cell& hucre : r.cells)
        if (std::any_of(hucre.begin(), hucre.end(), resim_tutar)) return true;
  return false;
}
}  // namespace

struct AkanUdf::Durum {
  ZipArsivi arsiv;
  std::unique_ptr<IcerikAkisi> ilk;
};

std::unique_ptr<AkanUdf> AkanUdf::ac(const std::filesystem::path& yol, std::size_t karakter_siniri,
                                     const std::function<void(const std::vector<Block>&)>& govde,
                                     const std::function<void()>& bastan, std::size_t en_az) {
  auto d = std::make_unique<Durum>(Durum{udf_arsivi(yol), nullptr});
  if (d->arsiv.bildirilen_boyut(ICERIK_GIRDISI).value_or(0) <= en_az) return nullptr;
  // Past the budget in code points the text is counted where it lies, as udf_oku does in
  // bytes; a document within the budget all the same is read again in full, its groups given
  // anew.
  std::optional<Document> belge;
  for (const std::size_t sinir : {karakter_siniri, std::numeric_limits<std::size_t>::max()}) {
    bool kisaltildi = false;
    belge = akarak_gec(
        d->arsiv, sinir, kisaltildi, [&](std::vector<Block> grup) { govde(grup); }, bastan, d->ilk,
        true);
    if (!belge) return nullptr;
    if (!kisaltildi) break;
    bastan();
  }
  std::unique_ptr<AkanUdf> akan(new AkanUdf);
  akan->belge_ = std::move(*belge);
  akan->d_ = std::move(d);
  return akan;
}

AkanUdf::~AkanUdf() = default;

std::function<const std::vector<Block>*()> AkanUdf::govde() const {
  // The groups of one element at most wait: the stream is read a piece at a time, as they
  // are asked for.
  struct Gecis {
    std::deque<std::vector<Block>> kuyruk, tutulan;
    std::vector<Block> simdiki;
    OgeGecisi gecis;
    IcerikAkisi akis;
    ZipGirdisiOkuyucu okuyucu;
    bool bitti = false;
    explicit Gecis(const Durum& d)
        : gecis(*d.ilk, std::numeric_limits<std::size_t>::max(),
                [this](std::vector<Block> g) { kuyruk.push_back(std::move(g)); }),
          akis(false, 0, [this](const pugi::xml_node& c) { gecis.oge(c); }),
          okuyucu(d.arsiv, ICERIK_GIRDISI, EN_BUYUK_ICERIK) {}
  };
  auto g = std::make_shared<Gecis>(*d_);
  return [g]() -> const std::vector<Block>* {
    while (g->kuyruk.empty() && !g->bitti) {
      const std::string_view parca = g->okuyucu.sonraki();
      if (!parca.empty()) {
        g->akis.ver(parca);
        continue;
      }
      // The first pass read the same bytes through.
      if (!g->akis.bitir()) throw UdfHatasi("content.xml okunurken değişti");
      g->gecis.bitir();
      g->bitti = true;
    }
    if (g->kuyruk.empty()) return nullptr;
    // The layout's pictures refer to their bytes where they lie: a group that holds one stays.
    if (std::any_of(g->simdiki.begin(), g->simdiki.end(), resim_tutar))
      g->tutulan.push_back(std::move(g->simdiki));
    g->simdiki = std::move(g->kuyruk.front());
    g->kuyruk.pop_front();
    return &g->simdiki;
  };
}

std::optional<Document> udf_akarak_oku(const std::filesystem::path& yol,
                                       std::size_t karakter_siniri) {
  bool kisaltildi = false;
  std::optional<Document> liste = akarak_oku(udf_arsivi(yol), karakter_siniri, kisaltildi);
  if (liste && kisaltildi)
    liste = akarak_oku(udf_arsivi(yol), std::numeric_limits<std::size_t>::max(), kisaltildi);
  return liste;
}

Document udf_oku(const std::filesystem::path& yol, std::size_t karakter_siniri) {
  bool kisaltildi = false;
  Document liste = belgeyi_oku(yol, karakter_siniri, kisaltildi);
  // More bytes than the budget's characters, but no more characters: read again in full.
  if (kisaltildi) {
    liste = {};
    liste = belgeyi_oku(yol, std::numeric_limits<std::size_t>::max(), kisaltildi);
  }
  return liste;
}

}  // namespace donusum
