#include "pdf_out/pdf_yaz.hpp"

#include "core/hatalar.hpp"

namespace donusum {

void _cevir_udf2pdf(const std::filesystem::path&, const std::filesystem::path&, const LogFn&) {
  throw DonusumHatasi("UDF → PDF dönüştürmesi henüz kullanılamıyor");
}

}  // namespace donusum
