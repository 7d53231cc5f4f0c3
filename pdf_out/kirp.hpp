#pragma once
#include <cstddef>
#include <string_view>

namespace donusum {

// The text without Unicode white space (the non-breaking space included) at both ends.
std::string_view kirp(std::string_view s);

// The number of code points of UTF-8 text.
std::size_t kod_noktasi_sayisi(std::string_view s);

}  // namespace donusum
