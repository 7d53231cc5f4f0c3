#include "pdf_out/pdf_yaz.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <deque>
#include <functional>
#include <limits>
#include <memory>
#include <set>
#include <system_error>
#include <utility>

#include "core/guvenli_yaz.hpp"
#include "core/hata_nedeni.hpp"
#include "core/hatalar.hpp"
#include "core/metin.hpp"
#include "core/resim.hpp"
#include "core/sayfa_ilerlemesi.hpp"
#include "core/sayi.hpp"
#include "core/utf8.hpp"
#include "core/yollar.hpp"
#include "pdf_out/fontlar.hpp"
#include "pdf_out/motor/cairo_reason.hpp"
#include "pdf_out/motor/image_item.hpp"
#include "pdf_out/motor/paragraph.hpp"
#include "pdf_out/motor/row_table.hpp"
#include "pdf_out/pdf_blok.hpp"
#include "pdf_out/pdf_paragraf.hpp"
#include "udf/udf_oku.hpp"

namespace donusum {

namespace {
constexpr std::size_t IMZA_SINIRI = 200;
constexpr long long SON_SAYFA = 1000000000;

bool resim_mi(const Block& b) { return std::holds_alternative<Image>(b); }
// A picture that gives its own size (one of a Word document) stands where its author put
// it: it counts neither as a photo nor as the picture a closing signature follows.
bool kendi_boyutlu(const Block& b) {
  const auto* img = std::get_if<Image>(&b);
  return img && !img->page_image && (img->width || img->height);
}
bool fotograf_mi(const Block& b) {
  const auto* img = std::get_if<Image>(&b);
  return img && !img->page_image && !kendi_boyutlu(b);
}

double kenar(double udf, bool sayfa_resmi) {
  return sayfa_resmi ? std::max(0.0, udf * UDF_MARGIN_SCALE)
                     : std::max(42.0, udf * UDF_MARGIN_SCALE - 6);
}

// Whether the PDF family alone draws the text of the blocks, table cells included.
bool bloklar_ailede(const std::vector<Block>& bloklar) {
  return segment_texts(bloklar, [](const std::string& metin) { return ailede_var(metin); });
}

// A whole number as Python's int() reads it: blanks around, an optional sign, digits.
long long tam_sayi(const std::string& anahtar, const std::string& deger) {
  if (const auto sayi = doyan_tam_sayi_oku(deger)) return *sayi;
  throw PdfHatasi("sayfa aralığı tam sayı değil: " + anahtar + " '" + deger + "'");
}

const std::string* nitelik(const Band& b, std::string_view ad) {
  for (const auto& [anahtar, deger] : b.attrs)
    if (anahtar == ad) return &deger;
  return nullptr;
}

// An absent or empty attribute gives the default; any other text must be a whole number or
// tam_sayi throws.
long long sinir(const Band& b, std::string_view ad, long long varsayilan) {
  const std::string* d = nitelik(b, ad);
  return d && !d->empty() ? tam_sayi(std::string(ad), *d) : varsayilan;
}

// Both ends are inclusive. A band with startPage 2 and no stopPage is left off page 1 and drawn
// from page 2 on.
bool sayfada_mi(const Band& b, int sayfa) {
  return sinir(b, "startPage", 1) <= sayfa && sayfa <= sinir(b, "stopPage", SON_SAYFA);
}

// A band keeps at least this far from its page edge, and the body this far from the band.
constexpr double BANT_KENARI = 6;
constexpr double BANT_ARALIGI = 6;
// The page number a band is measured with before its pages are known: as wide as most.
constexpr int ORNEK_SAYFA = 8888;
constexpr std::size_t KESIK_ORNEGI = 40;  // characters of cut text a note quotes

// The page number a band shows on page `sayfa`, between its prefix and the text after it;
// none without pageNumber-spec.
std::optional<std::string> numara_metni(const Band& b, int sayfa) {
  const std::string* istek = nitelik(b, "pageNumber-spec");
  if (!istek || istek->empty()) return std::nullopt;
  const std::string* on = nitelik(b, "pageNumber-foreStr");
  const std::string* sonra = nitelik(b, "pageNumber-afterStr");
  return (on ? *on : std::string()) + std::to_string(sayfa) + (sonra ? *sonra : std::string());
}

bool bosluk_mu(char c) { return c == ' ' || c == '\t' || c == '\n'; }

// The pieces of a left-aligned band paragraph cut at its tabs, when it has two or three: Word's
// header and footer styles set a centre tab stop in the middle and a right one at the right
// margin, so such a paragraph reads as three columns ("\t\tSayfa 3" stands at the right)
// when each piece fits its third of the line. None otherwise.
std::vector<Paragraph> sekme_sutunlari(const Paragraph& p) {
  if (p.align != 0) return {};
  std::vector<Paragraph> parcalar(1);
  for (const Segment& s : p.segs) {
    if (s.text.find('\n') != std::string::npos) return {};
    for (std::size_t bas = 0;;) {
      const std::size_t sekme = std::min(s.text.find('\t', bas), s.text.size());
      if (sekme > bas) {
        Segment parca = s;
        parca.text = s.text.substr(bas, sekme - bas);
        parcalar.back().segs.push_back(std::move(parca));
      }
      if (sekme == s.text.size()) break;
      if (parcalar.size() == 3) return {};
      parcalar.emplace_back();
      bas = sekme + 1;
    }
  }
  if (parcalar.size() < 2) return {};
  for (std::size_t i = 0; i < parcalar.size(); ++i) {
    if (kirp(paragraph_text(parcalar[i])).empty()) parcalar[i].segs.clear();
    parcalar[i].align = i == 0 ? 0 : i == 1 ? 1 : 2;
    parcalar[i].space_above = p.space_above;
    parcalar[i].space_below = p.space_below;
    parcalar[i].line_spacing = p.line_spacing;
  }
  // Two pieces stand at the left and in the middle, as the tab stops put them.
  if (parcalar.size() == 2) parcalar.emplace_back();
  return parcalar;
}

// The items of a band on page `sayfa`, laid out like the body. The page number ends the last
// paragraph in the formatting of its last segment; a band that ends in no paragraph gets a
// centred one for it. The blocks are used in place: the pictures' cache keys are their bytes.
Flow bant_akisi(LayoutContext& c, const Band& b, int sayfa, double genislik, const Sinirlar& sinir,
                ResimOnbellegi& resimler) {
  Flow akis;
  const auto ekle = [&](const Block& blok) {
    if (std::holds_alternative<PageBreak>(blok)) return;
    if (const auto* p = std::get_if<Paragraph>(&blok)) {
      std::vector<Flow> hucreler;
      for (const Paragraph& sutun : sekme_sutunlari(*p)) {
        hucreler.push_back(sutun.segs.empty() ? Flow{} : Flow{pdf_paragraf(sutun)});
        // Text wider than its column pushes Word's tab stops on: such a line stays as it is.
        if (hucreler.back().empty()) continue;
        auto* satir = dynamic_cast<ParagraphItem*>(hucreler.back().front().get());
        if (!satir) continue;
        satir->wrap(c, genislik / 3, std::numeric_limits<double>::infinity());
        if (satir->line_count() > 1) {
          hucreler.clear();
          break;
        }
      }
      if (!hucreler.empty()) {
        RowStyle stil;
        stil.grid = false;
        stil.pad_left = stil.pad_right = stil.pad_top = stil.pad_bottom = 0;
        akis.push_back(std::make_shared<RowTable>(std::move(hucreler),
                                                  std::vector<double>(3, genislik / 3), stil));
        return;
      }
    }
    for (auto& f : pdf_blok(blok, genislik, false, sinir, &resimler)) akis.push_back(std::move(f));
  };
  const std::optional<std::string> numara = numara_metni(b, sayfa);
  const bool sonda =
      numara && !b.blocks.empty() && std::holds_alternative<Paragraph>(b.blocks.back());
  for (std::size_t i = 0; i + (sonda ? 1 : 0) < b.blocks.size(); ++i) ekle(b.blocks[i]);
  if (!numara) return akis;
  Paragraph p =
      sonda ? std::get<Paragraph>(b.blocks.back()) : std::get<Paragraph>(make_paragraph({}, 1));
  Segment seg = p.segs.empty() ? make_segment("") : p.segs.back();
  const std::string onceki = paragraph_text(p);
  const bool ayir = !kirp(onceki).empty() && !bosluk_mu(onceki.back()) && !numara->empty() &&
                    !bosluk_mu(numara->front());
  seg.text = (ayir ? " " : "") + *numara;
  p.segs.push_back(std::move(seg));
  ekle(Block(std::move(p)));
  return akis;
}

// The bands of one kind on one page, stacked in their order.
struct BantYigini {
  struct Oge {
    FlowablePtr oge;
    Size boyut;
    double top = 0;  // from the top of the stack
  };
  std::vector<Oge> ogeler;
  double h = 0;
  bool kesildi = false;
  std::string kesilen;          // text that did not fit
  std::size_t kesilen_oge = 0;  // items other than text that did not fit
};

// The characters of a paragraph item that did not fit, or nothing for other items.
void kesileni_yaz(LayoutContext& c, Flowable& f, double genislik, BantYigini& y) {
  auto* p = dynamic_cast<ParagraphItem*>(&f);
  if (!p) {
    if (!dynamic_cast<Spacer*>(&f)) ++y.kesilen_oge;
    return;
  }
  p->wrap(c, genislik, std::numeric_limits<double>::infinity());
  for (const std::string& satir : p->line_texts()) {
    if (!y.kesilen.empty() && !bosluk_mu(y.kesilen.back()) && !satir.empty() &&
        !bosluk_mu(satir.front()))
      y.kesilen += ' ';
    y.kesilen += satir;
  }
}

// Stacks the items as the body's frame does (the larger of space after and space before
// between two, none at the top) within `sinir` points; what does not fit is cut, and with
// `kesileni_topla` kept in the stack's record of what was cut (which lays the rest out).
BantYigini yigin_kur(LayoutContext& c, const Flow& akis, double genislik, double sinir,
                     bool kesileni_topla) {
  BantYigini y;
  double imlec = 0, onceki_sonra = 0;
  bool ilk = true;
  for (std::size_t i = 0; i < akis.size(); ++i) {
    Flowable& f = *akis[i];
    if (dynamic_cast<PageBreakItem*>(&f) || dynamic_cast<CondPageBreak*>(&f)) continue;
    const double bosluk = ilk ? 0 : std::max(f.space_before() - onceki_sonra, 0.0);
    const double kalan = sinir - imlec - bosluk;
    FlowablePtr yer = akis[i];
    Size boyut = kalan > 0 ? f.wrap(c, genislik, kalan) : Size{0, UNPLACEABLE};
    const bool sigdi = boyut.h <= kalan + 1e-6;
    if (!sigdi) {
      Flow parcalar = kalan > 0 ? f.split(c, genislik, kalan) : Flow{};
      if (!parcalar.empty()) boyut = parcalar.front()->wrap(c, genislik, kalan);
      if (parcalar.empty() || boyut.h > kalan + 1e-6) {
        parcalar = {akis[i]};
        yer = nullptr;
      } else {
        yer = parcalar.front();
        parcalar.erase(parcalar.begin());
      }
      y.kesildi = true;
      if (kesileni_topla) {
        for (const FlowablePtr& parca : parcalar) kesileni_yaz(c, *parca, genislik, y);
        for (std::size_t j = i + 1; j < akis.size(); ++j) kesileni_yaz(c, *akis[j], genislik, y);
      }
    }
    if (yer) {
      y.ogeler.push_back({yer, boyut, imlec + bosluk});
      y.h = imlec + bosluk + boyut.h;
      imlec = y.h + f.space_after();
      onceki_sonra = f.space_after();
      ilk = false;
    }
    if (!sigdi) break;
  }
  return y;
}

// The header and footer bands of one layout: their pictures share the body's budget, and what
// was cut of them is kept for a note.
struct Bantlar {
  const Document& belge;
  double x0 = 0, genislik = 0, yukseklik_siniri = 0;
  ResimOnbellegi resimler;
  std::vector<std::string> notlar;
  bool kesildi[2] = {false, false};  // headers, footers

