#include "word/okuma/docx_bicem.hpp"

#include <initializer_list>
#include <vector>

#include "core/metin.hpp"

namespace donusum {
namespace {

// No real chain is this long; a longer or looping one is cut here.
constexpr int EN_UZUN_ZINCIR = 32;

template <class T>
void doldur(std::optional<T>& hedef, const std::optional<T>& kaynak) {
  if (!hedef) hedef = kaynak;
}

void doldur(DocxParagrafBicimi& h, const DocxParagrafBicimi& k) {
  doldur(h.hiza, k.hiza);
  doldur(h.once_sayfa_sonu, k.once_sayfa_sonu);
  doldur(h.sol, k.sol);
  doldur(h.sag, k.sag);
  doldur(h.ilk_satir, k.ilk_satir);
  doldur(h.once, k.once);
  doldur(h.sonra, k.sonra);
  doldur(h.once_otomatik, k.once_otomatik);
  doldur(h.sonra_otomatik, k.sonra_otomatik);
  doldur(h.satir_araligi, k.satir_araligi);
  doldur(h.num_id, k.num_id);
  doldur(h.ilvl, k.ilvl);
  doldur(h.baglamsal_aralik, k.baglamsal_aralik);
}

void doldur(DocxRunBicimi& h, const DocxRunBicimi& k) {
  doldur(h.kalin, k.kalin);
  doldur(h.italik, k.italik);
  doldur(h.alti_cizili, k.alti_cizili);
  doldur(h.punto, k.punto);
  doldur(h.font, k.font);
  doldur(h.gizli, k.gizli);
  doldur(h.hep_gizli, k.hep_gizli);
  doldur(h.buyuk_harf, k.buyuk_harf);
  doldur(h.dil, k.dil);
}

// ECMA-376 toggle property: absolute where set directly, else each style layer that turns it
// on switches the value of the layers below it (the document defaults at the bottom).
bool anahtar(const std::optional<bool>& dogrudan,
             std::initializer_list<const DocxRunBicimi*> katmanlar,
             std::optional<bool> DocxRunBicimi::*alan, const DocxRunBicimi& varsayilan) {
  if (dogrudan) return *dogrudan;
  bool deger = (varsayilan.*alan).value_or(false);
  for (const DocxRunBicimi* k : katmanlar)
    if (k && (k->*alan).value_or(false)) deger = !deger;
  return deger;
}

// Turkish and Azerbaijani write the capital of "i" with a dot: "tr", "tr-TR", "az-Latn-AZ".
bool turkce_mi(std::string_view dil) {
  const std::string_view ad = dil.substr(0, dil.find_first_of("-_"));
  return esit_harf_duyarsiz(ad, "tr") || esit_harf_duyarsiz(ad, "az");
}

EtkinRun katmanla(const DocxRunBicimi& dogrudan,
                  std::initializer_list<const DocxRunBicimi*> katmanlar,
                  const DocxRunBicimi& varsayilan) {
  DocxRunBicimi b = dogrudan;
  for (const DocxRunBicimi* k : katmanlar)
    if (k) doldur(b, *k);
  doldur(b, varsayilan);
  EtkinRun e;
  e.kalin = anahtar(dogrudan.kalin, katmanlar, &DocxRunBicimi::kalin, varsayilan);
  e.italik = anahtar(dogrudan.italik, katmanlar, &DocxRunBicimi::italik, varsayilan);
  e.gizli = anahtar(dogrudan.gizli, katmanlar, &DocxRunBicimi::gizli, varsayilan) ||
            b.hep_gizli.value_or(false);
  e.buyuk_harf = anahtar(dogrudan.buyuk_harf, katmanlar, &DocxRunBicimi::buyuk_harf, varsayilan);
  e.turkce = b.dil && turkce_mi(*b.dil);
  e.alti_cizili = b.alti_cizili.value_or(false);
  e.punto = b.punto;
  e.font = b.font.value_or("");
  return e;
}

std::string_view deger(pugi::xml_node oge) { return oge.attribute("w:val").value(); }

}  // namespace

DocxStilleri::DocxStilleri(pugi::xml_node stiller) {
  for (const pugi::xml_node stil : stiller.children("w:style")) {
    const std::string_view id = stil.attribute("w:styleId").value();
    if (id.empty() || ham_.contains(id)) continue;  // the first of a repeated id counts
    ham_[id] = {deger(stil.child("w:basedOn")), stil, stil.child("w:pPr"), stil.child("w:rPr")};
    const std::string_view tur = stil.attribute("w:type").value();
    const std::string_view var = stil.attribute("w:default").value();
    if (var == "1" || var == "true" || var == "on") {
      if (tur == "paragraph" && varsayilan_paragraf_.empty()) varsayilan_paragraf_ = id;
      if (tur == "character" && varsayilan_karakter_.empty()) varsayilan_karakter_ = id;
      if (tur == "table" && varsayilan_tablo_.empty()) varsayilan_tablo_ = id;
    }
  }
  const pugi::xml_node varsayilanlar = stiller.child("w:docDefaults");
  varsayilan_ppr_ = ppr_bicimi(varsayilanlar.child("w:pPrDefault").child("w:pPr"));
  varsayilan_rpr_ = rpr_bicimi(varsayilanlar.child("w:rPrDefault").child("w:rPr"));
}

DocxStilleri::Stil DocxStilleri::zincir(std::string_view id) const {
  Stil stil;
  std::vector<std::string_view> gorulen;
  for (std::string_view s = id; !s.empty() && static_cast<int>(gorulen.size()) < EN_UZUN_ZINCIR;) {
    const auto it = ham_.find(s);
    if (it == ham_.end()) break;
    bool dongu = false;
    for (const std::string_view g : gorulen) dongu = dongu || g == s;
    if (dongu) break;
    gorulen.push_back(s);
    doldur(stil.paragraf, ppr_bicimi(it->second.ppr));
    doldur(stil.run, rpr_bicimi(it->second.rpr));
    for (const pugi::xml_node kosul : it->second.stil.children("w:tblStylePr")) {
      const auto bolge = tablo_bolgesi(kosul.attribute("w:type").value());
      if (!bolge) continue;
      if (stil.bolgeler.empty()) stil.bolgeler.resize(BOLGE_SAYISI);
      TabloKatmani& k = stil.bolgeler[static_cast<std::size_t>(*bolge)];
      doldur(k.paragraf, ppr_bicimi(kosul.child("w:pPr")));
      doldur(k.run, rpr_bicimi(kosul.child("w:rPr")));
    }
    s = it->second.temel;
  }
  return stil;
}

const DocxStilleri::Stil* DocxStilleri::bul(std::string_view id) const {
  const auto ham = ham_.find(id);
  if (ham == ham_.end()) return nullptr;
  auto it = stiller_.find(ham->first);
  if (it == stiller_.end()) it = stiller_.emplace(ham->first, zincir(ham->first)).first;
  return &it->second;
}

ParagrafNumarasi DocxStilleri::numara(pugi::xml_node p) const {
  const pugi::xml_node ppr = p.child("w:pPr");
  ParagrafNumarasi n;
  // A style the file does not define counts as the default paragraph style.
  n.stil = deger(ppr.child("w:pStyle"));
  if (!bul(n.stil)) n.stil = varsayilan_paragraf_;
  const DocxParagrafBicimi kendi = ppr_bicimi(ppr);
  const Stil* stil = bul(n.stil);
  n.num_id = kendi.num_id.value_or(stil ? stil->paragraf.num_id.value_or(0) : 0);
  n.ilvl = kendi.ilvl;
  if (!n.ilvl && stil) n.ilvl = stil->paragraf.ilvl;
  return n;
}

const DocxStilleri::Stil* DocxStilleri::tablo(std::string_view id) const {
  const Stil* s = bul(id);
  return s ? s : bul(varsayilan_tablo_);
}

TabloKatmani DocxStilleri::tablo_katmani(std::string_view tablo_stili,
                                         TabloBolgeleri bolgeler) const {
  TabloKatmani k;
  const Stil* t = tablo(tablo_stili);
  if (!t) return k;
  // The last region applies over the earlier ones, and every region over the style's own
  // properties.
  for (std::size_t i = t->bolgeler.size(); i-- > 0;) {
    if (!(bolgeler & bolge_biti(static_cast<TabloBolgesi>(i)))) continue;
    doldur(k.paragraf, t->bolgeler[i].paragraf);
    doldur(k.run, t->bolgeler[i].run);
  }
  doldur(k.paragraf, t->paragraf);
  doldur(k.run, t->run);
  return k;
}

DocxParagrafBicimi DocxStilleri::paragraf(pugi::xml_node p, pugi::xml_node seviye_ppr,
                                          const TabloKatmani* tablo) const {
  DocxParagrafBicimi b = paragraf_bicimi(p);
  doldur(b, ppr_bicimi(seviye_ppr));
  std::string_view stil = deger(p.child("w:pPr").child("w:pStyle"));
  if (!bul(stil)) stil = varsayilan_paragraf_;
  if (const Stil* s = bul(stil)) doldur(b, s->paragraf);
  if (tablo) doldur(b, tablo->paragraf);
  doldur(b, varsayilan_ppr_);
  return b;
}

EtkinRun DocxStilleri::run(pugi::xml_node r, std::string_view paragraf_stili,
                           const TabloKatmani* tablo) const {
  const pugi::xml_node rpr = r.child("w:rPr");
  const std::string_view karakter_stili = deger(rpr.child("w:rStyle"));
  const Stil* karakter = bul(karakter_stili.empty() ? varsayilan_karakter_ : karakter_stili);
  const Stil* paragraf = bul(paragraf_stili);
  return katmanla(rpr_bicimi(rpr),
                  {karakter ? &karakter->run : nullptr, paragraf ? &paragraf->run : nullptr,
                   tablo ? &tablo->run : nullptr},
                  varsayilan_rpr_);
}

EtkinRun DocxStilleri::etiket(pugi::xml_node p, std::string_view paragraf_stili,
                              pugi::xml_node seviye_rpr, const TabloKatmani* tablo) const {
  const DocxRunBicimi seviye = rpr_bicimi(seviye_rpr);
  const Stil* paragraf = bul(paragraf_stili);
  return katmanla(rpr_bicimi(p.child("w:pPr").child("w:rPr")),
                  {&seviye, paragraf ? &paragraf->run : nullptr, tablo ? &tablo->run : nullptr},
                  varsayilan_rpr_);
}

std::optional<int> DocxStilleri::stil_numarasi(std::string_view stil) const {
  const Stil* s = bul(stil);
  return s ? s->paragraf.num_id : std::nullopt;
}

}  // namespace donusum
