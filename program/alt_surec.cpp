#include "program/alt_surec.hpp"

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <memory>
#include <mutex>
#include <string_view>
#include <utility>

#include "core/hata_nedeni.hpp"
#include "core/hatalar.hpp"
#include "core/sayfa_ilerlemesi.hpp"
#include "program/modul.hpp"

#ifndef _WIN32
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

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

#ifndef _WIN32

namespace {

// A message on the socket: its kind (one letter), the length of its text in decimal, a line
// end, and the text. From the parent: K the source, H the target. From the child: S pages
// ("done total"), N a log line, T success, E the failure's text.
bool gonder(int soket, char tur, std::string_view metin) {
  std::string ileti(1, tur);
  ileti += std::to_string(metin.size());
  ileti += '\n';
  ileti += metin;
  std::size_t giden = 0;
  while (giden < ileti.size()) {
    const ssize_t n = send(soket, ileti.data() + giden, ileti.size() - giden, MSG_NOSIGNAL);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    giden += static_cast<std::size_t>(n);
  }
  return true;
}

// Reads from the socket into `tampon` until it holds `boy` bytes; false at its end or a fault.
bool doldur(int soket, std::string& tampon, std::size_t boy) {
  char parca[1 << 14];
  while (tampon.size() < boy) {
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

// The next message, or nothing at the socket's end or on a message that is none of ours.
bool al(int soket, std::string& tampon, Ileti& ileti) {
  constexpr std::size_t EN_UZUN_BAS = 24;  // a letter, twenty digits, the line end
  std::size_t satir_sonu;
  while ((satir_sonu = tampon.find('\n')) == std::string::npos) {
    if (tampon.size() > EN_UZUN_BAS || !doldur(soket, tampon, tampon.size() + 1)) return false;
  }
  std::size_t boy = 0;
  const char* bas = tampon.data() + 1;
  const auto [son, hata] = std::from_chars(bas, tampon.data() + satir_sonu, boy);
  if (satir_sonu == 0 || hata != std::errc() || son != tampon.data() + satir_sonu) return false;
  if (!doldur(soket, tampon, satir_sonu + 1 + boy)) return false;
  ileti.tur = tampon[0];
  ileti.metin.assign(tampon, satir_sonu + 1, boy);
  tampon.erase(0, satir_sonu + 1 + boy);
  return true;
}

}  // namespace

AltSurec::AltSurec(std::vector<std::string> komut) : komut_(std::move(komut)) {}

AltSurec::AltSurec(std::vector<std::string> komut, long long pid, int soket)
    : komut_(std::move(komut)), pid_(pid), soket_(soket) {}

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

std::string AltSurec::kapat() {
  if (soket_ < 0) return {};
  close(soket_);  // the child's input ends, and it with it
  soket_ = -1;
  int durum = 0;
  pid_t sonuc;
  while ((sonuc = waitpid(static_cast<pid_t>(pid_), &durum, 0)) < 0 && errno == EINTR) {
  }
  pid_ = -1;
  if (sonuc < 0) return {};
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
      throw DonusumHatasi("dönüştürme süreci beklenmedik biçimde sonlandı" + neden);
  }
}

bool AltSurec::cevapla(const fs::path& kaynak, const fs::path& hedef, const LogFn& log,
                       bool& duydu) {
  // A child gone shows as the socket's end below, after whatever it still said.
  if (gonder(soket_, 'K', kaynak.native())) gonder(soket_, 'H', hedef.native());
  Ileti ileti;
  while (al(soket_, tampon_, ileti)) {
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
  return false;
}

int alt_surec_calis(const Mod& mod) {
  signal(SIGPIPE, SIG_IGN);  // a parent gone shows as a failed send
  std::string tampon;
  Ileti kaynak, hedef;
  while (al(0, tampon, kaynak) && kaynak.tur == 'K') {
    if (!al(0, tampon, hedef) || hedef.tur != 'H') return 2;
    bool giden = true;
    {
      const SayfaDinleyicisi dinleyici([&](int s, int t) {
        giden = giden && gonder(0, 'S', std::to_string(s) + " " + std::to_string(t));
      });
      try {
        mod.fn(fs::path(kaynak.metin), fs::path(hedef.metin),
               [&](const std::string& satir) { giden = giden && gonder(0, 'N', satir); });
        giden = giden && gonder(0, 'T', {});
      } catch (...) {
        giden = giden && gonder(0, 'E', istisna_nedeni(std::current_exception()));
      }
    }
    if (!giden) return 1;
  }
  return 0;
}

namespace {

std::vector<std::string> surec_komutu(const Mod& mod) {
  return {program_dosyasi().native(), ALT_SUREC_ARGUMANI, mod.anahtar};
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

HazirSurecler::HazirSurecler(const Mod& mod, int adet) {
  if (!tek_is_parcacigi()) return;  // the workers start theirs from the program file
  std::fflush(nullptr);  // what is buffered is printed once, by this process
  const std::vector<std::string> komut = surec_komutu(mod);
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
      _exit(alt_surec_calis(mod));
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

Mod surecli_mod(const Mod& mod, std::shared_ptr<HazirSurecler> hazir) {
  Mod surecli = mod;
  surecli.fn = [anahtar = mod.anahtar, icinde = mod.fn, komut = surec_komutu(mod),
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
std::string AltSurec::kapat() { return {}; }
bool AltSurec::cevapla(const fs::path&, const fs::path&, const LogFn&, bool&) { return false; }
void AltSurec::cevir(const fs::path&, const fs::path&, const LogFn&) {
  throw DonusumHatasi("dönüştürme süreçleri bu sistemde yok");
}
int alt_surec_calis(const Mod&) { return 2; }
HazirSurecler::HazirSurecler(const Mod&, int) {}
HazirSurecler::~HazirSurecler() = default;
std::unique_ptr<AltSurec> HazirSurecler::al() { return nullptr; }
Mod surecli_mod(const Mod& mod, std::shared_ptr<HazirSurecler>) {
  Mod tek = mod;
  tek.fn = [icinde = mod.fn](const fs::path& kaynak, const fs::path& hedef, const LogFn& log) {
    tek_tek(icinde, kaynak, hedef, log);
  };
  return tek;
}

#endif

}  // namespace donusum
