#pragma once
// The PDF renderer's module face: Poppler lives in a module of its own, which the program
// loads on the first PDF it opens, so that no other run maps Poppler's libraries. The module
// takes the rest of the converters from the program, so it must be of the program's version.
#include <memory>
#include <string>

#include "core/model.hpp"
#include "core/modul_girisi.hpp"
#include "pdf_in/pdf_belgesi.hpp"

namespace donusum {

inline constexpr const char* PDF_GIRISI = "dorvelin_pdf_ac";

enum PdfGirisSonucu : int {
  pdf_acildi = 0,
  pdf_acilamadi = 1,
  pdf_surum_farkli = 2,
  pdf_bellek = 3
};

// `pdf_ac` across the module's edge, where no exception passes: fills `belge`, or `hata` with
// the reason it could not be opened.
using PdfGirisi = int (*)(const char* surum, const std::shared_ptr<const Bytes>* veri,
                          std::unique_ptr<PdfBelgesi>* belge, std::string* hata);

}  // namespace donusum

DORVELIN_MODUL_GIRISI int dorvelin_pdf_ac(const char* surum,
                                          const std::shared_ptr<const donusum::Bytes>* veri,
                                          std::unique_ptr<donusum::PdfBelgesi>* belge,
                                          std::string* hata);