  Bantlar(const Document& b, const PageSetup& p, std::shared_ptr<ImageBudget> butce) : belge(b) {
    x0 = p.left + p.padding;
    genislik = p.width - p.left - p.right - 2 * p.padding;
    yukseklik_siniri = p.height / 3;
    if (butce) resimler.butce = std::move(butce);
  }

  // The bands of one kind that page `sayfa` shows, with `numara` as its page number; what
  // was cut is named for the first page a kind is cut on only.
  BantYigini yigin(LayoutContext& c, bool ust, int sayfa, int numara, bool notla = false) {
    Flow akis;
    const Sinirlar s{yukseklik_siniri, std::numeric_limits<double>::infinity()};
    for (const Band& b : ust ? belge.headers : belge.footers)
      if (sayfada_mi(b, sayfa))
        for (auto& f : bant_akisi(c, b, numara, genislik, s, resimler))
          akis.push_back(std::move(f));
    return yigin_kur(c, akis, genislik, yukseklik_siniri, notla && !kesildi[ust ? 0 : 1]);
  }

  // Where a stack of height h stands: centred in its margin, BANT_KENARI from the edge at
  // least; the distance of its near side from the edge.
  static double kenardan(double kenar, double h) { return std::max(BANT_KENARI, (kenar - h) / 2); }

