// The PDF renderer and text extractor on Poppler's core library. Nothing else in the program
// sees Poppler. The core library (rather than poppler-cpp) lets a page be stopped when it takes
// too long and lets a document's form be left out when reading it would never end.
#include <Error.h>
#include <Gfx.h>
#include <GfxFont.h>
#include <GfxState.h>
#include <GlobalParams.h>
#include <Object.h>
#include <PDFDoc.h>
#include <Page.h>
#include <SplashOutputDev.h>
#include <Stream.h>
#include <TextOutputDev.h>
#include <splash/SplashBitmap.h>
#include <splash/SplashTypes.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <functional>
#include <mutex>
#include <set>
#include <string_view>
#include <vector>

#include "core/hata_nedeni.hpp"
#include "core/hatalar.hpp"
#include "core/resim.hpp"
#include "pdf_in/pdf_belgesi.hpp"

namespace donusum {
namespace {

// Poppler reads a form's field tree once per document, visiting a field shared by several
// parents once per parent; trees that would take more visits are left unread (with the
// annotations that need them) and only the page contents are shown.
inline constexpr int FORM_ZIYARET_SINIRI = 20000;

// Poppler reports every syntax problem it repairs; they would otherwise reach standard error.
void poppler_sessiz(ErrorCategory, Goffset, const char*) {}

std::string sayfa_adi(int sayfa) { return "sayfa " + std::to_string(sayfa + 1); }

struct Sure {
  std::chrono::steady_clock::time_point son;
  bool doldu = false;
};

bool sure_doldu(void* veri) {
  auto* sure = static_cast<Sure*>(veri);
  if (!sure->doldu && std::chrono::steady_clock::now() > sure->son) sure->doldu = true;
  return sure->doldu;
}

// Walks the field tree as Poppler's form reader does (skipping a field already on the path) and
// tells whether it stays within FORM_ZIYARET_SINIRI visits.
bool form_okunabilir(const Object& dugum, std::set<int>& yol, int& kalan) {
  if (--kalan < 0) return false;
  if (!dugum.isDict()) return true;
  const Object kids = dugum.dictLookup("Kids");
  if (!kids.isArray()) return true;
  for (int i = 0; i < kids.arrayGetLength(); ++i) {
    const Object& ref = kids.arrayGetNF(i);
    const int no = ref.isRef() ? ref.getRefNum() : -1;
    if (no >= 0 && !yol.insert(no).second) continue;
    const bool tamam = form_okunabilir(kids.arrayGet(i), yol, kalan);
    if (no >= 0) yol.erase(no);
    if (!tamam) return false;
  }
  return true;
}

bool form_okunabilir(PDFDoc& belge) {
  const Object* form = belge.getCatalog()->getAcroForm();
  if (!form || !form->isDict()) return true;
  const Object alanlar = form->dictLookup("Fields");
  if (!alanlar.isArray()) return true;
  std::set<int> yol;
  int kalan = FORM_ZIYARET_SINIRI;
  for (int i = 0; i < alanlar.arrayGetLength(); ++i)
    if (!form_okunabilir(alanlar.arrayGet(i), yol, kalan)) return false;
  return true;
}

bool resim_suzgeci(const Object& ad) {
  for (const char* suzgec :
       {"JBIG2Decode", "DCTDecode", "DCT", "JPXDecode", "CCITTFaxDecode", "CCF"})
    if (ad.isName(suzgec)) return true;
  return false;
}

// Image codecs can hold no drawing operators; a content stream encoded with one is a bitmap
// that Poppler would decode and then parse as operators without end.
bool resim_kodlu_icerik(Page& sayfa) {
  const Object icerik = sayfa.getContents();
  auto bozuk = [](const Object& akis) {
    if (!akis.isStream()) return false;
    const Object suzgec = akis.streamGetDict()->lookup("Filter");
    if (suzgec.isArray()) {
      for (int i = 0; i < suzgec.arrayGetLength(); ++i)
        if (resim_suzgeci(suzgec.arrayGet(i))) return true;
      return false;
    }
    return resim_suzgeci(suzgec);
  };
  if (!icerik.isArray()) return bozuk(icerik);
  for (int i = 0; i < icerik.arrayGetLength(); ++i)
    if (bozuk(icerik.arrayGet(i))) return true;
  return false;
}

bool onaltilik(std::string_view s) {
  return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) {
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
  });
}

