/*
 * Turns the formatting elements of a Word document into values in points and flags, and works out
 * what applies after every layer. The parsers ppr_bicimi and rpr_bicimi read one element each and
 * leave unset what it does not set. The constructor indexes the styles by id; a style's w:basedOn
 * chain is merged on first use and then cached. Paragraph, run and label queries stack such
 * partial results from the nearest layer to the document defaults, and doldur fills only what is
 * still empty, so the order of those calls decides which layer wins. Toggles such as bold are
 * counted across the layers instead.
 */
#include "word/okuma/docx_bicem.hpp"

#include <charconv>
#include <cmath>
#include <initializer_list>
#include <vector>

#include "core/metin.hpp"

namespace donusum {
namespace {

// An absent element gives no value, so lower layers decide; a present one without w:val means on,
// and an explicit off is a value that hides lower layers.
std::optional<bool> acik_mi(pugi::xml_node oge) {
  if (!oge) return std::nullopt;
  const pugi::xml_attribute val = oge.attribute("w:val");
  if (!val) return true;
  const std::string_view v = val.value();
  return !(v == "0" || v == "false" || v == "off");
}

// A measure in points: a plain number in `birim` points, or a number with a unit.
std::optional<double> olcu(std::string_view v, double birim) {
  while (!v.empty() && v.front() == ' ') v.remove_prefix(1);
  // from_chars takes a minus sign but no plus sign, so the plus has to go first.
  if (!v.empty() && v.front() == '+') v.remove_prefix(1);
  double sayi = 0.0;
  // Parsing stops where the number ends and the rest is taken as the unit: "1.5in" leaves "in" and
  // gives 108 points. The unit must match exactly, so a trailing space gives no value.
  const auto [son, hata] = std::from_chars(v.data(), v.data() + v.size(), sayi);
  // from_chars also reads "inf" and "nan", which must not get into the layout figures.
  if (hata != std::errc() || !std::isfinite(sayi)) return std::nullopt;
  const std::string_view birim_adi(son, static_cast<std::size_t>(v.data() + v.size() - son));
  if (birim_adi.empty()) return sayi * birim;
  if (birim_adi == "pt") return sayi;
  if (birim_adi == "in") return sayi * 72.0;
  if (birim_adi == "cm") return sayi * 72.0 / 2.54;
  if (birim_adi == "mm") return sayi * 72.0 / 25.4;
  if (birim_adi == "pc" || birim_adi == "pi") return sayi * 12.0;
  return std::nullopt;
}
std::optional<double> olcu(pugi::xml_attribute nitelik, double birim) {
  if (!nitelik) return std::nullopt;
  return olcu(std::string_view(nitelik.value()), birim);
}

// No real chain is this long; a longer or looping one is cut here.
constexpr int EN_UZUN_ZINCIR = 32;

// Keeps a value already there, so callers must go from the strongest layer to the weakest.
template <class T>
void doldur(std::optional<T>& hedef, const std::optional<T>& kaynak) {
  if (!hedef) hedef = kaynak;
}

// Each property is inherited on its own. A field added to DocxParagrafBicimi needs a line here, or
// styles and defaults will not pass it on.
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

// Within one style chain toggles are merged like the rest, nearest style first, so a whole chain
// counts as a single layer in anahtar.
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
  // With nothing in the defaults, bold in both the character and the paragraph style goes false,
  // true, false: the run is not bold. A layer that says off changes nothing here.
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

// `katmanlar` runs from the strongest layer to the weakest and may hold null pointers for missing
// ones. The merged copy `b` serves the plain properties; toggles are read from the separate
// layers, since merging loses how many of them turned the property on.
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
  // The merged w:specVanish is added by "or", so a run that sets w:vanish off is still hidden when
  // it applies.
  e.gizli = anahtar(dogrudan.gizli, katmanlar, &DocxRunBicimi::gizli, varsayilan) ||
            b.hep_gizli.value_or(false);
  e.buyuk_harf = anahtar(dogrudan.buyuk_harf, katmanlar, &DocxRunBicimi::buyuk_harf, varsayilan);
  e.turkce = b.dil && turkce_mi(*b.dil);
  e.alti_cizili = b.alti_cizili.value_or(false);
  e.punto = b.punto;
  e.font = b.font.value_or("");
  return e;
}

// The view points into the parsed tree and is empty when the element or its attribute is missing.
std::string_view deger(pugi::xml_node oge) { return oge.attribute("w:val").value(); }

}  // namespace

