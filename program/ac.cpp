/*
 * Turns a UDF path into a PDF in the per-user cache and hands that PDF to the desktop. The source
 * path alone decides where the cached PDF lies, and the two files' write times decide whether it
 * is converted again. Only a conversion adds to the cache, so trimming follows it and spares the
 * PDF about to be opened. Failures end in one message through the callback and status 1.
 */
#include "program/ac.hpp"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <system_error>
#include <vector>

#include "core/hata_nedeni.hpp"
#include "core/metin.hpp"
#include "core/yollar.hpp"
#include "program/modlar.hpp"

#ifdef _WIN32
#include <shellapi.h>
#include <windows.h>
#else
#include <spawn.h>
#include <sys/wait.h>

extern char** environ;
#endif

namespace donusum {
namespace fs = std::filesystem;

namespace {

// A short name that stands for the whole path, so that two files of one name stay apart.
std::string yol_kimligi(const fs::path& yol) {
  // Normalising first gives `a/../b.udf` and `b.udf` the same key. Symbolic links are not
  // resolved.
  const std::uint64_t h = fnv1a(yol_metni(fs::absolute(yol).lexically_normal()));
  // Sixteen hex digits and the closing null.
  char metin[17];
  std::snprintf(metin, sizeof metin, "%016llx", static_cast<unsigned long long>(h));
  return metin;
}

// Whether the PDF was made from the file as it is now: it is newer than the file.
bool guncel(const fs::path& pdf, const fs::path& kaynak) {
  std::error_code e1, e2;
  const auto pdf_zamani = fs::last_write_time(pdf, e1);
  const auto kaynak_zamani = fs::last_write_time(kaynak, e2);
  // Equal times count as stale, and a missing PDF sets `e1`, so both lead to a conversion.
  return !e1 && !e2 && fs::is_regular_file(pdf, e1) && pdf_zamani > kaynak_zamani;
}

// Opens the file with the desktop's program for its type; the path goes as an argument of its
// own, never through a shell.
bool masaustunde_ac(const fs::path& dosya) {
#ifdef _WIN32
  // ShellExecuteW reports success as a value above 32.
  return reinterpret_cast<INT_PTR>(
             ShellExecuteW(nullptr, L"open", dosya.c_str(), nullptr, nullptr, SW_SHOWNORMAL)) > 32;
#else
  std::string program = "xdg-open", yol = dosya.native();
  char* argv[] = {program.data(), yol.data(), nullptr};
  pid_t pid = -1;
  if (posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv, environ) != 0) return false;
  int durum = 0;
  // A signal can interrupt the wait, which is then taken up again.
  while (waitpid(pid, &durum, 0) < 0 && errno == EINTR) {
  }
  return WIFEXITED(durum) && WEXITSTATUS(durum) == 0;
#endif
}

}  // namespace

fs::path ic::onbellek_klasoru() {
#ifdef _WIN32
  // A variable set to nothing counts as unset.
  if (const wchar_t* yerel = _wgetenv(L"LOCALAPPDATA"); yerel && *yerel)
    return fs::path(yerel) / "dorvelin";
#else
  if (const char* xdg = std::getenv("XDG_CACHE_HOME"); xdg && *xdg)
    return fs::path(xdg) / "dorvelin";
  if (const char* ev = std::getenv("HOME"); ev && *ev) return fs::path(ev) / ".cache" / "dorvelin";
#endif
  return {};
}

fs::path ic::onbellek_hedefi(const fs::path& klasor, const fs::path& kaynak) {
  fs::path ad = kaynak.stem();
  // Appending keeps inner dots: `a.v2.udf` gives `a.v2.pdf`, where replacing the extension of the
  // stem would give `a.pdf`.
  ad += ".pdf";
  return klasor / yol_kimligi(kaynak) / ad;
}

void ic::onbellegi_kirp(const fs::path& klasor, std::uintmax_t sinir, const fs::path& korunan) {
  struct Girdi {
    fs::path yol;
    fs::file_time_type zaman;
    std::uintmax_t boy;
  };
  std::vector<Girdi> girdiler;
  std::uintmax_t toplam = 0;
  std::error_code e;
  for (fs::recursive_directory_iterator it(klasor, e), son; !e && it != son; it.increment(e)) {
    std::error_code d;
    if (!it->is_regular_file(d)) continue;
    const std::uintmax_t boy = it->file_size(d);
    if (d) continue;
    // The protected file counts towards the total but is never a candidate, so the total can stay
    // above the limit.
    toplam += boy;
    if (it->path() != korunan) girdiler.push_back({it->path(), it->last_write_time(d), boy});
  }
  std::sort(girdiler.begin(), girdiler.end(),
            [](const Girdi& a, const Girdi& b) { return a.zaman < b.zaman; });
  for (const Girdi& g : girdiler) {
    // With a limit of 200 and files of 90 (oldest), 80 and a protected 60, the total of 230 drops
    // to 140 after one removal and the loop stops.
    if (toplam <= sinir) break;
    std::error_code s;
    if (fs::remove(g.yol, s)) {
      toplam -= g.boy;
      fs::remove(g.yol.parent_path(), s);  // its folder, once empty
    }
  }
}

int ac_komutu(const std::string& arguman,
              const std::function<void(const std::string&)>& hata_goster) {
  const fs::path kaynak = utf8_yol(arguman);
  const auto hata = [&](const std::string& neden) {
    hata_goster(denetimsiz(yol_metni(kaynak.filename())) + ": " + neden);
    return 1;
  };
  std::error_code e;
  if (!fs::is_regular_file(kaynak, e)) return hata("dosya bulunamadı");
  if (!kucuk_harf(yol_metni(kaynak.filename())).ends_with(".udf"))
    return hata("bir .udf dosyası değil");
  const fs::path klasor = ic::onbellek_klasoru();
  if (klasor.empty()) return hata("önbellek klasörü bilinmiyor (HOME ayarlı değil)");
  const fs::path hedef = ic::onbellek_hedefi(klasor, kaynak);
  if (!guncel(hedef, kaynak)) {
    fs::create_directories(hedef.parent_path(), e);
    // The error code is tested because the call also returns false when the folder already exists.
    if (e) return hata("önbellek klasörü açılamadı: " + sistem_nedeni(e, Islem::yazma));
    try {
      mod_bul("udf2pdf")->fn(kaynak, hedef, {});
    } catch (...) {
      return hata(istisna_nedeni(std::current_exception()));
    }
    ic::onbellegi_kirp(klasor, ONBELLEK_SINIRI, hedef);
  }
  if (!masaustunde_ac(hedef)) return hata("PDF açılamadı: " + yol_metni(hedef));
  return 0;
}

}  // namespace donusum
