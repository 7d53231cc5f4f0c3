// Splits the time of pdf2udf on one PDF into rendering, PNG encoding and Base64/ZIP writing,
// and measures the PNG settings on the same rendered pages, per kind of page.
//   pdf_in_olcum BELGE.pdf [SAYFA1.ppm] [--izgara]
// Prints "key value" lines; times in milliseconds, sizes in bytes. --izgara adds every filter at
// a row of levels, each page in the form png_bicimi gives it.
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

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

const char* ad(Suzgec s) {
  switch (s) {
    case Suzgec::yok:
      return "yok";
    case Suzgec::sol:
      return "sol";
    case Suzgec::ust:
      return "ust";
    case Suzgec::ortalama:
      return "ortalama";
    case Suzgec::paeth:
      return "paeth";
    default:
      return "uyarlamali";
  }
}

// Text and drawings, or scans and photographs: the kinds png_ayari tells apart.
const char* tur(const PngAyari& a) { return a.suzgec == Suzgec::yok ? "metin" : "tarama"; }

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "kullanım: %s BELGE.pdf [SAYFA1.ppm] [--izgara]\n", argv[0]);
    return 2;
  }
  const std::filesystem::path yol = argv[1];
  std::string ppm;
  bool izgara = false;
  for (int i = 2; i < argc; ++i) {
    if (std::strcmp(argv[i], "--izgara") == 0)
      izgara = true;
    else
      ppm = argv[i];
  }
  const auto belge = pdf_ac(yol);
  const int n = belge->sayfa_sayisi();
  std::printf("sayfa %d\n", n);

  // Rendering alone, on one thread, over every page; the first pages are kept for encoding.
  constexpr int ORNEK = 16;
  std::vector<SayfaResmi> ornekler;
  auto t0 = Saat::now();
  for (int i = 0; i < n; ++i) {
    SayfaResmi r = belge->ciz(i, sayfa_olcegi(belge->sayfa_boyutu(i)));
    if (i < ORNEK) ornekler.push_back(std::move(r));
  }
  std::printf("cizim_ms_sayfa %.2f\n", ms(t0) / n);
  if (!ppm.empty()) ppm_yaz(ornekler.at(0), ppm);

  std::vector<PngBicimi> bicimler;
  t0 = Saat::now();
  for (const SayfaResmi& r : ornekler) bicimler.push_back(png_bicimi(r));
  std::printf("bicim_ms_sayfa %.2f\n", ms(t0) / static_cast<double>(ornekler.size()));
  std::vector<PngAyari> ayarlar;
  t0 = Saat::now();
  for (std::size_t i = 0; i < ornekler.size(); ++i)
    ayarlar.push_back(png_ayari(ornekler[i], bicimler[i]));
  std::printf("ayar_ms_sayfa %.2f\n", ms(t0) / static_cast<double>(ornekler.size()));
  std::string turler;
  for (std::size_t i = 0; i < ornekler.size(); ++i)
    turler += std::string(bicimler[i].renk_turu == 0 ? "gri" : "rgb") +
              std::to_string(bicimler[i].bit) + "/" + tur(ayarlar[i]) + " ";
  std::printf("sayfalar %s\n", turler.c_str());

  if (izgara) {
    // Per kind of page: bytes and time of every filter at each level, one thread, one band.
    for (const char* t : {"metin", "tarama"}) {
      for (const Suzgec s : {Suzgec::yok, Suzgec::sol, Suzgec::ust, Suzgec::ortalama, Suzgec::paeth,
                             Suzgec::uyarlamali})
        for (const int seviye : {1, 2, 3, 4, 5, 6, 8, 10}) {
          std::size_t bayt = 0, adet = 0;
          t0 = Saat::now();
          for (std::size_t i = 0; i < ornekler.size(); ++i) {
            if (std::strcmp(tur(ayarlar[i]), t) != 0) continue;
            bayt += png_kodla(ornekler[i], {s, seviye}, bicimler[i]).size();
            ++adet;
          }
          if (adet == 0) continue;
          std::printf("izgara %s %s %d ms_sayfa %.2f bayt_sayfa %zu\n", t, ad(s), seviye,
                      ms(t0) / static_cast<double>(adet), bayt / adet);
        }
    }
  }

  // The chosen settings, in one band and in the bands of 15 cores, on one thread.
  for (const int cekirdek : {1, 15}) {
    std::size_t bayt = 0;
    t0 = Saat::now();
    for (const SayfaResmi& r : ornekler)
      bayt +=
          png_kodla(r, bant_sayisi(static_cast<std::size_t>(r.genislik) * r.yukseklik, cekirdek))
              .size();
    std::printf("png_secimli_%dbant_ms_sayfa %.2f\npng_secimli_%dbant_bayt_sayfa %zu\n", cekirdek,
                ms(t0) / static_cast<double>(ornekler.size()), cekirdek, bayt / ornekler.size());
  }

  // The reader as the converter runs it (on several threads), then the UDF writer.
  t0 = Saat::now();
  const Document okunan = pdf_oku(yol);
  std::printf("pdf_oku_ms_sayfa %.2f\n", ms(t0) / n);
  std::size_t png_bayt = 0;
  for (const Block& b : okunan.blocks)
    if (const auto* resim = std::get_if<Image>(&b)) png_bayt += resim->data.size();
  std::printf("png_bayt %zu\n", png_bayt);
  const auto hedef = std::filesystem::temp_directory_path() / "pdf_in_olcum.udf";
  t0 = Saat::now();
  udf_yaz(okunan, hedef);
  std::printf("udf_yaz_ms_sayfa %.2f\nudf_bayt %ju\n", ms(t0) / n,
              static_cast<std::uintmax_t>(std::filesystem::file_size(hedef)));
  std::filesystem::remove(hedef);
  return 0;
}
