#include "program/modul.hpp"

#include <system_error>

#include "core/utf8.hpp"
#include "core/yollar.hpp"

#ifdef _WIN32
#include <windows.h>
#else
#include <dlfcn.h>
#endif

namespace donusum {
namespace fs = std::filesystem;

namespace {

#ifdef _WIN32

void* ac(const fs::path& yol, std::string& hata) {
  // The module's own folder joins the search for its dependencies (Qt's DLLs beside it).
  HMODULE tutamac = LoadLibraryExW(
      yol.c_str(), nullptr, LOAD_LIBRARY_SEARCH_DLL_LOAD_DIR | LOAD_LIBRARY_SEARCH_DEFAULT_DIRS);
  if (!tutamac)
    hata = std::error_code(static_cast<int>(GetLastError()), std::system_category()).message();
  return tutamac;
}

#else

// The module binds all of its own symbols when it is opened (it is linked so), and a symbol
// it lacks fails here; the libraries it brings bind theirs as they are linked, most at once and
// some (the X libraries under cairo, fontconfig, ...) at their first call, as in a program
// that links them. Binding those at once too would look up some 1400 symbols that a run never
// calls.
void* ac(const fs::path& yol, std::string& hata) {
  void* tutamac = dlopen(yol.c_str(), RTLD_LAZY | RTLD_LOCAL);
  if (!tutamac) {
    const char* neden = dlerror();
    hata = neden ? neden : "bilinmeyen hata";
  }
  return tutamac;
}

#endif

}  // namespace

std::vector<fs::path> modul_yerleri(const fs::path& program, std::string_view ad) {
  const std::string dosya = DORVELIN_MODUL_ONEKI + std::string(ad) + DORVELIN_MODUL_SONEKI;
  const fs::path klasor = program.parent_path();
  return {klasor / dosya, klasor.parent_path() / DORVELIN_MODUL_KLASORU / dosya};
}

Modul modul_yukle(std::string_view ad, std::string_view ne,
                  std::initializer_list<const char*> girisler) {
  Modul modul;
  const std::vector<fs::path> yerler = modul_yerleri(program_dosyasi(), ad);
  for (const fs::path& yer : yerler) {
    std::error_code hata;
    if (fs::is_regular_file(yer, hata)) {
      modul.yol = yer;
      break;
    }
  }
  if (modul.yol.empty()) {
    modul.hata = std::string(ne) + " bulunamadı (";
    for (std::size_t i = 0; i < yerler.size(); ++i)
      modul.hata += (i ? ", " : "") + yol_metni(yerler[i]);
    modul.hata += ")";
    return modul;
  }
  std::string neden;
  modul.tutamac = ac(modul.yol, neden);
  if (!modul.tutamac) {
    modul.hata = std::string(ne) + " yüklenemedi: " + utf8_onar(neden);
    return modul;
  }
  for (const char* giris : girisler)
    if (!modul_sembolu(modul, giris)) {
      modul.tutamac = nullptr;  // stays loaded, unused
      modul.hata = "'" + yol_metni(modul.yol) + "' bir Dorvelin " + std::string(ne) + " değil";
      break;
    }
  return modul;
}

#ifdef _WIN32

void* modul_sembolu(const Modul& modul, const char* ad) {
  return reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(modul.tutamac), ad));
}

fs::path program_dosyasi() {
  std::wstring ad(MAX_PATH, L'\0');
  for (;;) {
    const DWORD n = GetModuleFileNameW(nullptr, ad.data(), static_cast<DWORD>(ad.size()));
    if (n < ad.size()) return fs::path(ad.substr(0, n));
    ad.resize(ad.size() * 2);
  }
}

#else

void* modul_sembolu(const Modul& modul, const char* ad) { return dlsym(modul.tutamac, ad); }

fs::path program_dosyasi() {
  std::error_code hata;
  return fs::read_symlink("/proc/self/exe", hata);
}

#endif

}  // namespace donusum
