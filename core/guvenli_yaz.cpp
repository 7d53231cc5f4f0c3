#include "core/guvenli_yaz.hpp"

#include <atomic>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <mutex>
#include <optional>
#include <random>
#include <sstream>
#include <string>

#ifdef _WIN32
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#else
#include <signal.h>
#include <unistd.h>
#endif

#include "core/hata_nedeni.hpp"
#include "core/hatalar.hpp"
#include "core/utf8.hpp"
#include "core/yollar.hpp"

namespace donusum {
namespace fs = std::filesystem;

namespace {

// Only tests set it, before any write starts; atomic so that parallel writers may read it.
std::atomic<YazmaKancasi> yazma_kancasi{nullptr};

std::error_code kanca_sor(YazmaAdimi adim, const fs::path& yol) {
  const YazmaKancasi kanca = yazma_kancasi.load();
  return kanca ? kanca(adim, yol) : std::error_code();
}

// The standard streams leave the reason in errno on the platforms we build for.
std::error_code son_hata() { return {errno != 0 ? errno : EIO, std::generic_category()}; }

// The owner part of a temporary file's name: a process id and its start time, which tell a
// later run whether that process still runs (an id may be taken again by another process).
// The start time is 0 where the system does not tell it.
std::string surecin_etiketi(long long pid) {
  unsigned long long baslangic = 0;
#ifdef __linux__
  // The 22nd field of /proc/PID/stat, after the name in parentheses (which may hold spaces).
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string satir;
  if (std::getline(stat, satir))
    if (const std::size_t son = satir.rfind(')'); son != std::string::npos) {
      std::istringstream alanlar(satir.substr(son + 2));
      std::string alan;
      for (int i = 3; i <= 22 && (alanlar >> alan); ++i)
        if (i == 22) baslangic = std::strtoull(alan.c_str(), nullptr, 10);
    }
#endif
  return std::to_string(pid) + "-" + std::to_string(baslangic);
}

long long bu_surec() {
#ifdef _WIN32
  return static_cast<long long>(GetCurrentProcessId());
#else
  return static_cast<long long>(getpid());
#endif
}

std::mutex sahip_kilidi;
std::string& sahip() {
  static std::string etiket = surecin_etiketi(bu_surec());
  return etiket;
}

// Whether the process of an owner part still runs; when unsure, it does.
bool sahip_yasiyor(const std::string& etiket) {
  const std::size_t tire = etiket.find('-');
  if (tire == std::string::npos) return true;
  long long pid = 0;
  const auto [son, hata] = std::from_chars(etiket.data(), etiket.data() + tire, pid);
  if (hata != std::errc() || son != etiket.data() + tire || pid <= 0) return true;
#ifdef _WIN32
  HANDLE surec = OpenProcess(SYNCHRONIZE, FALSE, static_cast<DWORD>(pid));
  if (!surec) return GetLastError() == ERROR_ACCESS_DENIED;
  const bool yasiyor = WaitForSingleObject(surec, 0) == WAIT_TIMEOUT;
  CloseHandle(surec);
  return yasiyor;
#elif defined(__linux__)
  // Gone, or another process under the same id: its start time differs.
  return surecin_etiketi(pid) == etiket;
#else
  return kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM;
#endif
}

// The owner part of a temporary file's name ("~$NAME.OWNER.TOKEN.tmp"), or nothing for a name
// that is none of ours.
std::optional<std::string> gecicinin_sahibi(const std::string& ad) {
  constexpr std::size_t BELIRTEC = 16;
  if (!ad.starts_with("~$") || !ad.ends_with(".tmp") || ad.size() < 2 + 4 + BELIRTEC + 4)
    return std::nullopt;
  const std::size_t belirtec = ad.size() - 4 - BELIRTEC;
  if (ad[belirtec - 1] != '.') return std::nullopt;
  for (std::size_t i = belirtec; i < belirtec + BELIRTEC; ++i)
    if (!std::isxdigit(static_cast<unsigned char>(ad[i]))) return std::nullopt;
  const std::size_t nokta = ad.rfind('.', belirtec - 2);
  if (nokta == std::string::npos || nokta < 2) return std::nullopt;
  std::string etiket = ad.substr(nokta + 1, belirtec - 2 - nokta);
  const std::size_t tire = etiket.find('-');
  if (tire == std::string::npos || tire == 0 || tire + 1 == etiket.size() ||
      etiket.find_first_not_of("0123456789-") != std::string::npos)
    return std::nullopt;
  return etiket;
}

// "~$" keeps the batch driver from ever taking the file as a source; the owner part tells a
// later run whether the writer's run still runs; the random part keeps two writers of the
// same target apart. The target's name is kept only as far as the whole stays within the 255
// bytes a file name may have, so every name the file system allows can be written.
fs::path gecici_yol(const fs::path& hedef) {
  std::string etiket;
  {
    const std::lock_guard k(sahip_kilidi);
    etiket = sahip();
  }
  // "~$", ".", the owner, ".", token, ".tmp"
  const std::size_t EN_UZUN_AD = 255, EKLER = 2 + 1 + etiket.size() + 1 + 16 + 4;
  std::string ad = yol_metni(hedef.filename());
  if (ad.size() > EN_UZUN_AD - EKLER) {
    ad.resize(EN_UZUN_AD - EKLER);
    while (!ad.empty() && devam_bayti(ad.back())) ad.pop_back();
    if (!ad.empty() && static_cast<unsigned char>(ad.back()) >= 0xC0) ad.pop_back();
  }
  std::random_device kaynak;
  const std::uint64_t sayi = (std::uint64_t{kaynak()} << 32) | kaynak();
  char belirtec[20];
  std::snprintf(belirtec, sizeof belirtec, "%016llx", static_cast<unsigned long long>(sayi));
  return hedef.parent_path() / utf8_yol("~$" + ad + "." + etiket + "." + belirtec + ".tmp");
}

// The temporary file of a worker process, in a buffer that a signal handler may read. The path
// is written before `yarim_dolu` is set and cleared after it is unset.
std::atomic<bool> yarim_izleniyor{false}, yarim_dolu{false}, yerlesiyor{false};
char yarim_yol[4096];

void yarim_bildir(const fs::path& gecici) {
#ifndef _WIN32
  if (!yarim_izleniyor.load()) return;
  const std::string& yol = gecici.native();
  if (yol.size() >= sizeof yarim_yol) return;
  yol.copy(yarim_yol, yol.size());
  yarim_yol[yol.size()] = '\0';
  yarim_dolu.store(true);
#else
  (void)gecici;
#endif
}

void yarim_bitti() { yarim_dolu.store(false); }

bool klasor_var(const fs::path& yol) {
  std::error_code e;
  return fs::is_directory(yol, e);
}

// The reason of a failed write or rename, in the words of what the user sees: the folder
// that went away during the run, the target that another program holds open.
std::string yazma_nedeni(const std::error_code& kod, const fs::path& hedef, bool tasima) {
  const fs::path klasor = hedef.parent_path().empty() ? fs::path(".") : hedef.parent_path();
  if (kod == std::errc::no_such_file_or_directory && !klasor_var(klasor))
    return "hedef klasör bulunamadı (silinmiş ya da taşınmış olabilir)";
  if (kod == std::errc::not_a_directory) return "hedef klasörün yerinde bir dosya var";
  if (tasima) {
    std::error_code e;
    if (fs::is_directory(hedef, e)) return "hedefin yerinde aynı adda bir klasör var";
    if ((kod == std::errc::permission_denied || kod == std::errc::device_or_resource_busy) &&
        fs::exists(hedef, e))
      return "dosya başka bir program tarafından kullanılıyor";
  }
  return sistem_nedeni(kod, Islem::yazma);
}

[[noreturn]] void yazilamadi(const fs::path& hedef, const std::string& neden) {
  throw DonusumHatasi("hedef dosya yazılamadı: " + yol_metni(hedef.filename()) + ": " + neden);
}

}  // namespace

void ic::yazma_kancasi_kur(YazmaKancasi kanca) { yazma_kancasi.store(kanca); }

void yarim_dosyalari_izle() { yarim_izleniyor.store(true); }

const char* yarim_dosya() { return yarim_dolu.load() ? yarim_yol : nullptr; }

bool hedef_yerlesiyor() { return yerlesiyor.load(); }

void hedef_bildirildi() { yerlesiyor.store(false); }

std::string gecici_sahibi() {
  const std::lock_guard k(sahip_kilidi);
  return sahip();
}

void gecici_sahibini_ata(long long pid) {
  std::string etiket = surecin_etiketi(pid);
  const std::lock_guard k(sahip_kilidi);
  sahip() = std::move(etiket);
}

int artik_gecicileri_sil(const fs::path& klasor, bool bu_calismanin) {
  const std::string benim = gecici_sahibi();
  int silinen = 0;
  std::error_code hata;
  for (fs::directory_iterator it(klasor, hata), son; !hata && it != son; it.increment(hata)) {
    const std::optional<std::string> etiket = gecicinin_sahibi(yol_metni(it->path().filename()));
    if (!etiket) continue;
    if (!(bu_calismanin && *etiket == benim) && sahip_yasiyor(*etiket)) continue;
    std::error_code e;
    if (it->is_regular_file(e) && fs::remove(it->path(), e)) ++silinen;
  }
  return silinen;
}

void dosyaya_yaz(const fs::path& yol, const std::function<void(const ParcaYazFn&)>& ver) {
  if (const std::error_code k = kanca_sor(YazmaAdimi::acma, yol)) throw std::system_error(k);
  errno = 0;
  std::ofstream dosya(yol, std::ios::binary | std::ios::trunc);
  if (!dosya) throw std::system_error(son_hata(), "dosya açılamadı");
  ver([&](std::string_view parca) {
    if (const std::error_code k = kanca_sor(YazmaAdimi::yazma, yol)) throw std::system_error(k);
    errno = 0;
    dosya.write(parca.data(), static_cast<std::streamsize>(parca.size()));
    if (!dosya) throw std::system_error(son_hata(), "dosya yazılamadı");
  });
  errno = 0;
  dosya.close();
  if (!dosya) throw std::system_error(son_hata(), "dosya kapatılamadı");
}

void guvenli_yaz(const fs::path& hedef, const std::function<void(const fs::path&)>& yazici) {
  const fs::path gecici = gecici_yol(hedef);
  yarim_bildir(gecici);
  try {
    try {
      yazici(gecici);
    } catch (const std::system_error& e) {
      yazilamadi(hedef, yazma_nedeni(e.code(), hedef, false));
    }
    std::error_code hata = kanca_sor(YazmaAdimi::tasima, gecici);
    // From here the target may be in place: a worker process that is told to end finishes
    // telling of it first.
    if (yarim_izleniyor.load()) yerlesiyor.store(true);
    if (!hata) fs::rename(gecici, hedef, hata);
    yarim_bitti();
    if (hata) yazilamadi(hedef, yazma_nedeni(hata, hedef, true));
  } catch (...) {
    std::error_code yok_say;
    fs::remove(gecici, yok_say);
    yarim_bitti();
    throw;
  }
}

void guvenli_yaz(const fs::path& hedef, std::string_view baytlar) {
  guvenli_yaz(hedef, [&](const fs::path& gecici) {
    dosyaya_yaz(gecici, [&](const ParcaYazFn& yaz) { yaz(baytlar); });
  });
}

}  // namespace donusum
