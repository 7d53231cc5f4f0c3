#include "pdf_out/fontlar.hpp"

#include <ft2build.h>
#include FT_FREETYPE_H
#include <fontconfig/fontconfig.h>
// after fontconfig.h, whose types it uses
#include <fontconfig/fcfreetype.h>
#include <pango/pango.h>
#include <pango/pangocairo.h>
#include <pango/pangofc-fontmap.h>

#include <array>
#include <atomic>
#include <bitset>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string_view>
#include <vector>

#include "core/xml_kacis.hpp"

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

// Adds the four files to a fontconfig set-up as the family `aile`.
bool dosyalari_kaydet(FcConfig* ayar, std::string_view aile, const Yuzler& yollar) {
  // The family name is prepended at scan time: replacing it would hide the faces' own
  // style names from the matcher.
  std::string kurallar;
  for (const std::string& yol : yollar)
    kurallar += "<match target=\"scan\"><test name=\"file\"><string>" +
                xml_kacir(yol, XmlKacis::yalin) +
                "</string></test><edit name=\"family\" mode=\"prepend\"><string>" +
                std::string(aile) + "</string></edit></match>";
  bool tamam = kurallari_yukle(ayar, kurallar);
  for (const std::string& yol : yollar)
    tamam = tamam && FcConfigAppFontAddFile(ayar, reinterpret_cast<const FcChar8*>(yol.c_str())) &&
            truetype_eklendi(ayar, yol);
  return tamam;
}

// Pango chooses no font for these (its itemizer keeps the font of the text around them).
bool font_secmez(gunichar c) {
  switch (g_unichar_type(c)) {
    case G_UNICODE_CONTROL:
    case G_UNICODE_FORMAT:
    case G_UNICODE_SURROGATE:
    case G_UNICODE_LINE_SEPARATOR:
    case G_UNICODE_PARAGRAPH_SEPARATOR:
      return true;
    case G_UNICODE_SPACE_SEPARATOR:
      return c != 0x1680;
    default:
      return (c >= 0xFE00 && c <= 0xFE0F) || (c >= 0xE0100 && c <= 0xE01EF);
  }
}

// Whether a face fontconfig read is a TrueType font of the family `kaynak` (any family when
// empty), our name standing before its own. Its characters join `ortak`.
bool truetype_yuzu(const FcPattern* desen, std::string_view kaynak, FcCharSet*& ortak) {
  FcChar8* ilk_aile = nullptr;
  FcCharSet* harfler = nullptr;
  const bool uygun =
      fc_metni(desen, FC_FONTFORMAT) == "TrueType" &&
      (kaynak.empty() || (FcPatternGetString(desen, FC_FAMILY, 1, &ilk_aile) == FcResultMatch &&
                          ilk_aile && reinterpret_cast<const char*>(ilk_aile) == kaynak)) &&
      FcPatternGetCharSet(desen, FC_CHARSET, 0, &harfler) == FcResultMatch;
  if (uygun) {
    FcCharSet* kesisim = ortak ? FcCharSetIntersect(ortak, harfler) : FcCharSetCopy(harfler);
    if (ortak) FcCharSetDestroy(ortak);
    ortak = kesisim;
  }
  return uygun;
}

// The files of the PDF family, found without reading the machine's fontconfig set-up where
// they lie where the system's package puts them.
struct Aile {
  std::string ad = "Helvetica";
  std::optional<Yuzler> yollar;
  FcCharSet* harfler = nullptr;  // the characters all four faces hold
  std::bitset<128> ascii;        // of them, or choosing no font, the ASCII ones (the most text)
};

// The set-up of the four faces alone that checking the files made: each file is read once,
// and the first set of the pool takes it.
std::atomic<FcConfig*> hazir_ayar = nullptr;

