#include "udf/icerik_akisi.hpp"

#include <expat.h>

#include <algorithm>
#include <exception>
#include <utility>

#include "core/metin.hpp"
#include "udf/udf_sinirlari.hpp"
#include "udf/udf_xml.hpp"

namespace donusum {

namespace {

// What the element at depth 2 (a child of the root) is being read for.
enum class Kip { YOK, METIN, AGAC, OGELER };

// Whether reading takes an element child of <elements> of this name: others give nothing,
// and no tree is made of them.
bool okunan_oge(std::string_view ad) {
  for (const std::string_view okunan :
       {"header", "footer", "page-break", "paragraph", "table", "image"})
    if (esit_harf_duyarsiz(ad, okunan)) return true;
  return false;
}

}  // namespace

struct IcerikAkisi::Durum {
  IcerikAkisi* sahip;
  bool ilk_gecis;
  std::function<void(const pugi::xml_node&)> oge;
  XML_Parser cozucu = nullptr;
  bool hata = false;
  int derinlik = 0;
  Kip kip = Kip::YOK;
  bool metin_bitti = false;  // the first child element of <content> has begun
  bool content_goruldu = false, data_goruldu = false, ozellikler_goruldu = false;
  bool ogeler_goruldu = false, ogeler_ertelendi = false, data_sonra = false;
  // The subtree being built, its open elements from the document node down, and its character
  // data not yet given a node (whether there is any: an empty CDATA section counts).
  pugi::xml_document oge_belgesi;
  std::vector<pugi::xml_node> yigin;
  std::string bekleyen;
  bool bekleyen_var = false;
  AgacTahmini tahmin;

  // Bytes not yet given to expat, and how many it takes at once now.
  static constexpr std::size_t ILK_ESIK = 1 << 16;
  static constexpr std::size_t EN_UZUN_BELIRTEC = std::size_t{16} << 20;
  std::string biriken;
  std::size_t esik = ILK_ESIK;
  std::size_t olaylar = 0;  // handlers called

  void coz(std::string_view bayt) {
    const std::size_t once = olaylar;
    for (std::size_t i = 0; i < bayt.size() && !hata;) {
      const std::size_t n = std::min<std::size_t>(bayt.size() - i, std::size_t{1} << 30);
      if (XML_Parse(cozucu, bayt.data() + i, static_cast<int>(n), XML_FALSE) != XML_STATUS_OK)
        hata = true;
      i += n;
    }
    esik = olaylar == once ? 2 * esik : ILK_ESIK;
    // A token this long (a picture's data in an attribute) would be held by expat, gathered
    // here and copied into its node: the file is read whole instead.
    if (esik > EN_UZUN_BELIRTEC) hata = true;
  }

  void dur() {
    hata = true;
    XML_StopParser(cozucu, XML_FALSE);
  }

  // The character data between two tags as one node, CDATA sections joined (pugixml makes a
  // node of each piece, which bas_metin joins in place: these nodes must not be moved over).
  void bekleyeni_yaz() {
    if (!bekleyen_var) return;
    yigin.back().append_child(pugi::node_pcdata).set_value(bekleyen.c_str());
    bekleyen.clear();
    bekleyen_var = false;
  }

  void agaca_basla(pugi::xml_document& belge) {
    belge.reset();
    yigin.assign(1, belge);
  }

  void ac(const char* ad, const char** oznitelikler) {
    bekleyeni_yaz();
    pugi::xml_node n = yigin.back().append_child(ad);
    for (const char** a = oznitelikler; *a; a += 2) n.append_attribute(a[0]).set_value(a[1]);
    yigin.push_back(n);
  }

  void baslangic(const char* ad, const char** oznitelikler) {
    ++derinlik;
    if (!yigin.empty()) return ac(ad, oznitelikler);
    if (derinlik == 2) {
      kip = Kip::YOK;
      const std::string_view a(ad);
      if (a == "elements" && !ogeler_goruldu) {
        ogeler_goruldu = true;
        if (ilk_gecis && !content_goruldu) {
          ogeler_ertelendi = true;
        } else {
          kip = Kip::OGELER;
        }
      } else if (!ilk_gecis) {
        // The parts were taken in the first pass.
      } else if (a == "content" && !content_goruldu) {
        content_goruldu = true;
        kip = Kip::METIN;
      } else if ((a == "data" && !data_goruldu) || (a == "properties" && !ozellikler_goruldu)) {
        const bool veri = a == "data";
        (veri ? data_goruldu : ozellikler_goruldu) = true;
        if (veri && ogeler_goruldu && !ogeler_ertelendi) data_sonra = true;
        kip = Kip::AGAC;
        agaca_basla(veri ? sahip->data : sahip->ozellikler);
        ac(ad, oznitelikler);
      }
    } else if (derinlik == 3) {
      if (kip == Kip::METIN) {
        metin_bitti = true;
      } else if (kip == Kip::OGELER && okunan_oge(ad)) {
        agaca_basla(oge_belgesi);
        ac(ad, oznitelikler);
      }
    }
  }

