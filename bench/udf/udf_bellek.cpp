// Peak memory of udf_oku on a 1000-page document, against the size of its content.xml.
// Reads the peak resident size from /proc (Linux); run by scripts/udf_bench.sh.
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>

#include "bench/udf/belge_uret.hpp"
#include "core/dosya.hpp"
#include "core/zip_arsivi.hpp"
#include "udf/udf_oku.hpp"
#include "udf/udf_yaz.hpp"

namespace {

long tepe_kb() {
  std::ifstream durum("/proc/self/status");
  for (std::string satir; std::getline(durum, satir);)
    if (satir.rfind("VmHWM:", 0) == 0) return std::stol(satir.substr(6));
  return -1;
}

}  // namespace

int main(int argc, char** argv) {
  namespace fs = std::filesystem;
  const int sayfa = argc > 2 ? std::stoi(argv[2]) : 1000;
  const fs::path yol =
      fs::temp_directory_path() / ("dorvelin-bellek-" + std::to_string(sayfa) + ".udf");
  if (argc > 1 && std::string(argv[1]) == "yaz") {
    donusum::udf_yaz(donusum::bench::belge_uret(sayfa), yol);
    std::cout << "yazildi " << yol << " " << fs::file_size(yol) << " bayt\n";
    return 0;
  }
  // A fresh process reads: its peak before reading is the baseline.
  const long once = tepe_kb();
  const donusum::Document belge = donusum::udf_oku(yol);
  const long sonra = tepe_kb();
  const std::size_t xml = donusum::ZipArsivi(donusum::dosyayi_oku(yol))
                              .oku("content.xml", std::size_t{1} << 31)
                              ->size();
  std::cout << "sayfa " << sayfa << " bloklar " << belge.blocks.size() << "\n"
            << "content.xml " << xml / 1024 << " KB, udf_oku tepe artisi " << (sonra - once)
            << " KB, oran " << static_cast<double>(sonra - once) * 1024 / static_cast<double>(xml)
            << "x\n";
  return 0;
}
