#pragma once
#include <string>
#include <string_view>

// Symbol fonts (Symbol, Wingdings, Webdings) place their glyphs on plain byte codes, which
// Word stores as such or shifted into the private-use area (U+F020 to U+F0FF).
namespace donusum {

// Whether text in this font shows symbol glyphs instead of its code points.
bool sembol_fontu_mu(std::string_view font);

// The Unicode text of code `kod` in font `font`: the symbol font's glyph where it is known, the
// code itself (shifted out of the private-use area) in other fonts.
std::string sembol_karakteri(std::string_view font, char32_t kod);

// UTF-8 text in a symbol font with its private-use and byte codes mapped as above; text in
// other fonts unchanged.
std::string sembol_metni(std::string_view font, std::string_view metin);

}  // namespace donusum
