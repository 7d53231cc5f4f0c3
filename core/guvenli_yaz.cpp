#include "core/guvenli_yaz.hpp"

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <random>
#include <string>

#include "core/hata_nedeni.hpp"
#include "core/hatalar.hpp"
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

// "~$" keeps the batch driver from ever taking the file as a source; the random part keeps
// two writers of the same target apart. The target's name is kept only as far as the whole
// stays within the 255 bytes a file name may have, so every name the file system allows can
// be written.
fs::path gecici_yol(const fs::path& hedef) {
  constexpr std::size_t EN_UZUN_AD = 255, EKLER = 2 + 1 + 16 + 4;  // "~$", ".", token, ".tmp"
  std::string ad = yol_metni(hedef.filename());
  if (ad.size() > EN_UZUN_AD - EKLER) {
    ad.resize(EN_UZUN_AD - EKLER);
    while (!ad.empty() && (static_cast<unsigned char>(ad.back()) & 0xC0) == 0x80) ad.pop_back();
    if (!ad.empty() && static_cast<unsigned char>(ad.back()) >= 0xC0) ad.pop_back();
  }
  std::random_device kaynak;
  const std::uint64_t sayi = (std::uint64_t{kaynak()} << 32) | kaynak();
  char belirtec[20];
  std::snprintf(belirtec, sizeof belirtec, "%016llx", static_cast<unsigned long long>(sayi));
  return hedef.parent_path() / utf8_yol("~$" + ad + "." + belirtec + ".tmp");
}

// The temporary file of a worker process, in a buffer that a signal handler may read. The path
// is written before `yarim_dolu` is set and cleared after it is unset.
std::atomic<bool> yarim_izleniyor{false}, yarim_dolu{false};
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

void _yazma_kancasi_kur(YazmaKancasi kanca) { yazma_kancasi.store(kanca); }

void yarim_dosyalari_izle() { yarim_izleniyor.store(true); }

const char* yarim_dosya() { return yarim_dolu.load() ? yarim_yol : nullptr; }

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
