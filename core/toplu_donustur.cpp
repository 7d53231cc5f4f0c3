#include "core/toplu_donustur.hpp"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <deque>
#include <limits>
#include <map>
#include <mutex>
#include <new>
#include <optional>
#include <set>
#include <stdexcept>
#include <system_error>
#include <thread>
#include <tuple>

#include "core/guvenli_yaz.hpp"
#include "core/hata_nedeni.hpp"
#include "core/hatalar.hpp"
#include "core/is_butcesi.hpp"
#include "core/metin.hpp"
#include "core/sayfa_ilerlemesi.hpp"
#include "core/yollar.hpp"

namespace donusum {
namespace fs = std::filesystem;

namespace {

bool kaynak_adi_mi(const fs::path& ad, std::string_view uzanti) {
  const std::string kucuk = kucuk_harf(yol_metni(ad));
  return kucuk.ends_with(uzanti) && !kucuk.starts_with("~$");
}

bool dosya_mi(const fs::path& yol) {
  std::error_code hata;
  return fs::is_regular_file(yol, hata);  // follows links, like a user's file manager
}

bool klasor_mu(const fs::path& yol) {
  std::error_code hata;
  return fs::is_directory(yol, hata);
}

// Top-down and depth first: a folder's own files, then each sub-folder with all beneath it.
// Links to folders are not entered; folders that cannot be read are passed over, and so are
// output folders (see cikti_klasoru_mu), which go into `atlanan` when given.
void agaci_gez(const fs::path& klasor, const fs::path& oge, std::string_view uzanti,
               std::vector<KaynakCifti>& ciftler, std::vector<fs::path>* atlanan) {
  std::vector<fs::path> alt_klasorler;
  std::error_code hata;
  fs::directory_iterator it(klasor, hata), son;
  for (; !hata && it != son; it.increment(hata)) {
    const fs::directory_entry& girdi = *it;
    std::error_code e;
    if (girdi.is_directory(e)) {
      if (girdi.is_symlink(e)) continue;
      if (!cikti_klasoru_mu(girdi.path().filename()))
        alt_klasorler.push_back(girdi.path());
      else if (atlanan)
        atlanan->push_back(girdi.path());
    } else if (girdi.is_regular_file(e) && kaynak_adi_mi(girdi.path().filename(), uzanti)) {
      ciftler.emplace_back(girdi.path(), oge);
    }
  }
  for (const fs::path& alt : alt_klasorler) agaci_gez(alt, oge, uzanti, ciftler, atlanan);
}

// A name in the log: the path below `kok`, with "/" on every platform.
std::string goreli_ad(const fs::path& kaynak, const fs::path& kok) {
  const fs::path goreli = kaynak.lexically_relative(kok);
  if (goreli.empty() || *goreli.begin() == "..") return yol_metni(kaynak.filename());
  std::string ad;
  for (const fs::path& parca : goreli) ad += (ad.empty() ? "" : "/") + yol_metni(parca);
  return ad;
}

// Absolute and lexically normal, without a trailing separator: what relative paths start from.
fs::path duz_mutlak(const fs::path& yol) {
  fs::path p = fs::absolute(yol.empty() ? fs::path(".") : yol).lexically_normal();
  if (!p.has_filename() && p != p.root_path()) p = p.parent_path();
  return p;
}

std::string hata_metni(std::exception_ptr hata) { return istisna_nedeni(std::move(hata)); }

// Where a file stands in the run. Only the calling thread moves a file up to `sirada`; the
// worker that converts it moves it on to `bitti`.
enum class Adim { bekliyor, hedefli, klasor_yok, atlandi, cakisti, sirada, bitti };

// One source pair on its way through the run.
struct Dosya {
  int sira = 0;  // position, counted from 1
  fs::path kaynak, kok, hedef;
  Adim adim = Adim::bekliyor;
  std::exception_ptr hata;          // of the target folder or of the conversion
  std::vector<std::string> notlar;  // the converter's own log lines
  int sayfa = 0, sayfa_toplam = 0;  // pages the converter reported as done
  std::string hedef_anahtari;       // while under way
  std::uint64_t bellek_payi = 0;    // from when its target is known
  int ilk = -1;                     // the earlier file of the same target, counted from 0
  bool birakildi = false;           // failed after the run was abandoned: left out
  // The target as it stood before the file started: whether it was there, and its time.
  bool hedef_vardi = false;
  fs::file_time_type hedef_zamani{};
};

// Whether the file's target was written by its conversion: a target is moved into place
// only once complete, so one that is new, or newer than the one there before, is the file's
// whole output, even when its converter was ended a moment later by a stop.
bool hedefi_yazildi(const Dosya& d) {
  if (d.hedef.empty()) return false;
  std::error_code hata;
  if (!fs::is_regular_file(d.hedef, hata)) return false;
  if (!d.hedef_vardi) return true;
  const fs::file_time_type zaman = fs::last_write_time(d.hedef, hata);
  return !hata && zaman != d.hedef_zamani;
}

// A file under way holds this much of the memory bound: a fixed part, a multiple of its size
// (unpacked archives and rendered pages grow from it) and what the mode knows its pictures
// take decoded.
std::uint64_t bellek_payi(const Mod& mod, const fs::path& kaynak) {
  constexpr std::uint64_t SABIT = 64u << 20, CARPAN = 32;
  std::error_code hata;
  const std::uintmax_t boy = fs::file_size(kaynak, hata);
  const std::uint64_t resimler = mod.bellek ? mod.bellek(kaynak) : 0;
  return SABIT + CARPAN * (hata ? 0 : static_cast<std::uint64_t>(boy)) +
         std::min(resimler, std::numeric_limits<std::uint64_t>::max() / 2);
}

// Three quarters of what the machine can still give, or no bound where it does not tell.
std::uint64_t bellek_siniri() {
  const std::optional<std::uint64_t> bos = kullanilabilir_bellek();
  return bos ? *bos / 4 * 3 : std::numeric_limits<std::uint64_t>::max();
}

// Two targets that may be one file: case is ignored, as Windows and macOS do.
std::string hedef_anahtari(const fs::path& hedef) {
  return kucuk_harf(yol_metni(duz_mutlak(hedef)));
}

// Whether a file that failed because its converter was stopped belongs to an interruption of
// the run: the signal that stopped the converter reaches this process too, a moment later.
bool kesilmeyi_bekle(const std::exception_ptr& hata, const IptalFn& hemen) {
  try {
    std::rethrow_exception(hata);
  } catch (const DosyaBirakildi&) {
    const auto son = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    while (!hemen() && std::chrono::steady_clock::now() < son)
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    return hemen();
  } catch (...) {
  }
  return false;
}

void cevir(const Mod& mod, Dosya& d, const SayfaFn& sayfa) {
  const LogFn notlar = [&d](const std::string& satir) { d.notlar.push_back(satir); };
  try {
    const SayfaDinleyicisi dinleyici(sayfa);
    mod.fn(d.kaynak, d.hedef, notlar);
  } catch (...) {
    d.hata = std::current_exception();
  }
}

// The files of one run on their way: taken in order on the calling thread (the cancel
// callback, the target folder, the skip of an existing target) and converted on a pool of
// workers, as many as cores and fewer when memory says so. `yaz` gets each file on the calling
// thread, in order, once it and every file before it are done, so that the log reads as a run
// of one file after the other. A file whose target an earlier file still writes waits for it,
// so the first in order wins as in such a run. `sayfa`, when given, hears on the calling
// thread the pages of the first file not yet handed to `yaz`, and `se.suren` that file, by its
// name in `adlar`. One lock guards the files' steps, the queue and the counts; the calling
// thread holds it but while it calls out.
class DosyaAkisi {
 public:
  DosyaAkisi(const Mod& mod, const std::vector<KaynakCifti>& ciftler,
             const std::vector<int>& ilkler, const std::vector<std::string>& adlar,
             const Secenekler& se, const IptalFn& iptal, const SayfaFn& sayfa,
             std::vector<fs::path>& acilan, std::set<fs::path>& klasorler,
             const std::function<void(const Dosya&)>& yaz)
      : mod_(mod),
        adlar_(adlar),
        se_(se),
        iptal_(iptal),
        sayfa_(sayfa),
        acilan_(acilan),
        klasorler_(klasorler),
        yaz_(yaz),
        n_(static_cast<int>(ciftler.size())),
        dosyalar_(ciftler.size()),
        sinir_(bellek_siniri()),
        isci_(std::clamp(se.isci > 0 ? se.isci : cekirdek_sayisi(), 1, std::max(n_, 1))),
        // Files queued or under way at most. A file is taken when a worker is free for it, as
        // only then may the cancel callback be asked; without a callback (and with more than
        // one worker) as many again wait in the queue, so that a worker that finishes goes on
        // at once and not after this thread has woken up to give it the next file.
        en_cok_suren_((iptal || isci_ < 2) ? isci_ : 2 * isci_) {
    for (int i = 0; i < n_; ++i) {
      Dosya& d = dosyalar_[static_cast<std::size_t>(i)];
      d.sira = i + 1;
      d.ilk = ilkler[static_cast<std::size_t>(i)];
      std::tie(d.kaynak, d.kok) = ciftler[static_cast<std::size_t>(i)];
    }
  }