DocxStilleri::DocxStilleri(pugi::xml_node stiller) {
  for (const pugi::xml_node stil : stiller.children("w:style")) {
    const std::string_view id = stil.attribute("w:styleId").value();
    if (id.empty() || ham_.contains(id)) continue;  // the first of a repeated id counts
    // Only nodes and views are kept here; nothing is parsed until zincir needs the style.
    ham_[id] = {deger(stil.child("w:basedOn")), stil, stil.child("w:pPr"), stil.child("w:rPr")};
    const std::string_view tur = stil.attribute("w:type").value();
    const std::string_view var = stil.attribute("w:default").value();
    if (var == "1" || var == "true" || var == "on") {
      // For each type the first style marked as default counts, and later ones are ignored.
      if (tur == "paragraph" && varsayilan_paragraf_.empty()) varsayilan_paragraf_ = id;
      if (tur == "character" && varsayilan_karakter_.empty()) varsayilan_karakter_ = id;
      if (tur == "table" && varsayilan_tablo_.empty()) varsayilan_tablo_ = id;
    }
  }
  const pugi::xml_node varsayilanlar = stiller.child("w:docDefaults");
  varsayilan_ppr_ = ppr_bicimi(varsayilanlar.child("w:pPrDefault").child("w:pPr"));
  varsayilan_rpr_ = rpr_bicimi(varsayilanlar.child("w:rPrDefault").child("w:rPr"));
}

// Starts at the style itself and moves to its bases, so the nearest setting stays. It ends at an
// undefined id, a repeated one or the length limit, and keeps what it has merged so far.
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
    // Regions are gathered apart from the style's own properties, because tablo_katmani has to lay
    // them over those, even where a region comes from a base style.
    for (const pugi::xml_node kosul : it->second.stil.children("w:tblStylePr")) {
      const auto bolge = tablo_bolgesi(kosul.attribute("w:type").value());
      if (!bolge) continue;
      // Sized for every region at once, so the region's number can be used as the index.
      if (stil.bolgeler.empty()) stil.bolgeler.resize(BOLGE_SAYISI);
      TabloKatmani& k = stil.bolgeler[static_cast<std::size_t>(*bolge)];
      doldur(k.paragraf, ppr_bicimi(kosul.child("w:pPr")));
      doldur(k.run, rpr_bicimi(kosul.child("w:rPr")));
    }
    s = it->second.temel;
  }
  return stil;
}

// The cache key is the view held by `ham_`, not the caller's `id`, whose text may be gone sooner.
// Pointers returned stay valid while further styles are added, as unordered_map does not move its
// elements; run relies on this when it holds several. A const call may write the cache.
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
  // run and etiket do not fall back to the default paragraph style themselves, so the id stored
  // here must already be the resolved one.
  if (!bul(n.stil)) n.stil = varsayilan_paragraf_;
  const DocxParagrafBicimi kendi = ppr_bicimi(ppr);
  const Stil* stil = bul(n.stil);
  // A numId of 0 on the paragraph is a set value and wins: with 3 in the style the result is still
  // 0, no list. The level is looked up separately, so a paragraph may take its list from the style
  // and set only its own level.
  n.num_id = kendi.num_id.value_or(stil ? stil->paragraf.num_id.value_or(0) : 0);
  n.ilvl = kendi.ilvl;
  if (!n.ilvl && stil) n.ilvl = stil->paragraf.ilvl;
  return n;
}

// Still nullptr when the file has no default table style either.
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
    // Counting down lets doldur keep the later region: if regions 2 and 5 both set a size, that of
    // 5 stays.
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
  // The level goes in before the style, so its indents win over the style's but not over the
  // paragraph's own.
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
  // Only a run that names no character style gets the default one; an undefined name gives no
  // layer at all.
  const Stil* karakter = bul(karakter_stili.empty() ? varsayilan_karakter_ : karakter_stili);
  const Stil* paragraf = bul(paragraf_stili);
  // The order of the layers matters for size, font and language, where the first that sets one
  // wins; toggles come out the same in any order.
  return katmanla(rpr_bicimi(rpr),
                  {karakter ? &karakter->run : nullptr, paragraf ? &paragraf->run : nullptr,
                   tablo ? &tablo->run : nullptr},
                  varsayilan_rpr_);
}

