/*
 * Converts between paths and UTF-8 text by viewing the same bytes as char or char8_t; only the way
 * to text repairs them.
 */
#include "core/yollar.hpp"

#include "core/utf8.hpp"

namespace donusum {

std::string yol_metni(const std::filesystem::path& yol) {
  const std::u8string u8 = yol.u8string();
  return utf8_onar(std::string_view(reinterpret_cast<const char*>(u8.data()), u8.size()));
}

std::filesystem::path utf8_yol(std::string_view metin) {
  return std::filesystem::path(
      std::u8string(reinterpret_cast<const char8_t*>(metin.data()), metin.size()));
}

}  // namespace donusum