// Reads the four files into a set-up of their own under the family `ad` and checks that each
// is a TrueType face of `kaynak`.
bool dosyalari_dene(Aile& aile, std::string_view ad, const Yuzler& yollar,
                    std::string_view kaynak) {
  FcConfig* ayar = FcConfigCreate();
  if (!ayar) return false;
  FcCharSet* ortak = nullptr;
  bool tamam = dosyalari_kaydet(ayar, ad, yollar);
  const FcFontSet* yuzler = tamam ? FcConfigGetFonts(ayar, FcSetApplication) : nullptr;
  tamam = yuzler && yuzler->nfont > 0;
  for (int i = 0; tamam && i < yuzler->nfont; ++i)
    tamam = truetype_yuzu(yuzler->fonts[i], kaynak, ortak);
  if (!tamam) {
    if (ortak) FcCharSetDestroy(ortak);
    FcConfigDestroy(ayar);
    return false;
  }
  aile.ad = ad;
  aile.yollar = yollar;
  aile.harfler = ortak;
  for (char32_t c = 0; c < 128; ++c) aile.ascii[c] = font_secmez(c) || FcCharSetHasChar(ortak, c);
  hazir_ayar = ayar;
  return true;
}

Aile aileyi_bul() {
  Aile aile;
  if (const auto arial = windows_arial(); arial && dosyalari_dene(aile, AILE, *arial, ""))
    return aile;
  for (const char* klasor :
       {"/usr/share/fonts/truetype/liberation2", "/usr/share/fonts/truetype/liberation"}) {
    Yuzler yollar;
    const std::array<const char*, 4> adlar = {"Regular", "Bold", "Italic", "BoldItalic"};
    for (std::size_t i = 0; i < adlar.size(); ++i)
      yollar[i] = fc_yolu(fs::path(klasor) / ("LiberationSans-" + std::string(adlar[i]) + ".ttf"));
    std::error_code hata;
    if (fs::is_regular_file(yollar[0], hata) &&
        dosyalari_dene(aile, YEDEK_AILE, yollar, YEDEK_KAYNAK))
      return aile;
  }
  // Elsewhere fontconfig lists them.
  if (FcConfig* ayar = FcConfigGetCurrent())
    if (const auto yedek = liberation_sans(ayar); yedek)
      dosyalari_dene(aile, YEDEK_AILE, *yedek, "");
  return aile;
}

// Written once inside std::call_once, only read afterwards.
std::once_flag aile_bulundu;
const Aile* aile_ptr = nullptr;

const Aile& aile() {
  std::call_once(aile_bulundu, [] { aile_ptr = new Aile(aileyi_bul()); });
  return *aile_ptr;
}

// The four faces join the process's own set-up (fontconfig's current one) once, for the
// window's toolkit and for a PDF without a set of its own.
std::once_flag varsayilana_eklendi;

void varsayilana_ekle() {
  std::call_once(varsayilana_eklendi, [] {
    const Aile& a = aile();
    if (FcConfig* ayar = FcConfigGetCurrent(); ayar && a.yollar)
      dosyalari_kaydet(ayar, a.ad, *a.yollar);
  });
}

// The process's own set-up, chosen once: the machine's, which the window's toolkit and the
// fallback of a PDF without sets read; or, in a run that never opens the window, an empty one
// until a PDF without a set needs the four faces in it. Pango waits for fontconfig to load its
// current set-up before it lays out anything, even over a set-up of its own; with ours current
// that costs nothing, and the PDFs that need fallback fonts bring the machine's set-up
// themselves.
std::once_flag varsayilan_secildi;

void varsayilani_sec(bool sistem) {
  std::call_once(varsayilan_secildi, [sistem] {
    if (sistem || !aile().yollar) {
      varsayilana_ekle();
      return;
    }
    FcConfig* ayar = FcConfigCreate();
    if (!ayar) return;
    FcConfigSetCurrent(ayar);  // takes a reference of its own
    FcConfigDestroy(ayar);
  });
}

// Over the machine's set-up: kept for the thread's life, so that a batch looks each font up
// once and not once per file; Pango's maps must not be shared between threads.
PangoFontMap* sistem_haritasi() {
  struct Harita {
    PangoFontMap* harita = pango_cairo_font_map_new_for_font_type(CAIRO_FONT_TYPE_FT);
    ~Harita() { g_object_unref(harita); }
  };
  thread_local Harita harita;
  return PANGO_FONT_MAP(g_object_ref(harita.harita));
}

PangoFontMap* yeni_harita(FcConfig* ayar) {
  PangoFontMap* harita = pango_cairo_font_map_new_for_font_type(CAIRO_FONT_TYPE_FT);
  pango_fc_font_map_set_config(PANGO_FC_FONT_MAP(harita), ayar);
  return harita;
}

}  // namespace

