#include "pdf_in/pdf_metin_oku.hpp"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <exception>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "core/hatalar.hpp"
#include "core/is_butcesi.hpp"
#include "core/sayfa_ilerlemesi.hpp"
#include "pdf_in/metin_bantlari.hpp"
#include "pdf_in/metin_paragraflari.hpp"
#include "pdf_in/metin_tablolari.hpp"
#include "pdf_in/png_kodla.hpp"
#include "udf/udf_yaz.hpp"

namespace donusum {
namespace {

void yaz(const LogFn& log, const std::string& satir) {
  if (log) log(satir);
}

SayfaMetni sayfa_metni(const PdfBelgesi& belge, int sayfa) {
  const SureBekcisi bekci = sayfa_bekcisi(sayfa);
  return belge.sayfa_metni(sayfa);
}

// The margins of the text frames: the least of each side over the text pages.
Margins kenarlar(const std::vector<std::vector<PdfSatiri>>& sayfalar,
                 const std::vector<SayfaBoyutu>& boyutlar) {
  const std::vector<MetinCercevesi> cerceveler = metin_cerceveleri(sayfalar, boyutlar);
  std::optional<Margins> m;
  for (std::size_t i = 0; i < sayfalar.size(); ++i) {
    if (sayfalar[i].empty()) continue;
    double top = sayfalar[i].front().ust, bottom = sayfalar[i].front().alt;
    for (const PdfSatiri& s : sayfalar[i]) {
      top = std::min(top, s.ust);
      bottom = std::max(bottom, s.alt);
    }
    const Margins bu{cerceveler[i].sol, boyutlar[i].genislik - cerceveler[i].sag, top,
                     boyutlar[i].yukseklik - bottom};
    if (!m) m = bu;
    m->left = std::min(m->left, bu.left);
    m->right = std::min(m->right, bu.right);
    m->top = std::min(m->top, bu.top);
    m->bottom = std::min(m->bottom, bu.bottom);
  }
  if (!m) return {};
  for (double* kenar : {&m->left, &m->right, &m->top, &m->bottom})
    *kenar = bir_ondalik(std::max(0.0, *kenar));
  return *m;
}

// Pictures whose pixels wait to be encoded, as the index of their block among the page's and
// their pixels.
using Bekleyenler = std::vector<std::pair<std::size_t, SayfaResmi>>;

// Pixel bytes of all pages that may wait at once to be encoded (see sayfalari_oku); with
// OKUMA_PIKSEL_BELLEGI the pictures' share of memory is what the page road gives its bitmaps.
inline constexpr std::int64_t BEKLEYEN_BELLEK = 128 << 20;

// The page's pictures as image blocks at their drawn size, each where its top falls among the
// lines, aligned as it stands in the lines' frame. A picture without JPEG bytes is encoded as PNG
// here, or, while the pixel bytes in `bekleyen_bayt` stay within BEKLEYEN_BELLEK, left in
// `bekleyenler` with an empty block.
void resimleri_yerlestir(std::vector<CizilenResim> resimler, std::vector<PdfSatiri>& satirlar,
                         const SayfaBoyutu& boyut, std::vector<Block>& nesneler,
                         Bekleyenler& bekleyenler, std::atomic<std::int64_t>& bekleyen_bayt) {
  if (resimler.empty() || satirlar.empty()) return;
  double sol = satirlar.front().x0, sag = satirlar.front().x1;
  for (const PdfSatiri& s : satirlar) sol = std::min(sol, s.x0), sag = std::max(sag, s.x1);
  for (CizilenResim& r : resimler) {
    if (arka_plan_mi(r.x0, r.ust, r.x1, r.alt, boyut)) continue;
    const double g = r.x1 - r.x0, y = r.alt - r.ust;
    Image resim;
    const auto bayt = static_cast<std::int64_t>(r.pikseller.pikseller.size());
    if (!r.jpeg.empty())
      resim.data = std::move(r.jpeg);
    else if ((bekleyen_bayt += bayt) <= BEKLEYEN_BELLEK)
      bekleyenler.emplace_back(nesneler.size(), std::move(r.pikseller));
    else
      bekleyen_bayt -= bayt, resim.data = png_kodla(r.pikseller);
    resim.width = bir_ondalik(g);
    resim.height = bir_ondalik(y);
    const double orta = (r.x0 + r.x1) / 2, cerceve = (sol + sag) / 2;
    resim.align = std::abs(orta - cerceve) <= 0.1 * (sag - sol) ? 1 : orta > cerceve ? 2 : 0;
    PdfSatiri yerine;
    yerine.x0 = r.x0, yerine.x1 = r.x1, yerine.ust = r.ust, yerine.alt = r.alt;
    yerine.nesne = static_cast<int>(nesneler.size());
    nesneler.emplace_back(std::move(resim));
    std::size_t yer = satirlar.size();
    for (std::size_t i = 0; i < satirlar.size(); ++i)
      if (satirlar[i].ust > yerine.ust) {
        yer = i;
        break;
      }
    satirlar.insert(satirlar.begin() + static_cast<std::ptrdiff_t>(yer), std::move(yerine));
  }
}

// What the text pass makes of one page on its own: its lines, with the tables and pictures
// among them indexed into `nesneler`, or none for a page that goes as its picture.
struct OkunanSayfa {
  SayfaBoyutu boyut;
  std::vector<PdfSatiri> satirlar;
  std::vector<Block> nesneler;
  bool resimli = false;
  std::size_t okunamayan = 0;
  Bekleyenler bekleyenler;  // its pictures still to be encoded
};

OkunanSayfa sayfa_oku(const PdfBelgesi& belge, int sayfa,
                      std::atomic<std::int64_t>& bekleyen_bayt) {
  OkunanSayfa o;
  o.boyut = belge.sayfa_boyutu(sayfa);
  SayfaMetni m = sayfa_metni(belge, sayfa);
  std::vector<PdfSatiri> satirlar = metin_satirlari(std::move(m.kutular), false);
  // Text shown invisibly for the most part is an OCR layer over the page's picture.
  if (satirlar.empty() || m.gorunmez > m.gorunur) {
    o.resimli = true;
    return o;
  }
  o.okunamayan = m.okunamayan;
  metin_tablolari(satirlar, m.cizgiler, o.nesneler);
  resimleri_yerlestir(std::move(m.resimler), satirlar, o.boyut, o.nesneler, o.bekleyenler,
                      bekleyen_bayt);
  o.satirlar = std::move(satirlar);
  return o;
}

// Threads of the text pass at most, the calling one among them.
inline constexpr int EN_COK_OKUYUCU = 16;
// Threads that free the pages' words: freeing is bound by memory more than by cores, and each
// thread more costs its start.
inline constexpr int BOSALTAN = 4;
// Bytes of a page's bitmap up to which worker threads render it (an A4 page takes 4 MB).
inline constexpr double ORTAK_BITMAP = 16 << 20;

// Runs `govde(true)` on the calling thread and `govde(false)` on as many worker threads as the
// process's thread budget has free shares for, `en_cok` threads in all at most; returns when all
// have returned. `govde` must not throw.
void paylastir(int en_cok, const std::function<void(bool ana)>& govde) {
  IsPayi paylar = IsPayi::al(en_cok - 1);
  if (paylar.adet() > 0) parcacik_yiginlarini_hazirla();
  std::vector<std::thread> iscler;
  try {
    while (paylar.adet() > 0)
      iscler.emplace_back([&govde, pay = paylar.bir_tane()] { govde(false); });
  } catch (...) {
    // Fewer threads: the calling one does what is left.
  }
  govde(true);
  for (std::thread& t : iscler) t.join();
}

// A worker thread's own document, set up as the road's is; none when it cannot be opened (the
// other threads then do its share).
std::unique_ptr<PdfBelgesi> isci_belgesi(const std::shared_ptr<const Bytes>& veri,
                                         const PdfAcici& acici, const BelgeSuresi& sure) {
  try {
    std::unique_ptr<PdfBelgesi> b = acici(veri);
    b->sure_sonu_koy(sure.son);
    b->resimleri_topla(true);
    return b;
  } catch (...) {
    return nullptr;
  }
}

// Bytes of decoded pictures that the pages read at once may hold together (see PikselBekcisi).
inline constexpr std::int64_t OKUMA_PIKSEL_BELLEGI = 128 << 20;
// Longest wait for them; past it a page decodes anyway, so that waiting never costs a page its
// time bound.
inline constexpr std::chrono::seconds PIKSEL_BEKLEMESI{2};

// The pictures' pixels of the pages read at once on several threads, bounded together: before a
// picture is decoded its page waits while the pages in flight hold more than
// OKUMA_PIKSEL_BELLEGI, but never the earliest page in flight, which always goes on (memory then
// holds the bound and what one page at a time would hold) and never past PIKSEL_BEKLEMESI.
class PikselBekcisi {
 public:
  void basla(int sayfa) {
    const std::lock_guard k(kilit_);
    tutulan_[sayfa] = 0;
  }
  void bekle(int sayfa, std::int64_t bayt) {
    std::unique_lock k(kilit_);
    degisti_.wait_for(k, PIKSEL_BEKLEMESI, [&] {
      return toplam_ + bayt <= OKUMA_PIKSEL_BELLEGI || tutulan_.begin()->first == sayfa;
    });
    tutulan_[sayfa] += bayt;
    toplam_ += bayt;
  }
  void bitti(int sayfa) {
    {
      const std::lock_guard k(kilit_);
      toplam_ -= tutulan_[sayfa];
      tutulan_.erase(sayfa);
    }
    degisti_.notify_all();
  }

