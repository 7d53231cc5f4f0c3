/*
 * Loads a PDF file into shared bytes for the in-memory opener and finds the font of a word's
 * character.
 */
#include "pdf_in/pdf_belgesi.hpp"

#include "core/dosya.hpp"
#include "core/hatalar.hpp"

namespace donusum {

Bytes dosya_oku(const std::filesystem::path& yol) {
  try {
    return dosyayi_oku(yol);
  } catch (const DonusumHatasi& e) {
    throw PdfHatasi(e.what());
  }
}

const std::string* karakter_fontu(const MetinKutusu& k, std::size_t i) {
  // A single entry serves every index, even one past the word's end.
  if (k.font_adlari.size() == 1) return &k.font_adlari.front();
  return i < k.font_adlari.size() ? &k.font_adlari[i] : nullptr;
}

std::unique_ptr<PdfBelgesi> pdf_ac(const std::filesystem::path& yol) {
  return pdf_ac(std::make_shared<const Bytes>(dosya_oku(yol)));
}

}  // namespace donusum
