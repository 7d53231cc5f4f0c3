// Image data of UDF files; what decodes must come back unchanged through the encoder.
#include <cstdint>
#include <string_view>

#include "udf/base64.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* veri, std::size_t boyut) {
  const auto cozulen =
      donusum::base64_coz(std::string_view(reinterpret_cast<const char*>(veri), boyut));
  if (cozulen && donusum::base64_coz(donusum::base64_kodla(*cozulen)) != cozulen) __builtin_trap();
  return 0;
}
