#include "pdf_out/fontlar.hpp"

#include <fontconfig/fontconfig.h>
#include <pango/pango.h>
#include <pango/pangocairo.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string_view>

#include "pdf_out/pdf_paragraf.hpp"

namespace donusum {
namespace fs = std::filesystem;

namespace {

constexpr std::string_view AILE = "UdfArial";
constexpr std::array<const char*, 4> DOSYALAR = {"arial.ttf", "arialbd.ttf", "ariali.ttf",
                                                 "arialbi.ttf"};
// Without the Windows files the text is set in Liberation Sans, metrically Arial's twin,
// registered from its own files under a name of our own so that no alias of the machine's
// fontconfig set-up (Helvetica to Nimbus Sans, to DejaVu Serif, ...) can move it. A family
// name of the files themselves matters too: Pango measures a font's metrics with the font's
// own first family, and under our name those find the fonts already looked up.
constexpr std::string_view YEDEK_AILE = "UdfLiberation";
constexpr const char* YEDEK_KAYNAK = "Liberation Sans";

// The four files in the order regular, bold, italic, bold italic.
using Yuzler = std::array<std::string, 4>;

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

std::string_view fc_metni(const FcPattern* desen, const char* alan) {
  FcChar8* deger = nullptr;
  if (FcPatternGetString(desen, alan, 0, &deger) != FcResultMatch || !deger) return {};
  return reinterpret_cast<const char*>(deger);
}

std::optional<Yuzler> windows_arial() {
  Yuzler yollar;
  const fs::path klasor = font_klasoru();
  for (std::size_t i = 0; i < DOSYALAR.size(); ++i) {
    yollar[i] = fc_yolu(klasor / DOSYALAR[i]);
    std::error_code hata;
    if (!fs::is_regular_file(klasor / DOSYALAR[i], hata)) return std::nullopt;
  }
  return yollar;
}

// The installed Liberation Sans files. Listing compares the fonts' own family names, so no
// substitution rule takes part; of several versions of a face the newest wins.
std::optional<Yuzler> liberation_sans(FcConfig* ayar) {
  FcPattern* desen = FcPatternCreate();
  FcPatternAddString(desen, FC_FAMILY, reinterpret_cast<const FcChar8*>(YEDEK_KAYNAK));
  FcObjectSet* alanlar =
      FcObjectSetBuild(FC_FILE, FC_WEIGHT, FC_SLANT, FC_FONTVERSION, FC_FONTFORMAT, nullptr);
  FcFontSet* liste = FcFontList(ayar, desen, alanlar);
  FcObjectSetDestroy(alanlar);
  FcPatternDestroy(desen);
  if (!liste) return std::nullopt;
  Yuzler yollar;
  std::array<int, 4> surum{-1, -1, -1, -1};
  for (int i = 0; i < liste->nfont; ++i) {
    const FcPattern* yuz = liste->fonts[i];
    int kalinlik = 0, egim = 0, surumu = 0;
    if (fc_metni(yuz, FC_FONTFORMAT) != "TrueType" ||
        FcPatternGetInteger(yuz, FC_WEIGHT, 0, &kalinlik) != FcResultMatch ||
        FcPatternGetInteger(yuz, FC_SLANT, 0, &egim) != FcResultMatch)
      continue;
    FcPatternGetInteger(yuz, FC_FONTVERSION, 0, &surumu);
    const bool kalin = kalinlik == FC_WEIGHT_BOLD, duz = kalinlik == FC_WEIGHT_REGULAR;
    const bool italik = egim == FC_SLANT_ITALIC, dik = egim == FC_SLANT_ROMAN;
    if (!(kalin || duz) || !(italik || dik)) continue;
    const std::size_t rol = (kalin ? 1 : 0) + (italik ? 2 : 0);
    const std::string_view dosya = fc_metni(yuz, FC_FILE);
    if (dosya.empty()) continue;
    if (surumu > surum[rol] || (surumu == surum[rol] && dosya < yollar[rol])) {
      surum[rol] = surumu;
      yollar[rol] = dosya;
    }
  }
  FcFontSetDestroy(liste);
  for (const std::string& yol : yollar)
    if (yol.empty()) return std::nullopt;
  return yollar;
}

bool kurallari_yukle(FcConfig* ayar, const std::string& kurallar) {
  const std::string belge = "<?xml version=\"1.0\"?><fontconfig>" + kurallar + "</fontconfig>";
  return FcConfigParseAndLoadFromMemory(ayar, reinterpret_cast<const FcChar8*>(belge.c_str()),
                                        FcTrue) == FcTrue;
}

// Whether fontconfig read the file as a TrueType font into the application fonts.
bool truetype_eklendi(FcConfig* ayar, std::string_view yol) {
  const FcFontSet* eklenenler = FcConfigGetFonts(ayar, FcSetApplication);
  for (int i = 0; eklenenler && i < eklenenler->nfont; ++i)
    if (fc_metni(eklenenler->fonts[i], FC_FILE) == yol)
      return fc_metni(eklenenler->fonts[i], FC_FONTFORMAT) == "TrueType";
  return false;
}

// Adds the four files to the process's fontconfig set-up as the family `aile`: one
// configuration parsed once, which Pango's font maps read, and system fonts still serve as
// fallback for the characters the family lacks.
bool dosyalari_kaydet(FcConfig* ayar, std::string_view aile, const Yuzler& yollar) {
  // The family name is prepended at scan time: replacing it would hide the faces' own
  // style names from the matcher.
  std::string kurallar;
  for (const std::string& yol : yollar)
    kurallar += "<match target=\"scan\"><test name=\"file\"><string>" + _kacir(yol) +
                "</string></test><edit name=\"family\" mode=\"prepend\"><string>" +
                std::string(aile) + "</string></edit></match>";
  bool tamam = kurallari_yukle(ayar, kurallar);
  for (const std::string& yol : yollar)
    tamam = tamam && FcConfigAppFontAddFile(ayar, reinterpret_cast<const FcChar8*>(yol.c_str())) &&
            truetype_eklendi(ayar, yol);
  return tamam;
}

Kayit kaydet() {
  Kayit kayit;
  FcConfig* ayar = FcConfigGetCurrent();
  if (!ayar) return kayit;
  if (const auto arial = windows_arial(); arial && dosyalari_kaydet(ayar, AILE, *arial)) {
    kayit.aile = AILE;
  } else if (const auto yedek = liberation_sans(ayar);
             yedek && dosyalari_kaydet(ayar, YEDEK_AILE, *yedek)) {
    kayit.aile = YEDEK_AILE;
  }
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
  // Kept for the thread's life, so that a batch looks each font up once and not once per
  // file; Pango's maps must not be shared between threads.
  struct Harita {
    PangoFontMap* harita = pango_cairo_font_map_new_for_font_type(CAIRO_FONT_TYPE_FT);
    ~Harita() { g_object_unref(harita); }
  };
  thread_local Harita harita;
  return PANGO_FONT_MAP(g_object_ref(harita.harita));
}

}  // namespace donusum
