/*
 * Turns the byte codes of symbol fonts into Unicode characters that look the same. The font name
 * is first sorted into a family, the family picks a table, and the table gives a character or 0
 * when it knows none. Whole strings take the same path as single codes: each private-use sequence
 * found in the UTF-8 text goes through the single-code function. The tables are constants and no
 * state is kept between calls.
 */
#include "word/okuma/docx_sembol.hpp"

#include <array>
#include <cstdint>

#include "core/utf8.hpp"

namespace donusum {
namespace {

using Tablo = std::array<char32_t, 224>;  // codes 0x20 to 0xFF; 0 where the glyph is unknown

// The Symbol font's encoding.
constexpr Tablo SYMBOL = {
    // 0x20
    U' ',
    U'!',
    U'∀',
    U'#',
    U'∃',
    U'%',
    U'&',
    U'∋',
    U'(',
    U')',
    U'∗',
    U'+',
    U',',
    U'−',
    U'.',
    U'/',
    // 0x30
    U'0',
    U'1',
    U'2',
    U'3',
    U'4',
    U'5',
    U'6',
    U'7',
    U'8',
    U'9',
    U':',
    U';',
    U'<',
    U'=',
    U'>',
    U'?',
    // 0x40
    U'≅',
    U'Α',
    U'Β',
    U'Χ',
    U'Δ',
    U'Ε',
    U'Φ',
    U'Γ',
    U'Η',
    U'Ι',
    U'ϑ',
    U'Κ',
    U'Λ',
    U'Μ',
    U'Ν',
    U'Ο',
    // 0x50
    U'Π',
    U'Θ',
    U'Ρ',
    U'Σ',
    U'Τ',
    U'Υ',
    U'ς',
    U'Ω',
    U'Ξ',
    U'Ψ',
    U'Ζ',
    U'[',
    U'∴',
    U']',
    U'⊥',
    U'_',
    // 0x60
    U'‾',
    U'α',
    U'β',
    U'χ',
    U'δ',
    U'ε',
    U'φ',
    U'γ',
    U'η',
    U'ι',
    U'ϕ',
    U'κ',
    U'λ',
    U'μ',
    U'ν',
    U'ο',
    // 0x70
    U'π',
    U'θ',
    U'ρ',
    U'σ',
    U'τ',
    U'υ',
    U'ϖ',
    U'ω',
    U'ξ',
    U'ψ',
    U'ζ',
    U'{',
    U'|',
    U'}',
    U'∼',
    0,
    // 0x80
    0,
    0,
    0,
    0,
    0,
    0,
    0,
    0,
    0,
    0,
    0,
    0,
    0,
    0,
    0,
    0,
    // 0x90
    0,
    0,
    0,
    0,
    0,
    0,
    0,
    0,
    0,
    0,
    0,
    0,
    0,
    0,
    0,
    0,
    // 0xA0
    U'€',
    U'ϒ',
    U'′',
    U'≤',
    U'⁄',
    U'∞',
    U'ƒ',
    U'♣',
    U'♦',
    U'♥',
    U'♠',
    U'↔',
    U'←',
    U'↑',
    U'→',
    U'↓',
    // 0xB0
    U'°',
    U'±',
    U'″',
    U'≥',
    U'×',
    U'∝',
    U'∂',
    U'•',
    U'÷',
    U'≠',
    U'≡',
    U'≈',
    U'…',
    U'⏐',
    U'⎯',
    U'↵',
    // 0xC0
    U'ℵ',
    U'ℑ',
    U'ℜ',
    U'℘',
    U'⊗',
    U'⊕',
    U'∅',
    U'∩',
    U'∪',
    U'⊃',
    U'⊇',
    U'⊄',
    U'⊂',
    U'⊆',
    U'∈',
    U'∉',
    // 0xD0
    U'∠',
    U'∇',
    U'®',
    U'©',
    U'™',
    U'∏',
    U'√',
    U'⋅',
    U'¬',
    U'∧',
    U'∨',
    U'⇔',
    U'⇐',
    U'⇑',
    U'⇒',
    U'⇓',
    // 0xE0
    U'◊',
    U'〈',
    U'®',
    U'©',
    U'™',
    U'∑',
    U'⎛',
    U'⎜',
    U'⎝',
    U'⎡',
    U'⎢',
    U'⎣',
    U'⎧',
    U'⎨',
    U'⎩',
    U'⎪',
    // 0xF0
    0,
    U'〉',
    U'∫',
    U'⌠',
    U'⎮',
    U'⌡',
    U'⎞',
    U'⎟',
    U'⎠',
    U'⎤',
    U'⎥',
    U'⎦',
    U'⎫',
    U'⎬',
    U'⎭',
    0,
};

// The Wingdings glyphs that documents use as bullets, check boxes and arrows.
struct Glif {
  // The font's byte code, with the private-use shift of 0xF000 already taken off.
  std::uint8_t kod;
  char32_t karakter;
};
// A sparse list, searched from the start; a code that is not in it counts as unknown, so new
// entries can go anywhere as long as their code is not listed yet.
constexpr Glif WINGDINGS[] = {
    {0x21, U'✏'}, {0x22, U'✂'}, {0x28, U'☎'}, {0x2A, U'✉'}, {0x36, U'⌛'}, {0x3F, U'✍'},
    {0x41, U'✌'}, {0x43, U'👍'}, {0x44, U'👎'}, {0x45, U'☜'}, {0x46, U'☞'}, {0x4A, U'☺'},
    {0x4B, U'😐'}, {0x4C, U'☹'}, {0x4E, U'☠'}, {0x52, U'☼'}, {0x54, U'❄'}, {0x58, U'✠'},
    {0x5B, U'☪'}, {0x5C, U'☯'}, {0x6C, U'●'}, {0x6D, U'❍'}, {0x6E, U'■'}, {0x6F, U'□'},
    {0x70, U'◻'}, {0x71, U'❑'}, {0x72, U'❒'}, {0x73, U'⬧'}, {0x74, U'⧫'}, {0x75, U'◆'},
    {0x76, U'❖'}, {0x77, U'⬥'}, {0x78, U'⌧'}, {0x9F, U'•'}, {0xA0, U'▪'}, {0xA1, U'○'},
    {0xA2, U'⭕'}, {0xA7, U'▪'}, {0xA8, U'◻'}, {0xAB, U'★'}, {0xD8, U'➢'}, {0xDF, U'⇦'},
    {0xE0, U'⇨'}, {0xE1, U'⇧'}, {0xE2, U'⇩'}, {0xE8, U'➔'}, {0xEF, U'⇦'}, {0xF0, U'⇨'},
    {0xFB, U'✗'}, {0xFC, U'✓'}, {0xFD, U'☒'}, {0xFE, U'☑'},
};

// diger_sembol stands for symbol fonts that have no table here: their codes must not be read as
// letters, yet no character can be given for them.
enum class Aile { yok, symbol, wingdings, diger_sembol };

// The whole name has to match, so "Wingdings 2" does not fall under Wingdings, whose glyphs
// differ. An empty or unlisted name gives yok.
Aile aile(std::string_view font) {
  const auto esit = [&](std::string_view ad) {
    if (font.size() != ad.size()) return false;
    for (std::size_t i = 0; i < ad.size(); ++i) {
      char c = font[i];
      // Only the font's side is lowered, and only A to Z, so the names handed to esit must be
      // written in lower case.
      if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
      if (c != ad[i]) return false;
    }
    return true;
  };
  if (esit("symbol")) return Aile::symbol;
  if (esit("wingdings")) return Aile::wingdings;
  if (esit("wingdings 2") || esit("wingdings 3") || esit("webdings") || esit("mt extra"))
    return Aile::diger_sembol;
  return Aile::yok;
}

// Returns 0 for no match, which the caller tests for. The range check also keeps the index within
// the 224 entries: code 0xB7 reads entry 0x97, the bullet.
char32_t eslesen(Aile a, char32_t bayt) {
  if (bayt < 0x20 || bayt > 0xFF) return 0;
  if (a == Aile::symbol) return SYMBOL[bayt - 0x20];
  if (a == Aile::wingdings)
    for (const Glif& g : WINGDINGS)
      if (g.kod == bayt) return g.karakter;
  return 0;
}

}  // namespace

bool sembol_fontu_mu(std::string_view font) { return aile(font) != Aile::yok; }

std::string sembol_karakteri(std::string_view font, char32_t kod) {
  // Both stored forms of a code meet here: 0xF0B7 and 0xB7 give 0xB7. Codes outside U+F000 to
  // U+F0FF stay as they are.
  const char32_t bayt = kod >= 0xF000 && kod <= 0xF0FF ? kod - 0xF000 : kod;
  const Aile a = aile(font);
  std::string sonuc;
  // In an ordinary font the shifted code is just the character, so U+F041 comes out as "A".
  if (a == Aile::yok) {
    utf8_ekle(sonuc, bayt);
  } else if (const char32_t k = eslesen(a, bayt)) {
    utf8_ekle(sonuc, k);
  } else {
    // An unknown glyph keeps its private-use code rather than turn into a wrong letter.
    utf8_ekle(sonuc, 0xF000 + bayt);
  }
  return sonuc;
}

std::string sembol_metni(std::string_view font, std::string_view metin) {
  const Aile a = aile(font);
  if (a == Aile::yok) return std::string(metin);
  std::string sonuc;
  for (std::size_t i = 0; i < metin.size();) {
    // U+F020 to U+F0FF is EF 80 A0 to EF 83 BF in UTF-8.
    const auto b = [&](std::size_t j) { return static_cast<unsigned char>(metin[j]); };
    // The length test comes first, so a sequence cut off at the end of the text is copied and not
    // read past. The bytes are compared as unsigned because char may be signed.
    if (i + 2 < metin.size() && b(i) == 0xEF && b(i + 1) >= 0x80 && b(i + 1) <= 0x83 &&
        b(i + 2) >= 0x80 && b(i + 2) <= 0xBF) {
      // Six bits come from each of the last two bytes: EF 82 B7 gives 0xF000 + 0x80 + 0x37 =
      // U+F0B7.
      const char32_t kod = 0xF000 + ((b(i + 1) & 0x3F) << 6) + (b(i + 2) & 0x3F);
      // U+F000 to U+F01F share the first two bytes but lie below the first code of the tables, so
      // they are copied unchanged.
      if (kod >= 0xF020) {
        sonuc += sembol_karakteri(font, kod);
        i += 3;
        continue;
      }
    }
    // Copying byte by byte keeps other multi-byte characters whole, since their bytes follow one
    // another unchanged.
    sonuc += metin[i++];
  }
  return sonuc;
}

}  // namespace donusum
