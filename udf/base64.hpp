#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace donusum {

// Standard Base64 with "=" padding and no line breaks.
std::string base64_kodla(std::string_view baytlar);

// Decodes standard Base64, skipping characters outside the alphabet (line breaks, spaces).
// None for an incomplete last group, a last group without its "=" or a byte beyond ASCII.
std::optional<std::string> base64_coz(std::string_view metin);

}  // namespace donusum
