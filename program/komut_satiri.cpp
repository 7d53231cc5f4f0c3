#include "program/komut_satiri.hpp"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "core/hata_nedeni.hpp"
#include "core/is_butcesi.hpp"
#include "core/toplu_donustur.hpp"
#include "core/yollar.hpp"
#include "program/ac.hpp"
#include "program/alt_surec.hpp"
#include "program/ilerleme_satiri.hpp"
#include "program/kucuk_resim.hpp"
#include "program/modlar.hpp"
#include "program/pdf_oku_modulu.hpp"
#include "program/pdf_yaz_modulu.hpp"
#include "program/pencere.hpp"

#ifdef _WIN32
#include <shellapi.h>
#include <windows.h>
#endif

namespace donusum {
namespace fs = std::filesystem;

std::vector<std::string> argumanlar(int argc, char** argv) {
  std::vector<std::string> sonuc;
#ifdef _WIN32
  (void)argc;
  (void)argv;
  int adet = 0;
  if (wchar_t** genis = CommandLineToArgvW(GetCommandLineW(), &adet)) {
    for (int i = 1; i < adet; ++i) sonuc.push_back(yol_metni(fs::path(genis[i])));
    LocalFree(genis);
  }
#else
  for (int i = 1; i < argc; ++i) sonuc.emplace_back(argv[i]);
#endif
  return sonuc;
}

namespace {

void uyari_yaz(const std::string& arguman, const std::string& neden) {
  const std::string satir = "uyarı: '" + utf8_onar(arguman) + "' " + neden + "; atlandı.\n";
  std::fputs(satir.c_str(), stderr);
}

// What follows the mode: the options (anywhere, until "--") and the chosen paths in order.
struct Calisma {
  bool metin = false;  // --metin: pdf2udf keeps the text editable
  std::vector<std::string> yollar;
};

Calisma argumanlari_ayir(const Mod& mod, const std::vector<std::string>& args) {
  Calisma c;
  bool secenekler = true;
  for (std::size_t i = 1; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (secenekler && a == "--") {
      secenekler = false;
    } else if (secenekler && a == "--metin") {
      if (mod.anahtar == "pdf2udf")
        c.metin = true;
      else
        uyari_yaz(a, "yalnız pdf2udf ile kullanılır");
    } else if (secenekler && a.starts_with("--")) {
      uyari_yaz(a, "bilinmeyen bir seçenek");
    } else {
      c.yollar.push_back(a);
    }
  }
  return c;
}

// The chosen items of a run, in the arguments' order: existing folders, and files of the
// mode's source extension in any letter case. What else was given is named on standard error.
std::vector<fs::path> ogeleri_sec(const Mod& mod, const std::vector<std::string>& yollar) {
  std::vector<fs::path> ogeler;
  for (const std::string& arguman : yollar) {
    const fs::path yol = utf8_yol(arguman);
    std::error_code hata;
    const fs::file_status durum = fs::status(yol, hata);
    if (fs::is_directory(durum)) {
      ogeler.push_back(yol);
    } else if (!fs::exists(durum)) {
      uyari_yaz(arguman, "bulunamadı");
    } else if (!fs::is_regular_file(durum)) {
      uyari_yaz(arguman, "bir dosya ya da klasör değil");
    } else if (!kucuk_harf(yol_metni(yol.filename())).ends_with(mod.kaynak)) {
      uyari_yaz(arguman, "bir " + mod.kaynak + " dosyası değil");
    } else {
      ogeler.push_back(yol);
    }
  }
  return ogeler;
}

// Files convert in worker processes (see alt_surec.hpp), as many as will work at once, also
// for one file: a file that brings its converter down must not end the run before its
// summary. None when there is nothing to convert.
int surec_sayisi(const Mod& mod, const std::vector<fs::path>& ogeler) {
  try {
    const auto dosya = static_cast<int>(_kaynaklari_topla(ogeler, mod.kaynak, true).size());
    return std::min(dosya, cekirdek_sayisi());
  } catch (const std::exception&) {
    return 0;  // the run itself says what went wrong
  }
}

// The mode that runs: with worker processes, those forked from this process once the mode's
// module is loaded, while no thread of the run has started yet.
Mod calisan_mod(const Mod& mod, const std::vector<fs::path>& ogeler) {
  if (!ALT_SURECLER && mod.anahtar != "udf2pdf") return mod;
  const int adet = surec_sayisi(mod, ogeler);
  if (adet == 0) return mod;
  if (mod.hedef == ".pdf") pdf_yaz_modulunu_yukle();
  if (mod.kaynak == ".pdf") pdf_oku_modulunu_yukle();
  const SurecPayi pay = surec_payi(adet);
  return surecli_mod(mod, std::make_shared<HazirSurecler>(mod, adet, pay), pay);
}


}  // namespace

int komut_satiri(const std::vector<std::string>& args, const std::function<int()>& pencere_ac) {
#ifdef _WIN32
  SetConsoleOutputCP(CP_UTF8);  // the log is UTF-8; a console that cannot show it is skipped
#endif
  if (args.empty()) return pencere_ac();
  if (args[0] == "--help" || args[0] == "-h") {
    std::fputs((std::string(KULLANIM) + "\n" + YARDIM).c_str(), stdout);
    return 0;
  }
  if (args[0] == "--version") {
    satir_yaz("dorvelin " DORVELIN_SURUM);
    return 0;
  }
  if (args[0] == "--ac" && args.size() == 2) return ac_komutu(args[1], hatayi_goster);
  if (args[0] == "--kucuk-resim" && args.size() == 4)
    return kucuk_resim_komutu(args[1], args[2], args[3]);
  if (args[0] == ALT_SUREC_ARGUMANI)
    return alt_surec_komutu(args,
                            [](const std::string& anahtar) { return surec_modu_bul(anahtar); });
  // Files and folders without a mode (a file manager's "Open with"): the window opens with
  // them in its list.
  {
    std::error_code hata;
    if (!mod_bul(args[0]) && fs::exists(utf8_yol(args[0]), hata)) return pencere_ac();
  }
  const Mod* mod = args.size() >= 2 ? mod_bul(args[0]) : nullptr;
  if (!mod) {
    satir_yaz(KULLANIM);
    return 0;
  }
  const Calisma calisma = argumanlari_ayir(*mod, args);
  if (calisma.metin) mod = &METIN_MODU();
  const std::vector<fs::path> ogeler = ogeleri_sec(*mod, calisma.yollar);
  const Mod calisan = calisan_mod(*mod, ogeler);
  // On a terminal, a line on standard error shows how far the run is; the log on standard
  // output is the same either way.
  IlerlemeSatiri satir(ilerleme_akisi());
  const LogFn log = [&](const std::string& s) {
    satir.sil();
    satir_yaz(s);
    satir.goster();
  };
  try {
    toplu_donustur(
        calisan, ogeler, true, false, false, log, [&](int i, int n) { satir.dosya(i, n); }, {},
        [&](int s, int t) { satir.sayfa(s, t); });
  } catch (const std::exception& e) {
    satir.sil();
    satir_yaz("⛔ " + istisna_nedeni(std::current_exception()));
  }
  satir.sil();
  return 0;
}

}  // namespace donusum
