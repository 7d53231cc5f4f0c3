#include "core/toplu_donustur.hpp"

#include <cstdio>
#include <new>
#include <stdexcept>
#include <system_error>

#include "core/hata_nedeni.hpp"
#include "core/hatalar.hpp"
#include "core/yollar.hpp"

namespace donusum {
namespace fs = std::filesystem;

namespace {

bool kaynak_adi_mi(const fs::path& ad, std::string_view uzanti) {
  const std::string kucuk = kucuk_harf(yol_metni(ad));
  return kucuk.ends_with(uzanti) && !kucuk.starts_with("~$");
}

bool dosya_mi(const fs::path& yol) {
  std::error_code hata;
  return fs::is_regular_file(yol, hata);  // follows links, like a user's file manager
}

bool klasor_mu(const fs::path& yol) {
  std::error_code hata;
  return fs::is_directory(yol, hata);
}

// Top-down and depth first: a folder's own files, then each sub-folder with all beneath it.
// Links to folders are not entered; folders that cannot be read are passed over.
void agaci_gez(const fs::path& klasor, const fs::path& oge, std::string_view uzanti,
               std::vector<KaynakCifti>& ciftler) {
  std::vector<fs::path> alt_klasorler;
  std::error_code hata;
  fs::directory_iterator it(klasor, hata), son;
  for (; !hata && it != son; it.increment(hata)) {
    const fs::directory_entry& girdi = *it;
    std::error_code e;
    if (girdi.is_directory(e)) {
      if (!girdi.is_symlink(e)) alt_klasorler.push_back(girdi.path());
    } else if (girdi.is_regular_file(e) && kaynak_adi_mi(girdi.path().filename(), uzanti)) {
      ciftler.emplace_back(girdi.path(), oge);
    }
  }
  for (const fs::path& alt : alt_klasorler) agaci_gez(alt, oge, uzanti, ciftler);
}

// Absolute and lexically normal, without a trailing separator: what relative paths start from.
fs::path duz_mutlak(const fs::path& yol) {
  fs::path p = fs::absolute(yol.empty() ? fs::path(".") : yol).lexically_normal();
  if (!p.has_filename() && p != p.root_path()) p = p.parent_path();
  return p;
}

std::string hata_metni(std::exception_ptr hata) { return istisna_nedeni(std::move(hata)); }

}  // namespace

void satir_yaz(const std::string& satir) {
  std::fwrite(satir.data(), 1, satir.size(), stdout);
  std::fputc('\n', stdout);
  std::fflush(stdout);
}

std::vector<KaynakCifti> _kaynaklari_topla(const std::vector<fs::path>& ogeler,
                                           std::string_view uzanti, bool alt_dahil) {
  std::vector<KaynakCifti> ciftler;
  for (const fs::path& oge : ogeler) {
    if (klasor_mu(oge)) {
      if (alt_dahil) {
        agaci_gez(oge, oge, uzanti, ciftler);
      } else {
        // A listing error ends the run here, as the caller must learn of it.
        try {
          for (const fs::directory_entry& girdi : fs::directory_iterator(oge)) {
            const fs::path ad = girdi.path().filename();
            if (dosya_mi(girdi.path()) && kaynak_adi_mi(ad, uzanti))
              ciftler.emplace_back(oge / ad, oge);
          }
        } catch (const fs::filesystem_error& e) {
          throw DonusumHatasi("klasör okunamadı: " + yol_metni(oge) + ": " +
                              sistem_nedeni(e.code(), Islem::okuma));
        }
      }
    } else if (dosya_mi(oge) && kucuk_harf(yol_metni(oge)).ends_with(uzanti)) {
      ciftler.emplace_back(oge, oge.parent_path());
    }
  }
  return ciftler;
}

fs::path _hedef_yolu(const fs::path& kaynak, const fs::path& kok, std::string_view hedef_uzanti,
                     bool yanina) {
  fs::path ad = kaynak.stem();
  ad += utf8_yol(hedef_uzanti);
  if (yanina) return kaynak.parent_path() / ad;

  const fs::path cikti_koku = kok / utf8_yol(HEDEF_KLASOR_ADI().at(std::string(hedef_uzanti)));
  const fs::path goreli = duz_mutlak(kaynak.parent_path()).lexically_relative(duz_mutlak(kok));
  const fs::path klasor = goreli.empty() || goreli == "." ? cikti_koku : cikti_koku / goreli;
  std::error_code hata;
  fs::create_directories(klasor, hata);
  if (hata || !klasor_mu(klasor)) {
    const std::string neden = hata ? sistem_nedeni(hata, Islem::yazma) : "aynı adda bir dosya var";
    throw DonusumHatasi(yol_metni(klasor) + ": " + neden);
  }
  return klasor / ad;
}

Sonuc toplu_donustur(const Mod& mod, const std::vector<fs::path>& ogeler, bool alt_dahil,
                     bool uzerine_yaz, bool yanina, const LogFn& log, const IlerlemeFn& ilerleme,
                     const IptalFn& iptal) {
  const std::vector<KaynakCifti> ciftler = _kaynaklari_topla(ogeler, mod.kaynak, alt_dahil);
  const int n = static_cast<int>(ciftler.size());
  log(mod.ad + ": " + std::to_string(n) + " adet " + mod.kaynak + " bulundu.");

  Sonuc sonuc;
  for (int i = 1; i <= n; ++i) {
    if (iptal && iptal()) {
      log("⛔ İptal edildi.");
      break;
    }
    const auto& [kaynak, kok] = ciftler[i - 1];
    const std::string ad = yol_metni(kaynak.filename());
    fs::path hedef;
    try {
      hedef = _hedef_yolu(kaynak, kok, mod.hedef, yanina);
    } catch (...) {
      ++sonuc.hatali;
      log("  ⚠ " + ad + ": hedef klasör açılamadı: " + hata_metni(std::current_exception()));
      continue;
    }
    std::error_code yok;
    if (fs::exists(hedef, yok) && !uzerine_yaz) {
      ++sonuc.atlanan;
    } else {
      try {
        mod.fn(kaynak, hedef, log);
        ++sonuc.donusturulen;
        log("  ✔ " + ad);
      } catch (...) {
        ++sonuc.hatali;
        log("  ⚠ " + ad + ": " + hata_metni(std::current_exception()));
      }
    }
    if (ilerleme) ilerleme(i, n);
  }

  log("Bitti: " + std::to_string(sonuc.donusturulen) + " dönüştürüldü, " +
      std::to_string(sonuc.atlanan) + " atlandı (hedef zaten var), " +
      std::to_string(sonuc.hatali) + " hata.");
  if (sonuc.donusturulen > 0 && !yanina)
    log("Çıktılar '" + HEDEF_KLASOR_ADI().at(mod.hedef) + "' klasörlerine kaydedildi.");
  return sonuc;
}

}  // namespace donusum
