#include "program/alt_surec.hpp"

#include <cerrno>
#include <charconv>
#include <initializer_list>
#include <cstdint>
#include <cstdio>
#include <algorithm>
#include <chrono>
#include <memory>
#include <mutex>
#include <optional>
#include <string_view>
#include <utility>

#include "core/guvenli_yaz.hpp"
#include "core/hata_nedeni.hpp"
#include "core/hatalar.hpp"
#include "core/is_butcesi.hpp"
#include "core/sayfa_ilerlemesi.hpp"
#include "core/sure_bekcisi.hpp"
#include "program/modul.hpp"

#ifndef _WIN32
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>
#ifdef __linux__
#include <sys/prctl.h>
#endif

extern char** environ;
#endif



namespace donusum {
namespace fs = std::filesystem;

namespace {

// Converts in the calling thread, one file at a time in the process: cairo's glyph cache,
// which all threads share, is not safe against two threads laying text out at once.
void tek_tek(const Cevirici& icinde, const fs::path& kaynak, const fs::path& hedef,
             const LogFn& log) {
  static std::mutex kilit;
  const std::lock_guard tek(kilit);
  icinde(kaynak, hedef, log);
}

}  // namespace

SurecPayi surec_payi(int isci) {
  isci = std::max(isci, 1);
  SurecPayi pay;
  pay.cekirdek = std::max(1, cekirdek_sayisi() / isci);
  if (const std::optional<std::uint64_t> bos = kullanilabilir_bellek())
    pay.bellek = std::max(*bos / 4 * 3 / static_cast<std::uint64_t>(isci), EN_AZ_SUREC_BELLEGI);
  return pay;
}

int alt_surec_komutu(const std::vector<std::string>& args,
                     const std::function<const Mod*(const std::string&)>& mod_bul) {
  const Mod* mod = args.size() == 5 && args[0] == ALT_SUREC_ARGUMANI ? mod_bul(args[1]) : nullptr;
  long long ust = 0;
  SurecPayi pay;
  const auto sayi = [](const std::string& metin, auto& deger) {
    const auto [son, hata] = std::from_chars(metin.data(), metin.data() + metin.size(), deger);
    return hata == std::errc() && son == metin.data() + metin.size();
  };
  if (!mod || !sayi(args[2], ust) || !sayi(args[3], pay.bellek) || !sayi(args[4], pay.cekirdek))
    return 2;
  return alt_surec_calis(*mod, ust, pay);
}

#ifndef _WIN32

namespace {

using Saat = std::chrono::steady_clock;

// Messages on the socket, sent in one piece: each its kind (one letter), the length of its
// text in decimal, a line end, and the text. From the parent: K the source, H the target. From
// the child: S pages ("done total"), N a log line, T success, E the failure's text.
bool gonder(int soket, std::initializer_list<std::pair<char, std::string_view>> iletiler) {
  std::string ileti;
  for (const auto& [tur, metin] : iletiler) {
    ileti += tur;
    ileti += std::to_string(metin.size());
    ileti += '\n';
    ileti += metin;
  }
  std::size_t giden = 0;
  while (giden < ileti.size()) {
    const ssize_t n = send(soket, ileti.data() + giden, ileti.size() - giden, MSG_NOSIGNAL);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    giden += static_cast<std::size_t>(n);
  }
  return true;
}

// Reads from the socket into `tampon` until it holds `boy` bytes; false at its end or a fault,
// and when `son` is given and passes first (then `gecti` is set).
bool doldur(int soket, std::string& tampon, std::size_t boy, const Saat::time_point* son = nullptr,
            bool* gecti = nullptr) {
  char parca[1 << 14];
  while (tampon.size() < boy) {
    if (son) {
      const auto kalan =
          std::chrono::duration_cast<std::chrono::milliseconds>(*son - Saat::now()).count();
      pollfd bekle{soket, POLLIN, 0};
      const int hazir = kalan > 0 ? poll(&bekle, 1, static_cast<int>(std::min<long long>(
                                                        kalan, 60'000)))
                                  : 0;
      if (hazir < 0 && errno == EINTR) continue;
      if (hazir == 0) {
        if (Saat::now() < *son) continue;
        if (gecti) *gecti = true;
        return false;
      }
    }
    const ssize_t n = recv(soket, parca, sizeof parca, 0);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    tampon.append(parca, static_cast<std::size_t>(n));
  }
  return true;
}

struct Ileti {
  char tur = 0;
  std::string metin;
};

// The next message, or nothing at the socket's end, on a message that is none of ours or when
// `son` passes first (see doldur).
bool al(int soket, std::string& tampon, Ileti& ileti, const Saat::time_point* son = nullptr,
        bool* gecti = nullptr) {
  constexpr std::size_t EN_UZUN_BAS = 24;  // a letter, twenty digits, the line end
  std::size_t satir_sonu;
  while ((satir_sonu = tampon.find('\n')) == std::string::npos) {
    if (tampon.size() > EN_UZUN_BAS || !doldur(soket, tampon, tampon.size() + 1, son, gecti))
      return false;
  }
  std::size_t boy = 0;
  const char* bas = tampon.data() + 1;
  const auto [sayi_sonu, hata] = std::from_chars(bas, tampon.data() + satir_sonu, boy);
  if (satir_sonu == 0 || hata != std::errc() || sayi_sonu != tampon.data() + satir_sonu)
    return false;
  if (!doldur(soket, tampon, satir_sonu + 1 + boy, son, gecti)) return false;
  ileti.tur = tampon[0];
  ileti.metin.assign(tampon, satir_sonu + 1, boy);
  tampon.erase(0, satir_sonu + 1 + boy);
  return true;
}

}  // namespace

namespace {

// The address-space bound that a worker's command gives its children, or 0.
std::uint64_t komutun_bellegi(const std::vector<std::string>& komut) {
  std::uint64_t bellek = 0;
  if (komut.size() == 6 && komut[1] == ALT_SUREC_ARGUMANI)
    std::from_chars(komut[4].data(), komut[4].data() + komut[4].size(), bellek);
  return bellek;
}

}  // namespace

AltSurec::AltSurec(std::vector<std::string> komut)
    : komut_(std::move(komut)), bellek_(komutun_bellegi(komut_)) {}

AltSurec::AltSurec(std::vector<std::string> komut, long long pid, int soket)
    : komut_(std::move(komut)), bellek_(komutun_bellegi(komut_)), pid_(pid), soket_(soket) {}

AltSurec::~AltSurec() { kapat(); }

void AltSurec::baslat() {
  int uclar[2];
  if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, uclar) != 0)
    throw SurecBaslamadi("dönüştürme süreci başlatılamadı: " +
                         sistem_nedeni(std::error_code(errno, std::generic_category())));
  posix_spawn_file_actions_t eylemler;
  posix_spawn_file_actions_init(&eylemler);
  // The socket is the child's standard input; its standard output goes nowhere, so that
  // nothing it might print mixes into the run's log.
  posix_spawn_file_actions_adddup2(&eylemler, uclar[1], 0);
  posix_spawn_file_actions_addopen(&eylemler, 1, "/dev/null", O_WRONLY, 0);
  std::vector<char*> argv;
  for (std::string& a : komut_) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = -1;
  const int hata = posix_spawn(&pid, argv[0], &eylemler, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&eylemler);
  close(uclar[1]);
  if (hata != 0) {
    close(uclar[0]);
    throw SurecBaslamadi("dönüştürme süreci başlatılamadı: " +
                         sistem_nedeni(std::error_code(hata, std::generic_category())));
  }
  pid_ = pid;
  soket_ = uclar[0];
  tampon_.clear();
}

std::string AltSurec::kapat(bool zorla) {
  if (soket_ < 0) return {};
  close(soket_);  // the child's input ends, and it with it
  soket_ = -1;
  int durum = 0;
  pid_t sonuc = -1;
  rusage kullanim{};
  if (zorla) {
    // A stuck child is asked to go first, so that it removes the file it was writing.
    kill(static_cast<pid_t>(pid_), SIGTERM);
    const Saat::time_point son = Saat::now() + std::chrono::seconds(2);
    while ((sonuc = wait4(static_cast<pid_t>(pid_), &durum, WNOHANG, &kullanim)) == 0 &&
           Saat::now() < son)
      usleep(10'000);
    if (sonuc == 0) kill(static_cast<pid_t>(pid_), SIGKILL);
  }
  if (sonuc <= 0)
    while ((sonuc = wait4(static_cast<pid_t>(pid_), &durum, 0, &kullanim)) < 0 && errno == EINTR) {
    }
  pid_ = -1;
  if (sonuc < 0) return {};
  // A library that aborts when an allocation fails, or the kernel's killer, leaves only a
  // signal; a child that died holding most of its bound died of it.
  bellek_doldu_ = WIFSIGNALED(durum) && bellek_ > 0 &&
                  static_cast<std::uint64_t>(kullanim.ru_maxrss) * 1024 >= bellek_ / 4 * 3;
  if (WIFSIGNALED(durum)) return " (sinyal " + std::to_string(WTERMSIG(durum)) + ")";
  if (WIFEXITED(durum) && WEXITSTATUS(durum) != 0)
    return " (çıkış kodu " + std::to_string(WEXITSTATUS(durum)) + ")";
  return {};
}

void AltSurec::cevir(const fs::path& kaynak, const fs::path& hedef, const LogFn& log) {
  for (int deneme = 0;; ++deneme) {
    if (soket_ < 0) baslat();
    bool duydu = false;  // whether the child answered anything for this file
    if (cevapla(kaynak, hedef, log, duydu)) return;
    const std::string neden = kapat();
    // A child that ended before it heard of this file (killed since its last one) is
    // replaced once; one that ended on the file fails it.
    if (duydu || deneme > 0)
      throw DonusumHatasi(bellek_doldu_
                              ? std::string(BELLEK_SINIRI_NEDENI)
                              : "dönüştürme süreci beklenmedik biçimde sonlandı" + neden);
  }
}

bool AltSurec::cevapla(const fs::path& kaynak, const fs::path& hedef, const LogFn& log,
                       bool& duydu) {
  // A child gone shows as the socket's end below, after whatever it still said.
  gonder(soket_, {{'K', kaynak.native()}, {'H', hedef.native()}});
  const Saat::time_point son = Saat::now() + SESSIZLIK_SINIRI;
  bool gecti = false;
  Ileti ileti;
  while (al(soket_, tampon_, ileti, &son, &gecti)) {
    duydu = true;
    switch (ileti.tur) {
      case 'S': {
        int sayfa = 0, toplam = 0;
        const char* p = ileti.metin.data();
        const char* son = p + ileti.metin.size();
        const auto a = std::from_chars(p, son, sayfa);
        if (a.ptr < son) std::from_chars(a.ptr + 1, son, toplam);
        sayfa_bildir(sayfa, toplam);
        continue;
      }
      case 'N':
        if (log) log(ileti.metin);
        continue;
      case 'T':
        return true;
      case 'E':
        throw DonusumHatasi(ileti.metin);
      default:
        break;
    }
    break;
  }
  if (gecti) {
    kapat(true);
    throw DonusumHatasi("belge süre sınırını aştı: dönüştürme süreci yanıt vermedi");
  }
  return false;
}

namespace {

// The child's messages go out from its converting thread and, once, from its watchdog.
std::timed_mutex gonderme;

bool cocuk_gonder(char tur, std::string_view metin) {
  const std::lock_guard tek(gonderme);
  return gonder(0, {{tur, metin}});
}

// On the parent's death (PR_SET_PDEATHSIG), a stop, Ctrl-C or a closed terminal: the file
// being written goes with the child.
extern "C" void olum_isleyicisi(int sinyal) {
  if (const char* yarim = yarim_dosya()) unlink(yarim);
  _exit(128 + sinyal);
}

// Ends the child for a file that overran its time: the parent hears why, the half-written
// file goes. The converting thread may hold the lock for a moment, never for long.
void sureyi_asti(const std::string& neden) {
  const bool kilitli = gonderme.try_lock_for(std::chrono::seconds(1));
  gonder(0, {{'E', neden}});
  if (kilitli) gonderme.unlock();
  if (const char* yarim = yarim_dosya()) unlink(yarim);
  _exit(3);
}

// What a child sets up before its first file.
void cocugu_hazirla(long long ust, SurecPayi pay) {
#ifdef __linux__
  prctl(PR_SET_PDEATHSIG, SIGTERM);
#endif
  // The parent may have gone before the line above: then nothing is converted.
  if (ust > 0 && getppid() != static_cast<pid_t>(ust)) _exit(1);
  struct sigaction eylem {};
  eylem.sa_handler = olum_isleyicisi;
  sigemptyset(&eylem.sa_mask);
  for (const int sinyal : {SIGTERM, SIGINT, SIGHUP}) sigaction(sinyal, &eylem, nullptr);
  signal(SIGPIPE, SIG_IGN);  // a parent gone shows as a failed send
  yarim_dosyalari_izle();
  // Libraries that print (libjpeg's warnings, the C library's reports) print to nobody: the
  // parent tells of the file in Turkish.
  if (const int bos = open("/dev/null", O_WRONLY | O_CLOEXEC); bos >= 0) {
    dup2(bos, 1);
    dup2(bos, 2);
    if (bos > 2) close(bos);
  }
  if (pay.bellek > 0 && ADRES_SINIRI_VAR) {
    const rlimit sinir{static_cast<rlim_t>(pay.bellek), static_cast<rlim_t>(pay.bellek)};
    setrlimit(RLIMIT_AS, &sinir);
  }
  // The converting thread holds one core; the threads it adds take only the rest of the
  // child's share, as a converter in a worker thread of the parent would.
  if (pay.cekirdek > 0) {
    static IsPayi baskalarinin = IsPayi::al(cekirdek_sayisi() - pay.cekirdek + 1);
  }
  sure_bekcisini_baslat(sureyi_asti);
}

}  // namespace

int alt_surec_calis(const Mod& mod, long long ust, SurecPayi pay) {
  cocugu_hazirla(ust, pay);
  std::string tampon;
  Ileti kaynak, hedef;
  while (al(0, tampon, kaynak) && kaynak.tur == 'K') {
    if (!al(0, tampon, hedef) || hedef.tur != 'H') return 2;
    bool giden = true;
    {
      const SayfaDinleyicisi dinleyici([&](int s, int t) {
        giden = giden && cocuk_gonder('S', std::to_string(s) + " " + std::to_string(t));
      });
      try {
        // Every mode's budget for a whole document; converters that check their own budget
        // between steps fail sooner and more precisely.
        const SureBekcisi butce(Saat::now() + BELGE_SURE_BUTCESI,
                                "belge süre sınırını aştı: " +
                                    std::to_string(BELGE_SURE_BUTCESI.count()) +
                                    " dakikada dönüştürülemedi");
        mod.fn(fs::path(kaynak.metin), fs::path(hedef.metin),
               [&](const std::string& satir) { giden = giden && cocuk_gonder('N', satir); });
        giden = giden && cocuk_gonder('T', {});
      } catch (const std::bad_alloc&) {
        giden = giden && cocuk_gonder('E', pay.bellek > 0 && ADRES_SINIRI_VAR
                                               ? BELLEK_SINIRI_NEDENI
                                               : istisna_nedeni(std::current_exception()));
      } catch (...) {
        giden = giden && cocuk_gonder('E', istisna_nedeni(std::current_exception()));
      }
    }
    if (!giden) return 1;
  }
  return 0;
}

namespace {

std::vector<std::string> surec_komutu(const Mod& mod, SurecPayi pay) {
  return {program_dosyasi().native(), ALT_SUREC_ARGUMANI, mod.anahtar, std::to_string(getpid()),
          std::to_string(pay.bellek), std::to_string(pay.cekirdek)};
}

// Whether the calling thread is the process's only one, where the system tells (Linux): a
// child forked from a process with other threads may find their locks held for ever.
bool tek_is_parcacigi() {
  std::error_code hata;
  fs::directory_iterator girdi("/proc/self/task", hata);
  if (hata) return true;  // elsewhere the caller answers for it
  int adet = 0;
  for (; !hata && girdi != fs::directory_iterator() && adet < 2; girdi.increment(hata)) ++adet;
  return adet == 1;
}

}  // namespace

HazirSurecler::HazirSurecler(const Mod& mod, int adet, SurecPayi pay) {
  if (!tek_is_parcacigi()) return;  // the workers start theirs from the program file
  std::fflush(nullptr);  // what is buffered is printed once, by this process
  const std::vector<std::string> komut = surec_komutu(mod, pay);
  const pid_t ust = getpid();
  std::vector<int> uclarimiz;  // the sockets of the children made so far
  for (int i = 0; i < adet; ++i) {
    int uclar[2];
    if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, uclar) != 0) break;
    const pid_t pid = fork();
    if (pid == 0) {
      // The child keeps its own end alone: a brother's end held open would hide the parent's
      // closing of it from the brother, who would never end.
      for (const int u : uclarimiz) close(u);
      close(uclar[0]);
      if (uclar[1] != 0) {
        dup2(uclar[1], 0);
        close(uclar[1]);
      }
      if (const int bos = open("/dev/null", O_WRONLY); bos >= 0) {
        dup2(bos, 1);
        if (bos != 1) close(bos);
      }
      // No return into the parent's stack, and none of its exit handlers.
      _exit(alt_surec_calis(mod, ust, pay));
    }
    close(uclar[1]);
    if (pid < 0) {
      close(uclar[0]);
      break;
    }
    uclarimiz.push_back(uclar[0]);
    surecler_.push_back(std::make_unique<AltSurec>(komut, pid, uclar[0]));
  }
}

HazirSurecler::~HazirSurecler() = default;

std::unique_ptr<AltSurec> HazirSurecler::al() {
  const std::lock_guard tek(kilit_);
  if (surecler_.empty()) return nullptr;
  std::unique_ptr<AltSurec> surec = std::move(surecler_.back());
  surecler_.pop_back();
  return surec;
}

Mod surecli_mod(const Mod& mod, std::shared_ptr<HazirSurecler> hazir, SurecPayi pay) {
  Mod surecli = mod;
  surecli.fn = [anahtar = mod.anahtar, icinde = mod.fn, komut = surec_komutu(mod, pay),
                hazir = std::move(hazir)](const fs::path& kaynak, const fs::path& hedef,
                                          const LogFn& log) {
    // One child per worker thread, for the thread's life.
    thread_local std::unique_ptr<AltSurec> surec;
    thread_local std::string surecin_modu;
    thread_local bool surecsiz = false;
    if (!surec || surecin_modu != anahtar) {
      if (hazir) surec = hazir->al();
      if (!surec) surec = std::make_unique<AltSurec>(komut);
      surecin_modu = anahtar;
      surecsiz = false;
    }
    if (!surecsiz) {
      try {
        surec->cevir(kaynak, hedef, log);
        return;
      } catch (const SurecBaslamadi&) {
        surecsiz = true;
      }
    }
    tek_tek(icinde, kaynak, hedef, log);
  };
  return surecli;
}

#else

AltSurec::AltSurec(std::vector<std::string> komut) : komut_(std::move(komut)) {}
AltSurec::~AltSurec() = default;
void AltSurec::baslat() {}
std::string AltSurec::kapat(bool) { return {}; }
bool AltSurec::cevapla(const fs::path&, const fs::path&, const LogFn&, bool&) { return false; }
void AltSurec::cevir(const fs::path&, const fs::path&, const LogFn&) {
  throw DonusumHatasi("dönüştürme süreçleri bu sistemde yok");
}
int alt_surec_calis(const Mod&, long long, SurecPayi) { return 2; }
HazirSurecler::HazirSurecler(const Mod&, int, SurecPayi) {}
HazirSurecler::~HazirSurecler() = default;
std::unique_ptr<AltSurec> HazirSurecler::al() { return nullptr; }
Mod surecli_mod(const Mod& mod, std::shared_ptr<HazirSurecler>, SurecPayi) {
  Mod tek = mod;
  tek.fn = [icinde = mod.fn](const fs::path& kaynak, const fs::path& hedef, const LogFn& log) {
    tek_tek(icinde, kaynak, hedef, log);
  };
  return tek;
}

#endif

}  // namespace donusum
