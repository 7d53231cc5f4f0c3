#pragma once
#include <string>

// Pango's own declaration, so that callers need no Pango headers.
typedef struct _PangoFontMap PangoFontMap;

namespace donusum {

// The family of every PDF text: "UdfArial" once the Arial files are registered, else
// "Helvetica" (resolved through fontconfig). Registers the fonts on first use.
const std::string& PDF_FONT();

// Registers arial.ttf, arialbd.ttf, ariali.ttf and arialbi.ttf from WINDIR\Fonts (default
// C:\Windows) as the family "UdfArial". Runs once per process, whoever calls it first; never
// fails: with any file missing or no TrueType font the family stays "Helvetica".
void _fontlari_yukle();

// A fresh font map that resolves PDF_FONT(); the caller owns it (g_object_unref).
PangoFontMap* make_font_map();

}  // namespace donusum
