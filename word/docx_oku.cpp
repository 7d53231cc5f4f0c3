#include "word/docx_oku.hpp"

#include "core/hatalar.hpp"

namespace donusum {

void _cevir_docx2udf(const std::filesystem::path&, const std::filesystem::path&, const LogFn&) {
  throw DonusumHatasi("Word → UDF dönüştürmesi henüz kullanılamıyor");
}

}  // namespace donusum
