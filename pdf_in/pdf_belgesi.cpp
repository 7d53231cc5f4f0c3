#include "pdf_in/pdf_belgesi.hpp"

#include "core/dosya.hpp"
#include "core/hatalar.hpp"

namespace donusum {

Bytes dosya_oku(const std::filesystem::path& yol) {
  try {
    return dosyayi_oku(yol);
  } catch (const DonusumHatasi& e) {
    throw PdfHatasi(e.what());
  }
}

std::unique_ptr<PdfBelgesi> pdf_ac(const std::filesystem::path& yol) {
  return pdf_ac(std::make_shared<const Bytes>(dosya_oku(yol)));
}

}  // namespace donusum