// Whether Poppler's Unicode value of a character is only a guess. Without a ToUnicode map it
// passes the code through for a glyph name it does not know, and takes the CIDs of the
// Identity collection for Unicode.
bool unicode_tahmini(const GfxState& durum, CharCode kod) {
  GfxFont* font = durum.getFont().get();
  if (!font || font->hasToUnicodeCMap()) return false;
  if (font->isCIDFont()) {
    const GooString* derme = static_cast<GfxCIDFont*>(font)->getCollection();
    return derme && derme->toStr() == "Adobe-Identity";
  }
  char** kodlama = kod < 256 ? static_cast<Gfx8BitFont*>(font)->getEncoding() : nullptr;
  const char* ad = kodlama ? kodlama[kod] : nullptr;
  if (!ad) return kod < 256;
  const std::string_view adv(ad);
  if (adv.size() == 7 && adv.starts_with("uni") && onaltilik(adv.substr(3))) return false;
  return globalParams->mapNameToUnicodeText(ad) == 0;
}

// A path's extent in the page's space.
struct Kutu {
  double x0, y0, x1, y1;
};

// Paths of a page that may be taken for underlines.
constexpr std::size_t ALT_CIZGI_SINIRI = 500;
// Rules of a page kept for finding tables; a page that draws more is no table of text.
constexpr std::size_t CIZGI_SINIRI = 20000;
// A filled box this thin (points) is a rule; a segment this far from straight still is.
constexpr double INCE_KUTU = 2.5;
constexpr double DUZLUK_PAYI = 0.5;

// Poppler's text device counting what it is given: characters drawn visibly and invisibly
// (text render mode 3 or 7, as OCR layers are), and those without a Unicode value, which become
// U+FFFD.
class SayanMetinCikisi final : public TextOutputDev {
 public:
  SayanMetinCikisi() : TextOutputDev(nullptr, false, 0, false, false) {}

  // Images reach the device only when it asks for more than text.
  bool needNonText() override { return resimler_istenir; }

  void drawImage(GfxState* durum, Object*, Stream* akis, int genislik, int yukseklik,
                 GfxImageColorMap* renkler, bool, const int*, bool) override {
    resim_al(*durum, akis, genislik, yukseklik, renkler);
  }
  void drawMaskedImage(GfxState* durum, Object*, Stream* akis, int genislik, int yukseklik,
                       GfxImageColorMap* renkler, bool, Stream*, int, int, bool, bool) override {
    resim_al(*durum, akis, genislik, yukseklik, renkler);
  }
  void drawSoftMaskedImage(GfxState* durum, Object*, Stream* akis, int genislik, int yukseklik,
                           GfxImageColorMap* renkler, bool, Stream*, int, int, GfxImageColorMap*,
                           bool) override {
    resim_al(*durum, akis, genislik, yukseklik, renkler);
  }

  void drawChar(GfxState* durum, double x, double y, double dx, double dy, double ox, double oy,
                CharCode kod, int bayt, const Unicode* u, int uzunluk) override {
    static const Unicode YERINE = 0xFFFD;
    const bool bosluk = u && uzunluk == 1 && (u[0] == ' ' || u[0] == '\t' || u[0] == 0xA0);
    if (!bosluk && (!u || uzunluk <= 0 || unicode_tahmini(*durum, kod))) {
      ++okunamayan;
      u = &YERINE;
      uzunluk = 1;
    }
    if (!bosluk) ++((durum->getRender() & 3) == 3 ? gorunmez : gorunur);
    TextOutputDev::drawChar(durum, x, y, dx, dy, ox, oy, kod, bayt, u, uzunluk);
  }

