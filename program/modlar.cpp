#include "program/modlar.hpp"

#include <algorithm>
#include <cstdint>

#include "pdf_in/pdf_metin_oku.hpp"
#include "pdf_in/pdf_oku.hpp"
#include "pdf_out/pdf_yaz.hpp"
#include "udf/udf_tahmini.hpp"
#include "word/okuma/docx_oku.hpp"
#include "word/yazma/docx_yaz.hpp"

namespace donusum {

namespace {

// What udf2pdf takes for a file's pictures: what they declare decoded, as far as it can take
// at once. Pictures are decoded when drawn, at most at twice their drawn size, and let go
// with their page; only the small ones stay for the whole document.
std::uint64_t udf2pdf_bellegi(const std::filesystem::path& kaynak) {
  constexpr std::uint64_t EN_COK = std::uint64_t{512} << 20;
  return std::min(udf_resim_bellegi(kaynak), EN_COK);
}

}  // namespace

const std::vector<Mod>& MODLAR() {
  static const std::vector<Mod> modlar = {
      // Only udf2pdf decodes pictures; the other modes read their headers at most.
      {"udf2pdf", "UDF → PDF", ".udf", ".pdf", udf2pdf_cevir, udf2pdf_bellegi},
      {"udf2docx", "UDF → Word", ".udf", ".docx", udf2docx_cevir},
      {"docx2udf", "Word → UDF", ".docx", ".udf", docx2udf_cevir},
      {"pdf2udf", "PDF → UDF", ".pdf", ".udf", pdf2udf_cevir},
  };
  return modlar;
}

const Mod* mod_bul(std::string_view anahtar) {
  for (const Mod& mod : MODLAR())
    if (mod.anahtar == anahtar) return &mod;
  return nullptr;
}

const Mod& METIN_MODU() {
  static const Mod mod = [] {
    Mod m = *mod_bul("pdf2udf");
    m.anahtar = METIN_MODU_ANAHTARI;
    m.fn = pdf2udf_metin_cevir;
    return m;
  }();
  return mod;
}

const Mod* surec_modu_bul(std::string_view anahtar) {
  if (anahtar == METIN_MODU_ANAHTARI) return &METIN_MODU();
  return mod_bul(anahtar);
}

}  // namespace donusum