  // Runs every file through; returns whether the cancel callback or a stop ended the run.
  bool yurut() {
    try {
      for (int i = 0; i < isci_; ++i) isciler_.emplace_back([this] { calis(); });
      k_.lock();
      // Lines go out before new files are taken, so that with one worker each file starts
      // after the lines of the one before, as in a run without workers.
      for (;;) {
        if (!birakildi_ && se_.hemen && se_.hemen()) birak();
        const bool yazdi = yazdir();
        if (yazilan_ == siradaki_ && (durdu_ || siradaki_ == n_)) break;
        const int onceki = siradaki_;
        const bool birakti = al();
        const bool bildirdi = sureni_ilet() | sayfalari_ilet();
        if (!yazdi && !birakti && !bildirdi && siradaki_ == onceki) {
          if (se_.hemen)
            degisti_.wait_for(k_, std::chrono::milliseconds(20));
          else
            degisti_.wait(k_);
        }
      }
      k_.unlock();
    } catch (...) {
      if (k_.owns_lock()) k_.unlock();
      kapat();
      throw;
    }
    kapat();
    return durdu_;
  }

 private:
  // A worker: converts the queued files one by one until the run closes.
  void calis() {
    std::unique_lock k(kilit_);
    for (;;) {
      degisti_.wait(k, [&] { return kapan_ || !kuyruk_.empty(); });
      if (kapan_) return;
      Dosya& d = *kuyruk_.front();
      kuyruk_.pop_front();
      k.unlock();
      // A page report wakes the calling thread only when someone listens.
      SayfaFn sayfalar;
      if (sayfa_)
        sayfalar = [&](int s, int t) {
          {
            const std::lock_guard g(kilit_);
            d.sayfa = s;
            d.sayfa_toplam = t;
          }
          degisti_.notify_all();
        };
      try {
        const IsPayi pay = IsPayi::bekle();
        cevir(mod_, d, sayfalar);
      } catch (...) {
        d.hata = std::current_exception();
      }
      // A failure after the run was abandoned is the abandoning's doing: the file is left out.
      if (d.hata && se_.hemen && se_.hemen()) d.birakildi = true;
      k.lock();
      d.adim = Adim::bitti;
      geri_ver(d);
      degisti_.notify_all();
    }
  }

