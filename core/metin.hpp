#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace donusum {

// The text without Unicode white space (the non-breaking space included) at both ends.
std::string_view kirp(std::string_view s);

// The UTF-8 text with every control character (C0, C1) shown as U+FFFD: a name put into a log
// line can then neither end the line nor start another.
std::string denetimsiz(std::string_view s);

// The 64-bit FNV-1a hash of the bytes: a short name that stands for them.
std::uint64_t fnv1a(std::string_view s);

// The text with ASCII capitals lowered; enough for comparing file extensions and names.
std::string kucuk_harf(std::string_view metin);

// ASCII letters compared without regard to case.
bool esit_harf_duyarsiz(std::string_view a, std::string_view b);

}  // namespace donusum
