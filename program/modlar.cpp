/*
 * Builds the mode table once, on the first call, and finds a mode by comparing keys in table
 * order. The pointer handed out leads into that static table, so callers neither free nor copy it.
 */
#include "program/modlar.hpp"

#include "pdf_in/pdf_oku.hpp"
#include "pdf_out/pdf_yaz.hpp"
#include "word/docx_oku.hpp"
#include "word/docx_yaz.hpp"

namespace donusum {

const std::vector<Mod>& MODLAR() {
  static const std::vector<Mod> modlar = {
      {"udf2pdf", "UDF → PDF", ".udf", ".pdf", _cevir_udf2pdf},
      {"udf2docx", "UDF → Word", ".udf", ".docx", _cevir_udf2docx},
      {"docx2udf", "Word → UDF", ".docx", ".udf", _cevir_docx2udf},
      {"pdf2udf", "PDF → UDF", ".pdf", ".udf", _cevir_pdf2udf},
  };
  return modlar;
}

const Mod* mod_bul(std::string_view anahtar) {
  for (const Mod& mod : MODLAR())
    if (mod.anahtar == anahtar) return &mod;
  return nullptr;
}

}  // namespace donusum
