/*
 * Refuses every UDF to Word conversion by throwing DonusumHatasi before touching either path.
 */
#include "word/docx_yaz.hpp"

#include "core/hatalar.hpp"

namespace donusum {

void _cevir_udf2docx(const std::filesystem::path&, const std::filesystem::path&, const LogFn&) {
  throw DonusumHatasi("UDF → Word dönüştürmesi henüz kullanılamıyor");
}

}  // namespace donusum
