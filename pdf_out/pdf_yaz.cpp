#include "pdf_out/pdf_yaz.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>
#include <utility>

#include "core/guvenli_yaz.hpp"
#include "core/hata_nedeni.hpp"
#include "core/hatalar.hpp"
#include "core/metin.hpp"
#include "core/resim.hpp"
#include "core/sayfa_ilerlemesi.hpp"
#include "core/yollar.hpp"
#include "pdf_out/fontlar.hpp"
#include "pdf_out/motor/image_item.hpp"
#include "pdf_out/pdf_blok.hpp"
#include "udf/udf_oku.hpp"

namespace donusum {

namespace {
constexpr double BANT_PUNTO = 8;
constexpr std::size_t IMZA_SINIRI = 200;
constexpr long long SON_SAYFA = 1000000000;

bool resim_mi(const Block& b) { return std::holds_alternative<Image>(b); }
bool fotograf_mi(const Block& b) {
  const auto* img = std::get_if<Image>(&b);
  return img && !img->page_image;
}

double kenar(double udf, bool sayfa_resmi) {
  return sayfa_resmi ? std::max(0.0, udf * UDF_KENAR_OLCEGI)
                     : std::max(42.0, udf * UDF_KENAR_OLCEGI - 6);
}

// Whether the PDF family alone draws the text of the blocks, table cells included.
bool bloklar_ailede(const std::vector<Block>& bloklar) {
  return segment_metinleri(bloklar, [](const std::string& metin) { return ailede_var(metin); });
}

std::string paragraf_metni(const Paragraph& p) {
  std::string metin;
  for (const Segment& s : p.segs) metin += s.text;
  return metin;
}

// A whole number as Python's int() reads it: blanks around, an optional sign, digits.
long long tam_sayi(const std::string& anahtar, const std::string& deger) {
  std::string_view s = deger;
  while (!s.empty() && (s.front() == ' ' || (s.front() >= '\t' && s.front() <= '\r')))
    s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || (s.back() >= '\t' && s.back() <= '\r')))
    s.remove_suffix(1);
  if (!s.empty() && s.front() == '+') s.remove_prefix(1);
  long long sayi = 0;
  const auto [son, hata] = std::from_chars(s.data(), s.data() + s.size(), sayi);
  if (s.empty() || son != s.data() + s.size() ||
      (hata != std::errc() && hata != std::errc::result_out_of_range))
    throw PdfHatasi("sayfa aralığı tam sayı değil: " + anahtar + " '" + deger + "'");
  if (hata == std::errc::result_out_of_range)
    return s.front() == '-' ? std::numeric_limits<long long>::min()
                            : std::numeric_limits<long long>::max();
  return sayi;
}

const std::string* nitelik(const Band& b, std::string_view ad) {
  for (const auto& [anahtar, deger] : b.attrs)
    if (anahtar == ad) return &deger;
  return nullptr;
}

long long sinir(const Band& b, std::string_view ad, long long varsayilan) {
  const std::string* d = nitelik(b, ad);
  return d && !d->empty() ? tam_sayi(std::string(ad), *d) : varsayilan;
}

bool sayfada_mi(const Band& b, int sayfa) {
  return sinir(b, "startPage", 1) <= sayfa && sayfa <= sinir(b, "stopPage", SON_SAYFA);
}

// Band text is drawn on one line: line breaks and tabs become blanks.
std::string tek_satir(std::string s) {
  for (char& c : s)
    if (c == '\n' || c == '\r' || c == '\t') c = ' ';
  return s;
}

void sayfa_ustu_alti(PageCanvas& canvas, const Document& belge) {
  const PageSetup& p = canvas.page();
  canvas.save_state();
  canvas.set_font(PDF_FONT(), BANT_PUNTO);
  const int sayfa = canvas.page_number();
  for (const Band& b : belge.headers) {
    if (!sayfada_mi(b, sayfa)) continue;
    if (const std::string metin = duz_metin(b.blocks); !metin.empty())
      canvas.draw_centred_string(p.width / 2, std::max(18.0, p.top / 2), tek_satir(metin));
  }
  for (const Band& b : belge.footers) {
    if (!sayfada_mi(b, sayfa)) continue;
    std::string metin = duz_metin(b.blocks);
    if (const std::string* numara = nitelik(b, "pageNumber-spec"); numara && !numara->empty()) {
      const std::string* on = nitelik(b, "pageNumber-foreStr");
      metin = std::string(kirp(metin + "  " + (on ? *on : "") + std::to_string(sayfa)));
    }
    if (!metin.empty())
      canvas.draw_centred_string(p.width / 2, p.height - std::max(14.0, p.bottom / 2),
                                 tek_satir(metin));
  }
  canvas.restore_state();
}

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
  d.page_image_document = std::any_of(belge.blocks.begin(), belge.blocks.end(), [](const Block& b) {
    const auto* img = std::get_if<Image>(&b);
    return img && img->page_image;
  });
  d.sayfa_resmi_yolu = d.page_image_document &&
                       std::all_of(belge.blocks.begin(), belge.blocks.end(), [](const Block& b) {
                         return resim_mi(b) || std::holds_alternative<PageBreak>(b);
                       });
  d.sayfa.left = kenar(belge.margins.left, d.page_image_document);
  d.sayfa.right = kenar(belge.margins.right, d.page_image_document);
  d.sayfa.top = kenar(belge.margins.top, d.page_image_document);
  d.sayfa.bottom = kenar(belge.margins.bottom, d.page_image_document);
  d.printable_width = d.sayfa.width - d.sayfa.left - d.sayfa.right;
  return d;
}

