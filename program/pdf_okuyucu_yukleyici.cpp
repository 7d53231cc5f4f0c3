// The program's `pdf_ac`: it takes the place of the Poppler renderer linked into the tests and
// loads that renderer as a module on the first PDF, once for all threads.
#include "program/pdf_okuyucu_yukleyici.hpp"

#include <new>
#include <string>

#include "core/hatalar.hpp"
#include "pdf_in/pdf_oku_modulu.hpp"
#include "program/modul.hpp"

namespace donusum {

namespace {

struct PdfModulu {
  PdfGirisi giris = nullptr;
  std::string hata;
};

PdfModulu yukle() {
  PdfModulu sonuc;
  const Modul modul = modul_yukle("dorvelin_pdf_oku", "PDF okuma modülü", {PDF_GIRISI});
  if (modul.tutamac)
    sonuc.giris = reinterpret_cast<PdfGirisi>(modul_sembolu(modul, PDF_GIRISI));
  else
    sonuc.hata = modul.hata;
  return sonuc;
}

const PdfModulu& yuklu_modul() {
  static const PdfModulu yuklenen = yukle();
  return yuklenen;
}

}  // namespace

void pdf_oku_modulunu_yukle() { yuklu_modul(); }

std::unique_ptr<PdfBelgesi> pdf_ac(std::shared_ptr<const Bytes> veri) {
  const PdfModulu& modul = yuklu_modul();
  if (!modul.giris) throw PdfHatasi(modul.hata);
  std::unique_ptr<PdfBelgesi> belge;
  std::string hata;
  switch (modul.giris(DORVELIN_SURUM, &veri, &belge, &hata)) {
    case pdf_acildi:
      return belge;
    case pdf_bellek:
      throw std::bad_alloc();
    case pdf_surum_farkli:
      throw PdfHatasi("PDF okuma modülü bu programın sürümüne (" DORVELIN_SURUM ") ait değil");
    default:
      throw PdfHatasi(hata);
  }
}

}  // namespace donusum
