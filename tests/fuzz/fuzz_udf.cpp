// content.xml of a UDF file, zipped as a producer would, then read and written back, and read
// once more against a character budget it passes. Inputs
// that start like a ZIP archive are taken as the whole file instead.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "core/hatalar.hpp"
#include "core/zip_arsivi.hpp"
#include "tests/fuzz/fuzz_ortak.hpp"
#include "udf/udf_oku.hpp"
#include "udf/udf_yaz.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* veri, std::size_t boyut) {
  using namespace donusum;
  const std::string_view girdi(reinterpret_cast<const char*>(veri), boyut);
  const std::string arsiv = girdi.starts_with("PK")
                                ? std::string(girdi)
                                : zip_olustur({{"content.xml", std::string(girdi)}});
  try {
    const auto yol = fuzz::girdi_dosyasi(arsiv, ".udf");
    const Document belge = udf_oku(yol);
    // Past a character budget the text is counted where it lies: the count is the model's.
    if (const std::size_t n = text_length(belge); n > 0) {
      try {
        (void)udf_oku(yol, n / 2);
        std::abort();
      } catch (const ButceHatasi& e) {
        if (std::string_view(e.what()) != karakter_butcesi_hatasi(n, n / 2).what()) std::abort();
      }
    }
    const auto yeni = fuzz::girdi_dosyasi("", "-yeni.udf");
    udf_yaz(belge, yeni);
    (void)udf_oku(yeni);  // what we write we must read
  } catch (const UdfHatasi&) {
  }
  return 0;
}
