#include "core/guvenli_yaz.hpp"

#include <fstream>
#include <random>
#include <string>
#include <system_error>

#include "core/hatalar.hpp"
#include "core/yollar.hpp"

namespace donusum {
namespace fs = std::filesystem;

namespace {

// "~$" keeps the batch driver from ever taking the file as a source; the random part keeps
// two writers of the same target apart.
fs::path gecici_yol(const fs::path& hedef) {
  std::random_device kaynak;
  fs::path ad = u8"~$";
  ad += hedef.filename();
  ad += "." + std::to_string(kaynak()) + ".tmp";
  return hedef.parent_path() / ad;
}

}  // namespace

void guvenli_yaz(const fs::path& hedef, const std::function<void(const fs::path&)>& yazici) {
  const fs::path gecici = gecici_yol(hedef);
  try {
    yazici(gecici);
    std::error_code hata;
    fs::rename(gecici, hedef, hata);
    if (hata)
      throw DonusumHatasi("hedef dosya yazılamadı: " + yol_metni(hedef.filename()) + ": " +
                          utf8_onar(hata.message()));
  } catch (...) {
    std::error_code yok_say;
    fs::remove(gecici, yok_say);
    throw;
  }
}

void guvenli_yaz(const fs::path& hedef, std::string_view baytlar) {
  guvenli_yaz(hedef, [&](const fs::path& gecici) {
    std::ofstream dosya(gecici, std::ios::binary | std::ios::trunc);
    if (dosya) dosya.write(baytlar.data(), static_cast<std::streamsize>(baytlar.size()));
    dosya.close();
    if (!dosya) throw DonusumHatasi("hedef dosya yazılamadı: " + yol_metni(hedef.filename()));
  });
}

}  // namespace donusum
