// udf2pdf (reading and writing a file) on a 100-page court document with a two-line header
// and a footer that shows the page number, against the same document without bands, in one
// run: the two alternate, so that both see the same load. Prints the median time of each and
// their ratio, which must stay at most 1.2.
//   build/bench/pdf_out/bant_bench [RUNS]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "core/model.hpp"
#include "pdf_out/pdf_yaz.hpp"
#include "udf/udf_yaz.hpp"

namespace {

namespace fs = std::filesystem;
using namespace donusum;

// About 100 pages of justified court text.
Document belge(bool bantli) {
  Document b;
  const std::string metin =
      "Davacı vekili dava dilekçesinde özetle; müvekkilinin iş sözleşmesinin haksız şekilde "
      "feshedildiğini, kıdem ve ihbar tazminatlarının ödenmediğini ileri sürerek fazlaya ilişkin "
      "hakları saklı kalmak kaydıyla alacakların yasal faiziyle birlikte tahsilini istemiştir. ";
  for (int i = 0; i < 1950; ++i)
    b.blocks.push_back(make_paragraph({make_segment(metin)}, 3, 0, 0, 30, 0, 6));
  if (bantli) {
    b.headers = {Band{
        {make_paragraph(
             {make_segment("T.C. ANKARA 3. ASLİYE HUKUK MAHKEMESİ", true, false, false, 14)}, 1),
         make_paragraph({make_segment("Esas No: 2024/1234", false, true)}, 2)},
        {}}};
    b.footers = {Band{{make_paragraph({make_segment(" ")}, 2)},
                      {{"pageNumber-spec", "BSP"}, {"pageNumber-foreStr", "Sayfa "}}}};
  }
  return b;
}

double sure(const fs::path& kaynak, const fs::path& hedef) {
  const auto bas = std::chrono::steady_clock::now();
  udf2pdf_cevir(kaynak, hedef, [](const std::string&) {});
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - bas).count();
}

// The pages of a PDF that cairo wrote: its page objects.
int sayfa_sayisi(const fs::path& pdf) {
  std::ifstream f(pdf, std::ios::binary);
  const std::string s((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
  int n = 0;
  for (std::size_t i = s.find("/Type /Page"); i != std::string::npos;
       i = s.find("/Type /Page", i + 1))
    n += s.compare(i, 12, "/Type /Pages") != 0;
  return n;
}

double ortanca(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  const int tur = argc > 1 ? std::max(1, std::atoi(argv[1])) : 15;
  const fs::path klasor = fs::temp_directory_path() / "dorvelin-bant-bench";
  fs::create_directories(klasor);
  const fs::path yalin = klasor / "yalin.udf", bantli = klasor / "bantli.udf",
                 hedef = klasor / "cikti.pdf";
  udf_yaz(belge(false), yalin);
  udf_yaz(belge(true), bantli);
  sure(yalin, hedef);  // warm-up: fonts, caches
  sure(bantli, hedef);
  std::vector<double> a, b;
  for (int i = 0; i < tur; ++i) {
    a.push_back(sure(yalin, hedef));
    b.push_back(sure(bantli, hedef));
  }
  std::ifstream yuk("/proc/loadavg");
  std::string yukler;
  std::getline(yuk, yukler);
  const double ya = ortanca(a), yb = ortanca(b);
  std::printf("udf2pdf, %d sayfa, %d tur (yük: %s)\n", sayfa_sayisi(hedef), tur, yukler.c_str());
  std::printf("  bantsız           %8.1f ms\n", ya);
  std::printf("  üst ve alt bantlı %8.1f ms\n", yb);
  std::printf("  oran              %8.3f (en çok 1.2)\n", yb / ya);
  fs::remove_all(klasor);
  return 0;
}