  // Poppler matches every drawn rule against the words near its baseline when the word list is
  // made, past the page's time bound: only the page's first paths may be underlines. Their
  // extents are kept to tell underlines from longer rules (a table's).
  void stroke(GfxState* durum) override {
    cizgileri_al(*durum, false);
    if (!yol_al(*durum, durum->getTransformedLineWidth() / 2)) return;
    TextOutputDev::stroke(durum);
  }
  void fill(GfxState* durum) override {
    cizgileri_al(*durum, true);
    if (yol_al(*durum, 0)) TextOutputDev::fill(durum);
  }
  void eoFill(GfxState* durum) override {
    cizgileri_al(*durum, true);
    if (yol_al(*durum, 0)) TextOutputDev::eoFill(durum);
  }

  // Readies the device for the next page of its document. One device serves all the pages a
  // document's thread reads: the colour spaces it has parsed (an ICC profile's transform takes
  // milliseconds to build) stay in its cache for the next pages.
  void yeni_sayfa() {
    gorunur = gorunmez = okunamayan = yol_sayisi = 0;
    yollar.clear(), cizgiler.clear(), resimler.clear();
    resim_pikseli = 0;
  }

  std::size_t gorunur = 0, gorunmez = 0, okunamayan = 0, yol_sayisi = 0;
  std::vector<Kutu> yollar;  // in the words' space
  std::vector<Cizgi> cizgiler;
  std::vector<CizilenResim> resimler;
  bool resimler_istenir = false;
  SayfaBoyutu sayfa;  // of the page shown, for telling its background
  const std::function<void(std::int64_t)>* bekci = nullptr;  // told before pixels are decoded

 private:
  // The picture at its drawn place: the bytes of a grey or RGB JPEG as they are, any other as
  // RGB pixels, within the core's pixel budget for the page's pictures together.
  void resim_al(const GfxState& durum, Stream* akis, int genislik, int yukseklik,
                GfxImageColorMap* renkler) {
    if (!akis || !renkler || !renkler->isOk() || genislik <= 0 || yukseklik <= 0) return;
    const std::int64_t piksel = std::int64_t{genislik} * yukseklik;
    if (genislik > RESIM_AZAMI_KENAR || yukseklik > RESIM_AZAMI_KENAR ||
        piksel > RESIM_AZAMI_PIKSEL - resim_pikseli)
      return;
    CizilenResim r{HUGE_VAL, HUGE_VAL, -HUGE_VAL, -HUGE_VAL, {}, {}};
    for (const auto& [u, v] : {std::pair{0.0, 0.0}, {1.0, 0.0}, {0.0, 1.0}, {1.0, 1.0}}) {
      double x = 0, y = 0;
      durum.transform(u, v, &x, &y);
      r.x0 = std::min(r.x0, x), r.ust = std::min(r.ust, y);
      r.x1 = std::max(r.x1, x), r.alt = std::max(r.alt, y);
    }
    if (!(r.x1 - r.x0 >= 1 && r.alt - r.ust >= 1)) return;
    // JPEG 2000 and JBIG2 decode at the size their own data declares, past any bound.
    if (akis->getKind() == strJPX || akis->getKind() == strJBIG2) return;
    // A background is placed nowhere: its box is all the road takes of it.
    if (arka_plan_mi(r.x0, r.ust, r.x1, r.alt, sayfa)) {
      resim_pikseli += piksel;
      resimler.push_back(std::move(r));
      return;
    }
    const int bilesen = renkler->getNumPixelComps();
    Stream* ham = akis->getKind() == strDCT ? akis->getNextStream() : nullptr;
    if (ham && (bilesen == 1 || bilesen == 3)) {
      ham->reset();
      for (int c = ham->getChar(); c != EOF; c = ham->getChar())
        r.jpeg.push_back(static_cast<char>(c));
      ham->close();
      if (r.jpeg.size() > 2 && static_cast<unsigned char>(r.jpeg[0]) == 0xFF &&
          static_cast<unsigned char>(r.jpeg[1]) == 0xD8) {
        resim_pikseli += piksel;
        resimler.push_back(std::move(r));
        return;
      }
      r.jpeg.clear();
    }
    if (bekci && *bekci) (*bekci)(piksel * 3);
    ImageStream satirlar(akis, genislik, bilesen, renkler->getBits());
    satirlar.reset();
    SayfaResmi& p = r.pikseller;
    p.genislik = genislik, p.yukseklik = yukseklik, p.bicim = PikselBicimi::rgb;
    p.satir_adimi = static_cast<std::size_t>(genislik) * 3;
    p.pikseller.resize(p.satir_adimi * static_cast<std::size_t>(yukseklik));
    // Poppler's own conversion of a whole line, from its lookup tables, where the colour space
    // has one; else pixel by pixel.
    const auto rgb_yap = [&](unsigned char* giris, std::uint8_t* hedef, int adet) {
      if (renkler->useRGBLine()) return renkler->getRGBLine(giris, hedef, adet);
      for (int x = 0; x < adet; ++x) {
        GfxRGB rgb;
        renkler->getRGB(giris + static_cast<std::ptrdiff_t>(x) * bilesen, &rgb);
        hedef[3 * x] = colToByte(rgb.r), hedef[3 * x + 1] = colToByte(rgb.g);
        hedef[3 * x + 2] = colToByte(rgb.b);
      }
    };
    // A pixel of one component has at most 256 values: each is converted once, the same way,
    // and the pixels are looked up (an ICC-based palette costs a colour transform per pixel).
    std::vector<std::uint8_t> palet;
    if (bilesen == 1 && renkler->getBits() <= 8) {
      std::vector<unsigned char> degerler(std::size_t{1} << renkler->getBits());
      for (std::size_t i = 0; i < degerler.size(); ++i) degerler[i] = static_cast<unsigned char>(i);
      palet.resize(degerler.size() * 3);
      rgb_yap(degerler.data(), palet.data(), static_cast<int>(degerler.size()));
    }
    for (int y = 0; y < yukseklik; ++y) {
      unsigned char* satir = satirlar.getLine();
      if (!satir) break;
      std::uint8_t* hedef = p.pikseller.data() + p.satir_adimi * static_cast<std::size_t>(y);
      if (palet.empty()) {
        rgb_yap(satir, hedef, genislik);
        continue;
      }
      for (int x = 0; x < genislik; ++x)
        std::memcpy(hedef + 3 * x, palet.data() + 3 * std::size_t{satir[x]}, 3);
    }
    satirlar.close();
    resim_pikseli += piksel;
    resimler.push_back(std::move(r));
  }