  // What a file under way held, given back.
  void geri_ver(Dosya& d) {
    yazilan_hedefler_.erase(d.hedef_anahtari);
    ayrilan_ -= d.bellek_payi;
    --suren_;
  }

  // Abandoned: the files queued do not start; those under way end as their converters are
  // ended, and only those done are logged.
  void birak() {
    birakildi_ = durdu_ = true;
    for (Dosya* d : kuyruk_) {
      d->adim = Adim::bitti;
      d->birakildi = true;
      geri_ver(*d);
    }
    kuyruk_.clear();
  }

  void kapat() {
    {
      const std::lock_guard k(kilit_);
      kapan_ = true;
    }
    degisti_.notify_all();
    for (std::thread& t : isciler_) t.join();
  }

  // Hands the finished files at the front to `yaz`; tells whether there were any.
  bool yazdir() {
    bool yazdi = false;
    while (yazilan_ < siradaki_) {
      Dosya& d = dosyalar_[static_cast<std::size_t>(yazilan_)];
      if (d.adim != Adim::klasor_yok && d.adim != Adim::atlandi && d.adim != Adim::cakisti &&
          d.adim != Adim::bitti)
        break;
      k_.unlock();
      yaz_(d);
      d = Dosya{};  // its notes are out; nothing of it is needed any more
      k_.lock();
      ++yazilan_;
      yazdi = true;
    }
    return yazdi;
  }

