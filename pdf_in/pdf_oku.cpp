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

// The pages' work on the calling thread and on up to EN_COK_ISCI − 1 worker threads, each
// started only when the process's thread budget has a free share (a batch that keeps every core
// busy with files leaves none; the calling thread then does every page itself). A thread takes
// the next page, renders it with a document of its own (Poppler's documents serve one thread)
// and encodes it, in bands that idle threads take from a queue when the document has fewer
// pages than there are threads. A page is taken only while the bitmaps alive stay within
// BITMAP_BELLEGI, so memory holds the PNG bytes plus a few bitmaps. Page order is kept by slot. The
// first failure stops the road and is thrown once every thread has finished what it holds.
class SayfaIsleri {
 public:
  SayfaIsleri(const std::shared_ptr<const Bytes>& veri, const PdfAcici& acici,
              const PdfBelgesi& belge, const std::vector<SayfaBoyutu>& boyutlar,
              const BelgeSuresi& sure)
      : veri_(veri),
        acici_(acici),
        belge_(belge),
        n_(static_cast<int>(boyutlar.size())),
        sure_(sure),
        pngler_(boyutlar.size()) {
    // A page's pixels before it is rendered, from its size.
    for (const SayfaBoyutu& b : boyutlar) {
      const double olcek = sayfa_olcegi(b);
      pikseller_.push_back(
          static_cast<std::size_t>(std::max(0.0, b.genislik * olcek * b.yukseklik * olcek)));
    }
  }

  std::vector<Bytes> calistir() {
    if (n_ == 0) return std::move(pngler_);
    // Shares for the bands too, where pages are fewer than cores, but no more than the bands
    // of all pages.
    int bant = 0;
    for (const std::size_t p : pikseller_) bant += bant_sayisi(p, EN_COK_ISCI);
    IsPayi paylar = IsPayi::al(std::min(EN_COK_ISCI, bant) - 1);
    isci_sayisi_ = 1 + paylar.adet();
    if (paylar.adet() > 0) parcacik_yiginlarini_hazirla();
    std::vector<std::thread> iscler;
    try {
      while (paylar.adet() > 0)
        iscler.emplace_back([this, pay = paylar.bir_tane()] { isci(false); });
    } catch (...) {
      dur(std::current_exception());
    }
    isci(true);
    for (std::thread& t : iscler) t.join();
    if (hata_) std::rethrow_exception(hata_);
    return std::move(pngler_);
  }

 private:
  static constexpr std::size_t BITMAP_BELLEGI = 256u << 20;
  static constexpr int EN_COK_ISCI = 32;

  // The bands of one page: taken by index, counted as they end.
  struct BantGrubu {
    const std::function<void(int)>* is;
    int adet;
    int siradaki = 0;
    int kalan;
    std::exception_ptr hata;
  };

  void dur(std::exception_ptr e) {
    {
      std::lock_guard k(kilit_);
      if (!hata_) hata_ = e;
    }
    degisti_.notify_all();
  }

  // Runs one band of the group at the head of the queue; under the lock `k`, which it leaves
  // while the band runs.
  void bant_calistir(std::unique_lock<std::mutex>& k, BantGrubu& g) {
    const int i = g.siradaki++;
    if (g.siradaki == g.adet) kuyruk_.erase(std::find(kuyruk_.begin(), kuyruk_.end(), &g));
    std::exception_ptr e;
    if (!hata_ && !g.hata) {
      k.unlock();
      try {
        (*g.is)(i);
      } catch (...) {
        e = std::current_exception();
      }
      k.lock();
    }
    if (e && !g.hata) g.hata = e;
    if (--g.kalan == 0) degisti_.notify_all();
  }

  // The band runner of png_kodla: the calling thread takes its own bands as well and waits for
  // those that others took.
  void bantlar(int adet, const std::function<void(int)>& is) {
    BantGrubu g{&is, adet, 0, adet, nullptr};
    std::unique_lock k(kilit_);
    kuyruk_.push_back(&g);
    degisti_.notify_all();
    while (g.siradaki < g.adet) bant_calistir(k, g);
    degisti_.wait(k, [&] { return g.kalan == 0; });
    if (g.hata) std::rethrow_exception(g.hata);
  }

  void sayfa_isle(int i, std::unique_ptr<PdfBelgesi>& kendi, bool ana) {
    if (!ana && !kendi) {
      kendi = acici_(veri_);
      kendi->sure_sonu_koy(sure_.son);
    }
    const PdfBelgesi& belge = ana ? belge_ : *kendi;
    sure_.denetle();
    const SayfaResmi resim = ciz(belge, i, sayfa_olcegi(belge.sayfa_boyutu(i)));
    // Bands for the threads that fewer pages than threads leave idle, the same for every page
    // whatever the timing, so that a run's bytes depend on the number of threads alone.
    const int istenen = (isci_sayisi_ + n_ - 1) / n_;
    pngler_[static_cast<std::size_t>(i)] =
        png_kodla(resim, bant_sayisi(pikseller_[static_cast<std::size_t>(i)], istenen),
                  [this](int adet, const std::function<void(int)>& is) { bantlar(adet, is); });
  }

