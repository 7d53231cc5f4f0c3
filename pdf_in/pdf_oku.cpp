#include "pdf_in/pdf_oku.hpp"

#include "core/hatalar.hpp"

namespace donusum {

void _cevir_pdf2udf(const std::filesystem::path&, const std::filesystem::path&, const LogFn&) {
  throw DonusumHatasi("PDF → UDF dönüştürmesi henüz kullanılamıyor");
}

}  // namespace donusum