std::string duz_metin(const std::vector<Block>& items) {
  std::string cikti;
  const auto ekle = [&](std::string_view parca) {
    if (parca.empty()) return;
    if (!cikti.empty()) cikti += ' ';
    cikti += parca;
  };
  for (const Block& b : items) {
    if (const auto* p = std::get_if<Paragraph>(&b)) {
      ekle(kirp(paragraf_metni(*p)));
    } else if (const auto* t = std::get_if<Table>(&b)) {
      for (const TableRow& satir : t->rows)
        for (const Cell& hucre : satir.cells) ekle(duz_metin(hucre));
    }
  }
  return std::string(kirp(cikti));
}

namespace {
// The flow of kur made block by block, as the layout takes it: a long document never stands
// as items all at once. Its pictures share one cache for the whole flow.
class AkisKaynagi {
 public:
  AkisKaynagi(const std::vector<Block>& bs, double printable_width, double cerceve_yuksekligi,
              std::shared_ptr<ImageBudget> resim_butcesi)
      : bs_(bs),
        printable_width_(printable_width),
        sinir_{cerceve_yuksekligi, std::numeric_limits<double>::infinity()},
        ilk_foto_(bs.size()),
        imza_(bs.size(), false) {
    std::size_t son_resim = bs.size();
    for (std::size_t i = 0; i < bs.size(); ++i) {
      if (fotograf_mi(bs[i])) {
        if (foto_sayisi_++ == 0) ilk_foto_ = i;
      }
      if (resim_mi(bs[i])) son_resim = i;
    }
    // imza_[i]: from paragraph i on the paragraph text, trimmed, is not empty and at most 200
    // characters. Walked backwards: once the text is longer it only grows further back.
    if (son_resim < bs.size()) {
      std::string kuyruk;
      for (std::size_t i = bs.size(); i-- > son_resim + 1;) {
        const auto* p = std::get_if<Paragraph>(&bs[i]);
        if (!p) continue;
        kuyruk.insert(0, paragraf_metni(*p));
        const std::string_view k = kirp(kuyruk);
        if (k.empty()) continue;
        if (kod_noktasi_sayisi(k) > IMZA_SINIRI) break;
        imza_[i] = true;
      }
    }
    if (resim_butcesi) resimler_.butce = std::move(resim_butcesi);
  }

  // Appends the items of the next block; false after the last.
  bool operator()(Flow& akis) {
    if (i_ == bs_.size()) {
      if (bos_) akis.push_back(std::make_shared<Spacer>(1, 1));
      return std::exchange(bos_, false);
    }
    const std::size_t i = i_++;
    if (i == ilk_foto_ && foto_sayisi_ >= 2 && i > 0 &&
        !std::holds_alternative<PageBreak>(bs_[i - 1]))
      akis.push_back(std::make_shared<PageBreakItem>());
    if (!imza_eklendi_ && imza_[i]) {
      akis.push_back(std::make_shared<PageBreakItem>());
      imza_eklendi_ = true;
    }
    for (auto& f : pdf_blok(bs_[i], printable_width_, false, sinir_, &resimler_))
      akis.push_back(std::move(f));
    if (!akis.empty()) bos_ = false;
    return true;
  }

 private:
  const std::vector<Block>& bs_;
  double printable_width_;
  Sinirlar sinir_;
  std::size_t foto_sayisi_ = 0, ilk_foto_;
  std::vector<bool> imza_;
  ResimOnbellegi resimler_;
  std::size_t i_ = 0;
  bool imza_eklendi_ = false;
  bool bos_ = true;  // no item so far
};
}  // namespace