  std::int64_t resim_pikseli = 0;

  void cizgi_ekle(double x0, double y0, double x1, double y1) {
    if (cizgiler.size() < CIZGI_SINIRI)
      cizgiler.push_back({std::min(x0, x1), std::min(y0, y1), std::max(x0, x1), std::max(y0, y1)});
  }

  // The straight segments of a stroked path as rules; of a filled one, each subpath whose
  // extent is thin in one direction, as the rule along its length.
  void cizgileri_al(const GfxState& durum, bool dolgu) {
    const GfxPath* yol = durum.getPath();
    for (int i = 0; yol && i < yol->getNumSubpaths() && cizgiler.size() < CIZGI_SINIRI; ++i) {
      const GfxSubpath* alt = yol->getSubpath(i);
      std::vector<std::pair<double, double>> noktalar;
      for (int j = 0; j < alt->getNumPoints(); ++j) {
        double x = 0, y = 0;
        durum.transform(alt->getX(j), alt->getY(j), &x, &y);
        noktalar.emplace_back(x, y);
      }
      if (noktalar.empty()) continue;
      if (dolgu) {
        double x0 = HUGE_VAL, y0 = HUGE_VAL, x1 = -HUGE_VAL, y1 = -HUGE_VAL;
        for (const auto& [x, y] : noktalar)
          x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
        if (y1 - y0 <= INCE_KUTU && x1 - x0 > INCE_KUTU)
          cizgi_ekle(x0, (y0 + y1) / 2, x1, (y0 + y1) / 2);
        else if (x1 - x0 <= INCE_KUTU && y1 - y0 > INCE_KUTU)
          cizgi_ekle((x0 + x1) / 2, y0, (x0 + x1) / 2, y1);
        continue;
      }
      if (alt->isClosed() && noktalar.size() > 1) noktalar.push_back(noktalar.front());
      for (std::size_t j = 1; j < noktalar.size(); ++j) {
        const auto [ax, ay] = noktalar[j - 1];
        const auto [bx, by] = noktalar[j];
        if (std::abs(ay - by) <= DUZLUK_PAYI && std::abs(ax - bx) > DUZLUK_PAYI)
          cizgi_ekle(ax, (ay + by) / 2, bx, (ay + by) / 2);
        else if (std::abs(ax - bx) <= DUZLUK_PAYI && std::abs(ay - by) > DUZLUK_PAYI)
          cizgi_ekle((ax + bx) / 2, ay, (ax + bx) / 2, by);
      }
    }
  }