  // Takes the next files while a worker is free for them (only then is the cancel callback
  // asked); tells whether the lock was let go, as a worker may have finished unseen meanwhile.
  bool al() {
    bool birakti = false;
    while (!durdu_ && siradaki_ < n_ && suren_ < en_cok_suren_) {
      Dosya& d = dosyalar_[static_cast<std::size_t>(siradaki_)];
      if (d.adim == Adim::bekliyor && d.ilk >= 0) {
        d.adim = Adim::cakisti;
        ++siradaki_;
        continue;
      }
      if (d.adim == Adim::bekliyor) {
        k_.unlock();
        birakti = true;
        durdu_ = (iptal_ && iptal_()) || (se_.hemen && se_.hemen());
        if (!durdu_) hedefini_hazirla(d);
        k_.lock();
        if (durdu_) break;
        if (d.adim == Adim::klasor_yok) {
          ++siradaki_;
          continue;
        }
      }
      const std::string anahtar = hedef_anahtari(d.hedef);
      if (yazilan_hedefler_.contains(anahtar)) break;  // an earlier file writes it: wait
      std::error_code yok;
      if (!se_.uzerine_yaz && fs::exists(d.hedef, yok)) {
        d.adim = Adim::atlandi;
        ++siradaki_;
        continue;
      }
      if (suren_ > 0 && d.bellek_payi > sinir_ - std::min(sinir_, ayrilan_)) break;
      d.adim = Adim::sirada;
      d.hedef_anahtari = anahtar;
      yazilan_hedefler_.insert(anahtar);
      ayrilan_ += d.bellek_payi;
      ++suren_;
      kuyruk_.push_back(&d);
      degisti_.notify_all();
      ++siradaki_;
    }
    return birakti;
  }

  // The file's target folder made and its memory share known, without the lock.
  void hedefini_hazirla(Dosya& d) {
    try {
      d.hedef = ic::hedef_yolu(d.kaynak, d.kok, mod_.hedef, se_.yanina, se_.cikti, &acilan_);
      // What a run that was killed outright left in a folder goes when it is next used.
      if (klasorler_.insert(d.hedef.parent_path()).second)
        artik_gecicileri_sil(d.hedef.parent_path());
      d.bellek_payi = bellek_payi(mod_, d.kaynak);
      std::error_code yok;
      d.hedef_vardi = fs::exists(d.hedef, yok);
      if (d.hedef_vardi) d.hedef_zamani = fs::last_write_time(d.hedef, yok);
      d.adim = Adim::hedefli;
    } catch (...) {
      d.hata = std::current_exception();
      d.adim = Adim::klasor_yok;
    }
  }

  // Passes on the pages of the first file under way when they moved; tells whether it did.
  bool sayfalari_ilet() {
    if (!sayfa_ || yazilan_ >= siradaki_) return false;
    const Dosya& d = dosyalar_[static_cast<std::size_t>(yazilan_)];
    if (d.adim != Adim::sirada || d.sayfa == 0) return false;
    if (bildirilen_sira_ == yazilan_ && bildirilen_sayfa_ == d.sayfa) return false;
    bildirilen_sira_ = yazilan_;
    bildirilen_sayfa_ = d.sayfa;
    const int s = d.sayfa, t = d.sayfa_toplam;
    k_.unlock();
    sayfa_(s, t);
    k_.lock();
    return true;
  }

  // Names the first file under way once it is; tells whether it did.
  bool sureni_ilet() {
    if (!se_.suren || yazilan_ >= siradaki_) return false;
    const Dosya& d = dosyalar_[static_cast<std::size_t>(yazilan_)];
    if (d.adim != Adim::sirada || bildirilen_suren_ == d.sira) return false;
    const int sira = bildirilen_suren_ = d.sira;
    k_.unlock();
    se_.suren(sira, n_, denetimsiz(adlar_[static_cast<std::size_t>(sira - 1)]));
    k_.lock();
    return true;
  }

