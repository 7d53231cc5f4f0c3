// The program's `udf2pdf_cevir`: it takes the place of the PDF writer linked into the tests
// and loads that writer as a module on the first PDF, once for all threads.
#include "program/pdf_yazici_yukleyici.hpp"

#include <exception>
#include <string>

#include "core/hatalar.hpp"
#include "pdf_out/pdf_yaz.hpp"
#include "pdf_out/pdf_yaz_modulu.hpp"
#include "program/modul.hpp"

namespace donusum {

namespace {

// Keeps one set of entry points into the PDF writer's module and forwards the program's calls
// through them. The first call that needs one loads the module, and the result, pointers or an
// error text, serves the later calls. Conversion and thumbnail turn the module's status number
// into a return, a rethrown exception or a PdfHatasi, while font registration does nothing without
// its pointer.
struct PdfYazModulu {
  Udf2PdfGirisi cevir = nullptr;
  FontGirisi fontlar = nullptr;
  KucukResimGirisi kucuk_resim = nullptr;
  std::string hata;
};

const PdfYazModulu& modul() {
  // C++ runs this initialiser once even if several threads arrive together; the others wait for
  // it. A failed load is kept too, so it is not tried again in this process.
  static const PdfYazModulu sonuc = [] {
    PdfYazModulu m;
    const Modul acilan = modul_yukle("dorvelin_pdf_yaz", "PDF yazma modülü",
                                     {PDF_YAZ_GIRISI, FONT_GIRISI, KUCUK_RESIM_GIRISI});
    if (!acilan.tutamac) {
      m.hata = acilan.hata;
      return m;
    }
    m.cevir = reinterpret_cast<Udf2PdfGirisi>(modul_sembolu(acilan, PDF_YAZ_GIRISI));
    m.fontlar = reinterpret_cast<FontGirisi>(modul_sembolu(acilan, FONT_GIRISI));
    m.kucuk_resim = reinterpret_cast<KucukResimGirisi>(modul_sembolu(acilan, KUCUK_RESIM_GIRISI));
    return m;
  }();
  return sonuc;
}

}  // namespace

void pdf_fontlarini_yukle() {
  if (modul().fontlar) modul().fontlar(DORVELIN_SURUM);
}

void pdf_yaz_modulunu_yukle() { modul(); }

void udf2pdf_cevir(const std::filesystem::path& kaynak, const std::filesystem::path& hedef,
                   const LogFn& log) {
  const PdfYazModulu& m = modul();
  if (!m.cevir) throw PdfHatasi(m.hata);
  std::exception_ptr hata;
  // Status 1 means that hata holds the module's exception, which is thrown again here with its own
  // type. Values other than 0 and 1 are reported as a version mismatch.
  switch (m.cevir(DORVELIN_SURUM, &kaynak, &hedef, &log, &hata)) {
    case 0:
      return;
    case 1:
      std::rethrow_exception(hata);
    default:
      throw PdfHatasi("PDF yazma modülü bu programın sürümüne (" DORVELIN_SURUM ") ait değil");
  }
}

std::string udf_kucuk_resim(const std::filesystem::path& kaynak, int boyut) {
  const PdfYazModulu& m = modul();
  if (!m.kucuk_resim) throw PdfHatasi(m.hata);
  std::string png;
  std::exception_ptr hata;
  switch (m.kucuk_resim(DORVELIN_SURUM, &kaynak, boyut, &png, &hata)) {
    case 0:
      return png;
    case 1:
      std::rethrow_exception(hata);
    default:
      throw PdfHatasi("PDF yazma modülü bu programın sürümüne (" DORVELIN_SURUM ") ait değil");
  }
}

}  // namespace donusum