  bool yol_al(const GfxState& durum, double pay) {
    if (++yol_sayisi > ALT_CIZGI_SINIRI) return false;
    const GfxPath* yol = durum.getPath();
    Kutu k{HUGE_VAL, HUGE_VAL, -HUGE_VAL, -HUGE_VAL};
    for (int i = 0; yol && i < yol->getNumSubpaths(); ++i) {
      const GfxSubpath* alt = yol->getSubpath(i);
      for (int j = 0; j < alt->getNumPoints(); ++j) {
        double x = 0, y = 0;
        durum.transform(alt->getX(j), alt->getY(j), &x, &y);
        k = {std::min(k.x0, x), std::min(k.y0, y), std::max(k.x1, x), std::max(k.y1, y)};
      }
    }
    if (k.x0 <= k.x1) yollar.push_back({k.x0 - pay, k.y0 - pay, k.x1 + pay, k.y1 + pay});
    return true;
  }
};

// Poppler takes any thin rule close under a word for its underline, a table's rule under the
// cells' text too. A rule underlines when the words over it cover it from end to end, no gap
// wider than their font size between them.
void alt_cizgileri_suz(std::vector<MetinKutusu>& kutular, const std::vector<Kutu>& yollar) {
  std::vector<const MetinKutusu*> adaylar;
  for (const MetinKutusu& k : kutular)
    if (k.alti_cizili) adaylar.push_back(&k);
  if (adaylar.empty()) return;
  std::vector<bool> tutar(kutular.size());
  std::vector<const MetinKutusu*> ustte;
  for (const Kutu& y : yollar) {
    if (y.y1 - y.y0 > 3.0 || y.x1 - y.x0 < 4 * (y.y1 - y.y0)) continue;
    ustte.clear();
    double punto = 0;
    for (const MetinKutusu* k : adaylar)
      if (k->x1 > y.x0 && k->x0 < y.x1 && y.y0 >= (k->ust + k->alt) / 2 &&
          y.y0 <= k->alt + std::max(k->boyut, 1.0) / 2) {
        ustte.push_back(k);
        punto = std::max(punto, std::max(k->boyut, 1.0));
      }
    if (ustte.empty()) continue;
    std::sort(ustte.begin(), ustte.end(), [](auto* a, auto* b) { return a->x0 < b->x0; });
    bool kapli = y.x0 >= ustte.front()->x0 - punto;
    double sag = ustte.front()->x1;
    for (const MetinKutusu* k : ustte) {
      kapli = kapli && k->x0 - sag <= punto;
      sag = std::max(sag, k->x1);
    }
    if (!kapli || y.x1 > sag + punto) continue;
    for (const MetinKutusu* k : ustte) tutar[static_cast<std::size_t>(k - kutular.data())] = true;
  }
  for (std::size_t i = 0; i < kutular.size(); ++i) kutular[i].alti_cizili = tutar[i];
}