  const Mod& mod_;
  const std::vector<std::string>& adlar_;
  const Secenekler& se_;
  const IptalFn& iptal_;
  const SayfaFn& sayfa_;
  std::vector<fs::path>& acilan_;
  std::set<fs::path>& klasorler_;
  const std::function<void(const Dosya&)>& yaz_;
  const int n_;
  std::vector<Dosya> dosyalar_;
  const std::uint64_t sinir_;
  const int isci_;
  const int en_cok_suren_;

  std::mutex kilit_;
  std::condition_variable degisti_;
  std::deque<Dosya*> kuyruk_;
  std::set<std::string> yazilan_hedefler_;  // targets of the files under way
  std::uint64_t ayrilan_ = 0;               // memory held by the files under way
  int suren_ = 0;                           // files queued or being converted
  bool kapan_ = false;
  std::vector<std::thread> isciler_;

  // The calling thread's own.
  std::unique_lock<std::mutex> k_{kilit_, std::defer_lock};
  bool durdu_ = false, birakildi_ = false;
  int siradaki_ = 0, yazilan_ = 0;
  int bildirilen_sira_ = 0, bildirilen_sayfa_ = 0, bildirilen_suren_ = 0;
};

}  // namespace

void satir_yaz(const std::string& satir) {
  std::fwrite(satir.data(), 1, satir.size(), stdout);
  std::fputc('\n', stdout);
  std::fflush(stdout);
}

bool cikti_klasoru_mu(const fs::path& ad) {
  const std::string metin = yol_metni(ad);
  for (const auto& [uzanti, klasor] : HEDEF_KLASOR_ADI())
    if (metin == klasor) return true;
  return false;
}

std::vector<KaynakCifti> ic::kaynaklari_topla(const std::vector<fs::path>& ogeler,
                                              std::string_view uzanti, bool alt_dahil,
                                              std::vector<std::string>* atlanan) {
  std::vector<KaynakCifti> ciftler;
  for (const fs::path& oge : ogeler) {
    if (klasor_mu(oge)) {
      if (alt_dahil) {
        std::vector<fs::path> cikti_klasorleri;
        agaci_gez(oge, oge, uzanti, ciftler, atlanan ? &cikti_klasorleri : nullptr);
        // Only those that would have given sources are worth a word.
        for (const fs::path& klasor : cikti_klasorleri) {
          std::vector<KaynakCifti> icindekiler;
          agaci_gez(klasor, klasor, uzanti, icindekiler, nullptr);
          if (!icindekiler.empty()) atlanan->push_back(goreli_ad(klasor, oge));
        }
      } else {
        // A listing error ends the run here, as the caller must learn of it.
        try {
          for (const fs::directory_entry& girdi : fs::directory_iterator(oge)) {
            const fs::path ad = girdi.path().filename();
            if (dosya_mi(girdi.path()) && kaynak_adi_mi(ad, uzanti))
              ciftler.emplace_back(oge / ad, oge);
          }
        } catch (const fs::filesystem_error& e) {
          throw DonusumHatasi("klasör okunamadı: " + yol_metni(oge) + ": " +
                              sistem_nedeni(e.code(), Islem::okuma));
        }
      }
    } else if (dosya_mi(oge) && kucuk_harf(yol_metni(oge)).ends_with(uzanti)) {
      ciftler.emplace_back(oge, oge.parent_path());
    }
  }
  return ciftler;
}

std::vector<std::string> ic::log_adlari(const std::vector<KaynakCifti>& ciftler) {
  std::vector<std::string> adlar;
  std::map<std::string, int> sayilar;
  for (const auto& [kaynak, kok] : ciftler) {
    adlar.push_back(goreli_ad(kaynak, kok));
    ++sayilar[adlar.back()];
  }
  for (std::size_t i = 0; i < adlar.size(); ++i)
    if (sayilar[adlar[i]] > 1)
      adlar[i] = yol_metni(duz_mutlak(ciftler[i].second).filename()) + "/" + adlar[i];
  return adlar;
}

namespace {

// The folder of a source pair's target, not yet created.
fs::path hedef_klasoru(const fs::path& kaynak, const fs::path& kok, std::string_view hedef_uzanti,
                       bool yanina, const fs::path& cikti) {
  if (yanina) return kaynak.parent_path();
  const fs::path cikti_koku =
      cikti.empty() ? kok / utf8_yol(HEDEF_KLASOR_ADI().at(std::string(hedef_uzanti))) : cikti;
  const fs::path goreli = duz_mutlak(kaynak.parent_path()).lexically_relative(duz_mutlak(kok));
  return goreli.empty() || goreli == "." ? cikti_koku : cikti_koku / goreli;
}

fs::path hedef_adi(const fs::path& kaynak, std::string_view hedef_uzanti) {
  fs::path ad = kaynak.stem();
  ad += utf8_yol(hedef_uzanti);
  return ad;
}

// The target of a source pair in a run of the mode with these options, nothing created.
fs::path hedef_yeri(const fs::path& kaynak, const fs::path& kok, const Mod& mod,
                    const Secenekler& se) {
  return hedef_klasoru(kaynak, kok, mod.hedef, se.yanina, se.cikti) / hedef_adi(kaynak, mod.hedef);
}

}  // namespace

fs::path ic::hedef_yolu(const fs::path& kaynak, const fs::path& kok, std::string_view hedef_uzanti,
                        bool yanina, const fs::path& cikti, std::vector<fs::path>* acilan) {
  const fs::path ad = hedef_adi(kaynak, hedef_uzanti);
  const fs::path klasor = hedef_klasoru(kaynak, kok, hedef_uzanti, yanina, cikti);
  if (yanina) return klasor / ad;
  std::error_code hata;
  if (acilan)
    for (fs::path p = klasor; !p.empty() && !fs::exists(p, hata); p = p.parent_path()) {
      acilan->push_back(p);
      if (p == p.parent_path()) break;
    }
  fs::create_directories(klasor, hata);
  if (hata || !klasor_mu(klasor)) {
    const std::string neden = hata ? sistem_nedeni(hata, Islem::yazma) : "aynı adda bir dosya var";
    throw DonusumHatasi(yol_metni(klasor) + ": " + neden);
  }
  return klasor / ad;
}

std::vector<fs::path> var_olan_hedefler(const Mod& mod, const std::vector<fs::path>& ogeler,
                                        const Secenekler& se) {
  std::vector<fs::path> var;
  std::set<std::string> gorulen;
  for (const auto& [kaynak, kok] : ic::kaynaklari_topla(ogeler, mod.kaynak, se.alt_dahil)) {
    const fs::path hedef = hedef_yeri(kaynak, kok, mod, se);
    std::error_code yok;
    if (fs::exists(hedef, yok) && gorulen.insert(hedef_anahtari(hedef)).second)
      var.push_back(hedef);
  }
  return var;
}

Kaynaklar kaynaklari_bul(const Mod& mod, const std::vector<fs::path>& ogeler,
                         const Secenekler& se) {
  Kaynaklar k;
  k.ciftler = ic::kaynaklari_topla(ogeler, mod.kaynak, se.alt_dahil,
                                   se.uyari ? &k.atlanan_klasorler : nullptr);
  return k;
}

Sonuc toplu_donustur(const Mod& mod, const std::vector<fs::path>& ogeler, const Secenekler& se,
                     const LogFn& log, const IlerlemeFn& ilerleme, const IptalFn& iptal,
                     const SayfaFn& sayfa) {
  return toplu_donustur(mod, kaynaklari_bul(mod, ogeler, se), se, log, ilerleme, iptal, sayfa);
}

Sonuc toplu_donustur(const Mod& mod, const Kaynaklar& kaynaklar, const Secenekler& se,
                     const LogFn& log, const IlerlemeFn& ilerleme, const IptalFn& iptal,
                     const SayfaFn& sayfa) {
  const std::vector<KaynakCifti>& ciftler = kaynaklar.ciftler;
  if (se.uyari)
    for (const std::string& klasor : kaynaklar.atlanan_klasorler)
      se.uyari("uyarı: '" + denetimsiz(klasor) + "' bir çıktı klasörü; taranmadı.");
  const int n = static_cast<int>(ciftler.size());
  log(mod.ad + ": " + std::to_string(n) + " adet " + mod.kaynak + " bulundu.");
  const std::vector<std::string> adlar = ic::log_adlari(ciftler);
  // A second source of one target is passed over, as the first one's output would be lost.
  std::vector<int> ilkler(ciftler.size(), -1);
  {
    std::map<std::string, int> hedefler;
    for (std::size_t i = 0; i < ciftler.size(); ++i) {
      const auto& [kaynak, kok] = ciftler[i];
      const fs::path hedef = hedef_yeri(kaynak, kok, mod, se);
      const auto [yer, yeni] = hedefler.emplace(hedef_anahtari(hedef), static_cast<int>(i));
      if (!yeni) ilkler[i] = yer->second;
    }
  }

  Sonuc sonuc;
  std::vector<fs::path> acilan;  // the folders the run created, outermost last
  std::set<fs::path> klasorler;  // the target folders of the run
  const auto yaz = [&](const Dosya& d) {
    // Names and reasons come from outside: a line feed in a file name must not forge a line.
    const std::string ad = denetimsiz(adlar[static_cast<std::size_t>(d.sira - 1)]);
    // A file a stop ended is left out, unless its target was already in place: then it was
    // converted, and is told so.
    const bool kesildi = d.birakildi || (d.hata && se.hemen && kesilmeyi_bekle(d.hata, se.hemen));
    if (kesildi && !(d.adim == Adim::bitti && hedefi_yazildi(d))) return;
    switch (kesildi ? Adim::bitti : d.adim) {
      case Adim::cakisti:
        ++sonuc.atlanan;
        if (se.uyari)
          se.uyari("uyarı: '" + ad + "' ile '" +
                   denetimsiz(adlar[static_cast<std::size_t>(d.ilk)]) +
                   "' aynı hedefe yazılırdı; atlandı.");
        break;
      case Adim::klasor_yok:
        ++sonuc.hatali;
        log("  ⚠ " + ad + ": hedef klasör açılamadı: " + denetimsiz(hata_metni(d.hata)));
        return;  // no progress for this file
      case Adim::atlandi:
        ++sonuc.atlanan;
        break;
      default:
        for (const std::string& satir : d.notlar) log(denetimsiz(satir));
        if (d.hata && !kesildi) {
          ++sonuc.hatali;
          log("  ⚠ " + ad + ": " + denetimsiz(hata_metni(d.hata)));
        } else {
          ++sonuc.donusturulen;
          log("  ✔ " + ad);
        }
    }
    if (ilerleme) ilerleme(d.sira, n);
  };
  const bool iptal_edildi =
      DosyaAkisi(mod, ciftler, ilkler, adlar, se, iptal, sayfa, acilan, klasorler, yaz).yurut();
  if (iptal_edildi) {
    sonuc.birakilan = n - sonuc.donusturulen - sonuc.atlanan - sonuc.hatali;
    log(std::string(IPTAL_SATIRI));
  }
  // Every writer of a stopped run has ended: what one of them could not remove goes.
  if (iptal_edildi)
    for (const fs::path& klasor : klasorler) artik_gecicileri_sil(klasor, true);
  // An output folder this run created and left empty goes, innermost first.
  std::sort(acilan.begin(), acilan.end(), [](const fs::path& a, const fs::path& b) {
    return a.native().size() > b.native().size();
  });
  for (const fs::path& klasor : acilan) {
    std::error_code yok_say;
    if (fs::is_empty(klasor, yok_say) && !yok_say) fs::remove(klasor, yok_say);
  }

  log("Bitti: " + std::to_string(sonuc.donusturulen) + " dönüştürüldü, " +
      std::to_string(sonuc.atlanan) + " atlandı (hedef zaten var), " +
      std::to_string(sonuc.hatali) + " hata.");
  if (sonuc.donusturulen > 0 && !se.yanina && se.cikti.empty())
    log("Çıktılar '" + HEDEF_KLASOR_ADI().at(mod.hedef) + "' klasörlerine kaydedildi.");
  return sonuc;
}

}  // namespace donusum
