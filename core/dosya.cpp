#include "core/dosya.hpp"

#include <cerrno>
#include <fstream>
#include <iterator>
#include <system_error>

#include "core/hata_nedeni.hpp"
#include "core/hatalar.hpp"

namespace donusum {
namespace fs = std::filesystem;

namespace {

[[noreturn]] void acilamadi(const fs::path& yol, int kod) {
  std::error_code e;
  if (kod == 0) kod = fs::exists(yol, e) ? EIO : ENOENT;
  if (kod == ENOENT)
    throw DonusumHatasi("kaynak dosya bulunamadı (silinmiş ya da taşınmış olabilir)");
  throw DonusumHatasi("kaynak dosya açılamadı: " + errno_nedeni(kod, Islem::okuma));
}

}  // namespace

std::string dosyayi_oku(const fs::path& yol) {
  std::error_code e;
  // A folder opens like a file on some platforms and then reads as empty.
  if (fs::is_directory(yol, e)) acilamadi(yol, EISDIR);
  // Through the standard library, so that Windows paths need no conversion; the streams
  // leave the reason in errno.
  errno = 0;
  std::ifstream dosya(yol, std::ios::binary);
  if (!dosya) acilamadi(yol, errno);
  std::error_code once_hata, sonra_hata;
  const std::uintmax_t once = fs::file_size(yol, once_hata);
  errno = 0;
  std::string baytlar{std::istreambuf_iterator<char>(dosya), std::istreambuf_iterator<char>()};
  const int okuma = errno;
  if (dosya.bad())
    throw DonusumHatasi("kaynak dosya okunamadı: " +
                        errno_nedeni(okuma ? okuma : EIO, Islem::okuma));
  // Another program still writing the file makes its size move while we read.
  const std::uintmax_t sonra = fs::file_size(yol, sonra_hata);
  if (!once_hata && (baytlar.size() != once || (!sonra_hata && sonra != once))) {
    if (baytlar.size() < once && okuma != 0 && sonra == once)
      throw DonusumHatasi("kaynak dosya okunamadı: " + errno_nedeni(okuma, Islem::okuma));
    throw DonusumHatasi("kaynak dosya okunurken değişti (başka bir program hâlâ yazıyor olabilir)");
  }
  return baytlar;
}

}  // namespace donusum
