/*
 * Estimates the memory that a DOCX file's pictures take by going through the zip entries under
 * word/media/ and adding up what resim_bellegi works out from the first bytes of each.
 */
#include "word/okuma/docx_tahmini.hpp"

#include <zip.h>

#include <algorithm>
#include <memory>
#include <string>
#include <string_view>

#include "udf/udf_tahmini.hpp"

namespace donusum {

namespace {
constexpr std::string_view MEDYA = "word/media/";
// Bounds the bytes read whatever the package holds.
constexpr zip_int64_t EN_COK_GIRDI = 10'000;
}  // namespace

std::uint64_t docx_resim_bellegi(const std::filesystem::path& yol) {
  try {
    const ZipPtr arsiv = zip_dosyasi_ac(yol);
    if (!arsiv) return 0;
    std::uint64_t toplam = 0;
    const zip_int64_t n = std::min(zip_get_num_entries(arsiv.get(), 0), EN_COK_GIRDI);
    for (zip_int64_t i = 0; i < n; ++i) {
      const char* ad = zip_get_name(arsiv.get(), static_cast<zip_uint64_t>(i), 0);
      // A name shorter than the prefix simply compares unequal, as substr from 0 cannot go out of
      // range.
      if (!ad || std::string_view(ad).substr(0, MEDYA.size()) != MEDYA) continue;
      std::unique_ptr<zip_file_t, decltype(&zip_fclose)> girdi(
          zip_fopen_index(arsiv.get(), static_cast<zip_uint64_t>(i), 0), &zip_fclose);
      // An entry that cannot be opened adds nothing; the rest still count.
      if (girdi) toplam += resim_bellegi(girdi_basi(girdi.get(), RESIM_BASI));
    }
    return toplam;
  } catch (...) {  // std::bad_alloc, the only thing that can be thrown here
    return 0;
  }
}

}  // namespace donusum