EtkinRun DocxStilleri::etiket(pugi::xml_node p, std::string_view paragraf_stili,
                              pugi::xml_node seviye_rpr, const TabloKatmani* tablo) const {
  // The numbering level stands where run has the character style, so its bold also switches the
  // value of the layers below.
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

DocxParagrafBicimi ppr_bicimi(pugi::xml_node ppr) {
  DocxParagrafBicimi b;
  if (!ppr) return b;
  if (const pugi::xml_node jc = ppr.child("w:jc")) b.hiza = jc.attribute("w:val").value();
  b.once_sayfa_sonu = acik_mi(ppr.child("w:pageBreakBefore"));
  b.baglamsal_aralik = acik_mi(ppr.child("w:contextualSpacing"));
  // Plain numbers count twentieths of a point: 720 is 36 points.
  constexpr double TWIP = 1.0 / 20.0;
  if (const pugi::xml_node ind = ppr.child("w:ind")) {
    b.sol = olcu(ind.attribute("w:left"), TWIP);
    // w:start and w:end are the other names for the left and right indents, read only where the
    // first name gives no usable measure.
    if (!b.sol) b.sol = olcu(ind.attribute("w:start"), TWIP);
    b.sag = olcu(ind.attribute("w:right"), TWIP);
    if (!b.sag) b.sag = olcu(ind.attribute("w:end"), TWIP);
    // A hanging indent overrides a first-line indent.
    if (const auto asili = olcu(ind.attribute("w:hanging"), TWIP))
      b.ilk_satir = -*asili;
    else
      b.ilk_satir = olcu(ind.attribute("w:firstLine"), TWIP);
  }
  if (const pugi::xml_node aralik = ppr.child("w:spacing")) {
    b.once = olcu(aralik.attribute("w:before"), TWIP);
    b.sonra = olcu(aralik.attribute("w:after"), TWIP);
    // A missing attribute leaves the choice to the style, while any other value than these three
    // is an explicit off that overrides it.
    const auto otomatik = [](pugi::xml_attribute a) -> std::optional<bool> {
      if (!a) return std::nullopt;
      const std::string_view v = a.value();
      return v == "1" || v == "true" || v == "on";
    };
    b.once_otomatik = otomatik(aralik.attribute("w:beforeAutospacing"));
    b.sonra_otomatik = otomatik(aralik.attribute("w:afterAutospacing"));
    const std::string_view kural = aralik.attribute("w:lineRule").value();
    if (kural == "exact" || kural == "atLeast") {
      if (const auto nokta = olcu(aralik.attribute("w:line"), TWIP))
        b.satir_araligi = DocxSatirAraligi{true, *nokta};
    } else if (const auto satir = olcu(aralik.attribute("w:line"), 1.0 / 240.0)) {
      // Without a length rule the number counts 240ths of a line: 360 gives 1.5 lines. Under
      // "exact" or "atLeast" the same 360 is 18 points.
      b.satir_araligi = DocxSatirAraligi{false, *satir};
    }
  }
  if (const pugi::xml_node numara = ppr.child("w:numPr")) {
    // The whole text must be a number: "3a" or an empty value counts as not set.
    const auto tam = [](pugi::xml_node oge) -> std::optional<int> {
      const std::string_view v = oge.attribute("w:val").value();
      int sayi = 0;
      if (v.empty() ||
          std::from_chars(v.data(), v.data() + v.size(), sayi).ptr != v.data() + v.size())
        return std::nullopt;
      return sayi;
    };
    b.num_id = tam(numara.child("w:numId"));
    b.ilvl = tam(numara.child("w:ilvl"));
  }
  return b;
}

DocxRunBicimi rpr_bicimi(pugi::xml_node rpr) {
  DocxRunBicimi b;
  if (!rpr) return b;
  b.kalin = acik_mi(rpr.child("w:b"));
  b.italik = acik_mi(rpr.child("w:i"));
  b.gizli = acik_mi(rpr.child("w:vanish"));
  b.hep_gizli = acik_mi(rpr.child("w:specVanish"));
  // Small capitals are drawn as capitals too, only smaller.
  const auto buyuk = acik_mi(rpr.child("w:caps"));
  const auto kucuk_buyuk = acik_mi(rpr.child("w:smallCaps"));
  // Either element being on is enough. When only offs are present the result is an explicit false,
  // which on a run overrides capitals from its styles.
  if (buyuk || kucuk_buyuk) b.buyuk_harf = buyuk.value_or(false) || kucuk_buyuk.value_or(false);
  if (const pugi::xml_attribute dil = rpr.child("w:lang").attribute("w:val"))
    b.dil = std::string(dil.value());
  if (const pugi::xml_node u = rpr.child("w:u")) {
    const pugi::xml_attribute val = u.attribute("w:val");
    b.alti_cizili = !val || std::string_view(val.value()) != "none";
  }
  // Sizes are in half points: 24 is 12 points. Zero or less is dropped, so that a lower layer's
  // size applies.
  b.punto = olcu(rpr.child("w:sz").attribute("w:val"), 0.5);
  if (b.punto && *b.punto <= 0.0) b.punto.reset();
  if (const pugi::xml_node f = rpr.child("w:rFonts")) {
    std::string_view ad = f.attribute("w:ascii").value();
    if (ad.empty()) ad = f.attribute("w:hAnsi").value();
    // A theme font alone stores an empty name on purpose: it counts as set and keeps a lower
    // layer's font from showing through.
    if (!ad.empty() || f.attribute("w:asciiTheme") || f.attribute("w:hAnsiTheme"))
      b.font = std::string(ad);
  }
  return b;
}

std::optional<double> docx_olcusu(pugi::xml_attribute nitelik, double birim) {
  return olcu(nitelik, birim);
}

std::optional<double> docx_olcusu(std::string_view metin, double birim) {
  return olcu(metin, birim);
}

}  // namespace donusum
