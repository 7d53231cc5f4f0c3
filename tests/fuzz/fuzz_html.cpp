// Field values of the data section: character references and mark-up made plain text.
#include <cstdint>
#include <string_view>

#include "udf/html_metne.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* veri, std::size_t boyut) {
  (void)donusum::html_metne(std::string_view(reinterpret_cast<const char*>(veri), boyut));
  return 0;
}