// A fontconfig set-up whose patterns of the four faces carry FreeType faces of the set's own.
// cairo keys its faces, its sizes and their locks by that face, where it keys a file's by the
// file's name for the whole process. A set holds the four faces alone, or the machine's whole
// set-up besides for text that needs its fallback fonts. Sets are made when more PDFs are
// under way than ever before and live as long as the process: cairo keeps the faces in its
// caches.
struct Takim {
  FcConfig* ayar = nullptr;
  FT_Library kutuphane = nullptr;
  PangoFontMap* harita = nullptr;
};

namespace {

Takim* takim_kur(const Aile& a, bool sistemle) {
  auto* t = new Takim;
  FcConfig* hazir = sistemle ? nullptr : hazir_ayar.exchange(nullptr);
  t->ayar = sistemle ? FcInitLoadConfigAndFonts() : hazir ? hazir : FcConfigCreate();
  bool tamam = t->ayar && FT_Init_FreeType(&t->kutuphane) == 0 &&
               (hazir || dosyalari_kaydet(t->ayar, a.ad, *a.yollar));
  FcFontSet* yuzler = tamam ? FcConfigGetFonts(t->ayar, FcSetApplication) : nullptr;
  for (int i = 0; tamam && yuzler && i < yuzler->nfont; ++i) {
    FcPattern* desen = yuzler->fonts[i];
    int sira = 0;
    FcPatternGetInteger(desen, FC_INDEX, 0, &sira);
    FT_Face yuz = nullptr;
    tamam =
        FT_New_Face(t->kutuphane, std::string(fc_metni(desen, FC_FILE)).c_str(), sira, &yuz) == 0 &&
        FcPatternAddFTFace(desen, FC_FT_FACE, yuz);
  }
  if (!tamam || !yuzler) return nullptr;  // left as it is: cairo may hold a face already
  t->harita = yeni_harita(t->ayar);
  return t;
}

std::mutex havuz_kilidi;
// The sets not lent, of the four faces alone and with the machine's set-up; never freed.
std::array<std::vector<Takim*>, 2>* bos_takimlar = new std::array<std::vector<Takim*>, 2>;

Takim* takim_al(bool sistemle) {
  {
    const std::lock_guard kilit(havuz_kilidi);
    auto& bos = (*bos_takimlar)[sistemle];
    if (!bos.empty()) {
      Takim* t = bos.back();
      bos.pop_back();
      return t;
    }
  }
  const Aile& a = aile();
  return a.yollar ? takim_kur(a, sistemle) : nullptr;
}

}  // namespace

void fontlari_yukle() { varsayilani_sec(true); }

const std::string& PDF_FONT() { return aile().ad; }

bool ailede_var(std::string_view metin) {
  const Aile& a = aile();
  const FcCharSet* harfler = a.harfler;
  if (!harfler) return false;
  const char* p = metin.data();
  const char* const son = p + metin.size();
  while (p < son) {
    if (const auto bayt = static_cast<unsigned char>(*p); bayt < 0x80) {
      if (!a.ascii[bayt]) return false;
      ++p;
      continue;
    }
    const gunichar c = g_utf8_get_char_validated(p, son - p);
    if (c == static_cast<gunichar>(-1) || c == static_cast<gunichar>(-2)) return false;
    if (!font_secmez(c) && !FcCharSetHasChar(harfler, c)) return false;
    p = g_utf8_next_char(p);
  }
  return true;
}

PdfFontlari::PdfFontlari(bool yalniz_aile) : sistemle_(!yalniz_aile) {
  varsayilani_sec(false);
  takim_ = takim_al(sistemle_);
}

PdfFontlari::~PdfFontlari() {
  if (!takim_) return;
  const std::lock_guard kilit(havuz_kilidi);
  (*bos_takimlar)[sistemle_].push_back(takim_);
}

std::function<PangoFontMap*()> PdfFontlari::harita() const {
  if (!takim_) {
    varsayilana_ekle();
    return sistem_haritasi;
  }
  PangoFontMap* harita = takim_->harita;
  return [harita] { return PANGO_FONT_MAP(g_object_ref(harita)); };
}

}  // namespace donusum
