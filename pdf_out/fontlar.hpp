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
// Liberation Sans files as "UdfLiberation". Runs once per process, whoever calls it first;
// never fails: without either the family stays "Helvetica".
void _fontlari_yukle();

// A reference to the calling thread's font map, which resolves PDF_FONT() and keeps the fonts
// it looked up for the thread's next document; the caller drops it with g_object_unref.
PangoFontMap* make_font_map();

}  // namespace donusum