  void isci(bool ana) {
    std::unique_ptr<PdfBelgesi> kendi;
    int bildirilen = 0;
    std::unique_lock k(kilit_);
    for (;;) {
      if (ana && biten_ > bildirilen) {
        bildirilen = biten_;
        k.unlock();
        sayfa_bildir(bildirilen, n_);  // the calling thread's listener
        k.lock();
        continue;
      }
      if (hata_ || biten_ == n_) return;
      if (!kuyruk_.empty()) {
        bant_calistir(k, *kuyruk_.front());
        continue;
      }
      // RGB bitmaps, as the renderer gives them.
      const std::size_t t =
          siradaki_ < n_ ? 3 * pikseller_[static_cast<std::size_t>(siradaki_)] : 0;
      if (siradaki_ < n_ && (canli_ == 0 || bayt_ + t <= BITMAP_BELLEGI)) {
        const int i = siradaki_++;
        ++canli_;
        bayt_ += t;
        k.unlock();
        std::exception_ptr e;
        try {
          sayfa_isle(i, kendi, ana);
        } catch (...) {
          e = std::current_exception();
        }
        k.lock();
        --canli_;
        bayt_ -= t;
        ++biten_;
        if (e && !hata_) hata_ = e;
        degisti_.notify_all();
        continue;
      }
      degisti_.wait(k);
    }
  }

  const std::shared_ptr<const Bytes>& veri_;
  const PdfAcici& acici_;
  const PdfBelgesi& belge_;
  const int n_;
  const BelgeSuresi& sure_;
  std::vector<Bytes> pngler_;
  std::vector<std::size_t> pikseller_;
  int isci_sayisi_ = 1;

  std::mutex kilit_;
  std::condition_variable degisti_;
  std::deque<BantGrubu*> kuyruk_;  // groups with bands not yet taken
  int siradaki_ = 0;               // the next page to take
  int biten_ = 0;                  // pages done
  int canli_ = 0;                  // bitmaps being rendered or encoded
  std::size_t bayt_ = 0;           // their estimated bytes
  std::exception_ptr hata_;
};

// A PDF without a readable page: no road can give anything, and an empty UDF would pass for
// a conversion.
class SayfaYok : public PdfHatasi {
 public:
  SayfaYok() : PdfHatasi("PDF'te okunabilen sayfa yok") {}
};

// A page without text is stored as its picture, except `asan_sayfa`: its rendering has just
// run out of time, and would again.
Document metin_satirlari_yolu(const std::shared_ptr<const Bytes>& veri, const LogFn& log,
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
      std::optional<Bytes> png = i == asan_sayfa ? std::nullopt : sayfa_png(*belge, i);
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

bool resim_dosyasi_mi(const Bytes& v) {
  constexpr std::string_view imzalar[] = {"\xFF\xD8\xFF", "\x89PNG\r\n\x1a\n", "GIF87a", "GIF89a"};
  return std::any_of(std::begin(imzalar), std::end(imzalar),
                     [&](std::string_view imza) { return v.starts_with(imza); });
}

Document sayfa_resimleri(const std::shared_ptr<const Bytes>& veri, const PdfAcici& acici,
                         const BelgeSuresi& sure) {
  const std::unique_ptr<PdfBelgesi> belge = acici(veri);
  belge->sure_sonu_koy(sure.son);
  const int n = sayfa_sayisi(*belge);
  Document sonuc = sayfa_resmi_belgesi();
  std::vector<SayfaBoyutu> boyutlar;
  for (int i = 0; i < n; ++i) boyutlar.push_back(belge->sayfa_boyutu(i));
  if (n > 0 && boyutlar[0].genislik > boyutlar[0].yukseklik) sonuc.orientation = 2;
  std::vector<Bytes> pngler = SayfaIsleri(veri, acici, *belge, boyutlar, sure).calistir();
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
  const std::string sure = butce % minutes(1) == 0s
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

std::optional<Bytes> sayfa_png(const PdfBelgesi& belge, int sayfa) {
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
  double size = DEFAULT_POINT_SIZE;
  bool bold = false, italic = false;
  if (!satir.karakterler.empty()) {
    double toplam = 0.0;
    for (const PdfKarakter& c : satir.karakterler) {
      toplam += c.boyut.value_or(KARAKTER_PUNTOSU);
      if (c.font_adi) {
        bold = bold || c.font_adi->find("Bold") != std::string::npos;
        italic = italic || c.font_adi->find("Italic") != std::string::npos ||
                 c.font_adi->find("Oblique") != std::string::npos;
      }
    }
    size = bir_ondalik(toplam / static_cast<double>(satir.karakterler.size()));
  }
  const double orta = (satir.x0 + satir.x1) / 2;
  int align = 0;
  if (std::abs(orta - genislik / 2) < ORTA_SAPMA * genislik && satir.x0 > ORTA_SOL_SINIR * genislik)
    align = 1;
  else if (satir.x0 > SAGA_SOL_SINIR * genislik)
    align = 2;
  if (onceki_alt && satir.ust - *onceki_alt > BOSLUK_ORANI * size)
    bloklar.push_back(make_paragraph());
  onceki_alt = satir.alt;
  const double left = bir_ondalik(align == 0 ? std::max(0.0, satir.x0 - GIRINTI_KAYMASI) : 0.0);
  bloklar.push_back(
      make_paragraph({make_segment(satir.metin, bold, italic, false, size)}, align, left));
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

std::optional<Bytes> ic::pdf_sayfa_png(const std::filesystem::path& yol, int sayfa_index,
                                       const PdfAcici& acici) {
  try {
    auto veri = std::make_shared<const Bytes>(dosya_oku(yol));
    const std::unique_ptr<PdfBelgesi> belge =
        acici ? acici(veri) : pdf_ac(std::shared_ptr<const Bytes>(veri));
    return sayfa_png(*belge, sayfa_index);
  } catch (...) {
    return std::nullopt;
  }
}

Document pdf_oku(const std::filesystem::path& yol, const LogFn& log, const PdfAcici& acici,
                 std::chrono::steady_clock::duration butce) {
  const BelgeSuresi sure{std::chrono::steady_clock::now() + butce, butce};
  const PdfAcici ac =
      acici ? acici : [](std::shared_ptr<const Bytes> v) { return pdf_ac(std::move(v)); };
  auto veri = std::make_shared<const Bytes>(dosya_oku(yol));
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
