#include "program/alt_surec.hpp"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <memory>
#include <mutex>
#include <optional>
#include <string_view>
#include <tuple>
#include <utility>

#include "core/guvenli_yaz.hpp"
#include "core/hata_nedeni.hpp"
#include "core/hatalar.hpp"
#include "core/is_butcesi.hpp"
#include "core/sayfa_ilerlemesi.hpp"
#include "core/sure_bekcisi.hpp"
#include "core/toplu_donustur.hpp"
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
#include <sys/signalfd.h>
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
  // Its temporary files are the run's, which outlives them.
  if (ust > 0) gecici_sahibini_ata(ust);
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
      const int hazir =
          kalan > 0 ? poll(&bekle, 1, static_cast<int>(std::min<long long>(kalan, 60'000))) : 0;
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

// The children under way, for surecleri_bitir in a signal handler: slots without a lock.
std::atomic<pid_t> kayitli_cocuklar[1024];
std::atomic<bool> bitiriliyor{false};

void cocugu_kaydet(pid_t pid) {
  for (std::atomic<pid_t>& yer : kayitli_cocuklar) {
    pid_t bos = 0;
    if (yer.compare_exchange_strong(bos, pid)) break;
  }
  // A run interrupted meanwhile ends it too.
  if (bitiriliyor.load()) kill(pid, SIGTERM);
}

void cocugu_sil(pid_t pid) {
  for (std::atomic<pid_t>& yer : kayitli_cocuklar) {
    pid_t var = pid;
    if (yer.compare_exchange_strong(var, 0)) break;
  }
}

}  // namespace

void surecleri_bitir() {
  bitiriliyor.store(true);
  for (std::atomic<pid_t>& yer : kayitli_cocuklar)
    if (const pid_t pid = yer.load(); pid > 0) kill(pid, SIGTERM);
}

void surecleri_yeniden_ac() { bitiriliyor.store(false); }

AltSurec::AltSurec(std::vector<std::string> komut, HazirSurecler* sunucu, std::uint64_t bellek)
    : komut_(std::move(komut)), sunucu_(sunucu), bellek_(bellek) {}

AltSurec::~AltSurec() { kapat(); }

void AltSurec::baslat() {
  tampon_.clear();
  // Not SurecBaslamadi: the file must not convert in this process instead.
  if (bitiriliyor.load()) throw DonusumHatasi("çalışma kesildi");
  sunucudan_ = sunucu_ && sunucu_->yeni(pid_, soket_);
  if (sunucudan_) {
    cocugu_kaydet(static_cast<pid_t>(pid_));
    return;
  }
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
  cocugu_kaydet(pid);
}

std::string AltSurec::kapat(bool zorla) {
  if (soket_ < 0) return {};
  close(soket_);  // the child's input ends, and it with it
  soket_ = -1;
  const auto pid = static_cast<pid_t>(pid_);
  pid_ = -1;
  cocugu_sil(pid);
  int durum = 0;
  long rss = 0;  // KB
  // How the child ended, from the server that forked it or from the system; within `son`
  // when given.
  const auto bekle = [&](const Saat::time_point* son) {
    if (sunucudan_) return sunucu_->sonu(pid, durum, rss, son);
    rusage kullanim{};
    pid_t sonuc;
    do {
      sonuc = wait4(pid, &durum, son ? WNOHANG : 0, &kullanim);
      if (sonuc == 0) usleep(10'000);
    } while ((sonuc == 0 && Saat::now() < *son) || (sonuc < 0 && errno == EINTR));
    rss = kullanim.ru_maxrss;
    return sonuc > 0;
  };
  bool bitti = false;
  if (zorla) {
    // A stuck child is asked to go first, so that it removes the file it was writing.
    kill(pid, SIGTERM);
    const Saat::time_point son = Saat::now() + std::chrono::seconds(2);
    bitti = bekle(&son);
    if (!bitti) kill(pid, SIGKILL);
  }
  if (!bitti && !bekle(nullptr)) return {};
  // A library that aborts when an allocation fails, or the kernel's killer, leaves only a
  // signal; a child that died holding most of its bound died of it.
  // A stop signal, or the exit its handler makes (olum_isleyicisi).
  const auto durdurma = [](int sinyal) {
    return sinyal == SIGINT || sinyal == SIGTERM || sinyal == SIGHUP;
  };
  kesildi_ = (WIFSIGNALED(durum) && durdurma(WTERMSIG(durum))) ||
             (WIFEXITED(durum) && WEXITSTATUS(durum) > 128 && durdurma(WEXITSTATUS(durum) - 128));
  bellek_doldu_ = WIFSIGNALED(durum) && bellek_ > 0 &&
                  static_cast<std::uint64_t>(rss) * 1024 >= bellek_ / 4 * 3;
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
    if (kesildi_) throw DosyaBirakildi("dönüştürme süreci beklenmedik biçimde sonlandı" + neden);
    if (duydu || deneme > 0)
      throw DonusumHatasi(bellek_doldu_ ? std::string(BELLEK_SINIRI_NEDENI)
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

// A signal that came while a target was being put in place, held until the parent has heard.
std::atomic<int> ertelenen_sinyal{0};

// On the parent's death (PR_SET_PDEATHSIG), a stop, Ctrl-C or a closed terminal: the file
// being written goes with the child. A target already in place is told to the parent first,
// so that no complete target is left out of the log.
extern "C" void olum_isleyicisi(int sinyal) {
  if (hedef_yerlesiyor()) {
    ertelenen_sinyal.store(sinyal);
    return;
  }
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
        const SureBekcisi butce(
            Saat::now() + BELGE_SURE_BUTCESI,
            "belge süre sınırını aştı: " + std::to_string(BELGE_SURE_BUTCESI.count()) +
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
    hedef_bildirildi();
    if (const int sinyal = ertelenen_sinyal.load()) _exit(128 + sinyal);
    if (!giden) return 1;
  }
  return 0;
}

namespace {

std::vector<std::string> surec_komutu(const Mod& mod, SurecPayi pay) {
  return {program_dosyasi().native(), ALT_SUREC_ARGUMANI,         mod.anahtar,
          std::to_string(getpid()),   std::to_string(pay.bellek), std::to_string(pay.cekirdek)};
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

namespace {

// The server's word to the parent, one a packet: Y a new child (its socket comes with it), B
// a child that ended, with its wait status and peak resident memory in KB.
struct Haber {
  char tur = 0;
  long long pid = -1;
  int durum = 0;
  long rss = 0;
};

bool haber_gonder(int kontrol, const Haber& haber, int soket = -1) {
  iovec parca{const_cast<Haber*>(&haber), sizeof haber};
  msghdr ileti{};
  ileti.msg_iov = &parca;
  ileti.msg_iovlen = 1;
  alignas(cmsghdr) char ek[CMSG_SPACE(sizeof(int))] = {};
  if (soket >= 0) {
    ileti.msg_control = ek;
    ileti.msg_controllen = sizeof ek;
    cmsghdr* baslik = CMSG_FIRSTHDR(&ileti);
    baslik->cmsg_level = SOL_SOCKET;
    baslik->cmsg_type = SCM_RIGHTS;
    baslik->cmsg_len = CMSG_LEN(sizeof(int));
    std::memcpy(CMSG_DATA(baslik), &soket, sizeof(int));
  }
  ssize_t n;
  while ((n = sendmsg(kontrol, &ileti, MSG_NOSIGNAL)) < 0 && errno == EINTR) {
  }
  return n == static_cast<ssize_t>(sizeof haber);
}

// The fork server's life: children forked ahead, `adet` of them while nobody asks, one handed
// out on every request (forked then if none is ready), the end of every child told, until the
// parent closes the socket and the last child has ended. One thread, so every fork is safe.
[[noreturn]] void sunucu_calis(int kontrol, const Mod& mod, int adet, SurecPayi pay, pid_t ust) {
#ifdef __linux__
  prctl(PR_SET_PDEATHSIG, SIGKILL);
#endif
  if (getppid() != ust) _exit(1);
  gecici_sahibini_ata(ust);  // its children write for the run
  signal(SIGPIPE, SIG_IGN);
  // Ctrl-C and a closed terminal reach the whole group: the run decides what ends, and the
  // server goes with it.
  signal(SIGINT, SIG_IGN);
  signal(SIGHUP, SIG_IGN);
  sigset_t cocuk;
  sigemptyset(&cocuk);
  sigaddset(&cocuk, SIGCHLD);
  sigprocmask(SIG_BLOCK, &cocuk, nullptr);
  const int sinyal = signalfd(-1, &cocuk, SFD_CLOEXEC);
  if (sinyal < 0) _exit(1);
  const pid_t ben = getpid();
  std::vector<std::pair<pid_t, int>> hazir;  // forked, not yet handed out: pid, our socket end
  int canli = 0, catallanan = 0;
  // A new child, or pid -1.
  const auto catalla = [&]() -> std::pair<pid_t, int> {
    int uclar[2];
    if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, uclar) != 0) return {-1, -1};
    const pid_t pid = fork();
    if (pid == 0) {
      close(kontrol);
      close(sinyal);
      // A brother's end held open would hide the parent's closing of it from the brother.
      for (const auto& [kardes, uc] : hazir) close(uc);
      close(uclar[0]);
      sigprocmask(SIG_UNBLOCK, &cocuk, nullptr);
      dup2(uclar[1], 0);
      if (uclar[1] != 0) close(uclar[1]);
      // No return into the server's stack, and none of its exit handlers.
      _exit(alt_surec_calis(mod, ben, pay));
    }
    close(uclar[1]);
    if (pid < 0) {
      close(uclar[0]);
      return {-1, -1};
    }
    ++canli;
    ++catallanan;
    return {pid, uclar[0]};
  };
  bool kapali = false;
  while (!kapali || canli > 0) {
    const bool ileri = !kapali && catallanan < adet;  // more to fork ahead
    pollfd bekle[2] = {{kapali ? -1 : kontrol, POLLIN, 0}, {sinyal, POLLIN, 0}};
    if (poll(bekle, 2, ileri ? 0 : -1) < 0) {
      if (errno == EINTR) continue;
      break;
    }
    if (bekle[1].revents) {
      signalfd_siginfo bilgi;
      while (read(sinyal, &bilgi, sizeof bilgi) < 0 && errno == EINTR) {
      }
      int durum = 0;
      rusage kullanim{};
      for (pid_t biten; (biten = wait4(-1, &durum, WNOHANG, &kullanim)) > 0;) {
        --canli;
        haber_gonder(kontrol, {'B', biten, durum, kullanim.ru_maxrss});
      }
    }
    if (!kapali && bekle[0].revents) {
      char istek = 0;
      const ssize_t n = recv(kontrol, &istek, 1, 0);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) {
        kapali = true;  // the parent is done, or gone: the children not handed out end
        for (const auto& [pid, uc] : hazir) close(uc);
        hazir.clear();
        continue;
      }
      std::pair<pid_t, int> verilen{-1, -1};
      if (!hazir.empty()) {
        verilen = hazir.front();
        hazir.erase(hazir.begin());
      } else {
        verilen = catalla();
      }
      haber_gonder(kontrol, {'Y', verilen.first, 0, 0}, verilen.second);
      if (verilen.second >= 0) close(verilen.second);
      continue;
    }
    if (ileri)
      if (const auto yeni = catalla(); yeni.first > 0) hazir.push_back(yeni);
  }
  _exit(0);
}

}  // namespace

HazirSurecler::HazirSurecler(const Mod& mod, int adet, SurecPayi pay)
    : komut_(surec_komutu(mod, pay)), bellek_(pay.bellek) {
#ifdef __linux__
  if (!tek_is_parcacigi()) return;  // the workers start theirs from the program file
  std::fflush(nullptr);             // what is buffered is printed once, by this process
  int uclar[2];
  if (socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0, uclar) != 0) return;
  const pid_t ust = getpid();
  const pid_t pid = fork();
  if (pid == 0) {
    close(uclar[0]);
    sunucu_calis(uclar[1], mod, adet, pay, ust);
  }
  close(uclar[1]);
  if (pid < 0) {
    close(uclar[0]);
    return;
  }
  pid_ = pid;
  kontrol_ = uclar[0];
#else
  (void)mod;
  (void)adet;
  (void)pay;
#endif
}

HazirSurecler::~HazirSurecler() {
  if (pid_ < 0) return;
  if (kontrol_ >= 0) close(kontrol_);  // the server ends once its children have
  // A child still held by a worker that outlives the object goes with the server.
  const auto pid = static_cast<pid_t>(pid_);
  const Saat::time_point son = Saat::now() + std::chrono::seconds(2);
  int durum = 0;
  pid_t sonuc;
  while ((sonuc = waitpid(pid, &durum, WNOHANG)) == 0 && Saat::now() < son) usleep(1'000);
  if (sonuc == 0) {
    kill(pid, SIGKILL);
    while (waitpid(pid, &durum, 0) < 0 && errno == EINTR) {
    }
  }
}

std::unique_ptr<AltSurec> HazirSurecler::al() {
  if (kontrol_ < 0) return nullptr;
  return std::make_unique<AltSurec>(komut_, this, bellek_);
}

bool HazirSurecler::haber_al(const Saat::time_point* son, long long* yeni_pid, int* yeni_soket) {
  if (kontrol_ < 0) return false;
  if (son) {
    for (;;) {
      const auto kalan =
          std::chrono::duration_cast<std::chrono::milliseconds>(*son - Saat::now()).count();
      if (kalan <= 0) return false;
      pollfd bekle{kontrol_, POLLIN, 0};
      const int hazir = poll(&bekle, 1, static_cast<int>(kalan));
      if (hazir > 0) break;
      if (hazir < 0 && errno != EINTR) return false;
    }
  }
  Haber haber;
  iovec parca{&haber, sizeof haber};
  msghdr ileti{};
  ileti.msg_iov = &parca;
  ileti.msg_iovlen = 1;
  alignas(cmsghdr) char ek[CMSG_SPACE(sizeof(int))] = {};
  ileti.msg_control = ek;
  ileti.msg_controllen = sizeof ek;
  ssize_t n;
  while ((n = recvmsg(kontrol_, &ileti, MSG_CMSG_CLOEXEC)) < 0 && errno == EINTR) {
  }
  if (n != static_cast<ssize_t>(sizeof haber)) {
    // The server is gone: nobody will fork or tell any more (it is waited for at the end).
    close(kontrol_);
    kontrol_ = -1;
    return false;
  }
  int soket = -1;
  if (cmsghdr* baslik = CMSG_FIRSTHDR(&ileti);
      baslik && baslik->cmsg_level == SOL_SOCKET && baslik->cmsg_type == SCM_RIGHTS)
    std::memcpy(&soket, CMSG_DATA(baslik), sizeof(int));
  if (haber.tur == 'B') {
    sonlar_[haber.pid] = {haber.durum, haber.rss};
  } else if (haber.tur == 'Y' && yeni_pid && yeni_soket) {
    *yeni_pid = haber.pid;
    *yeni_soket = soket;
  } else if (soket >= 0) {
    close(soket);
  }
  return true;
}

bool HazirSurecler::yeni(long long& pid, int& soket) {
  const std::lock_guard tek(kilit_);
  if (kontrol_ < 0) return false;
  const char istek = 'Y';
  if (send(kontrol_, &istek, 1, MSG_NOSIGNAL) != 1) return false;
  long long yeni_pid = -2;
  int yeni_soket = -1;
  while (yeni_pid == -2)
    if (!haber_al(nullptr, &yeni_pid, &yeni_soket)) return false;
  if (yeni_pid < 0 || yeni_soket < 0) return false;
  pid = yeni_pid;
  soket = yeni_soket;
  return true;
}

bool HazirSurecler::sonu(long long pid, int& durum, long& rss, const Saat::time_point* son) {
  const std::lock_guard tek(kilit_);
  for (;;) {
    if (const auto it = sonlar_.find(pid); it != sonlar_.end()) {
      std::tie(durum, rss) = it->second;
      sonlar_.erase(it);
      return true;
    }
    if (!haber_al(son, nullptr, nullptr)) return false;
  }
}

Mod surecli_mod(const Mod& mod, std::shared_ptr<HazirSurecler> hazir, SurecPayi pay) {
  Mod surecli = mod;
  surecli.fn = [anahtar = mod.anahtar, icinde = mod.fn, komut = surec_komutu(mod, pay), pay,
                hazir = std::move(hazir)](const fs::path& kaynak, const fs::path& hedef,
                                          const LogFn& log) {
    // One child per worker thread, for the thread's life.
    thread_local std::unique_ptr<AltSurec> surec;
    thread_local std::string surecin_modu;
    thread_local bool surecsiz = false;
    if (!surec || surecin_modu != anahtar) {
      if (hazir) surec = hazir->al();
      if (!surec) surec = std::make_unique<AltSurec>(komut, nullptr, pay.bellek);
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

AltSurec::AltSurec(std::vector<std::string> komut, HazirSurecler* sunucu, std::uint64_t)
    : komut_(std::move(komut)), sunucu_(sunucu) {}
AltSurec::~AltSurec() = default;
void AltSurec::baslat() {}
std::string AltSurec::kapat(bool) { return {}; }
bool AltSurec::cevapla(const fs::path&, const fs::path&, const LogFn&, bool&) { return false; }
void AltSurec::cevir(const fs::path&, const fs::path&, const LogFn&) {
  throw DonusumHatasi("dönüştürme süreçleri bu sistemde yok");
}
int alt_surec_calis(const Mod&, long long, SurecPayi) { return 2; }
void surecleri_bitir() {}
void surecleri_yeniden_ac() {}
HazirSurecler::HazirSurecler(const Mod&, int, SurecPayi) {}
HazirSurecler::~HazirSurecler() = default;
std::unique_ptr<AltSurec> HazirSurecler::al() { return nullptr; }
bool HazirSurecler::yeni(long long&, int&) { return false; }
bool HazirSurecler::sonu(long long, int&, long&, const std::chrono::steady_clock::time_point*) {
  return false;
}
Mod surecli_mod(const Mod& mod, std::shared_ptr<HazirSurecler>, SurecPayi) {
  Mod tek = mod;
  tek.fn = [icinde = mod.fn](const fs::path& kaynak, const fs::path& hedef, const LogFn& log) {
    tek_tek(icinde, kaynak, hedef, log);
  };
  return tek;
}

#endif

}  // namespace donusum