 private:
  std::mutex kilit_;
  std::condition_variable degisti_;
  std::map<int, std::int64_t> tutulan_;  // the pages in flight and the bytes each holds
  std::int64_t toplam_ = 0;
};

// Every page read by sayfa_oku, on the calling thread with `belge` and on as many worker threads
// as the process's thread budget has free shares for, each with a document of its own (Poppler's
// documents serve one thread). Pages are taken in order and none after a failure; the failure
// of the earliest page is thrown once every thread has finished, as reading them one by one
// would have thrown it.
std::vector<OkunanSayfa> sayfalari_oku(PdfBelgesi& belge, int n,
                                       const std::shared_ptr<const Bytes>& veri,
                                       const PdfAcici& acici, const BelgeSuresi& sure) {
  std::vector<OkunanSayfa> sayfalar(static_cast<std::size_t>(n));
  std::vector<std::exception_ptr> hatalar(static_cast<std::size_t>(n));
  std::atomic<int> siradaki{0};
  std::atomic<bool> durdu{false};
  std::atomic<std::int64_t> bekleyen_bayt{0};
  PikselBekcisi bekci;
  auto oku = [&](PdfBelgesi& b) {
    int su_an = -1;
    b.resim_bekcisi_koy([&](std::int64_t bayt) { bekci.bekle(su_an, bayt); });
    for (int i = 0; !durdu && (i = siradaki++) < n;) {
      su_an = i;
      bekci.basla(i);
      try {
        sure.denetle();
        sayfalar[static_cast<std::size_t>(i)] = sayfa_oku(b, i, bekleyen_bayt);
      } catch (...) {
        hatalar[static_cast<std::size_t>(i)] = std::current_exception();
        durdu = true;
      }
      bekci.bitti(i);
    }
    b.resim_bekcisi_koy({});
  };
  paylastir(std::min(n, EN_COK_OKUYUCU), [&](bool ana) {
    if (ana) return oku(belge);
    if (durdu || siradaki >= n) return;
    if (const auto kendi = isci_belgesi(veri, acici, sure)) oku(*kendi);
  });
  // A page may draw hundreds of pictures: they are encoded by all threads, not by the one that
  // read the page. A picture that fails counts as a failure of its page.
  struct Is {
    std::size_t sayfa;
    std::pair<std::size_t, SayfaResmi>* resim;
  };
  std::vector<Is> isler;
  for (std::size_t i = 0; i < sayfalar.size() && !durdu; ++i)
    for (auto& b : sayfalar[i].bekleyenler) isler.push_back({i, &b});
  std::atomic<std::size_t> siradaki_resim{0};
  std::mutex kilit;
  paylastir(static_cast<int>(std::min<std::size_t>(isler.size(), EN_COK_OKUYUCU)), [&](bool) {
    for (std::size_t k = 0; (k = siradaki_resim++) < isler.size();) {
      const Is& is = isler[k];
      try {
        std::get<Image>(sayfalar[is.sayfa].nesneler[is.resim->first]).data =
            png_kodla(is.resim->second);
        is.resim->second = {};
      } catch (...) {
        const std::lock_guard kilitli(kilit);
        if (!hatalar[is.sayfa]) hatalar[is.sayfa] = std::current_exception();
      }
    }
  });
  for (const std::exception_ptr& e : hatalar)
    if (e) std::rethrow_exception(e);
  return sayfalar;
}

// The pages marked in `resimli` as PNG (nullopt where one cannot be rendered, or once the
// document's time is up), rendered as sayfalari_oku reads: on the calling thread with `belge` and
// on worker threads with documents of their own. A page whose bitmap would be larger than
// ORTAK_BITMAP is left to the calling thread, so that the bitmaps alive at once stay few. The
// calling thread reports the pages done, counting `hazir` done before.
std::vector<std::optional<Bytes>> resim_sayfalari(const PdfBelgesi& belge,
                                                  const std::vector<OkunanSayfa>& okunan,
                                                  const std::shared_ptr<const Bytes>& veri,
                                                  const PdfAcici& acici, const BelgeSuresi& sure,
                                                  int hazir) {
  const int n = static_cast<int>(okunan.size());
  std::vector<std::optional<Bytes>> pngler(okunan.size());
  std::vector<int> kucukler, buyukler;
  for (int i = 0; i < n; ++i) {
    if (!okunan[static_cast<std::size_t>(i)].resimli) continue;
    const SayfaBoyutu& b = okunan[static_cast<std::size_t>(i)].boyut;
    const double olcek = sayfa_olcegi(b);
    (3 * b.genislik * olcek * b.yukseklik * olcek > ORTAK_BITMAP ? buyukler : kucukler)
        .push_back(i);
  }
  std::atomic<std::size_t> siradaki{0};
  std::atomic<int> biten{0};
  const auto ciz = [&](const PdfBelgesi& b, int i) {
    if (std::chrono::steady_clock::now() < sure.son)
      pngler[static_cast<std::size_t>(i)] = sayfa_png(b, i);
    ++biten;
  };
  const auto paylasilan = [&](const PdfBelgesi& b, bool ana) {
    for (std::size_t k = 0; (k = siradaki++) < kucukler.size();) {
      ciz(b, kucukler[k]);
      if (ana) sayfa_bildir(hazir + biten, n);
    }
  };
  paylastir(std::min(static_cast<int>(kucukler.size()) + 1, EN_COK_OKUYUCU), [&](bool ana) {
    if (ana) {
      for (const int i : buyukler) {
        ciz(belge, i);
        sayfa_bildir(hazir + biten, n);
      }
      return paylasilan(belge, true);
    }
    if (siradaki >= kucukler.size()) return;
    if (const auto kendi = isci_belgesi(veri, acici, sure)) paylasilan(*kendi, false);
  });
  return pngler;
}

Document metin_belgesi(const std::shared_ptr<const Bytes>& veri, const LogFn& log,
                       const PdfAcici& acici, const BelgeSuresi& sure) {
  const std::unique_ptr<PdfBelgesi> belge = acici(veri);
  belge->sure_sonu_koy(sure.son);
  belge->resimleri_topla(true);
  const int n = sayfa_sayisi(*belge);
  std::vector<OkunanSayfa> okunan = sayfalari_oku(*belge, n, veri, acici, sure);
  std::vector<std::vector<PdfSatiri>> sayfalar(static_cast<std::size_t>(n));
  std::vector<SayfaBoyutu> boyutlar;
  std::vector<bool> resimli(static_cast<std::size_t>(n));
  std::size_t okunamayan = 0;
  int resim_sayisi = 0;
  std::vector<Block> nesneler;  // the tables and pictures among the text
  for (int i = 0; i < n; ++i) {
    const auto si = static_cast<std::size_t>(i);
    OkunanSayfa& o = okunan[si];
    boyutlar.push_back(o.boyut);
    if (o.resimli) {
      resimli[si] = true;
      ++resim_sayisi;
      continue;
    }
    okunamayan += o.okunamayan;
    const int ilk = static_cast<int>(nesneler.size());
    for (PdfSatiri& s : o.satirlar)
      if (s.nesne >= 0) s.nesne += ilk;
    std::move(o.nesneler.begin(), o.nesneler.end(), std::back_inserter(nesneler));
    sayfalar[si] = std::move(o.satirlar);
  }
  const std::string resim_satiri = "  ℹ Metni olmayan " + std::to_string(resim_sayisi) +
                                   " sayfa resim olarak aktarıldı; OCR uygulanmadı.";
  if (resim_sayisi == n) {
    Document sonuc = sayfa_resimleri(veri, acici, sure);
    yaz(log, resim_satiri);
    return sonuc;
  }
  MetinBantlari bantlar = metin_bantlari(sayfalar, boyutlar);
  std::vector<std::vector<Block>> bloklar =
      metin_paragraflari(sayfalar, boyutlar, std::move(nesneler));
  const Margins margins = kenarlar(sayfalar, boyutlar);
  // The words of all pages go on several threads: freeing them one by one took longer than
  // making the paragraphs.
  std::atomic<int> siradaki{0};
  paylastir(std::min(n, BOSALTAN), [&](bool) {
    for (int i = 0; (i = siradaki++) < n;)
      std::vector<PdfSatiri>().swap(sayfalar[static_cast<std::size_t>(i)]);
  });
  // Pages count as done as they are placed, the picture pages as they are rendered.
  std::vector<std::optional<Bytes>> pngler =
      resim_sayfalari(*belge, okunan, veri, acici, sure, n - resim_sayisi);
  Document sonuc;
  sonuc.headers = std::move(bantlar.headers);
  sonuc.footers = std::move(bantlar.footers);
  for (int i = 0; i < n; ++i) {
    const auto si = static_cast<std::size_t>(i);
    if (!resimli[si]) {
      for (Block& b : bloklar[si]) sonuc.blocks.push_back(std::move(b));
      if (resim_sayisi == 0) sayfa_bildir(i + 1, n);
      continue;
    }
    sure.denetle();
    std::optional<Bytes> png = std::move(pngler[si]);
    if (!png) {
      sure.denetle();
      throw PdfHatasi(std::to_string(i + 1) + ". sayfa okunamadı");
    }
    if (!sonuc.blocks.empty() && !std::holds_alternative<PageBreak>(sonuc.blocks.back()))
      sonuc.blocks.emplace_back(PageBreak{});
    sonuc.blocks.emplace_back(Image{std::move(*png), false, std::nullopt, std::nullopt});
    if (i + 1 < n) sonuc.blocks.emplace_back(PageBreak{});
  }
  sonuc.margins = margins;
  if (boyutlar[0].genislik > boyutlar[0].yukseklik) sonuc.orientation = 2;
  yaz(log, std::string(METIN_YOLU_SATIRI));
  if (resim_sayisi > 0) yaz(log, resim_satiri);
  if (okunamayan > 0)
    yaz(log, "  ⚠ " + std::to_string(okunamayan) + " karakterin metni okunamadı.");
  return sonuc;
}

}  // namespace

Document pdf_metin_oku(const std::filesystem::path& yol, const LogFn& log, const PdfAcici& acici,
                       std::chrono::steady_clock::duration butce) {
  const BelgeSuresi sure{std::chrono::steady_clock::now() + butce, butce};
  const PdfAcici ac =
      acici ? acici : [](std::shared_ptr<const Bytes> v) { return pdf_ac(std::move(v)); };
  auto veri = std::make_shared<const Bytes>(dosya_oku(yol));
  if (resim_dosyasi_mi(*veri)) return pdf_oku(yol, log, ac, butce);
  try {
    return metin_belgesi(veri, log, ac, sure);
  } catch (const SayfaSuresiDoldu&) {
    sure.denetle();
    throw;
  }
}

Document pdf_metin_oku(const std::filesystem::path& yol, const LogFn& log) {
  return pdf_metin_oku(yol, log, {}, BELGE_SURE_SINIRI);
}

void pdf2udf_metin_cevir(const std::filesystem::path& kaynak, const std::filesystem::path& hedef,
                         const LogFn& log) {
  udf_yaz(pdf_metin_oku(kaynak, log), hedef);
}

}  // namespace donusum
