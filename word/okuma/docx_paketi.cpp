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
#include "word/okuma/ad_alanlari.hpp"

namespace donusum {
namespace {

constexpr std::size_t PARCA_SINIRI = std::size_t{512} << 20;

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

}  // namespace donusum
