#include "program/komut_satiri.hpp"

#include <algorithm>
#include <atomic>
#include <charconv>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string_view>
#include <system_error>

#include "core/hata_nedeni.hpp"
#include "core/is_butcesi.hpp"
#include "core/metin.hpp"
#include "core/toplu_donustur.hpp"
#include "core/utf8.hpp"
#include "core/yollar.hpp"
#include "program/ac.hpp"
#include "program/alt_surec.hpp"
#include "program/ilerleme_satiri.hpp"
#include "program/kucuk_resim.hpp"
#include "program/modlar.hpp"
#include "program/pdf_okuyucu_yukleyici.hpp"
#include "program/pdf_yazici_yukleyici.hpp"
#include "program/pencere.hpp"

#ifdef _WIN32
#include <shellapi.h>
#include <windows.h>
#else
#include <signal.h>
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

// A usage error: the reason when there is one, then the usage line, on standard error.
int kullanim_hatasi(const std::string& neden = {}) {
  const std::string metin = (neden.empty() ? "" : "hata: " + neden + "\n") + KULLANIM + "\n";
  std::fputs(metin.c_str(), stderr);
  return 2;
}

// Thrown by the option parser for a usage error; the text is the reason.
class KullanimHatasi : public std::runtime_error {
 public:
  using runtime_error::runtime_error;
};

void uyari_yaz(const std::string& arguman, const std::string& neden) {
  const std::string satir = "uyarı: '" + utf8_onar(arguman) + "' " + neden + "; atlandı.\n";
  std::fputs(satir.c_str(), stderr);
}

// What follows the mode: the options (anywhere, until "--") and the chosen paths in order.
struct Calisma {
  bool metin = false;   // --metin: pdf2udf keeps the text editable
  bool sessiz = false;  // -q: only the failures and the summary in the log
  Secenekler secenekler;
  std::vector<std::string> yollar;
};

// N of "-j N": a whole number from 1 on.
int is_sayisi(const std::string& secenek, const std::string& deger) {
  int n = 0;
  const auto [son, hata] = std::from_chars(deger.data(), deger.data() + deger.size(), n);
  if (hata != std::errc() || son != deger.data() + deger.size() || n < 1)
    throw KullanimHatasi("'" + secenek + "' 1 ya da daha büyük bir sayı ister: '" +
                         utf8_onar(deger) + "'");
  return n;
}

Calisma argumanlari_ayir(const Mod& mod, const std::vector<std::string>& args) {
  Calisma c;
  Secenekler& se = c.secenekler;
  bool secenekler = true;
  for (std::size_t i = 1; i < args.size(); ++i) {
    const std::string& a = args[i];
    // The option's value: the next argument, which must be there.
    const auto deger = [&]() -> const std::string& {
      if (i + 1 >= args.size()) throw KullanimHatasi("'" + a + "' bir değer ister");
      return args[++i];
    };
    if (!secenekler || a.size() < 2 || a[0] != '-') {
      c.yollar.push_back(a);
    } else if (a == "--") {
      secenekler = false;
    } else if (a == "--metin") {
      if (mod.anahtar != "pdf2udf") throw KullanimHatasi("'--metin' yalnız pdf2udf ile kullanılır");
      c.metin = true;
    } else if (a == "--uzerine-yaz") {
      se.uzerine_yaz = true;
    } else if (a == "--yanina") {
      se.yanina = true;
    } else if (a == "--alt-klasorsuz") {
      se.alt_dahil = false;
    } else if (a == "-o" || a == "--cikti") {
      const std::string& klasor = deger();
      if (klasor.empty()) throw KullanimHatasi("'" + a + "' bir klasör ister");
      se.cikti = utf8_yol(klasor);
    } else if (a == "-j" || a == "--is") {
      se.isci = is_sayisi(a, deger());
    } else if (a == "-q" || a == "--sessiz") {
      c.sessiz = true;
    } else {
      throw KullanimHatasi("bilinmeyen seçenek '" + utf8_onar(a) + "'");
    }
  }
  if (se.yanina && !se.cikti.empty())
    throw KullanimHatasi("'--yanina' ile '--cikti' birlikte kullanılamaz");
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
// summary. The mode that runs is one with those processes, forked from this process once the
// mode's module is loaded, while no thread of the run has started yet; the mode itself when
// there is nothing to convert.
Mod calisan_mod(const Mod& mod, std::size_t dosya, const Secenekler& se) {
  if (!ALT_SURECLER && mod.anahtar != "udf2pdf") return mod;
  const int adet =
      static_cast<int>(std::min<std::size_t>(dosya, se.isci > 0 ? se.isci : cekirdek_sayisi()));
  if (adet == 0) return mod;
  if (mod.hedef == ".pdf") pdf_yaz_modulunu_yukle();
  if (mod.kaynak == ".pdf") pdf_oku_modulunu_yukle();
  const SurecPayi pay = surec_payi(adet);
  return surecli_mod(mod, std::make_shared<HazirSurecler>(mod, adet, pay), pay);
}

// The signal that interrupted the run, or 0.
std::atomic<int> kesen_sinyal{0};

// The first SIGINT, SIGTERM or SIGHUP abandons the run (see Secenekler::hemen) and ends its
// worker processes, which remove what they were writing; a second ends the program at once.
extern "C" void kesme_isleyicisi(int sinyal) {
  int yok = 0;
  const bool ilk = kesen_sinyal.compare_exchange_strong(yok, sinyal);
  surecleri_bitir();
  if (!ilk) std::_Exit(128 + sinyal);
}

void kesmeyi_yakala() {
#ifdef _WIN32
  for (const int sinyal : {SIGINT, SIGTERM}) std::signal(sinyal, kesme_isleyicisi);
#else
  struct sigaction eylem {};
  eylem.sa_handler = kesme_isleyicisi;
  sigemptyset(&eylem.sa_mask);
  eylem.sa_flags = SA_RESTART;
  for (const int sinyal : {SIGINT, SIGTERM, SIGHUP}) sigaction(sinyal, &eylem, nullptr);
#endif
}

// What -q leaves in the log: the failures (also the converters' own warnings), the cancel
// line and the summary.
bool sessizde_gorunur(const std::string& satir) {
  const std::size_t bas = satir.find_first_not_of(' ');
  if (bas == std::string::npos) return false;
  const std::string_view s = std::string_view(satir).substr(bas);
  return s.starts_with("⚠") || s.starts_with("⛔") || s.starts_with("Bitti: ");
}

}  // namespace