  // The pages where the set of bands can change: the first two and each band's bounds.
  std::set<int> ornek_sayfalar() const {
    std::set<int> sayfalar{1, 2};
    const auto ekle = [&](long long v) {
      sayfalar.insert(static_cast<int>(std::clamp<long long>(v, 1, SAYFA_BUTCESI + 1)));
    };
    for (const auto* bantlar : {&belge.headers, &belge.footers})
      for (const Band& b : *bantlar) {
        ekle(sinir(b, "startPage", 1));
        const long long son = sinir(b, "stopPage", SON_SAYFA);
        ekle(son < SON_SAYFA ? son + 1 : son);
      }
    return sayfalar;
  }

  // The height the body's frame keeps on every page, whichever bands hold it: the body's
  // pictures and tables are made to fit it.
  double govde_yuksekligi(LayoutContext& c, const PageSetup& p) {
    const auto kenar = [&](double margin, const BantYigini& y) {
      const double govde = margin + p.padding;
      return y.ogeler.empty() ? govde : std::max(govde, kenardan(margin, y.h) + y.h + BANT_ARALIGI);
    };
    double en_kucuk = p.height;
    for (const int sayfa : ornek_sayfalar())
      en_kucuk = std::min(en_kucuk, p.height - kenar(p.top, yigin(c, true, sayfa, ORNEK_SAYFA)) -
                                        kenar(p.bottom, yigin(c, false, sayfa, ORNEK_SAYFA)));
    return en_kucuk;
  }

