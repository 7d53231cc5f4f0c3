#include "pdf_out/fontlar.hpp"

#include <fontconfig/fontconfig.h>
#include <pango/pango.h>
#include <pango/pangocairo.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string_view>

#include "pdf_out/pdf_paragraf.hpp"

namespace donusum {
namespace fs = std::filesystem;

namespace {

constexpr std::string_view AILE = "UdfArial";
constexpr std::array<const char*, 4> DOSYALAR = {"arial.ttf", "arialbd.ttf", "ariali.ttf",
                                                 "arialbi.ttf"};

// Written once inside std::call_once, only read afterwards.
struct Kayit {
  std::string aile = "Helvetica";
};

fs::path font_klasoru() {
#ifdef _WIN32
  const wchar_t* windir = _wgetenv(L"WINDIR");
  const fs::path kok = (windir && *windir) ? fs::path(windir) : fs::path(L"C:\\Windows");
#else
  const char* windir = std::getenv("WINDIR");
  const fs::path kok = (windir && *windir)
                           ? fs::path(std::u8string(reinterpret_cast<const char8_t*>(windir)))
                           : fs::path("C:\\Windows");
#endif
  return kok / "Fonts";
}

// fontconfig takes UTF-8 file names; this is the one place a path becomes its C string.
std::string fc_yolu(const fs::path& yol) {
  const std::u8string u8 = yol.u8string();
  return std::string(u8.begin(), u8.end());
}

bool truetype_mi(const std::string& dosya) {
  int adet = 0;
  FcPattern* desen =
      FcFreeTypeQuery(reinterpret_cast<const FcChar8*>(dosya.c_str()), 0, nullptr, &adet);
  if (!desen) return false;
  FcChar8* bicim = nullptr;
  const bool uygun = FcPatternGetString(desen, FC_FONTFORMAT, 0, &bicim) == FcResultMatch &&
                     std::string_view(reinterpret_cast<const char*>(bicim)) == "TrueType";
  FcPatternDestroy(desen);
  return uygun;
}

Kayit kaydet() {
  Kayit kayit;
  std::array<std::string, 4> yollar;
  const fs::path klasor = font_klasoru();
  for (std::size_t i = 0; i < DOSYALAR.size(); ++i) {
    yollar[i] = fc_yolu(klasor / DOSYALAR[i]);
    std::error_code hata;
    if (!fs::is_regular_file(klasor / DOSYALAR[i], hata) || !truetype_mi(yollar[i])) return kayit;
  }
  // The family name is prepended at scan time: replacing it would hide the faces' own
  // style names from the matcher.
  std::string kurallar = "<?xml version=\"1.0\"?><fontconfig>";
  for (const std::string& yol : yollar)
    kurallar += "<match target=\"scan\"><test name=\"file\"><string>" + _kacir(yol) +
                "</string></test><edit name=\"family\" mode=\"prepend\"><string>" +
                std::string(AILE) + "</string></edit></match>";
  kurallar += "</fontconfig>";
  // The faces join the process's fontconfig set-up, which Pango's font maps read: one
  // configuration parsed once, and system fonts still serve as fallback for rare characters.
  FcConfig* ayar = FcConfigGetCurrent();
  if (!ayar) return kayit;
  bool tamam = FcConfigParseAndLoadFromMemory(
                   ayar, reinterpret_cast<const FcChar8*>(kurallar.c_str()), FcTrue) == FcTrue;
  for (const std::string& yol : yollar)
    tamam = tamam && FcConfigAppFontAddFile(ayar, reinterpret_cast<const FcChar8*>(yol.c_str()));
  if (tamam) kayit.aile = AILE;
  return kayit;
}

std::once_flag bir_kez;
const Kayit* kayit_ptr = nullptr;

const Kayit& kayit() {
  std::call_once(bir_kez, [] { kayit_ptr = new Kayit(kaydet()); });
  return *kayit_ptr;
}

}  // namespace

void _fontlari_yukle() { kayit(); }

const std::string& PDF_FONT() { return kayit().aile; }

PangoFontMap* make_font_map() {
  kayit();
  // One map per thread, kept while the thread lives. A fresh map starts two fontconfig threads
  // for every font it meets (Pango 1.50), and files converting at once queue on the C
  // library's lock for thread stacks. The fonts are fixed once registered, so a kept map
  // answers as a new one would.
  thread_local const std::unique_ptr<PangoFontMap, decltype(&g_object_unref)> harita(
      pango_cairo_font_map_new_for_font_type(CAIRO_FONT_TYPE_FT), g_object_unref);
  return PANGO_FONT_MAP(g_object_ref(harita.get()));
}

}  // namespace donusum