  void son() {
    --derinlik;
    if (yigin.empty()) return;
    bekleyeni_yaz();
    yigin.pop_back();
    if (yigin.size() > 1) return;
    yigin.clear();
    if (kip == Kip::OGELER) {
      oge(oge_belgesi.first_child());
      oge_belgesi.reset();
    }
  }

  void karakter(const char* s, int boy) {
    if (!yigin.empty()) {
      bekleyen.append(s, static_cast<std::size_t>(boy));
      bekleyen_var = true;
    } else if (kip == Kip::METIN && derinlik == 2 && !metin_bitti) {
      sahip->metin.append(s, static_cast<std::size_t>(boy));
      sahip->metin_var = true;
    }
  }

  void cdata_basi() {
    if (!yigin.empty()) {
      bekleyen_var = true;  // an empty section is character data too
    } else if (kip == Kip::METIN && derinlik == 2 && !metin_bitti) {
      sahip->metin_var = true;  // an empty section is character data too
    }
  }

  // Runs a handler; an exception stops the stream, as it may not pass through expat.
  template <typename F>
  static void koru(void* v, F&& f) {
    auto* d = static_cast<Durum*>(v);
    if (d->hata) return;
    ++d->olaylar;
    try {
      f(*d);
    } catch (...) {
      d->dur();
    }
  }
};

IcerikAkisi::IcerikAkisi(bool ilk_gecis, std::size_t metin_yeri,
                         std::function<void(const pugi::xml_node&)> oge)
    : d_(std::make_unique<Durum>()) {
  d_->sahip = this;
  d_->ilk_gecis = ilk_gecis;
  d_->oge = std::move(oge);
  if (ilk_gecis) metin.reserve(metin_yeri);
  // UTF-8 whatever the declaration says, as pugixml reads it; no namespaces, no external
  // entities, and any DOCTYPE stops the stream.
  d_->cozucu = XML_ParserCreate("UTF-8");
  if (!d_->cozucu) {
    d_->hata = true;
    return;
  }
  XML_SetUserData(d_->cozucu, d_.get());
  XML_SetElementHandler(
      d_->cozucu,
      [](void* v, const XML_Char* ad, const XML_Char** oz) {
        Durum::koru(v, [&](Durum& d) { d.baslangic(ad, oz); });
      },
      [](void* v, const XML_Char*) { Durum::koru(v, [](Durum& d) { d.son(); }); });
  XML_SetCharacterDataHandler(d_->cozucu, [](void* v, const XML_Char* s, int boy) {
    Durum::koru(v, [&](Durum& d) { d.karakter(s, boy); });
  });
  XML_SetCdataSectionHandler(
      d_->cozucu, [](void* v) { Durum::koru(v, [](Durum& d) { d.cdata_basi(); }); }, nullptr);
  XML_SetStartDoctypeDeclHandler(
      d_->cozucu, [](void* v, const XML_Char*, const XML_Char*, const XML_Char*, int) {
        static_cast<Durum*>(v)->dur();
      });
}

IcerikAkisi::~IcerikAkisi() {
  if (d_->cozucu) XML_ParserFree(d_->cozucu);
}

void IcerikAkisi::ver(std::string_view parca) {
  if (d_->hata) return;
  // No subtree is built past the tree estimate of the bytes so far.
  d_->tahmin.ekle(parca);
  if (d_->tahmin.bayt() > EN_BUYUK_AGAC) {
    d_->hata = true;
    return;
  }
  // Expat scans an unfinished token again from its start at every call: bytes are gathered
  // into twice as large a piece after each call that gave nothing, so that one huge attribute
  // costs a few scans of itself, not one for every piece.
  if (d_->biriken.empty() && parca.size() >= d_->esik) return d_->coz(parca);
  d_->biriken += parca;
  if (d_->biriken.size() < d_->esik) return;
  d_->coz(d_->biriken);
  d_->biriken.clear();
}

bool IcerikAkisi::bitir() {
  if (!d_->hata && !d_->biriken.empty()) d_->coz(d_->biriken);
  if (!d_->hata && XML_Parse(d_->cozucu, nullptr, 0, XML_TRUE) != XML_STATUS_OK) d_->hata = true;
  return !d_->hata;
}

bool IcerikAkisi::ikinci_gecis_gerekir() const {
  return d_->ilk_gecis && (d_->ogeler_ertelendi || d_->data_sonra);
}

}  // namespace donusum
