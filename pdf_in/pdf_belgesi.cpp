#include "pdf_in/pdf_belgesi.hpp"

#include <fstream>
#include <iterator>

#include "core/hatalar.hpp"
#include "core/yollar.hpp"

namespace donusum {

Baytlar dosya_oku(const std::filesystem::path& yol) {
  std::ifstream dosya(yol, std::ios::binary);
  if (!dosya) throw PdfHatasi("dosya açılamadı: " + yol_metni(yol));
  Baytlar veri{std::istreambuf_iterator<char>(dosya), std::istreambuf_iterator<char>()};
  if (dosya.bad()) throw PdfHatasi("dosya okunamadı: " + yol_metni(yol));
  return veri;
}

std::unique_ptr<PdfBelgesi> pdf_ac(const std::filesystem::path& yol) {
  return pdf_ac(std::make_shared<const Baytlar>(dosya_oku(yol)));
}

}  // namespace donusum
