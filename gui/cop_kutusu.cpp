#include "gui/cop_kutusu.hpp"

#include <cerrno>
#include <cstdlib>
#include <ctime>
#include <string>
#include <system_error>

#include "core/hata_nedeni.hpp"
#include "core/hatalar.hpp"
#include "core/yollar.hpp"

#if defined(_WIN32) || defined(__APPLE__)
#include <QFile>
#include <QString>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace donusum {
namespace fs = std::filesystem;

std::string ic::yol_kodla(const fs::path& yol) {
  static constexpr char ONALTI[] = "0123456789ABCDEF";
  std::string kod;
  for (const unsigned char c : yol_metni(yol)) {
    const bool duz = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                     c == '-' || c == '_' || c == '.' || c == '~' || c == '/';
    if (duz) {
      kod += static_cast<char>(c);
    } else {
      kod += '%';
      kod += ONALTI[c >> 4];
      kod += ONALTI[c & 15];
    }
  }
  return kod;
}

namespace {

[[noreturn]] void tasinamadi(const std::string& neden) {
  throw DonusumHatasi("eski dosya çöp kutusuna taşınamadı: " + neden);
}

}  // namespace

#if defined(_WIN32) || defined(__APPLE__)

CopKaydi cope_tasi(const fs::path& yol) {
  QString yer;
  if (!QFile::moveToTrash(QString::fromStdU16String(yol.u16string()), &yer))
    tasinamadi("sistem dosyayı almadı");
  return {fs::path(yer.toStdU16String()), {}};
}

#else

namespace {

// The home trash of the freedesktop layout.
fs::path ev_cop_kutusu() {
  if (const char* veri = std::getenv("XDG_DATA_HOME"); veri && *veri == '/')
    return fs::path(veri) / "Trash";
  const char* ev = std::getenv("HOME");
  if (!ev || !*ev) return {};
  return fs::path(ev) / ".local" / "share" / "Trash";
}

// The top folder of the file system that holds `yol`: the last of its parents on the same
// device.
fs::path ust_klasor(const fs::path& yol) {
  struct stat bilgi {};
  if (lstat(yol.c_str(), &bilgi) != 0) return {};
  fs::path tepe = yol.parent_path();
  for (fs::path ust = tepe.parent_path(); ust != tepe; ust = tepe.parent_path()) {
    struct stat u {};
    if (stat(ust.c_str(), &u) != 0 || u.st_dev != bilgi.st_dev) break;
    tepe = ust;
  }
  return tepe;
}

// The trash of the file system whose top folder is `tepe`: the shared .Trash/$UID where the
// administrator made it (a real folder with the sticky bit), else .Trash-$UID.
fs::path tepe_cop_kutusu(const fs::path& tepe) {
  const std::string uid = std::to_string(getuid());
  struct stat ortak {};
  if (lstat((tepe / ".Trash").c_str(), &ortak) == 0 && S_ISDIR(ortak.st_mode) &&
      (ortak.st_mode & S_ISVTX))
    return tepe / ".Trash" / uid;
  return tepe / (".Trash-" + uid);
}

std::string silinme_tarihi() {
  const std::time_t simdi = std::time(nullptr);
  std::tm yerel{};
  localtime_r(&simdi, &yerel);
  char metin[32];
  std::strftime(metin, sizeof metin, "%Y-%m-%dT%H:%M:%S", &yerel);
  return metin;
}

// Moves `yol` (absolute) into the trash folder `cop`: the record first, under a name that no
// other file of the trash has, then the file. The errno of the failed step, or 0.
int tasi(const fs::path& yol, const fs::path& cop, CopKaydi& kayit) {
  for (const char* alt : {"", "files", "info"})
    if (mkdir((cop / alt).c_str(), 0700) != 0 && errno != EEXIST) return errno;
  const std::string kok = yol_metni(yol.stem()), uzanti = yol_metni(yol.extension());
  const std::string bilgi_metni =
      "[Trash Info]\nPath=" + ic::yol_kodla(yol) + "\nDeletionDate=" + silinme_tarihi() + "\n";
  for (int i = 1;; ++i) {
    const fs::path ad = utf8_yol(i == 1 ? kok + uzanti : kok + "." + std::to_string(i) + uzanti);
    const fs::path bilgi = cop / "info" / (ad.native() + ".trashinfo");
    // O_EXCL takes the name for this file alone, also against another program trashing now.
    const int fd = open(bilgi.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0 && errno == EEXIST) continue;
    if (fd < 0) return errno;
    const bool yazildi = write(fd, bilgi_metni.data(), bilgi_metni.size()) ==
                         static_cast<ssize_t>(bilgi_metni.size());
    const bool kapandi = close(fd) == 0;
    const fs::path dosya = cop / "files" / ad;
    std::error_code yok;
    if (yazildi && kapandi && fs::symlink_status(dosya, yok).type() != fs::file_type::not_found) {
      unlink(bilgi.c_str());
      continue;
    }
    if (!yazildi || !kapandi || rename(yol.c_str(), dosya.c_str()) != 0) {
      const int hata = yazildi && kapandi ? errno : EIO;
      unlink(bilgi.c_str());
      return hata;
    }
    kayit = {dosya, bilgi};
    return 0;
  }
}

}  // namespace

CopKaydi cope_tasi(const fs::path& yol) {
  std::error_code e;
  const fs::path mutlak = fs::absolute(yol, e).lexically_normal();
  CopKaydi kayit;
  const fs::path ev = ev_cop_kutusu();
  int hata = ev.empty() ? EXDEV : 0;
  if (!ev.empty()) {
    fs::create_directories(ev.parent_path(), e);
    hata = tasi(mutlak, ev, kayit);
  }
  // Another file system: its own trash, as a move into the home one would copy the file.
  if (hata == EXDEV) {
    const fs::path tepe = ust_klasor(mutlak);
    if (tepe.empty()) tasinamadi(errno_nedeni(errno));
    hata = tasi(mutlak, tepe_cop_kutusu(tepe), kayit);
  }
  if (hata != 0) tasinamadi(errno_nedeni(hata));
  return kayit;
}

#endif

bool copten_geri_al(const CopKaydi& kayit, const fs::path& yol) {
  std::error_code hata;
  if (fs::exists(yol, hata)) return false;
  fs::rename(kayit.dosya, yol, hata);
  if (hata) return false;
  if (!kayit.bilgi.empty()) fs::remove(kayit.bilgi, hata);
  return true;
}

}  // namespace donusum