MetinKutusu kelime_kutusu(const TextWord& w, int satir, int blok) {
  MetinKutusu k;
  const std::unique_ptr<GooString> yazi(w.getText());
  if (yazi) k.metin = std::move(yazi->toNonConstStr());
  w.getBBox(&k.x0, &k.ust, &k.x1, &k.alt);
  k.boyut = w.getFontSize();
  k.bosluk_sonra = w.hasSpaceAfter();
  k.alti_cizili = w.isUnderlined();
  k.satir = satir;
  k.blok = blok;
  k.yon = w.getRotation() & 3;
  // A word drawn in one font (most are) keeps one name: a name per character is a string per
  // character.
  const TextFontInfo* ilk = w.getLength() > 0 ? w.getFontInfo(0) : nullptr;
  bool tek = true;
  for (int c = 1; c < w.getLength() && tek; ++c) tek = w.getFontInfo(c) == ilk;
  const int adet = tek ? std::min(w.getLength(), 1) : w.getLength();
  k.font_adlari.reserve(static_cast<std::size_t>(std::max(adet, 0)));
  for (int c = 0; c < adet; ++c) {
    const TextFontInfo* font = w.getFontInfo(c);
    const GooString* ad = font ? font->getFontName() : nullptr;
    k.font_adlari.push_back(ad ? ad->toStr() : std::string());
    if (c == 0 && font) k.kalin = font->isBold(), k.egik = font->isItalic();
  }
  return k;
}

// A word drawn turned (a quarter, half or three quarters) gets the box it has in its own
// reading direction, on the page turned so that the word reads from left to right.
void okuma_yonune_cevir(MetinKutusu& k, const SayfaBoyutu& boyut) {
  if (k.yon == 0) return;
  const double g = boyut.genislik, y = boyut.yukseklik;
  const Kutu e{k.x0, k.ust, k.x1, k.alt};
  if (k.yon == 1) {
    k.x0 = e.y0, k.x1 = e.y1, k.ust = g - e.x1, k.alt = g - e.x0;
  } else if (k.yon == 2) {
    k.x0 = g - e.x1, k.x1 = g - e.x0, k.ust = y - e.y1, k.alt = y - e.y0;
  } else if (k.yon == 3) {
    k.x0 = y - e.y1, k.x1 = y - e.y0, k.ust = e.x0, k.alt = e.x1;
  }
}

class PopplerBelgesi final : public PdfBelgesi {
 public:
  PopplerBelgesi(std::shared_ptr<const Bytes> veri, std::unique_ptr<PDFDoc> belge)
      : veri_(std::move(veri)), belge_(std::move(belge)), notlar_(form_okunabilir(*belge_)) {}

  int sayfa_sayisi() const override { return std::max(belge_->getNumPages(), 0); }

  void sure_sonu_koy(std::chrono::steady_clock::time_point son) override { sure_sonu_ = son; }

  void resimleri_topla(bool evet) override { resimler_ = evet; }

  void resim_bekcisi_koy(std::function<void(std::int64_t bayt)> bekci) override {
    bekci_ = std::move(bekci);
  }

  SayfaBoyutu sayfa_boyutu(int sayfa) const override {
    Page* p = sayfa_al(sayfa);
    const bool yan = p->getRotate() == 90 || p->getRotate() == 270;
    return yan ? SayfaBoyutu{p->getCropHeight(), p->getCropWidth()}
               : SayfaBoyutu{p->getCropWidth(), p->getCropHeight()};
  }

