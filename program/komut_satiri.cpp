#include "program/komut_satiri.hpp"

#include <filesystem>
#include <system_error>

#include "core/hata_nedeni.hpp"
#include "core/toplu_donustur.hpp"
#include "core/yollar.hpp"
#include "program/modlar.hpp"

#ifdef _WIN32
#include <windows.h>
#include <shellapi.h>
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

int komut_satiri(const std::vector<std::string>& args, const std::function<int()>& pencere_ac) {
#ifdef _WIN32
  SetConsoleOutputCP(CP_UTF8);  // the log is UTF-8; a console that cannot show it is skipped
#endif
  if (args.empty()) return pencere_ac();
  const Mod* mod = args.size() >= 2 ? mod_bul(args[0]) : nullptr;
  if (!mod) {
    satir_yaz(KULLANIM);
    return 0;
  }
  std::vector<fs::path> klasorler;
  for (std::size_t i = 1; i < args.size(); ++i) {
    const fs::path yol = utf8_yol(args[i]);
    std::error_code hata;
    if (fs::is_directory(yol, hata)) klasorler.push_back(yol);
  }
  try {
    toplu_donustur(*mod, klasorler);
  } catch (const std::exception& e) {
    satir_yaz("⛔ " + istisna_nedeni(std::current_exception()));
  }
  return 0;
}

}  // namespace donusum