int komut_satiri(const std::vector<std::string>& args, const std::function<int()>& pencere_ac) {
#ifdef _WIN32
  SetConsoleOutputCP(CP_UTF8);  // the log is UTF-8; a console that cannot show it is skipped
#endif
  if (args.empty()) return pencere_ac();
  // Help is asked for anywhere before "--", also after a mode.
  const auto yardim_mi = [](const std::string& a) { return a == "--help" || a == "-h"; };
  const auto son = std::find(args.begin(), args.end(), "--");
  if (std::any_of(args.begin(), son, yardim_mi)) {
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
  const Mod* mod = mod_bul(args[0]);
  if (!mod) {
    if (args[0].size() > 1 && args[0][0] == '-')
      return kullanim_hatasi("bilinmeyen seçenek '" + utf8_onar(args[0]) + "'");
    return kullanim_hatasi();
  }
  Calisma calisma;
  try {
    calisma = argumanlari_ayir(*mod, args);
  } catch (const KullanimHatasi& e) {
    return kullanim_hatasi(e.what());
  }
  if (calisma.yollar.empty()) return kullanim_hatasi();
  if (calisma.metin) mod = &METIN_MODU();
  const std::vector<fs::path> ogeler = ogeleri_sec(*mod, calisma.yollar);
  Secenekler& se = calisma.secenekler;
  // On a terminal, a line on standard error shows how far the run is; the log on standard
  // output is the same either way.
  IlerlemeSatiri satir(ilerleme_akisi());
  se.uyari = [&](const std::string& s) {
    satir.sil();
    std::fputs((s + "\n").c_str(), stderr);
    satir.goster();
  };
  // The sources are collected once, for the workers' count and for the run; a folder that
  // cannot be listed is the run's error, told where the run would tell it.
  std::optional<Kaynaklar> kaynaklar;
  std::exception_ptr toplama_hatasi;
  try {
    kaynaklar = kaynaklari_bul(*mod, ogeler, se);
  } catch (...) {
    toplama_hatasi = std::current_exception();
  }
  const Mod calisan = calisan_mod(*mod, kaynaklar ? kaynaklar->ciftler.size() : 0, se);
  const LogFn log = [&](const std::string& s) {
    if (calisma.sessiz && !sessizde_gorunur(s)) return;
    satir.sil();
    satir_yaz(s);
    satir.goster();
  };
  int durum = 0;
  std::atomic<bool> kesildi{false};  // the run heard the signal
  try {
    // From here on an interruption is the run's to handle: the workers and the fork server
    // exist, and files may be under way.
    kesmeyi_yakala();
    // A signal that comes once the run has ended interrupts nothing.
    se.hemen = [&kesildi] {
      if (kesen_sinyal.load() == 0) return false;
      kesildi.store(true);
      return true;
    };
    if (toplama_hatasi) std::rethrow_exception(toplama_hatasi);
    const Sonuc sonuc = toplu_donustur(
        calisan, *kaynaklar, se, log, [&](int i, int n) { satir.dosya(i, n); }, {},
        [&](int s, int t) { satir.sayfa(s, t); });
    if (sonuc.hatali > 0) durum = 1;
  } catch (const std::exception& e) {
    satir.sil();
    satir_yaz("⛔ " + istisna_nedeni(std::current_exception()));
    durum = 1;
  }
  satir.sil();
  if (kesildi.load()) return 128 + kesen_sinyal.load();
  return durum;
}

}  // namespace donusum
