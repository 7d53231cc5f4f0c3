#include "pdf_in/pdf_metin_oku.hpp"
#include "core/hatalar.hpp"
namespace donusum {
void _cevir_pdf2udf_metin(const std::filesystem::path&, const std::filesystem::path&, const LogFn&) {
  throw PdfHatasi("henüz yok");
}
}
