#pragma once
#include <functional>
#include <string>
#include <string_view>

// Pango's own declaration, so that callers need no Pango headers.
typedef struct _PangoFontMap PangoFontMap;

namespace donusum {

// The family of every PDF text: "UdfArial" when the Arial files are found, else
// "UdfLiberation" (the installed Liberation Sans files), else "Helvetica" (whatever
// fontconfig makes of it). Finds the files on first use.
const std::string& PDF_FONT();

// Registers arial.ttf, arialbd.ttf, ariali.ttf and arialbi.ttf from WINDIR\Fonts (default
// C:\Windows) as the family "UdfArial" in the process's fontconfig set-up; with any of them
// missing or no TrueType font, the four Liberation Sans files as "UdfLiberation". Runs once
// per process, whoever calls it first; never fails: without either the family stays
// "Helvetica". A PDF needs it only when its text falls back on the machine's other fonts; the
// window needs it before its toolkit reads the set-up.
void fontlari_yukle();

// Whether the four faces of PDF_FONT() hold every character of `metin` (UTF-8) that makes
// Pango choose a font; spaces, controls, format characters and variation selectors choose
// none.
bool ailede_var(std::string_view metin);

// Where the fonts of one PDF come from while it is made: one of a pool of face sets, each a
// fontconfig set-up with FreeType faces of its own for the four faces, so that no PDF made at
// the same time on another thread shares a face of the family, a size or their locks with it.
// With `yalniz_aile` (the text needs no font but PDF_FONT(), see ailede_var) the set holds the
// four faces alone and nobody waits for fontconfig to read the machine's set-up; otherwise it
// holds that set-up too, for its fallback fonts. When the family has no files of ours, the
// text is set over the process's set-up after fontlari_yukle. The set goes back to the pool
// with the object.
class PdfFontlari {
 public:
  explicit PdfFontlari(bool yalniz_aile);
  ~PdfFontlari();
  PdfFontlari(const PdfFontlari&) = delete;
  PdfFontlari& operator=(const PdfFontlari&) = delete;

  // The map of the thread that lays the PDF out (a new reference, kept between PDFs).
  std::function<PangoFontMap*()> harita() const;

 private:
  struct Takim* takim_ = nullptr;
  bool sistemle_ = false;
};

}  // namespace donusum
