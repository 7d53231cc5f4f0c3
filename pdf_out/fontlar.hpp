#pragma once
#include <string>

// Pango's own declaration, so that callers need no Pango headers.
typedef struct _PangoFontMap PangoFontMap;

namespace donusum {

// The family of every PDF text: "UdfArial" once the Arial files are registered, else
// "UdfLiberation" (the installed Liberation Sans files), else "Helvetica" (whatever
// fontconfig makes of it). Registers the fonts on first use.
const std::string& PDF_FONT();

// Registers arial.ttf, arialbd.ttf, ariali.ttf and arialbi.ttf from WINDIR\Fonts (default
// C:\Windows) as the family "UdfArial"; with any of them missing or no TrueType font, the four
// Liberation Sans faces by their files as "UdfLiberation". Runs once per process, whoever
// calls it first; never fails: without either the family stays "Helvetica".
void _fontlari_yukle();

// The calling thread's font map, which resolves PDF_FONT() and is kept while the thread lives;
// the caller owns one reference to it (g_object_unref) and uses it on this thread only.
PangoFontMap* make_font_map();

}  // namespace donusum
