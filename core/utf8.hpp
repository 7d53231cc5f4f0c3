#pragma once
#include <cstddef>
#include <string>
#include <string_view>
#include <utility>

// UTF-8 text: the one place that knows how its bytes are laid out.
namespace donusum {

// Whether the byte continues a sequence (10xxxxxx) rather than starting a code point.
constexpr bool devam_bayti(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// The code point starting at byte i and its length in bytes; a byte that starts no sequence,
// or a sequence that is cut or broken, counts as one code point of its own value.
std::pair<char32_t, std::size_t> utf8_coz(std::string_view s, std::size_t i);

// The first `n` code points of the text (all of it when it has fewer).
std::string_view utf8_basi(std::string_view s, std::size_t n);

// The number of code points: bytes that are no continuation bytes.
std::size_t kod_noktasi_sayisi(std::string_view s);

// Whether the text is valid UTF-8 (no overlong forms, no surrogates, nothing past U+10FFFF).
bool gecerli_utf8(std::string_view s);

// The text with every invalid sequence replaced by U+FFFD, one for each maximal broken prefix.
std::string utf8_onar(std::string_view s);

// Appends one code point as UTF-8.
void utf8_ekle(std::string& s, char32_t c);

}  // namespace donusum
