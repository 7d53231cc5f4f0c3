// content.xml of a UDF file, zipped as a producer would, then read and written back. Inputs
// that start like a ZIP archive are taken as the whole file instead.
#include <cstdint>

#include "core/hatalar.hpp"
#include "tests/fuzz/fuzz_ortak.hpp"
#include "udf/udf_oku.hpp"
#include "udf/udf_yaz.hpp"
#include "core/zip_arsivi.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* veri, std::size_t boyut) {
  using namespace donusum;
  const std::string_view girdi(reinterpret_cast<const char*>(veri), boyut);
  const std::string arsiv =
      girdi.starts_with("PK") ? std::string(girdi) : zip_olustur({{"content.xml", std::string(girdi)}});
  try {
    const UdfList belge = udf_oku(fuzz::girdi_dosyasi(arsiv, ".udf"));
    const auto yeni = fuzz::girdi_dosyasi("", "-yeni.udf");
    udf_yaz(belge, yeni);
    (void)udf_oku(yeni);  // what we write we must read
  } catch (const UdfHatasi&) {
  }
  return 0;
}
