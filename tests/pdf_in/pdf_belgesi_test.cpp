#include "pdf_in/pdf_belgesi.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "tests/ortak/jpeg_yaz.hpp"
#include "tests/pdf_in/pdf_bombalari.hpp"

#if defined(__linux__)
#include <sys/wait.h>
#endif

namespace donusum {
namespace {

// Small PDFs that reach different parts of Poppler on their first page: a shading (first, the
// quickest to reach a page's graphics state), an embedded font, a standard font found through
// fontconfig, a form field whose look Poppler makes, a JPEG and calibrated colour spaces.
std::vector<std::string> cesitli_pdfler() {
  const std::string helvetica = test::tek_sayfali_pdf(
      200, 100, "BT /F1 12 Tf 10 50 Td (Merhaba) Tj ET", "/Font << /F1 5 0 R >>",
      {"<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>"});
  const std::string form = test::elle_pdf(
      {"<< /Type /Catalog /Pages 2 0 R /AcroForm << /Fields [4 0 R] /NeedAppearances true "
       "/DA (/Helv 10 Tf 0 g) >> >>",
       "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
       "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 100] /Annots [4 0 R] >>",
       "<< /Type /Annot /Subtype /Widget /FT /Tx /T (ad) /V (Ayşe) /Rect [10 10 150 40] "
       "/DA (/Helv 10 Tf 0 g) /P 3 0 R >>"});
  std::vector<unsigned char> pikseller(32 * 32 * 3);
  for (std::size_t i = 0; i < pikseller.size(); ++i)
    pikseller[i] = static_cast<unsigned char>(i * 7);
  const std::string jpeg = test::resimli_sayfa_pdf(test::akis_nesnesi(
      "/Type /XObject /Subtype /Image /Width 32 /Height 32 /ColorSpace /DeviceRGB "
      "/BitsPerComponent 8 /Filter /DCTDecode",
      test::jpeg_yaz(32, 32, JCS_RGB, 3, pikseller, 80)));
  const std::string golge = test::tek_sayfali_pdf(
      200, 100, "/Sh0 sh",
      "/Shading << /Sh0 << /ShadingType 2 /ColorSpace /DeviceRGB /Coords [0 0 200 0] /Function "
      "<< /FunctionType 2 /Domain [0 1] /C0 [1 0 0] /C1 [0 0 1] /N 1 >> >> >>");
  const std::string kalibre = test::tek_sayfali_pdf(
      200, 100, "/C0 cs 50 20 -30 sc 0 0 100 100 re f /C1 cs 0.2 0.5 0.8 sc 100 0 100 100 re f",
      "/ColorSpace << /C0 [/Lab << /WhitePoint [0.9505 1 1.089] /Range [-100 100 -100 100] >>] "
      "/C1 [/CalRGB << /WhitePoint [0.9505 1 1.089] /Gamma [2.2 2.2 2.2] >>] >>");
  return {golge, test::kucuk_metin_pdf(), helvetica, form, jpeg, kalibre};
}

// Opens each PDF on a thread of its own, then renders and reads all first pages at once.
void ayni_anda_ciz(const std::vector<std::string>& pdfler) {
  ASSERT_EQ(pdfler.size(), 15u);
  std::atomic<int> acik{0};
  std::vector<std::thread> iscler;
  for (const std::string& pdf : pdfler)
    iscler.emplace_back([&acik, &pdf, n = static_cast<int>(pdfler.size())] {
      const std::unique_ptr<PdfBelgesi> belge = pdf_ac(std::make_shared<const Bytes>(pdf));
      ++acik;
      while (acik.load() < n) std::this_thread::yield();
      EXPECT_GT(belge->ciz(0, 1.0).genislik, 0);
      belge->metin_kutulari(0);
    });
  for (std::thread& t : iscler) t.join();
}

constexpr const char* TEK_TUR = "DORVELIN_ILK_CIZIM_TURU";

// Poppler makes some of its shared state on a process's first renders; without it made
// beforehand, two first renders race (a double free). Each round is therefore a process of its
// own (this test program run again for one round): 15 threads render the same page at once
// (which crashes about one round in seven without the preparation), then 15 threads the
// varied pages. Then a few rounds in this process.
TEST(PdfOkuyucuyuHazirla, AyniAndaIlkCizimler) {
  const std::vector<std::string> cesitli = cesitli_pdfler();
  const std::vector<std::string> ayni(15, cesitli[0]);
  std::vector<std::string> karisik;
  for (std::size_t i = 0; i < 15; ++i) karisik.push_back(cesitli[i % cesitli.size()]);
  if (std::getenv(TEK_TUR)) {
    ayni_anda_ciz(ayni);
    ayni_anda_ciz(karisik);
    return;
  }
#if defined(__linux__)
  const std::string komut = std::string(TEK_TUR) + "=1 '" +
                            std::filesystem::read_symlink("/proc/self/exe").string() +
                            "' --gtest_filter=PdfOkuyucuyuHazirla.AyniAndaIlkCizimler "
                            ">/dev/null 2>&1";
  for (int tur = 0; tur < 40; ++tur) {
    const int durum = std::system(komut.c_str());
    ASSERT_TRUE(WIFEXITED(durum) && WEXITSTATUS(durum) == 0) << "round " << tur << ": " << durum;
  }
#endif
  for (int tur = 0; tur < 3; ++tur) ayni_anda_ciz(karisik);
}

}  // namespace
}  // namespace donusum
