#include "core/dosya.hpp"

#include <fstream>
#include <iterator>

#include "core/hatalar.hpp"
#include "core/yollar.hpp"

namespace donusum {

std::string dosyayi_oku(const std::filesystem::path& yol) {
  // Through the standard library, so that Windows paths need no conversion.
  std::ifstream dosya(yol, std::ios::binary);
  if (!dosya) throw DonusumHatasi("dosya açılamadı: " + yol_metni(yol.filename()));
  std::string baytlar{std::istreambuf_iterator<char>(dosya), std::istreambuf_iterator<char>()};
  if (dosya.bad()) throw DonusumHatasi("dosya okunamadı: " + yol_metni(yol.filename()));
  return baytlar;
}

}  // namespace donusum
