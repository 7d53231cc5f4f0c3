#include "pdf_in/pdf_oku.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <condition_variable>
#include <deque>
#include <exception>
#include <mutex>
#include <thread>

#include "core/hatalar.hpp"
#include "core/is_butcesi.hpp"
#include "core/resim.hpp"
#include "core/sayfa_ilerlemesi.hpp"
#include "core/sure_bekcisi.hpp"
#include "pdf_in/png_kodla.hpp"
#include "udf/udf_yaz.hpp"

namespace donusum {
namespace {

// Constants of the line rule; W is the page width.
inline constexpr double ORTA_SAPMA = 0.05;      // × W: largest distance of a centred line's middle
inline constexpr double ORTA_SOL_SINIR = 0.15;  // × W: a centred line starts right of this
inline constexpr double SAGA_SOL_SINIR =
    0.55;                                    // × W: a line starting right of this is right-aligned
inline constexpr double BOSLUK_ORANI = 1.6;  // × line size: a larger gap adds a blank paragraph
inline constexpr double GIRINTI_KAYMASI = 42.5;   // taken from a left-aligned line's left edge
inline constexpr double KARAKTER_PUNTOSU = 12.0;  // a character without a size

void yaz(const LogFn& log, std::string_view satir) {
  if (log) log(std::string(satir));
}

SayfaResmi ciz(const PdfBelgesi& belge, int sayfa, double olcek) {
  const SureBekcisi bekci = sayfa_bekcisi(sayfa);
  return belge.ciz(sayfa, olcek);
}

std::vector<MetinKutusu> kutular(const PdfBelgesi& belge, int sayfa) {
  const SureBekcisi bekci = sayfa_bekcisi(sayfa);
  return belge.metin_kutulari(sayfa);
}

Document sayfa_resmi_belgesi() {
  Document belge;
  belge.margins = {0.0, 0.0, 0.0, 0.0};
  belge.orientation = 1;
  return belge;
}

// Renders on the calling thread and encodes on up to ENCODERS worker threads, each started
// only when the process's thread budget has a free share (a batch that keeps every core busy
// with files leaves none; the calling thread then encodes each page itself). A page is
// rendered only while fewer bitmaps than encoders are alive (waiting or being encoded) and
// they take less than BITMAP_BELLEGI, so memory holds the PNG bytes plus a few bitmaps. Page
// order is kept by slot. The first failure stops the road and is thrown.
std::vector<Baytlar> sayfa_pngleri(const PdfBelgesi& belge, int sayfa_sayisi,
                                   const BelgeSuresi& sure) {
  constexpr std::size_t BITMAP_BELLEGI = 256u << 20;
  constexpr int ENCODERS = 8;
  std::vector<Baytlar> pngler(static_cast<std::size_t>(sayfa_sayisi));
  if (sayfa_sayisi == 0) return pngler;
  const int en_cok = std::min(sayfa_sayisi, ENCODERS);
  std::mutex kilit;
  std::condition_variable degisti;
  std::deque<std::pair<int, SayfaResmi>> kuyruk;
  int canli = 0;         // bitmaps queued or being encoded
  std::size_t bayt = 0;  // their pixel bytes
  bool bitti = false;
  std::exception_ptr hata;

  auto calis = [&] {
    for (;;) {
      std::pair<int, SayfaResmi> is;
      {
        std::unique_lock k(kilit);
        degisti.wait(k, [&] { return bitti || !kuyruk.empty(); });
        if (kuyruk.empty()) return;
        is = std::move(kuyruk.front());
        kuyruk.pop_front();
      }
      const std::size_t boy = is.second.pikseller.size();
      std::exception_ptr bu_hata;
      Baytlar png;
      try {
        png = png_kodla(is.second);
      } catch (...) {
        bu_hata = std::current_exception();
      }
      is.second = {};
      {
        std::lock_guard k(kilit);
        --canli;
        bayt -= boy;
        if (bu_hata && !hata) hata = bu_hata;
        if (hata)
          kuyruk.clear();
        else
          pngler[static_cast<std::size_t>(is.first)] = std::move(png);
      }
      degisti.notify_all();
    }
  };
  std::vector<std::thread> iscler;
  // One more encoder when a share is free; the share goes back as its thread ends.
  auto buyu = [&] {
    if (static_cast<int>(iscler.size()) >= en_cok) return;
    IsPayi pay = IsPayi::al(1);
    if (pay.adet() == 1) iscler.emplace_back([&calis, pay = std::move(pay)] { calis(); });
  };
  auto bitir = [&] {
    {
      std::lock_guard k(kilit);
      bitti = true;
    }
    degisti.notify_all();
    for (std::thread& t : iscler) t.join();
    iscler.clear();
  };
  try {
    for (int i = 0; i < sayfa_sayisi; ++i) {
      sure.denetle();
      buyu();
      const int isci = static_cast<int>(iscler.size());
      const double olcek = sayfa_olcegi(belge.sayfa_boyutu(i));
      if (isci == 0) {
        pngler[static_cast<std::size_t>(i)] = png_kodla(ciz(belge, i, olcek));
        sayfa_bildir(i + 1, sayfa_sayisi);
        continue;
      }
      {
        std::unique_lock k(kilit);
        degisti.wait(k,
                     [&] { return hata || canli == 0 || (canli < isci && bayt < BITMAP_BELLEGI); });
        if (hata) break;
      }
      SayfaResmi resim = ciz(belge, i, olcek);
      {
        std::lock_guard k(kilit);
        ++canli;
        bayt += resim.pikseller.size();
        kuyruk.emplace_back(i, std::move(resim));
      }
      degisti.notify_all();
      sayfa_bildir(i + 1, sayfa_sayisi);  // rendered; its encoding follows a little behind
    }
  } catch (...) {
    {
      std::lock_guard k(kilit);
      if (!hata) hata = std::current_exception();
      kuyruk.clear();
    }
    bitir();
    std::rethrow_exception(hata);
  }
  bitir();
  if (hata) std::rethrow_exception(hata);
  return pngler;
}

// A PDF without a readable page: no road can give anything, and an empty UDF would pass for
// a conversion.
class SayfaYok : public PdfHatasi {
 public:
  SayfaYok() : PdfHatasi("PDF'te okunabilen sayfa yok") {}
};

// A page without text is stored as its picture, except `asan_sayfa`: its rendering has just
// run out of time, and would again.
Document metin_satirlari_yolu(const std::shared_ptr<const Baytlar>& veri, const LogFn& log,
                             const PdfAcici& acici, const BelgeSuresi& sure,
                             std::optional<int> asan_sayfa) {
  const std::unique_ptr<PdfBelgesi> belge = acici(veri);
  belge->sure_sonu_koy(sure.son);
  Document sonuc;
  bool tarama_resmi = false;
  const int n = sayfa_sayisi(*belge);
  for (int i = 0; i < n; ++i) {
    sure.denetle();
    const double genislik = belge->sayfa_boyutu(i).genislik;
    const std::vector<PdfSatiri> satirlar = metin_satirlari(kutular(*belge, i));
    if (satirlar.empty()) {
      std::optional<Baytlar> png = i == asan_sayfa ? std::nullopt : sayfa_png(*belge, i);
      if (!png) {
        sure.denetle();
        throw PdfHatasi(std::to_string(i + 1) + ". sayfa okunamadı");
      }
      sonuc.blocks.emplace_back(Image{std::move(*png), false, std::nullopt, std::nullopt});
      tarama_resmi = true;
    } else {
      std::optional<double> onceki_alt;
      for (const PdfSatiri& satir : satirlar)
        satir_bloklari(satir, genislik, onceki_alt, sonuc.blocks);
    }
    if (i + 1 < n) sonuc.blocks.emplace_back(PageBreak{});
  }
  if (tarama_resmi) yaz(log, TARAMA_SATIRI);
  return sonuc;
}

}  // namespace

bool resim_dosyasi_mi(const Baytlar& v) {
  constexpr std::string_view imzalar[] = {"\xFF\xD8\xFF", "\x89PNG\r\n\x1a\n", "GIF87a", "GIF89a"};
  return std::any_of(std::begin(imzalar), std::end(imzalar),
                     [&](std::string_view imza) { return v.starts_with(imza); });
}

Document sayfa_resimleri(const std::shared_ptr<const Baytlar>& veri, const PdfAcici& acici,
                        const BelgeSuresi& sure) {
  const std::unique_ptr<PdfBelgesi> belge = acici(veri);
  belge->sure_sonu_koy(sure.son);
  const int n = sayfa_sayisi(*belge);
  Document sonuc = sayfa_resmi_belgesi();
  std::vector<SayfaBoyutu> boyutlar;
  for (int i = 0; i < n; ++i) boyutlar.push_back(belge->sayfa_boyutu(i));
  if (n > 0 && boyutlar[0].genislik > boyutlar[0].yukseklik) sonuc.orientation = 2;
  std::vector<Baytlar> pngler = sayfa_pngleri(*belge, n, sure);
  for (int i = 0; i < n; ++i) {
    Image resim;
    resim.data = std::move(pngler[static_cast<std::size_t>(i)]);
    resim.page_image = true;
    resim.page_width = boyutlar[static_cast<std::size_t>(i)].genislik;
    resim.page_height = boyutlar[static_cast<std::size_t>(i)].yukseklik;
    sonuc.blocks.emplace_back(std::move(resim));
    if (i + 1 < n) sonuc.blocks.emplace_back(PageBreak{});
  }
  return sonuc;
}

void BelgeSuresi::denetle() const {
  if (std::chrono::steady_clock::now() < son) return;
  using namespace std::chrono;
  const std::string sure =
      butce % minutes(1) == 0s
          ? std::to_string(duration_cast<minutes>(butce).count()) + " dakikada"
          : std::to_string(ceil<seconds>(butce).count()) + " saniyede";
  throw PdfHatasi("belge " + sure + " işlenemedi");
}

// A page is drawn and read under a worker process's watchdog as well: one image decoder
// (JBIG2, JPEG 2000) never asks Poppler's time callback, and the watchdog then ends the file
// when it keeps the page past its bound.
SureBekcisi sayfa_bekcisi(int sayfa) {
  return SureBekcisi(std::chrono::steady_clock::now() + SAYFA_SURE_SINIRI,
                     "sayfa " + std::to_string(sayfa + 1) + " " +
                         std::to_string(SAYFA_SURE_SINIRI.count()) + " saniyede işlenemedi");
}

// A real PDF has at least one page; Poppler reports none also for a page tree it cannot read
// (one that claims 10^9 pages).
int sayfa_sayisi(const PdfBelgesi& belge) {
  const int n = belge.sayfa_sayisi();
  if (n <= 0) throw SayfaYok();
  if (n > EN_COK_SAYFA)
    throw PdfHatasi("PDF çok uzun: " + std::to_string(n) + " sayfa (en çok " +
                    std::to_string(EN_COK_SAYFA) + " sayfa okunur)");
  return n;
}

std::optional<Baytlar> sayfa_png(const PdfBelgesi& belge, int sayfa) {
  try {
    return png_kodla(ciz(belge, sayfa, sayfa_olcegi(belge.sayfa_boyutu(sayfa))));
  } catch (...) {
    return std::nullopt;
  }
}

double bir_ondalik(double deger) {
  if (!std::isfinite(deger)) return deger;
  // to_chars with a precision rounds the exact binary value, ties to even.
  char metin[400];
  const auto son = std::to_chars(metin, metin + sizeof metin, deger, std::chars_format::fixed, 1);
  double sonuc = deger;
  std::from_chars(metin, son.ptr, sonuc);
  return sonuc;
}

void satir_bloklari(const PdfSatiri& satir, double genislik, std::optional<double>& onceki_alt,
                    std::vector<Block>& bloklar) {
  double size = VARSAYILAN_PUNTO;
  bool bold = false, italic = false;
  if (!satir.chars.empty()) {
    double toplam = 0.0;
    for (const PdfKarakter& c : satir.chars) {
      toplam += c.size.value_or(KARAKTER_PUNTOSU);
      if (c.fontname) {
        bold = bold || c.fontname->find("Bold") != std::string::npos;
        italic = italic || c.fontname->find("Italic") != std::string::npos ||
                 c.fontname->find("Oblique") != std::string::npos;
      }
    }
    size = bir_ondalik(toplam / static_cast<double>(satir.chars.size()));
  }
  const double orta = (satir.x0 + satir.x1) / 2;
  int align = 0;
  if (std::abs(orta - genislik / 2) < ORTA_SAPMA * genislik && satir.x0 > ORTA_SOL_SINIR * genislik)
    align = 1;
  else if (satir.x0 > SAGA_SOL_SINIR * genislik)
    align = 2;
  if (onceki_alt && satir.top - *onceki_alt > BOSLUK_ORANI * size) bloklar.push_back(make_paragraph());
  onceki_alt = satir.bottom;
  const double left = bir_ondalik(align == 0 ? std::max(0.0, satir.x0 - GIRINTI_KAYMASI) : 0.0);
  bloklar.push_back(make_paragraph({make_segment(satir.text, bold, italic, false, size)}, align, left));
}

double sayfa_olcegi(const SayfaBoyutu& boyut) {
  const double g = boyut.genislik, y = boyut.yukseklik;
  if (!(g > 0 && y > 0)) return SAYFA_OLCEGI;
  double olcek = std::min({SAYFA_OLCEGI, SAYFA_RESMI_AZAMI_KENAR / g, SAYFA_RESMI_AZAMI_KENAR / y});
  // The renderer rounds each side to the nearest pixel: keep (g·s + ½)(y·s + ½) within the
  // bound, the larger root of that quadratic a hair smaller.
  const double p = static_cast<double>(RESIM_AZAMI_PIKSEL);
  if ((g * olcek + 0.5) * (y * olcek + 0.5) > p) {
    const double b = 0.5 * (g + y);
    olcek = (-b + std::sqrt(b * b - 4 * g * y * (0.25 - p))) / (2 * g * y) * (1 - 1e-9);
  }
  return olcek;
}

std::optional<Baytlar> ic::pdf_sayfa_png(const std::filesystem::path& yol, int sayfa_index,
                                      const PdfAcici& acici) {
  try {
    auto veri = std::make_shared<const Baytlar>(dosya_oku(yol));
    const std::unique_ptr<PdfBelgesi> belge =
        acici ? acici(veri) : pdf_ac(std::shared_ptr<const Baytlar>(veri));
    return sayfa_png(*belge, sayfa_index);
  } catch (...) {
    return std::nullopt;
  }
}

Document pdf_oku(const std::filesystem::path& yol, const LogFn& log, const PdfAcici& acici,
                std::chrono::steady_clock::duration butce) {
  const BelgeSuresi sure{std::chrono::steady_clock::now() + butce, butce};
  const PdfAcici ac =
      acici ? acici : [](std::shared_ptr<const Baytlar> v) { return pdf_ac(std::move(v)); };
  auto veri = std::make_shared<const Baytlar>(dosya_oku(yol));
  if (resim_dosyasi_mi(*veri)) {
    Document belge = sayfa_resmi_belgesi();
    belge.blocks.emplace_back(Image{*veri, true, std::nullopt, std::nullopt});
    yaz(log, GORUNTU_SATIRI);
    return belge;
  }
  std::optional<int> asan_sayfa;
  try {
    Document belge = sayfa_resimleri(veri, ac, sure);
    yaz(log, SAYFA_RESMI_SATIRI);
    return belge;
  } catch (const SayfaYok&) {
    throw;
  } catch (const SayfaSuresiDoldu& e) {
    sure.denetle();
    asan_sayfa = e.sayfa;
  } catch (...) {
    // Whatever failed, the text road starts afresh from the first page, if time is left.
    sure.denetle();
  }
  yaz(log, YEDEK_SATIRI);
  try {
    return metin_satirlari_yolu(veri, log, ac, sure, asan_sayfa);
  } catch (const SayfaSuresiDoldu&) {
    sure.denetle();
    throw;
  }
}

Document pdf_oku(const std::filesystem::path& yol, const LogFn& log) {
  return pdf_oku(yol, log, {}, BELGE_SURE_SINIRI);
}

void pdf2udf_cevir(const std::filesystem::path& kaynak, const std::filesystem::path& hedef,
                    const LogFn& log) {
  udf_yaz(pdf_oku(kaynak, log), hedef);
}

}  // namespace donusum