  void notla(const BantYigini& y, bool ust) {
    if (!y.kesildi || std::exchange(kesildi[ust ? 0 : 1], true)) return;
    if (y.kesilen.empty() && y.kesilen_oge == 0) return;  // blank lines only
    std::string not_ =
        std::string(ust ? "üst bilgi" : "alt bilgi") + " sayfanın üçte birine sığmadı, kesildi: ";
    if (!y.kesilen.empty()) {
      const std::size_t adet = kod_noktasi_sayisi(y.kesilen);
      not_ += std::to_string(adet) + " karakter (\"" +
              std::string(utf8_basi(y.kesilen, KESIK_ORNEGI)) + (adet > KESIK_ORNEGI ? "…" : "") +
              "\")";
    }
    if (y.kesilen_oge > 0)
      not_ += std::string(y.kesilen.empty() ? "" : " ve ") + std::to_string(y.kesilen_oge) + " öğe";
    not_ += " yazılmadı";
    notlar.push_back(std::move(not_));
  }

  // Draws the page's bands and keeps the body clear of them.
  void ciz(PageCanvas& canvas) {
    const PageSetup& p = canvas.page();
    LayoutContext& c = canvas.context();
    cairo_t* cr = canvas.cr();
    const int sayfa = canvas.page_number();
    double ayrilan_ust = 0, ayrilan_alt = 0;
    for (const bool ust : {true, false}) {
      const BantYigini y = yigin(c, ust, sayfa, sayfa, true);
      if (y.ogeler.empty()) continue;
      notla(y, ust);
      const double uzak = kenardan(ust ? p.top : p.bottom, y.h);
      const double bas = ust ? uzak : p.height - uzak - y.h;
      for (const BantYigini::Oge& o : y.ogeler) {
        const double x = o.oge->h_align() == HAlign::centre ? x0 + (genislik - o.boyut.w) / 2 : x0;
        o.oge->draw(cr, x, bas + o.top);
      }
      (ust ? ayrilan_ust : ayrilan_alt) = uzak + y.h + BANT_ARALIGI;
    }
    canvas.reserve(ayrilan_ust, ayrilan_alt);
  }
};

// The same checks as the flow road's layout makes at every page.
void sayfa_butcesi(const Budget& butce, std::size_t sayfa, std::size_t pdf_boyu) {
  if (std::chrono::steady_clock::now() > butce.deadline)
    throw ButceHatasi("belge süre sınırını aştı: " + std::to_string(sayfa - 1) +
                      " sayfa yazılmışken süre doldu");
  if (pdf_boyu > butce.max_bytes)
    throw ButceHatasi("belge çok büyük: PDF " + std::to_string(sayfa - 1) + ". sayfada " +
                      std::to_string(pdf_boyu >> 20) + " MB (en çok " +
                      std::to_string(butce.max_bytes >> 20) + " MB)");
}

// Each page image is decoded for its page only, kept within twice the page's size at 300 dpi
// and within cairo's surface bounds. The pixel budget of pictures does not apply: a page's
// picture is let go when the next page begins, and a document of scanned pages needs all.
void sayfa_resimleri(const Document& belge, const SayfaDuzeni& d, const std::string& baslik,
                     const Budget& butce, const PdfSink& sink) {
  std::vector<const Image*> resimler;
  for (const Block& b : belge.blocks)
    if (const auto* img = std::get_if<Image>(&b)) resimler.push_back(img);
  if (resimler.size() > butce.max_pages)
    throw ButceHatasi("belge çok uzun: " + std::to_string(butce.max_pages) +
                      " sayfadan fazlası yazılmaz");
  const auto boyut = [&](const Image& img) -> std::pair<double, double> {
    // A size that is no positive finite number counts as none: cairo cannot make such a page.
    const auto gecerli = [](const std::optional<double>& v) {
      return v && std::isfinite(*v) && *v > 0;
    };
    if (gecerli(img.page_width) && gecerli(img.page_height))
      return {*img.page_width, *img.page_height};
    return {d.sayfa.width, d.sayfa.height};
  };
  const auto [w0, h0] = boyut(*resimler.front());
  PlainCanvas canvas(w0, h0, baslik, sink);
  SurfacePtr yuzey;
  PikselBoyutu azami{0, 0};
  for (std::size_t i = 0; i < resimler.size(); ++i) {
    sayfa_butcesi(butce, i + 1, canvas.size());
    const auto [w, h] = boyut(*resimler[i]);
    const auto piksel = resim_boyutu(resimler[i]->data);
    const PikselBoyutu istenen =
        piksel ? kept_size(*piksel, w, h) : PikselBoyutu{SURFACE_MAX_SIDE, SURFACE_MAX_SIDE};
    // The same picture on the next page at the same size is not decoded again.
    const bool ayni = i > 0 && resimler[i]->data == resimler[i - 1]->data &&
                      istenen.genislik == azami.genislik && istenen.yukseklik == azami.yukseklik;
    if (!ayni) {
      yuzey.reset();
      try {
        yuzey = image_surface(resimler[i]->data, istenen);
      } catch (const std::exception&) {
        throw PdfHatasi(std::to_string(i + 1) +
                        ". sayfa resmi okunamadı: " + istisna_nedeni(std::current_exception()));
      }
      azami = istenen;
    }
    canvas.set_page_size(w, h);
    canvas.draw_image(yuzey.get(), 0, 0, w, h);
    canvas.show_page();
    sayfa_bildir(static_cast<int>(i + 1), static_cast<int>(resimler.size()));
  }
  sayfa_butcesi(butce, resimler.size() + 1, canvas.size());
  canvas.finish();
}
}  // namespace

SayfaDuzeni sayfa_duzeni(const Document& belge) {
  SayfaDuzeni d;
  const bool yatay = belge.orientation == 2;
  d.sayfa.width = yatay ? A4_YUKSEKLIK : A4_GENISLIK;
  d.sayfa.height = yatay ? A4_GENISLIK : A4_YUKSEKLIK;
  d.sayfa_resmi_belgesi = std::any_of(belge.blocks.begin(), belge.blocks.end(), [](const Block& b) {
    const auto* img = std::get_if<Image>(&b);
    return img && img->page_image;
  });
  d.sayfa_resmi_yolu = d.sayfa_resmi_belgesi &&
                       std::all_of(belge.blocks.begin(), belge.blocks.end(), [](const Block& b) {
                         return resim_mi(b) || std::holds_alternative<PageBreak>(b);
                       });
  d.sayfa.left = kenar(belge.margins.left, d.sayfa_resmi_belgesi);
  d.sayfa.right = kenar(belge.margins.right, d.sayfa_resmi_belgesi);
  d.sayfa.top = kenar(belge.margins.top, d.sayfa_resmi_belgesi);
  d.sayfa.bottom = kenar(belge.margins.bottom, d.sayfa_resmi_belgesi);
  d.yazi_genisligi = d.sayfa.width - d.sayfa.left - d.sayfa.right;
  return d;
}

namespace {
// What the flow needs to know of its whole block list before its first block: how many
// photos it holds and where the first stands, and where the closing signature text begins
// (SIZE_MAX: nowhere).
struct AkisOzeti {
  std::size_t foto_sayisi = 0, ilk_foto = SIZE_MAX, imza = SIZE_MAX;
};

// AkisOzeti of blocks given in order, in groups. The closing signature text begins at the
// first paragraph after the last picture from which on the paragraphs' text, trimmed, is not
// empty and at most IMZA_SINIRI characters; only paragraphs that may still be that one are
// kept.
class OzetKurucu {
 public:
  void ekle(const std::vector<Block>& grup) {
    for (const Block& b : grup) {
      const std::size_t i = sira_++;
      if (fotograf_mi(b) && ozet_.foto_sayisi++ == 0) ozet_.ilk_foto = i;
      if (resim_mi(b) && !kendi_boyutlu(b)) {
        resim_var_ = true;
        kuyruk_.clear();
        boy_ = 0;
      } else if (const auto* p = std::get_if<Paragraph>(&b); p && resim_var_) {
        kuyruk_.emplace_back(i, paragraph_text(*p));
        if ((boy_ += kuyruk_.back().second.size()) > esik_) buda();
      }
    }
  }

