#include "core/dosya.hpp"

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <system_error>

#ifdef _WIN32
#include <fstream>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#include "core/hata_nedeni.hpp"
#include "core/hatalar.hpp"

namespace donusum {
namespace fs = std::filesystem;

namespace {

// The most one call reads.
constexpr std::size_t PARCA = std::size_t{8} << 20;

[[noreturn]] void acilamadi(const fs::path& yol, int kod) {
  std::error_code e;
  if (kod == 0) kod = fs::exists(yol, e) ? EIO : ENOENT;
  if (kod == ENOENT)
    throw DonusumHatasi("kaynak dosya bulunamadı (silinmiş ya da taşınmış olabilir)");
  throw DonusumHatasi("kaynak dosya açılamadı: " + errno_nedeni(kod, Islem::okuma));
}

[[noreturn]] void okunamadi(int kod) {
  throw DonusumHatasi("kaynak dosya okunamadı: " + errno_nedeni(kod ? kod : EIO, Islem::okuma));
}

[[noreturn]] void degisti() {
  throw DonusumHatasi("kaynak dosya okunurken değişti (başka bir program hâlâ yazıyor olabilir)");
}

[[noreturn]] void dosya_degil(fs::file_type tur) {
  const char* ne = nullptr;
  switch (tur) {
    case fs::file_type::directory:
      ne = "bir klasör";
      break;
    case fs::file_type::fifo:
      ne = "bir boru (FIFO)";
      break;
    case fs::file_type::block:
    case fs::file_type::character:
      ne = "bir aygıt";
      break;
    case fs::file_type::socket:
      ne = "bir soket";
      break;
    default:
      break;
  }
  if (!ne) throw DonusumHatasi("kaynak bir dosya değil (klasör, aygıt ya da boru)");
  throw DonusumHatasi(std::string("kaynak bir dosya değil, ") + ne);
}

// "20 GB"; below 10 GB in tenths rounded up ("2,1 GB"), so that a size just over the limit
// does not read as the limit itself.
std::string gb_metni(std::uintmax_t bayt) {
  constexpr std::uintmax_t GB = std::uintmax_t{1} << 30;
  if (bayt >= 10 * GB) return std::to_string((bayt + GB / 2) / GB) + " GB";
  const std::uintmax_t onda = (bayt * 10 + GB - 1) / GB;
  std::string metin = std::to_string(onda / 10);
  if (onda % 10 != 0) metin += "," + std::to_string(onda % 10);
  return metin + " GB";
}

void boyu_denetle(std::uintmax_t boy) {
  if (boy > EN_BUYUK_KAYNAK)
    throw DonusumHatasi("dosya çok büyük: " + gb_metni(boy) + " (en çok " +
                        gb_metni(EN_BUYUK_KAYNAK) + " okunur)");
}

// A path that exists and is no regular file is refused.
void tur_denetle(const fs::path& yol) {
  std::error_code e;
  const fs::file_status durum = fs::status(yol, e);
  if (fs::exists(durum) && !fs::is_regular_file(durum)) dosya_degil(durum.type());
}

// The `boy` bytes that `oku` gives (as read(2): the bytes it read, 0 at the end; it throws on
// a fault), then one more asked for: a file that ends early or goes on has changed since it
// was measured. Files that claim no size and hold text (Linux's /proc) show as changing.
template <class Oku>
std::string parca_parca_oku(std::uintmax_t boy, Oku oku) {
  std::string baytlar(static_cast<std::size_t>(boy), '\0');
  std::size_t okunan = 0;
  while (okunan < baytlar.size()) {
    const std::size_t gelen =
        oku(baytlar.data() + okunan, std::min(PARCA, baytlar.size() - okunan));
    if (gelen == 0) degisti();
    okunan += gelen;
  }
  char fazla;
  if (oku(&fazla, 1) != 0) degisti();
  return baytlar;
}

}  // namespace

#ifdef _WIN32

// Through the standard library, which takes the wide path as it is; the streams leave the
// reason of a fault in errno. A pipe or a device has no name among a folder's files there, so
// the check before opening suffices.
std::string dosyayi_oku(const fs::path& yol) {
  tur_denetle(yol);
  errno = 0;
  std::ifstream dosya(yol, std::ios::binary);
  if (!dosya) acilamadi(yol, errno);
  std::error_code e;
  const std::uintmax_t boy = fs::file_size(yol, e);
  if (e) throw DonusumHatasi("kaynak dosya okunamadı: " + sistem_nedeni(e, Islem::okuma));
  boyu_denetle(boy);
  std::string baytlar = parca_parca_oku(boy, [&](char* p, std::size_t n) {
    errno = 0;
    dosya.read(p, static_cast<std::streamsize>(n));
    if (dosya.bad()) okunamadi(errno);
    return static_cast<std::size_t>(dosya.gcount());
  });
  if (fs::file_size(yol, e) != boy && !e) degisti();
  return baytlar;
}

#else

namespace {

fs::file_type tur(mode_t kip) {
  if (S_ISDIR(kip)) return fs::file_type::directory;
  if (S_ISFIFO(kip)) return fs::file_type::fifo;
  if (S_ISCHR(kip)) return fs::file_type::character;
  if (S_ISBLK(kip)) return fs::file_type::block;
  if (S_ISSOCK(kip)) return fs::file_type::socket;
  return fs::file_type::unknown;
}

struct Kapatici {
  int tanitici;
  ~Kapatici() { ::close(tanitici); }
};

}  // namespace

std::string dosyayi_oku(const fs::path& yol) {
  // Without waiting, and checked on what was opened: another file may have taken the name
  // since the folder was listed, and a pipe opened for reading would wait for a writer.
  const int tanitici = ::open(yol.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (tanitici < 0) {
    const int kod = errno;
    tur_denetle(yol);  // a socket refuses to open
    acilamadi(yol, kod);
  }
  const Kapatici kapatici{tanitici};
  struct stat bilgi;
  if (::fstat(tanitici, &bilgi) != 0) okunamadi(errno);
  if (!S_ISREG(bilgi.st_mode)) dosya_degil(tur(bilgi.st_mode));
  const auto boy = static_cast<std::uintmax_t>(bilgi.st_size);
  boyu_denetle(boy);
  // A regular file ignores the flag on most file systems; a lock held by another program
  // would make reads fail at once with it.
  if (const int bayraklar = ::fcntl(tanitici, F_GETFL); bayraklar >= 0)
    ::fcntl(tanitici, F_SETFL, bayraklar & ~O_NONBLOCK);
  std::string baytlar = parca_parca_oku(boy, [&](char* p, std::size_t n) {
    for (;;) {
      const ssize_t gelen = ::read(tanitici, p, n);
      if (gelen >= 0) return static_cast<std::size_t>(gelen);
      if (errno != EINTR) okunamadi(errno);
    }
  });
  if (::fstat(tanitici, &bilgi) == 0 && static_cast<std::uintmax_t>(bilgi.st_size) != boy)
    degisti();
  return baytlar;
}

#endif

}  // namespace donusum
