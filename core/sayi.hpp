#pragma once
#include <optional>
#include <string>
#include <string_view>

// Numbers as the files write them and as we write them back.
namespace donusum {

// General number form: at most 6 significant digits, no trailing zeros, exponent below -4 or
// from 6 on (12 -> "12", 42.51968479156494 -> "42.5197", 1234567 -> "1.23457e+06"). Written
// the same whatever the locale, which the window may set to a decimal comma.
std::string genel_sayi(double deger);

// A finite number in decimal or exponent form, surrounding white space allowed; else none.
std::optional<double> sayi_oku(std::string_view metin);

// A whole number with an optional sign, surrounding white space allowed; none when it is no
// whole number or does not fit.
std::optional<long long> tam_sayi_oku(std::string_view metin);
// The same, but a whole number beyond the range keeps to its end instead of being none.
std::optional<long long> doyan_tam_sayi_oku(std::string_view metin);

}  // namespace donusum