  AkisOzeti bitir() {
    geriye_yuru([&](std::size_t j) { ozet_.imza = kuyruk_[j].first; });
    return ozet_;
  }

 private:
  // Walks the kept paragraphs backwards, their text joined from each on; `uygun` sees each
  // whose text, trimmed, is not empty and at most IMZA_SINIRI characters. Once the text is
  // longer it only grows further back: returns where that happened (the size when never).
  template <typename F>
  std::size_t geriye_yuru(F&& uygun) const {
    std::string metin;
    for (std::size_t j = kuyruk_.size(); j-- > 0;) {
      metin.insert(0, kuyruk_[j].second);
      const std::string_view k = kirp(metin);
      if (k.empty()) continue;
      if (kod_noktasi_sayisi(k) > IMZA_SINIRI) return j;
      uygun(j);
    }
    return kuyruk_.size();
  }

  // A paragraph whose text on is already too long can never be the one, nor any before it:
  // looked at once the kept text has grown past twice its size at the last look.
  void buda() {
    if (const std::size_t j = geriye_yuru([](std::size_t) {}); j < kuyruk_.size()) {
      for (std::size_t k = 0; k <= j; ++k) boy_ -= kuyruk_[k].second.size();
      kuyruk_.erase(kuyruk_.begin(), kuyruk_.begin() + static_cast<std::ptrdiff_t>(j + 1));
    }
    esik_ = std::max(ILK_ESIK, 2 * boy_);
  }

  static constexpr std::size_t ILK_ESIK = 4096;
  AkisOzeti ozet_;
  std::size_t sira_ = 0;
  bool resim_var_ = false;
  std::deque<std::pair<std::size_t, std::string>> kuyruk_;  // paragraphs after the last picture
  std::size_t boy_ = 0, esik_ = ILK_ESIK;                   // their bytes, and when to look
};

AkisOzeti akis_ozeti(const std::vector<Block>& bs) {
  OzetKurucu k;
  k.ekle(bs);
  return k.bitir();
}

// The next group of a flow's blocks, null after the last.
using BlokGruplari = std::function<const std::vector<Block>*()>;

// A block list as one group.
BlokGruplari tek_grup(const std::vector<Block>& bs) {
  return [&bs, verildi = false]() mutable { return std::exchange(verildi, true) ? nullptr : &bs; };
}

// The flow of kur made block by block, as the layout takes it: a long document never stands
// as items all at once. Its pictures share one cache for the whole flow.
class AkisKaynagi {
 public:
  AkisKaynagi(BlokGruplari gruplar, const AkisOzeti& ozet, double yazi_genisligi,
              double cerceve_yuksekligi, std::shared_ptr<ImageBudget> resim_butcesi)
      : gruplar_(std::move(gruplar)),
        ozet_(ozet),
        yazi_genisligi_(yazi_genisligi),
        sinir_{cerceve_yuksekligi, std::numeric_limits<double>::infinity()} {
    if (resim_butcesi) resimler_.butce = std::move(resim_butcesi);
  }

