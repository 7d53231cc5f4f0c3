/*
 * Turns pdf_ac's result, or the standard exception it throws, into a status code.
 */
#include "pdf_in/pdf_oku_modulu.hpp"

#include <exception>
#include <new>
#include <string_view>

DORVELIN_MODUL_GIRISI int dorvelin_pdf_ac(const char* surum,
                                          const std::shared_ptr<const donusum::Bytes>* veri,
                                          std::unique_ptr<donusum::PdfBelgesi>* belge,
                                          std::string* hata) {
  using namespace donusum;
  // Checked before the other pointers are dereferenced; a null version counts as a mismatch.
  if (!surum || std::string_view(surum) != DORVELIN_SURUM) return pdf_surum_farkli;
  try {
    *belge = pdf_ac(*veri);
    return pdf_acildi;
  } catch (const std::bad_alloc&) {
    // Leaves hata untouched, since filling it could need memory again.
    return pdf_bellek;
  } catch (const std::exception& e) {
    *hata = e.what();
    return pdf_acilamadi;
  }
}
