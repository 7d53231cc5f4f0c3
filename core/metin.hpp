#pragma once
#include <cstdint>
#include <cstddef>
#include <string>
#include <string_view>

namespace donusum {

// The text without Unicode white space (the non-breaking space included) at both ends.
std::string_view kirp(std::string_view s);

// General number form: at most 6 significant digits, no trailing zeros, exponent below -4 or
// from 6 on (12 -> "12", 42.51968479156494 -> "42.5197", 1234567 -> "1.23457e+06"). Written
// the same whatever the locale, which the window may set to a decimal comma.
std::string genel_sayi(double deger);

// The UTF-8 text with every control character (C0, C1) shown as U+FFFD: a name put into a log
// line can then neither end the line nor start another.
std::string denetimsiz(std::string_view s);

// The 64-bit FNV-1a hash of the bytes: a short name that stands for them.
std::uint64_t fnv1a(std::string_view s);

// The number of code points of UTF-8 text.
std::size_t kod_noktasi_sayisi(std::string_view s);

}  // namespace donusum