  SayfaResmi ciz(int sayfa, double olcek) const override {
    const SayfaBoyutu boyut = sayfa_boyutu(sayfa);
    // Bound the bitmap before Poppler allocates it.
    const double g = boyut.genislik * olcek, y = boyut.yukseklik * olcek;
    if (!(g >= 1 && y >= 1) || g > RESIM_AZAMI_KENAR || y > RESIM_AZAMI_KENAR ||
        g * y > static_cast<double>(RESIM_AZAMI_PIKSEL))
      throw PdfHatasi(sayfa_adi(sayfa) + " çizilemeyecek boyutta: " + std::to_string(g) + "×" +
                      std::to_string(y) + " piksel");
    // One device for the document's pages: its font engine keeps the faces and glyphs that
    // every page of a document draws again.
    if (!cizici_) {
      SplashColor beyaz = {255, 255, 255};
      cizici_ = std::make_unique<SplashOutputDev>(splashModeRGB8, 4, false, beyaz);
      cizici_->setFontAntialias(true);
      cizici_->setVectorAntialias(true);
      cizici_->startDoc(belge_.get());
    }
    SplashOutputDev& cizici = *cizici_;
    goster(cizici, sayfa, 72.0 * olcek);
    SplashBitmap* bitmap = cizici.getBitmap();
    if (!bitmap || bitmap->getWidth() <= 0 || bitmap->getHeight() <= 0 ||
        bitmap->getRowSize() <= 0 || bitmap->getMode() != splashModeRGB8)
      throw PdfHatasi(sayfa_adi(sayfa) + " çizilemedi");
    SayfaResmi cikti;
    cikti.genislik = bitmap->getWidth();
    cikti.yukseklik = bitmap->getHeight();
    cikti.bicim = PikselBicimi::rgb;
    cikti.satir_adimi = static_cast<std::size_t>(bitmap->getRowSize());
    const std::uint8_t* bas = bitmap->getDataPtr();
    cikti.pikseller.assign(bas,
                           bas + cikti.satir_adimi * static_cast<std::size_t>(cikti.yukseklik));
    return cikti;
  }

  std::vector<MetinKutusu> metin_kutulari(int sayfa) const override {
    return sayfa_metni(sayfa).kutular;
  }

  SayfaMetni sayfa_metni(int sayfa) const override {
    if (!metin_cikisi_) metin_cikisi_ = std::make_unique<SayanMetinCikisi>();
    SayanMetinCikisi& metin = *metin_cikisi_;
    if (!metin.isOk()) throw PdfHatasi(sayfa_adi(sayfa) + " metni okunamadı");
    metin.yeni_sayfa();
    // Poppler then takes thin lines and rectangles drawn just under words for underlines.
    metin.enableHTMLExtras(true);
    metin.resimler_istenir = resimler_;
    metin.sayfa = sayfa_boyutu(sayfa);
    if (bekci_) metin.bekci = &bekci_;
    goster(metin, sayfa, 72.0);
    SayfaMetni sonuc;
    sonuc.gorunur = metin.gorunur, sonuc.gorunmez = metin.gorunmez;
    sonuc.okunamayan = metin.okunamayan;
    // Poppler's reading order: its columns (flows), their blocks, lines and words; a word
    // keeps the number of its line.
    std::size_t kelime = 0;
    for (const TextFlow* akis = metin.getFlows(); akis; akis = akis->getNext())
      for (const TextBlock* blok = akis->getBlocks(); blok; blok = blok->getNext())
        for (const TextLine* satir = blok->getLines(); satir; satir = satir->getNext())
          for (const TextWord* w = satir->getWords(); w; w = w->getNext()) ++kelime;
    sonuc.kutular.reserve(kelime);
    int satir_no = 0, blok_no = 0;
    for (const TextFlow* akis = metin.getFlows(); akis; akis = akis->getNext())
      for (const TextBlock* blok = akis->getBlocks(); blok; blok = blok->getNext(), ++blok_no)
        for (const TextLine* satir = blok->getLines(); satir; satir = satir->getNext(), ++satir_no)
          for (const TextWord* w = satir->getWords(); w; w = w->getNext())
            sonuc.kutular.push_back(kelime_kutusu(*w, satir_no, blok_no));
    alt_cizgileri_suz(sonuc.kutular, metin.yollar);
    sonuc.cizgiler = std::move(metin.cizgiler);
    sonuc.resimler = std::move(metin.resimler);
    for (MetinKutusu& k : sonuc.kutular) okuma_yonune_cevir(k, metin.sayfa);
    return sonuc;
  }

 private:
  Page* sayfa_al(int sayfa) const {
    Page* p = sayfa >= 0 && sayfa < sayfa_sayisi() ? belge_->getPage(sayfa + 1) : nullptr;
    if (!p) throw PdfHatasi(sayfa_adi(sayfa) + " okunamadı");
    return p;
  }

