/*
 * Holds the output folder names in one table, built on first use and then shared.
 */
#include "core/mod.hpp"

namespace donusum {

const std::map<std::string, std::string, std::less<>>& HEDEF_KLASOR_ADI() {
  static const std::map<std::string, std::string, std::less<>> adlar = {
      {".pdf", "PDF DOSYALAR"}, {".docx", "WORD DOSYALAR"}, {".udf", "UDF DOSYALAR"}};
  return adlar;
}

}  // namespace donusum
