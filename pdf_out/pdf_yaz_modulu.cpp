/*
 * Carries calls from the program into the PDF writer. Each entry compares the caller's version
 * string with the module's own before it touches another argument, and answers 2 on a mismatch.
 * Conversion and thumbnail failures are caught and handed over through `hata` with status 1.
 */
#include "pdf_out/pdf_yaz_modulu.hpp"

#include <string_view>

#include "pdf_out/fontlar.hpp"
#include "pdf_out/pdf_yaz.hpp"
#include "udf/udf_oku.hpp"

namespace {
// Null is tested first because a string_view cannot be built from it; the text is compared, not
// the pointers.
bool surumu_mu(const char* surum) { return surum && std::string_view(surum) == DORVELIN_SURUM; }
}  // namespace

DORVELIN_MODUL_GIRISI int dorvelin_udf2pdf(const char* surum, const std::filesystem::path* kaynak,
                                           const std::filesystem::path* hedef,
                                           const donusum::LogFn* log, std::exception_ptr* hata) {
  if (!surumu_mu(surum)) return 2;
  try {
    donusum::udf2pdf_cevir(*kaynak, *hedef, *log);
    return 0;
  } catch (...) {
    *hata = std::current_exception();
    return 1;
  }
}

DORVELIN_MODUL_GIRISI int dorvelin_fontlari_yukle(const char* surum) {
  if (!surumu_mu(surum)) return 2;
  donusum::fontlari_yukle();
  return 0;
}

DORVELIN_MODUL_GIRISI int dorvelin_kucuk_resim(const char* surum,
                                               const std::filesystem::path* kaynak, int boyut,
                                               std::string* png, std::exception_ptr* hata) {
  if (!surumu_mu(surum)) return 2;
  try {
    *png = donusum::kucuk_resim(donusum::udf_oku(*kaynak, donusum::KUCUK_RESIM_KARAKTERI), boyut);
    return 0;
  } catch (...) {
    *hata = std::current_exception();
    return 1;
  }
}
