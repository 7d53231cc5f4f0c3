// The inline mark-up of PDF paragraphs, parsed and laid out into a narrow column.
#include <cstdint>
#include <string>

#include "pdf_out/motor/paragraph.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* veri, std::size_t boyut) {
  using namespace donusum;
  const std::string girdi(reinterpret_cast<const char*>(veri), boyut);
  (void)parse_markup(girdi);
  return 0;
}
