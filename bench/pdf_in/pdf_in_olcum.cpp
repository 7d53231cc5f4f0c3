// Splits the time of pdf2udf on one PDF into rendering, PNG encoding and Base64/ZIP writing,
// and compares the PNG settings on the same rendered pages.
//   pdf_in_olcum BELGE.pdf [SAYFA1.ppm]
// Prints "key value" lines; times in milliseconds, sizes in bytes.
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "pdf_in/pdf_oku.hpp"
#include "pdf_in/png_kodla.hpp"
#include "udf/udf_yaz.hpp"

using namespace donusum;
using Saat = std::chrono::steady_clock;

namespace {

double ms(Saat::time_point t0) {
  return std::chrono::duration<double, std::milli>(Saat::now() - t0).count();
}

void ppm_yaz(const SayfaResmi& r, const std::filesystem::path& yol) {
  std::ofstream f(yol, std::ios::binary);
  f << "P6\n" << r.genislik << " " << r.yukseklik << "\n255\n";
  for (int y = 0; y < r.yukseklik; ++y)
    f.write(reinterpret_cast<const char*>(r.pikseller.data() + r.satir_adimi * y), r.genislik * 3);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "kullanım: %s BELGE.pdf [SAYFA1.ppm]\n", argv[0]);
    return 2;
  }
  const std::filesystem::path yol = argv[1];
  const auto belge = pdf_ac(yol);
  const int n = belge->sayfa_sayisi();
  std::printf("sayfa %d\n", n);

  // Rendering alone, on one thread, over every page; the first pages are kept for encoding.
  constexpr int ORNEK = 10;
  std::vector<SayfaResmi> ornekler;
  auto t0 = Saat::now();
  for (int i = 0; i < n; ++i) {
    SayfaResmi r = belge->ciz(i, SAYFA_OLCEGI);
    if (i < ORNEK) ornekler.push_back(std::move(r));
  }
  std::printf("cizim_ms_sayfa %.2f\n", ms(t0) / n);
  if (argc > 2) ppm_yaz(ornekler.at(0), argv[2]);

  // Each PNG setting, then the per-page choice, on one thread over the same pages.
  const auto& adaylar = PNG_ADAYLARI();
  for (std::size_t a = 0; a < adaylar.size(); ++a) {
    std::size_t bayt = 0;
    t0 = Saat::now();
    for (const SayfaResmi& r : ornekler) bayt += png_kodla(r, adaylar[a]).size();
    std::printf("png_aday%zu_ms_sayfa %.2f\npng_aday%zu_bayt_sayfa %zu\n", a,
                ms(t0) / static_cast<double>(ornekler.size()), a, bayt / ornekler.size());
  }
  std::size_t bayt = 0;
  t0 = Saat::now();
  for (const SayfaResmi& r : ornekler) bayt += png_kodla(r).size();
  std::printf("png_secimli_ms_sayfa %.2f\npng_secimli_bayt_sayfa %zu\n",
              ms(t0) / static_cast<double>(ornekler.size()), bayt / ornekler.size());

  // The reader as the converter runs it (encoding on several threads), then the UDF writer.
  t0 = Saat::now();
  const Document okunan = pdf_oku(yol);
  std::printf("pdf_oku_ms_sayfa %.2f\n", ms(t0) / n);
  const auto hedef = std::filesystem::temp_directory_path() / "pdf_in_olcum.udf";
  t0 = Saat::now();
  udf_yaz(okunan, hedef);
  std::printf("udf_yaz_ms_sayfa %.2f\nudf_bayt %ju\n", ms(t0) / n,
              static_cast<std::uintmax_t>(std::filesystem::file_size(hedef)));
  std::filesystem::remove(hedef);
  return 0;
}
