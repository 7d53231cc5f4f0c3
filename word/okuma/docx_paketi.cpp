#include "word/okuma/docx_paketi.hpp"

#include <charconv>
#include <cmath>
#include <fstream>
#include <iterator>
#include <optional>
#include <utility>

#include "core/dosya.hpp"
#include "core/hata_nedeni.hpp"
#include "core/hatalar.hpp"
#include "core/yollar.hpp"
#include "core/zip_arsivi.hpp"

namespace donusum {
namespace {

constexpr std::size_t PARCA_SINIRI = std::size_t{512} << 20;

struct AdAlani {
  std::string_view uri;
  std::string_view onek;
};
constexpr AdAlani BILINEN_AD_ALANLARI[] = {
    {"http://schemas.openxmlformats.org/wordprocessingml/2006/main", "w"},
    {"http://purl.oclc.org/ooxml/wordprocessingml/main", "w"},
    {"http://schemas.openxmlformats.org/officeDocument/2006/relationships", "r"},
    {"http://purl.oclc.org/ooxml/officeDocument/relationships", "r"},
    {"http://schemas.openxmlformats.org/drawingml/2006/main", "a"},
    {"http://purl.oclc.org/ooxml/drawingml/main", "a"},
    {"http://schemas.openxmlformats.org/markup-compatibility/2006", "mc"},
    {"http://schemas.openxmlformats.org/drawingml/2006/wordprocessingDrawing", "wp"},
    {"http://purl.oclc.org/ooxml/drawingml/wordprocessingDrawing", "wp"},
    {"urn:schemas-microsoft-com:vml", "v"},
    {"urn:schemas-microsoft-com:office:office", "o"},
};

std::string_view kanonik_onek(std::string_view uri) {
  for (const auto& ad_alani : BILINEN_AD_ALANLARI)
    if (ad_alani.uri == uri) return ad_alani.onek;
  return "_";
}

bool kanonik_onek_mi(std::string_view onek) {
  for (const auto& ad_alani : BILINEN_AD_ALANLARI)
    if (ad_alani.onek == onek) return true;
  return false;
}

struct Kapsam {
  int derinlik;
  std::string onek;
  std::string uri;
  bool kirli;  // names under this binding must be renamed
};

// A binding needs renaming when it gives a known namespace another prefix, or one of the
// known prefixes (or none) to another namespace. Other namespaces keep their prefixes, which
// the reader never looks for.
Kapsam baglama(int derinlik, std::string_view onek, std::string_view uri) {
  const std::string_view kanonik = kanonik_onek(uri);
  const bool kirli = kanonik == "_" ? (kanonik_onek_mi(onek) || onek.empty()) : kanonik != onek;
  return {derinlik, std::string(onek), std::string(uri), kirli};
}

// The name with the canonical prefix of its namespace, or empty when it already has it.
std::string kanonik_ad(std::string_view ad, const std::vector<Kapsam>& kapsam, bool nitelik) {
  const std::size_t iki_nokta = ad.find(':');
  const std::string_view onek = iki_nokta == std::string_view::npos ? "" : ad.substr(0, iki_nokta);
  // Unprefixed attributes have no namespace; "xml:" is bound by definition.
  if ((nitelik && onek.empty()) || onek == "xml" || onek == "xmlns" || ad == "xmlns") return {};
  for (auto it = kapsam.rbegin(); it != kapsam.rend(); ++it) {
    if (it->onek != onek) continue;
    const std::string_view yeni = kanonik_onek(it->uri);
    if (yeni == onek) return {};
    const std::string_view yerel =
        iki_nokta == std::string_view::npos ? ad : ad.substr(iki_nokta + 1);
    return std::string(yeni) + ":" + std::string(yerel);
  }
  return {};
}

bool bildirim_mi(std::string_view ad) { return ad == "xmlns" || ad.starts_with("xmlns:"); }

// The binding written at `yer` of the text, where the word "xmlns" stands, when it reads as
// a binding in its plain form: xmlns:p="uri" or xmlns="uri", in either quotes, the URI with
// no reference or white space that the parser would turn into something else.
std::optional<std::pair<std::string_view, std::string_view>> yazili_baglama(std::string_view metin,
                                                                            std::size_t yer) {
  std::size_t i = yer + 5;
  std::string_view onek;
  if (i < metin.size() && metin[i] == ':') {
    const std::size_t bas = ++i;
    while (i < metin.size() && metin[i] != '=') {
      const unsigned char c = static_cast<unsigned char>(metin[i]);
      if (c <= ' ' || c == '"' || c == '\'' || c == '<' || c == '>' || c == '/')
        return std::nullopt;
      ++i;
    }
    onek = metin.substr(bas, i - bas);
    if (onek.empty()) return std::nullopt;
  }
  if (i + 1 >= metin.size() || metin[i] != '=' || (metin[i + 1] != '"' && metin[i + 1] != '\''))
    return std::nullopt;
  const char tirnak = metin[i + 1];
  const std::size_t bas = i + 2;
  const std::size_t son = metin.find(tirnak, bas);
  if (son == std::string_view::npos) return std::nullopt;
  const std::string_view uri = metin.substr(bas, son - bas);
  for (const char c : uri)
    if (static_cast<unsigned char>(c) < '!' || c == '&' || c == '<') return std::nullopt;
  return std::pair{onek, uri};
}

// Whether no binding of the part needs renaming, as in nearly every file: then no name needs
// it. Each binding is an attribute whose name stands as such in a text whose ASCII letters
// are single bytes (UTF-8, Latin-1), so reading every place where the word stands finds them
// all; a place that does not read as a plain binding, or a binding that needs renaming, leaves
// the answer to the full walk, and so does a text in UTF-16 or UTF-32 (XML has no NUL
// character, those have many). Words that only look like bindings (in a text, say) cannot
// make a clean part look otherwise, as the real ones are among them.
bool onekler_yerinde(std::string_view metin) {
  if (metin.find('\0') != std::string_view::npos) return false;
  for (std::size_t yer = metin.find("xmlns"); yer != std::string_view::npos;
       yer = metin.find("xmlns", yer + 5)) {
    const auto yazili = yazili_baglama(metin, yer);
    if (!yazili || baglama(1, yazili->first, yazili->second).kirli) return false;
  }
  return true;
}

// Renames every element and attribute of a part parsed from `metin` to the canonical prefix
// of its namespace. Iterative, since a hostile file may nest elements deeply.
void onekleri_duzelt(pugi::xml_node kok, std::string_view metin) {
  if (onekler_yerinde(metin)) return;
  std::vector<Kapsam> kapsam;
  int kirli = 0;  // bindings in scope that need renaming; none in the usual file
  pugi::xml_node dugum = kok.first_child();
  int derinlik = 1;
  while (dugum) {
    if (dugum.type() == pugi::node_element) {
      while (!kapsam.empty() && kapsam.back().derinlik >= derinlik) {
        kirli -= kapsam.back().kirli;
        kapsam.pop_back();
      }
      for (const pugi::xml_attribute nitelik : dugum.attributes()) {
        const std::string_view ad = nitelik.name();
        if (!bildirim_mi(ad)) continue;
        kapsam.push_back(baglama(derinlik, ad == "xmlns" ? "" : ad.substr(6), nitelik.value()));
        kirli += kapsam.back().kirli;
      }
    }
    if (dugum.type() == pugi::node_element && kirli > 0) {
      if (std::string yeni = kanonik_ad(dugum.name(), kapsam, false); !yeni.empty())
        dugum.set_name(yeni.c_str());
      for (pugi::xml_attribute nitelik : dugum.attributes())
        if (std::string yeni = kanonik_ad(nitelik.name(), kapsam, true); !yeni.empty())
          nitelik.set_name(yeni.c_str());
    }
    if (dugum.first_child()) {
      dugum = dugum.first_child();
      ++derinlik;
      continue;
    }
    while (dugum && !dugum.next_sibling() && derinlik > 0) {
      dugum = dugum.parent();
      --derinlik;
    }
    if (dugum && derinlik > 0)
      dugum = dugum.next_sibling();
    else
      break;
  }
}

// White space between tags is kept: a Word run of one space between two words is such text.
constexpr unsigned XML_AYARI = pugi::parse_default | pugi::parse_ws_pcdata;

pugi::xml_document xml_coz(const std::string& metin, const std::string& parca) {
  pugi::xml_document belge;
  // Document type declarations are skipped, so no entity reaches outside the file.
  if (const auto sonuc = belge.load_buffer(metin.data(), metin.size(), XML_AYARI); !sonuc)
    throw DocxHatasi(parca + " okunamadı: " + xml_nedeni(sonuc.status));
  return belge;
}

// A part beside the main one (styles, numbering, a header or footer): what parses is used,
// the rest is left out, as a malformed tail must not cost the body.
pugi::xml_document yardimci_xml(const std::optional<std::string>& metin) {
  pugi::xml_document belge;
  if (!metin) return belge;
  belge.load_buffer(metin->data(), metin->size(), XML_AYARI);
  onekleri_duzelt(belge, *metin);
  return belge;
}

// Percent escapes of a part name decoded; Word writes them for spaces and letters.
std::string yuzde_coz(std::string_view metin) {
  std::string sonuc;
  for (std::size_t i = 0; i < metin.size(); ++i) {
    int deger = 0;
    if (metin[i] == '%' && i + 2 < metin.size() &&
        std::from_chars(metin.data() + i + 1, metin.data() + i + 3, deger, 16).ptr ==
            metin.data() + i + 3) {
      sonuc += static_cast<char>(deger);
      i += 2;
    } else {
      sonuc += metin[i];
    }
  }
  return sonuc;
}

// A relationship target resolved against the folder of its source part, without "." and
// "..", without the leading "/".
std::string hedef_cozumle(std::string_view klasor, std::string_view hedef) {
  std::string yol = hedef.starts_with('/') ? std::string(hedef.substr(1))
                                           : std::string(klasor) + std::string(hedef);
  std::vector<std::string> parcalar;
  std::size_t bas = 0;
  for (std::size_t i = 0; i <= yol.size(); ++i) {
    if (i < yol.size() && yol[i] != '/') continue;
    const std::string parca = yol.substr(bas, i - bas);
    if (parca == "..") {
      if (!parcalar.empty()) parcalar.pop_back();
    } else if (!parca.empty() && parca != ".") {
      parcalar.push_back(parca);
    }
    bas = i + 1;
  }
  std::string sonuc;
  for (const auto& parca : parcalar) sonuc += (sonuc.empty() ? "" : "/") + parca;
  return yuzde_coz(sonuc);
}

std::string iliski_parcasi(std::string_view parca) {
  const std::size_t bolu = parca.rfind('/');
  const std::string_view klasor = bolu == std::string_view::npos ? "" : parca.substr(0, bolu + 1);
  const std::string_view ad = bolu == std::string_view::npos ? parca : parca.substr(bolu + 1);
  return std::string(klasor) + "_rels/" + std::string(ad) + ".rels";
}

std::string_view klasoru(std::string_view parca) {
  const std::size_t bolu = parca.rfind('/');
  return bolu == std::string_view::npos ? "" : parca.substr(0, bolu + 1);
}

// Relationship parts use one namespace and no prefix in practice; names are compared by
// their local part to be safe.
std::string_view yerel_ad(std::string_view ad) {
  const std::size_t iki_nokta = ad.find(':');
  return iki_nokta == std::string_view::npos ? ad : ad.substr(iki_nokta + 1);
}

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
  if (!v.empty() && v.front() == '+') v.remove_prefix(1);
  double sayi = 0.0;
  const auto [son, hata] = std::from_chars(v.data(), v.data() + v.size(), sayi);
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

// Calls `al(id, type, target part)` for each internal relationship of a relationships part.
template <class Al>
void iliskileri_gez(const pugi::xml_document& iliskiler, std::string_view kaynak, Al al) {
  for (const pugi::xml_node iliski : iliskiler.document_element().children()) {
    if (yerel_ad(iliski.name()) != "Relationship" ||
        std::string_view(iliski.attribute("TargetMode").value()) == "External")
      continue;
    al(iliski.attribute("Id").value(), std::string_view(iliski.attribute("Type").value()),
       hedef_cozumle(klasoru(kaynak), iliski.attribute("Target").value()));
  }
}

bool sarmalayici(std::string_view ad) {
  return ad == "w:sdt" || ad == "w:sdtContent" || ad == "w:customXml";
}

bool run_sarmalayici(std::string_view ad) {
  return ad == "w:hyperlink" || ad == "w:smartTag" || ad == "w:fldSimple" || ad == "w:ins" ||
         ad == "w:moveTo" || ad == "w:dir" || ad == "w:bdo" || sarmalayici(ad);
}

// The children of `kap` that `al` takes, looking through the wrappers `gir` names at any
// depth, in document order. Iterative, since a hostile file may nest wrappers by the
// thousand; nothing below them is left out.
template <class Al, class Gir>
void topla(pugi::xml_node kap, std::vector<pugi::xml_node>& sonuc, Al al, Gir gir) {
  sirayla_gez(kap.first_child(), [&](pugi::xml_node d) {
    const std::string_view ad = d.name();
    if (al(ad)) {
      sonuc.push_back(d);
      return pugi::xml_node();
    }
    if (!gir(ad)) return pugi::xml_node();
    // Of alternative content the first choice is read, or the fallback when none is given.
    if (ad == "mc:AlternateContent")
      return (d.child("mc:Choice") ? d.child("mc:Choice") : d.child("mc:Fallback")).first_child();
    return d.first_child();
  });
}

}  // namespace

DocxPaketi::DocxPaketi(const std::filesystem::path& yol) {
  std::string baytlar;
  try {
    baytlar = dosyayi_oku(yol);
  } catch (const DonusumHatasi& e) {
    throw DocxHatasi(e.what());
  }
  if (baytlar.empty()) throw DocxHatasi("dosya boş");
  if (baytlar.starts_with("\xD0\xCF\x11\xE0"))
    throw DocxHatasi("dosya parola korumalı ya da eski Word biçiminde (ZIP arşivi değil)");
  try {
    zip_ = std::make_unique<ZipArsivi>(std::move(baytlar));
  } catch (const ZipHatasi& e) {
    throw DocxHatasi(e.what());
  }

  std::string ana_parca = "word/document.xml";
  if (const auto paket_iliskileri = parca("_rels/.rels")) {
    const pugi::xml_document iliskiler = xml_coz(*paket_iliskileri, "_rels/.rels");
    for (const pugi::xml_node iliski : iliskiler.document_element().children()) {
      const std::string_view tur = iliski.attribute("Type").value();
      if (yerel_ad(iliski.name()) == "Relationship" && tur.ends_with("/officeDocument")) {
        ana_parca = hedef_cozumle("", iliski.attribute("Target").value());
        break;
      }
    }
  }
  const auto ana = parca(ana_parca);
  if (!ana) throw DocxHatasi("ana belge bölümü bulunamadı: " + ana_parca);
  belge_ = xml_coz(*ana, ana_parca);
  onekleri_duzelt(belge_, *ana);
  if (std::string_view(belge_.document_element().name()) != "w:document")
    throw DocxHatasi(ana_parca + " bir Word belgesi değil");

  std::string stil_parcasi = "word/styles.xml", numara_parcasi = "word/numbering.xml";
  if (const auto iliski_metni = parca(iliski_parcasi(ana_parca))) {
    const pugi::xml_document iliskiler = xml_coz(*iliski_metni, iliski_parcasi(ana_parca));
    iliskileri_gez(iliskiler, ana_parca,
                   [&](const char* kimlik, std::string_view tur, std::string hedef) {
                     if (tur.ends_with("/styles")) stil_parcasi = hedef;
                     if (tur.ends_with("/numbering")) numara_parcasi = hedef;
                     if (tur.ends_with("/footnotes") && dipnot_parcasi_.empty())
                       dipnot_parcasi_ = hedef;
                     if (tur.ends_with("/endnotes") && sonnot_parcasi_.empty())
                       sonnot_parcasi_ = hedef;
                     if (tur.ends_with("/settings") && ayar_parcasi_.empty()) ayar_parcasi_ = hedef;
                     iliskiler_[kimlik] = std::move(hedef);
                   });
  }
  stiller_ = yardimci_xml(parca(stil_parcasi));
  numaralama_ = yardimci_xml(parca(numara_parcasi));
}

DocxPaketi::~DocxPaketi() = default;

pugi::xml_node DocxPaketi::govde() const { return belge_.document_element().child("w:body"); }

std::vector<pugi::xml_node> DocxPaketi::govdeler() const {
  std::vector<pugi::xml_node> sonuc;
  for (const pugi::xml_node g : belge_.document_element().children("w:body")) sonuc.push_back(g);
  return sonuc;
}

std::optional<Bytes> DocxPaketi::iliskili_parca(std::string_view kimlik,
                                                  const DocxIliskileri& iliskiler) const {
  const auto bulunan = iliskiler.find(kimlik);
  if (bulunan == iliskiler.end()) return std::nullopt;
  return parca(bulunan->second);
}

pugi::xml_document DocxPaketi::iliskili_xml(std::string_view kimlik) const {
  const auto bulunan = iliskiler_.find(kimlik);
  if (bulunan == iliskiler_.end()) return {};
  return yardimci_xml(parca(bulunan->second));
}

DocxParcasi DocxPaketi::iliskili_parcasi(std::string_view kimlik) const {
  const auto bulunan = iliskiler_.find(kimlik);
  if (bulunan == iliskiler_.end()) return {};
  return yan_parca(bulunan->second);
}

DocxParcasi DocxPaketi::not_parcasi(bool dipnot) const {
  const std::string& ad = dipnot ? dipnot_parcasi_ : sonnot_parcasi_;
  if (ad.empty()) return {};
  return yan_parca(ad);
}

pugi::xml_document DocxPaketi::ayarlar() const {
  if (ayar_parcasi_.empty()) return {};
  return yardimci_xml(parca(ayar_parcasi_));
}

DocxParcasi DocxPaketi::yan_parca(const std::string& ad) const {
  DocxParcasi sonuc;
  sonuc.xml = yardimci_xml(parca(ad));
  if (const auto iliski_metni = parca(iliski_parcasi(ad))) {
    pugi::xml_document iliskiler;
    iliskiler.load_buffer(iliski_metni->data(), iliski_metni->size(), XML_AYARI);
    iliskileri_gez(iliskiler, ad, [&](const char* kimlik, std::string_view, std::string hedef) {
      sonuc.iliskiler[kimlik] = std::move(hedef);
    });
  }
  return sonuc;
}

std::optional<std::string> DocxPaketi::parca(std::string_view ad) const {
  try {
    return zip_->oku(ad, PARCA_SINIRI, true);
  } catch (const ZipHatasi& e) {
    throw DocxHatasi(e.what());
  }
}

std::vector<pugi::xml_node> blok_ogeleri(pugi::xml_node kap) {
  std::vector<pugi::xml_node> sonuc;
  topla(
      kap, sonuc, [](std::string_view ad) { return ad == "w:p" || ad == "w:tbl"; },
      [](std::string_view ad) { return sarmalayici(ad) || ad == "mc:AlternateContent"; });
  return sonuc;
}

std::vector<pugi::xml_node> alt_ogeler(pugi::xml_node kap, std::string_view ad) {
  std::vector<pugi::xml_node> sonuc;
  topla(
      kap, sonuc, [&](std::string_view a) { return a == ad; },
      [](std::string_view a) { return sarmalayici(a) || a == "mc:AlternateContent"; });
  return sonuc;
}

std::vector<pugi::xml_node> paragraf_runlari(pugi::xml_node p) {
  std::vector<pugi::xml_node> sonuc;
  topla(
      p, sonuc, [](std::string_view ad) { return ad == "w:r"; },
      [](std::string_view ad) { return run_sarmalayici(ad) || ad == "mc:AlternateContent"; });
  return sonuc;
}

DocxParagrafBicimi ppr_bicimi(pugi::xml_node ppr) {
  DocxParagrafBicimi b;
  if (!ppr) return b;
  if (const pugi::xml_node jc = ppr.child("w:jc")) b.hiza = jc.attribute("w:val").value();
  b.once_sayfa_sonu = acik_mi(ppr.child("w:pageBreakBefore"));
  b.baglamsal_aralik = acik_mi(ppr.child("w:contextualSpacing"));
  constexpr double TWIP = 1.0 / 20.0;
  if (const pugi::xml_node ind = ppr.child("w:ind")) {
    b.sol = olcu(ind.attribute("w:left"), TWIP);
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
      b.satir_araligi = DocxSatirAraligi{false, *satir};
    }
  }
  if (const pugi::xml_node numara = ppr.child("w:numPr")) {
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
  if (buyuk || kucuk_buyuk) b.buyuk_harf = buyuk.value_or(false) || kucuk_buyuk.value_or(false);
  if (const pugi::xml_attribute dil = rpr.child("w:lang").attribute("w:val"))
    b.dil = std::string(dil.value());
  if (const pugi::xml_node u = rpr.child("w:u")) {
    const pugi::xml_attribute val = u.attribute("w:val");
    b.alti_cizili = !val || std::string_view(val.value()) != "none";
  }
  b.punto = olcu(rpr.child("w:sz").attribute("w:val"), 0.5);
  if (b.punto && *b.punto <= 0.0) b.punto.reset();
  if (const pugi::xml_node f = rpr.child("w:rFonts")) {
    std::string_view ad = f.attribute("w:ascii").value();
    if (ad.empty()) ad = f.attribute("w:hAnsi").value();
    if (!ad.empty() || f.attribute("w:asciiTheme") || f.attribute("w:hAnsiTheme"))
      b.font = std::string(ad);
  }
  return b;
}

std::vector<pugi::xml_node> tablo_satirlari(pugi::xml_node tbl) { return alt_ogeler(tbl, "w:tr"); }

std::vector<pugi::xml_node> satir_hucreleri(pugi::xml_node tr) { return alt_ogeler(tr, "w:tc"); }

std::vector<pugi::xml_node> torunlar(pugi::xml_node kok, std::string_view ad) {
  std::vector<pugi::xml_node> sonuc;
  pugi::xml_node dugum = kok.first_child();
  while (dugum) {
    if (ad == dugum.name()) sonuc.push_back(dugum);
    if (dugum.first_child()) {
      dugum = dugum.first_child();
      continue;
    }
    while (dugum && dugum != kok && !dugum.next_sibling()) dugum = dugum.parent();
    if (!dugum || dugum == kok) break;
    dugum = dugum.next_sibling();
  }
  return sonuc;
}

std::optional<double> docx_olcusu(pugi::xml_attribute nitelik, double birim) {
  return olcu(nitelik, birim);
}

std::optional<double> docx_olcusu(std::string_view metin, double birim) {
  return olcu(metin, birim);
}

}  // namespace donusum