Flow kur(const std::vector<Block>& bs, double printable_width, double cerceve_yuksekligi,
         std::shared_ptr<ImageBudget> resim_butcesi) {
  AkisKaynagi kaynak(bs, printable_width, cerceve_yuksekligi, std::move(resim_butcesi));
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
      const std::string* on = nitelik(b, "pageNumber-foreStr");
      if (!bloklar_ailede(b.blocks) || (on && !ailede_var(*on))) return false;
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

void pdf_akit(const Document& belge, const std::string& baslik, LayoutRecord* kayit,
              const Budget& butce, std::size_t* aktarilamayan, const PdfCiktisi& cikti) {
  if (aktarilamayan) *aktarilamayan = 0;
  if (const std::size_t karakter = metin_boyu(belge); karakter > KARAKTER_BUTCESI)
    throw karakter_butcesi_hatasi(karakter, KARAKTER_BUTCESI);
  const SayfaDuzeni d = sayfa_duzeni(belge);
  if (d.sayfa_resmi_yolu)
    return cikti([&](const PdfSink& sink) { sayfa_resimleri(belge, d, baslik, butce, sink); });
  const double cerceve = d.sayfa.height - d.sayfa.top - d.sayfa.bottom - 2 * d.sayfa.padding;
  const PdfFontlari fontlar(yalniz_aile(belge));
  const auto olustur = [&](const std::vector<Block>& bs, const PdfSink& sink) {
    LayoutContext baglam(fontlar.harita());
    if (kayit) kayit->clear();
    int sayfa = 0;  // the number of pages is known only at the end of the flow
    auto resimler = std::make_shared<ImageBudget>();
    resimler->pixels_left = butce.max_image_pixels;
    AkisKaynagi akis(bs, d.printable_width, cerceve, resimler);
    DocTemplate(d.sayfa, baslik, butce)
        .write(
            baglam, [&](Flow& sonraki) { return akis(sonraki); },
            [&](PageCanvas& c) {
              sayfa_bildir(++sayfa, 0);
              sayfa_ustu_alti(c, belge);
            },
            sink, kayit);
    if (aktarilamayan) *aktarilamayan = resimler->left_out;
  };
  try {
    return cikti([&](const PdfSink& sink) { olustur(belge.blocks, sink); });
  } catch (const ButceHatasi&) {
    throw;  // a flattened layout would cost as much again
  } catch (const std::system_error&) {
    throw;  // the output failed, and would fail again
  } catch (const std::exception&) {
    // The usual cause is a table row that fits on no page; its cell contents flow freely.
  }
  cikti([&](const PdfSink& sink) { olustur(tablolari_duzlestir(belge.blocks), sink); });
}
}  // namespace

std::string pdf_olustur(const Document& belge, const std::string& baslik, LayoutRecord* kayit) {
  return pdf_olustur(belge, baslik, kayit, donusum_butcesi());
}

std::string pdf_olustur(const Document& belge, const std::string& baslik, LayoutRecord* kayit,
                        const Budget& butce, std::size_t* aktarilamayan) {
  std::string pdf;
  pdf_akit(belge, baslik, kayit, butce, aktarilamayan, [&](const auto& yazdir) {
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
    const double cerceve = d.sayfa.height - d.sayfa.top - d.sayfa.bottom - 2 * d.sayfa.padding;
    const PdfFontlari fontlar(yalniz_aile(belge));
    const auto ciz = [&](const std::vector<Block>& bs) {
      LayoutContext baglam(fontlar.harita());
      auto resimler = std::make_shared<ImageBudget>();
      resimler->raster = true;
      resimler->pixels_per_point = 2 * olcek;
      DocTemplate(d.sayfa, "", donusum_butcesi())
          .draw_first_page(baglam, kur(bs, d.printable_width, cerceve, resimler),
                           [&](PageCanvas& c) { sayfa_ustu_alti(c, belge); }, cr.get());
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
    throw PdfHatasi("küçük resim yazılamadı: " + cairo_nedeni(durum));
  return png;
}

std::size_t pdf_yaz(const Document& bloklar, const std::filesystem::path& yol,
                    const std::string& baslik) {
  std::size_t aktarilamayan = 0;
  // Pages go to the temporary file as they are finished: the PDF is never held whole.
  guvenli_yaz(yol, [&](const std::filesystem::path& gecici) {
    pdf_akit(bloklar, baslik, nullptr, donusum_butcesi(), &aktarilamayan, [&](const auto& yazdir) {
      dosyaya_yaz(gecici, [&](const ParcaYazFn& yaz) { yazdir(yaz); });
    });
  });
  return aktarilamayan;
}

std::size_t pdf_yaz(const std::vector<Block>& bloklar, const std::filesystem::path& yol,
                    const std::string& baslik) {
  Document belge;
  belge.blocks = bloklar;
  return pdf_yaz(belge, yol, baslik);
}

void udf2pdf_cevir(const std::filesystem::path& kaynak, const std::filesystem::path& hedef,
                    const LogFn& log) {
  const std::size_t aktarilamayan =
      pdf_yaz(udf_oku(kaynak, KARAKTER_BUTCESI), hedef, yol_metni(kaynak.stem()));
  if (aktarilamayan > 0 && log) log(resim_notu(aktarilamayan));
}

}  // namespace donusum