  // Appends the items of the next block; false after the last.
  bool operator()(Flow& akis) {
    while (!grup_ || j_ == grup_->size()) {
      if (bitti_ || !(grup_ = gruplar_())) {
        bitti_ = true;
        if (bos_) akis.push_back(std::make_shared<Spacer>(1, 1));
        return std::exchange(bos_, false);
      }
      j_ = 0;
    }
    const Block& b = (*grup_)[j_++];
    const std::size_t i = i_++;
    if (i == ozet_.ilk_foto && ozet_.foto_sayisi >= 2 && i > 0 && !onceki_sayfa_sonu_)
      akis.push_back(std::make_shared<PageBreakItem>());
    onceki_sayfa_sonu_ = std::holds_alternative<PageBreak>(b);
    if (!imza_eklendi_ && i == ozet_.imza) {
      akis.push_back(std::make_shared<PageBreakItem>());
      imza_eklendi_ = true;
    }
    for (auto& f : pdf_blok(b, yazi_genisligi_, false, sinir_, &resimler_))
      akis.push_back(std::move(f));
    if (!akis.empty()) bos_ = false;
    return true;
  }

 private:
  BlokGruplari gruplar_;
  AkisOzeti ozet_;
  double yazi_genisligi_;
  Sinirlar sinir_;
  ResimOnbellegi resimler_;
  const std::vector<Block>* grup_ = nullptr;
  std::size_t j_ = 0, i_ = 0;
  bool bitti_ = false;
  bool onceki_sayfa_sonu_ = false;
  bool imza_eklendi_ = false;
  bool bos_ = true;  // no item so far
};
}  // namespace

Flow kur(const std::vector<Block>& bs, double yazi_genisligi, double cerceve_yuksekligi,
         std::shared_ptr<ImageBudget> resim_butcesi) {
  AkisKaynagi kaynak(tek_grup(bs), akis_ozeti(bs), yazi_genisligi, cerceve_yuksekligi,
                     std::move(resim_butcesi));
  Flow akis;
  while (kaynak(akis)) {
  }
  return akis;
}

// Whether the PDF family alone draws every text of the document, bands included.
bool yalniz_aile(const Document& belge) {
  if (!bloklar_ailede(belge.blocks)) return false;
  for (const auto* bantlar : {&belge.headers, &belge.footers})
    for (const Band& b : *bantlar) {
      if (!bloklar_ailede(b.blocks)) return false;
      for (const char* ad : {"pageNumber-foreStr", "pageNumber-afterStr"})
        if (const std::string* ek = nitelik(b, ad); ek && !ailede_var(*ek)) return false;
    }
  return true;
}

namespace {
// The bounds of one conversion, its time counted from now.
Budget donusum_butcesi() {
  return {SAYFA_BUTCESI, PDF_BAYT_BUTCESI, std::chrono::steady_clock::now() + SURE_BUTCESI,
          RESIM_PIKSEL_BUTCESI};
}
}  // namespace

namespace {
// Runs one try of writing the PDF: `yazdir` hands the bytes to the sink it is given, each try
// to an output started anew.
using PdfCiktisi = std::function<void(const std::function<void(const PdfSink&)>& yazdir)>;

// A body read again from its file for each layout, with what the first reading found of it.
struct AkanGovde {
  const AkanUdf& udf;
  std::size_t karakter = 0;  // characters of text
  bool ailede = true;        // the PDF family alone draws its text
  AkisOzeti ozet;
};

// The groups of `gruplar` with every table flattened; those that hold a picture stay until
// the function goes, as the layout's pictures refer to their bytes.
BlokGruplari duz_gruplar(BlokGruplari gruplar) {
  struct Durum {
    BlokGruplari gruplar;
    std::vector<Block> simdiki;
    std::deque<std::vector<Block>> tutulan;
  };
  auto d = std::make_shared<Durum>(Durum{std::move(gruplar), {}, {}});
  return [d]() -> const std::vector<Block>* {
    const std::vector<Block>* g = d->gruplar();
    if (!g) return nullptr;
    if (std::any_of(d->simdiki.begin(), d->simdiki.end(), resim_mi))
      d->tutulan.push_back(std::move(d->simdiki));
    d->simdiki = tablolari_duzlestir(*g);
    return &d->simdiki;
  };
}

void pdf_akit(const Document& belge, const AkanGovde* akan, const std::string& baslik,
              LayoutRecord* kayit, const Budget& butce, std::size_t* aktarilamayan,
              std::vector<std::string>* bant_notlari, const PdfCiktisi& cikti) {
  if (aktarilamayan) *aktarilamayan = 0;
  if (bant_notlari) bant_notlari->clear();
  if (const std::size_t karakter = text_length(belge) + (akan ? akan->karakter : 0);
      karakter > KARAKTER_BUTCESI)
    throw karakter_butcesi_hatasi(karakter, KARAKTER_BUTCESI);
  const SayfaDuzeni d = sayfa_duzeni(belge);
  if (d.sayfa_resmi_yolu)
    return cikti([&](const PdfSink& sink) { sayfa_resimleri(belge, d, baslik, butce, sink); });
  const PdfFontlari fontlar(yalniz_aile(belge) && (!akan || akan->ailede));
  const auto olustur = [&](const BlokGruplari& gruplar, const AkisOzeti& ozet,
                           const PdfSink& sink) {
    LayoutContext baglam(fontlar.harita());
    if (kayit) kayit->clear();
    int sayfa = 0;  // the number of pages is known only at the end of the flow
    auto resimler = std::make_shared<ImageBudget>();
    resimler->pixels_left = butce.max_image_pixels;
    Bantlar bantlar(belge, d.sayfa, resimler);
    const double cerceve = bantlar.govde_yuksekligi(baglam, d.sayfa);
    AkisKaynagi akis(gruplar, ozet, d.yazi_genisligi, cerceve, resimler);
    DocTemplate(d.sayfa, baslik, butce)
        .write(
            baglam, [&](Flow& sonraki) { return akis(sonraki); },
            [&](PageCanvas& c) {
              sayfa_bildir(++sayfa, 0);
              bantlar.ciz(c);
            },
            sink, kayit);
    if (aktarilamayan) *aktarilamayan = resimler->left_out;
    if (bant_notlari) *bant_notlari = std::move(bantlar.notlar);
  };
  // The body's groups: read again from its file for each layout when it streams.
  const auto govde = [&] { return akan ? akan->udf.govde() : tek_grup(belge.blocks); };
  try {
    return cikti([&](const PdfSink& sink) {
      olustur(govde(), akan ? akan->ozet : akis_ozeti(belge.blocks), sink);
    });
  } catch (const ButceHatasi&) {
    throw;  // a flattened layout would cost as much again
  } catch (const std::system_error&) {
    throw;  // the output failed, and would fail again
  } catch (const std::exception&) {
    // The usual cause is a table row that fits on no page; its cell contents flow freely.
  }
  OzetKurucu ozet;
  {
    const BlokGruplari gruplar = duz_gruplar(govde());
    while (const std::vector<Block>* g = gruplar()) ozet.ekle(*g);
  }
  const AkisOzeti duz_ozet = ozet.bitir();
  cikti([&](const PdfSink& sink) { olustur(duz_gruplar(govde()), duz_ozet, sink); });
}
}  // namespace

std::string pdf_olustur(const Document& belge, const std::string& baslik, LayoutRecord* kayit) {
  return pdf_olustur(belge, baslik, kayit, donusum_butcesi());
}

std::string pdf_olustur(const Document& belge, const std::string& baslik, LayoutRecord* kayit,
                        const Budget& butce, std::size_t* aktarilamayan,
                        std::vector<std::string>* bant_notlari) {
  std::string pdf;
  pdf_akit(belge, nullptr, baslik, kayit, butce, aktarilamayan, bant_notlari,
           [&](const auto& yazdir) {
             pdf.clear();
             yazdir([&](std::string_view parca) { pdf += parca; });
           });
  return pdf;
}

std::string kucuk_resim(const Document& belge, int boyut) {
  boyut = std::clamp(boyut, 16, 1024);
  const SayfaDuzeni d = sayfa_duzeni(belge);
  const Image* sayfa_resmi = nullptr;
  double w = d.sayfa.width, h = d.sayfa.height;
  if (d.sayfa_resmi_yolu) {
    for (const Block& b : belge.blocks)
      if ((sayfa_resmi = std::get_if<Image>(&b))) break;
    const auto gecerli = [](const std::optional<double>& v) {
      return v && std::isfinite(*v) && *v > 0;
    };
    if (sayfa_resmi && gecerli(sayfa_resmi->page_width) && gecerli(sayfa_resmi->page_height)) {
      w = *sayfa_resmi->page_width;
      h = *sayfa_resmi->page_height;
    }
  }
  const double olcek = boyut / std::max(w, h);
  const int gw = std::max(1, static_cast<int>(std::lround(w * olcek)));
  const int gh = std::max(1, static_cast<int>(std::lround(h * olcek)));
  const SurfacePtr yuzey(cairo_image_surface_create(CAIRO_FORMAT_RGB24, gw, gh),
                         cairo_surface_destroy);
  const std::unique_ptr<cairo_t, decltype(&cairo_destroy)> cr(cairo_create(yuzey.get()),
                                                              cairo_destroy);
  check_cairo(cr.get());
  cairo_set_source_rgb(cr.get(), 1, 1, 1);
  cairo_paint(cr.get());
  cairo_scale(cr.get(), olcek, olcek);
  if (d.sayfa_resmi_yolu) {
    if (sayfa_resmi) {
      const SurfacePtr resim = image_surface(sayfa_resmi->data, {gw * 2, gh * 2}, false);
      draw_stretched(cr.get(), resim.get(), 0, 0, w, h);
    }
  } else {
    const std::vector<Block> bas(
        belge.blocks.begin(),
        belge.blocks.begin() +
            static_cast<std::ptrdiff_t>(std::min(belge.blocks.size(), KUCUK_RESIM_BLOKLARI)));
    const PdfFontlari fontlar(yalniz_aile(belge));
    const auto ciz = [&](const std::vector<Block>& bs) {
      LayoutContext baglam(fontlar.harita());
      auto resimler = std::make_shared<ImageBudget>();
      resimler->raster = true;
      resimler->pixels_per_point = 2 * olcek;
      Bantlar bantlar(belge, d.sayfa, resimler);
      const double cerceve = bantlar.govde_yuksekligi(baglam, d.sayfa);
      DocTemplate(d.sayfa, "", donusum_butcesi())
          .draw_first_page(
              baglam, kur(bs, d.yazi_genisligi, cerceve, resimler),
              [&](PageCanvas& c) { bantlar.ciz(c); }, cr.get());
    };
    try {
      ciz(bas);
    } catch (const ButceHatasi&) {
      throw;
    } catch (const std::exception&) {
      // As in pdf_olustur: a table row that fits on no page flows freely.
      cairo_set_source_rgb(cr.get(), 1, 1, 1);
      cairo_paint(cr.get());
      ciz(tablolari_duzlestir(bas));
    }
  }
  cairo_surface_flush(yuzey.get());
  std::string png;
  const cairo_status_t durum = cairo_surface_write_to_png_stream(
      yuzey.get(),
      [](void* hedef, const unsigned char* veri, unsigned int boy) {
        static_cast<std::string*>(hedef)->append(reinterpret_cast<const char*>(veri), boy);
        return CAIRO_STATUS_SUCCESS;
      },
      &png);
  if (durum != CAIRO_STATUS_SUCCESS)
    throw PdfHatasi("küçük resim yazılamadı: " + cairo_reason(durum));
  return png;
}

namespace {
std::size_t pdf_yaz(const Document& bloklar, const AkanGovde* akan,
                    const std::filesystem::path& yol, const std::string& baslik, const LogFn& log) {
  std::size_t aktarilamayan = 0;
  std::vector<std::string> bant_notlari;
  // Pages go to the temporary file as they are finished: the PDF is never held whole.
  guvenli_yaz(yol, [&](const std::filesystem::path& gecici) {
    pdf_akit(bloklar, akan, baslik, nullptr, donusum_butcesi(), &aktarilamayan, &bant_notlari,
             [&](const auto& yazdir) {
               dosyaya_yaz(gecici, [&](const ParcaYazFn& yaz) { yazdir(yaz); });
             });
  });
  if (log)
    for (const std::string& n : bant_notlari) log("  ℹ " + n + ".");
  return aktarilamayan;
}
}  // namespace

std::size_t pdf_yaz(const Document& bloklar, const std::filesystem::path& yol,
                    const std::string& baslik, const LogFn& log) {
  return pdf_yaz(bloklar, nullptr, yol, baslik, log);
}

std::size_t pdf_yaz(const std::vector<Block>& bloklar, const std::filesystem::path& yol,
                    const std::string& baslik) {
  Document belge;
  belge.blocks = bloklar;
  return pdf_yaz(belge, yol, baslik);
}

void udf2pdf_cevir(const std::filesystem::path& kaynak, const std::filesystem::path& hedef,
                   const LogFn& log) {
  // A large file's body is read again for the layout instead of being held: its first reading
  // finds what the layout must know before the first page.
  OzetKurucu ozet;
  std::size_t karakter = 0;
  bool ailede = true, sayfa_resmi = false;
  const std::unique_ptr<AkanUdf> akan = AkanUdf::ac(
      kaynak, KARAKTER_BUTCESI,
      [&](const std::vector<Block>& grup) {
        ozet.ekle(grup);
        karakter += text_length(grup);
        ailede = ailede && bloklar_ailede(grup);
        sayfa_resmi = sayfa_resmi || std::any_of(grup.begin(), grup.end(), [](const Block& b) {
                        const auto* img = std::get_if<Image>(&b);
                        return img && img->page_image;
                      });
      },
      [&] {
        ozet = {};
        karakter = 0;
        ailede = true;
        sayfa_resmi = false;
      });
  const std::string baslik = yol_metni(kaynak.stem());
  std::size_t aktarilamayan = 0;
  // A document of page images lays its pictures out as a whole.
  if (akan && !sayfa_resmi) {
    const AkanGovde g{*akan, karakter, ailede, ozet.bitir()};
    aktarilamayan = pdf_yaz(akan->belge(), &g, hedef, baslik, log);
  } else {
    aktarilamayan = pdf_yaz(udf_oku(kaynak, KARAKTER_BUTCESI), nullptr, hedef, baslik, log);
  }
  if (aktarilamayan > 0 && log) log(resim_notu(aktarilamayan));
}

}  // namespace donusum