  // Shows the page on `cikti` at `dpi`, under the time bound; without annotations when the
  // document's form cannot be read.
  void goster(OutputDev& cikti, int sayfa, double dpi) const {
    Page* p = sayfa_al(sayfa);
    if (resim_kodlu_icerik(*p))
      throw PdfHatasi(sayfa_adi(sayfa) + " okunamadı: içerik akışı resim olarak kodlanmış");
    const auto sayfa_sonu = std::chrono::steady_clock::now() + SAYFA_SURE_SINIRI;
    Sure sure{std::min(sayfa_sonu, sure_sonu_)};
    if (notlar_) {
      belge_->displayPageSlice(&cikti, sayfa + 1, dpi, dpi, 0, false, true, false, -1, -1, -1, -1,
                               sure_doldu, &sure);
    } else {
      const std::unique_ptr<Gfx> gfx(
          p->createGfx(&cikti, dpi, dpi, 0, false, true, -1, -1, -1, -1, false, sure_doldu, &sure));
      p->display(gfx.get());
    }
    if (!sure.doldu) return;
    if (sure_sonu_ < sayfa_sonu)
      throw SayfaSuresiDoldu(sayfa, sayfa_adi(sayfa) + " belgenin süresi dolduğu için işlenemedi");
    throw SayfaSuresiDoldu(sayfa, sayfa_adi(sayfa) + " " +
                                      std::to_string(SAYFA_SURE_SINIRI.count()) +
                                      " saniyede işlenemedi");
  }

  std::shared_ptr<const Bytes> veri_;
  std::unique_ptr<PDFDoc> belge_;
  bool notlar_;  // annotations are shown
  mutable std::unique_ptr<SplashOutputDev> cizici_;
  mutable std::unique_ptr<SayanMetinCikisi> metin_cikisi_;
  bool resimler_ = false;
  std::function<void(std::int64_t)> bekci_;
  std::chrono::steady_clock::time_point sure_sonu_ = std::chrono::steady_clock::time_point::max();
};

}  // namespace

void pdf_okuyucuyu_hazirla() {
  static std::mutex kilit;
  static std::once_flag bir_kez;
  std::lock_guard k(kilit);
  // Another user of Poppler in the same process (poppler-cpp) may have dropped the global
  // settings or put its own error callback in place, so every opening checks. The callback
  // comes first: GlobalParams reports while it reads its configuration.
  setErrorCallback(poppler_sessiz);
  if (!globalParams) globalParams = std::make_unique<GlobalParams>();
  // The first GfxState creates the sRGB and XYZ colour profiles that all later ones share,
  // without a lock: make them here, before two pages on two threads can race to.
  std::call_once(bir_kez, [] {
    const PDFRectangle kutu(0, 0, 1, 1);
    const GfxState durum(72.0, 72.0, &kutu, 0, false);
  });
}

std::unique_ptr<PdfBelgesi> pdf_ac(std::shared_ptr<const Bytes> veri) {
  // Poppler would only call it damaged.
  if (veri->empty()) throw PdfHatasi("PDF açılamadı: dosya boş");
  pdf_okuyucuyu_hazirla();
  // The stream reads the bytes in place; the document keeps them alive.
  auto* akis = new MemStream(veri->data(), 0, static_cast<Goffset>(veri->size()), Object(objNull));
  auto belge = std::make_unique<PDFDoc>(akis);
  if (!belge->isOk()) {
    // pdf_acma_nedeni knows Poppler's codes by number.
    static_assert(errOpenFile == 1 && errBadCatalog == 2 && errDamaged == 3 && errEncrypted == 4 &&
                  errPermission == 8 && errFileIO == 10);
    const int kod = belge->getErrorCode();
    if (kod == errEncrypted) throw PdfHatasi(pdf_acma_nedeni(kod));
    throw PdfHatasi("PDF açılamadı: " + pdf_acma_nedeni(kod));
  }
  return std::make_unique<PopplerBelgesi>(std::move(veri), std::move(belge));
}

}  // namespace donusum
