// content.xml of a UDF file, zipped as a producer would, then read and written back, and read
// once more against a character budget it passes, and as a large file is, as content.xml is
// inflated, whole and with its body in groups: where that stream reads the file at all, the
// same document. Inputs
// that start like a ZIP archive are taken as the whole file instead.
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <string_view>

#include "core/hatalar.hpp"
#include "core/zip_arsivi.hpp"
#include "tests/fuzz/fuzz_ortak.hpp"
#include "tests/udf/udf_ortak.hpp"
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
    if (const auto akarak = udf_akarak_oku(yol);
        akarak && test::dokum(*akarak) != test::dokum(belge))
      std::abort();
    // The body in groups, on the first reading and on a pass after it.
    std::vector<Block> ilk, sonraki;
    if (const auto akan = AkanUdf::ac(
            yol, std::numeric_limits<std::size_t>::max(),
            [&](const std::vector<Block>& g) { ilk.insert(ilk.end(), g.begin(), g.end()); },
            [&] { ilk.clear(); }, 0)) {
      const auto gecis = akan->govde();
      while (const std::vector<Block>* g = gecis())
        sonraki.insert(sonraki.end(), g->begin(), g->end());
      if (test::dokum(ilk) != test::dokum(belge.blocks) ||
          test::dokum(sonraki) != test::dokum(belge.blocks))
        std::abort();
    }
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
