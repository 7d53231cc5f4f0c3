#include "program/pencere.hpp"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "core/is_butcesi.hpp"
#include "core/yollar.hpp"
#include "gui/pencere_modulu.hpp"
#include "program/alt_surec.hpp"
#include "program/modlar.hpp"
#include "program/modul.hpp"

#ifdef _WIN32
#include <io.h>
#else
#include <unistd.h>
#endif

namespace donusum {

namespace {

int pencere_hatasi(const std::string& neden) {
  const std::string satir = "⛔ Pencere açılamadı: " + neden + ".\n";
  std::fputs(satir.c_str(), stderr);
  return 1;
}

// Whether the window has a display to open on. Qt aborts without one; a platform chosen in
// QT_QPA_PLATFORM (offscreen, vnc) needs none. Windows and macOS always have one.
bool ekran_var() {
#if defined(_WIN32) || defined(__APPLE__)
  return true;
#else
  const auto ayarli = [](const char* ad) {
    const char* deger = std::getenv(ad);
    return deger && *deger;
  };
  return ayarli("DISPLAY") || ayarli("WAYLAND_DISPLAY") || ayarli("QT_QPA_PLATFORM");
#endif
}

// Whether a window can be shown and nobody reads standard error.
bool masaustunden() {
#ifdef _WIN32
  return !_isatty(_fileno(stderr));
#else
  return !isatty(STDERR_FILENO) && ekran_var();
#endif
}

}  // namespace

void hatayi_goster(const std::string& metin) {
  if (masaustunden()) {
    const Modul modul = modul_yukle("dorvelin_pencere", "pencere modülü", {MESAJ_GIRISI});
    if (modul.tutamac) {
      const auto mesaj = reinterpret_cast<MesajGirisi>(modul_sembolu(modul, MESAJ_GIRISI));
      if (mesaj(DORVELIN_SURUM, "Dorvelin", metin.c_str()) == 0) return;
    }
  }
  std::fputs(("⛔ " + metin + "\n").c_str(), stderr);
}

Sonuc pencere_surucusu(const Mod& mod, const std::vector<std::filesystem::path>& ogeler,
                       const Secenekler& secenekler, const LogFn& log, const IlerlemeFn& ilerleme,
                       const SayfaFn& sayfa) {
  // Every thread that asks has ended when the run returns (it joins its workers), also when
  // it throws.
  std::atomic<bool> bitirildi{false};
  Secenekler se = secenekler;
  se.hemen = [ic = secenekler.hemen, &bitirildi] {
    if (!ic || !ic()) return false;
    if (!bitirildi.exchange(true)) surecleri_bitir();
    return true;
  };
  struct YenidenAc {
    std::atomic<bool>& bitirildi;
    ~YenidenAc() {
      if (bitirildi.load()) surecleri_yeniden_ac();
    }
  } yeniden_ac{bitirildi};
  return toplu_donustur(mod, ogeler, se, log, ilerleme, {}, sayfa);
}

int pencere_ac(int argc, char** argv) {
  if (!ekran_var()) {
    std::fputs(
        "hata: pencere açılamadı: ekran bulunamadı (DISPLAY ayarlı değil). Komut satırı "
        "için: dorvelin --help\n",
        stderr);
    return 1;
  }
  const Modul modul = modul_yukle("dorvelin_pencere", "pencere modülü", {PENCERE_GIRISI});
  if (!modul.tutamac) return pencere_hatasi(modul.hata);
  const auto giris = reinterpret_cast<PencereGirisi>(modul_sembolu(modul, PENCERE_GIRISI));
  // The window's files convert in worker processes too: a file that brings a converter down
  // takes only its own child with it, never the window.
  // The tiles' four modes, then pdf2udf's editable-text road for its check box.
  std::vector<Mod> modlar = MODLAR();
  modlar.push_back(METIN_MODU());
  // The window learns the number of files only at each run: every child may use all cores
  // for its page encoders, as one large PDF needs, at the cost of more threads than cores in
  // a batch of many.
  SurecPayi pay = surec_payi(cekirdek_sayisi());
  pay.cekirdek = 0;
  for (Mod& mod : modlar)
    if (ALT_SURECLER || mod.anahtar == "udf2pdf") mod = surecli_mod(mod, nullptr, pay);
  const Surucu surucu = pencere_surucusu;
  if (giris(DORVELIN_SURUM, argc, argv, &modlar, &surucu) != 0)
    return pencere_hatasi("'" + yol_metni(modul.yol) + "' bu programın sürümüne (" +
                          DORVELIN_SURUM + ") ait değil");
  return 0;
}

}  // namespace donusum
