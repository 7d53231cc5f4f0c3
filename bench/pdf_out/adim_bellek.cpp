// Peak memory of udf2pdf step by step in one process: reading the UDF file into the model,
// then writing the PDF, each against the PDF's size. Reads the resident sizes from /proc
// (Linux). Run on a file made by udf2pdf_bench.sh: adim_bellek FILE.udf OUT.pdf; with a third
// argument, udf2pdf's converter as the program runs it instead.
#include <malloc.h>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>

#include "pdf_out/pdf_yaz.hpp"
#include "udf/udf_oku.hpp"

namespace {

// The value of one line of /proc/self/status in KB.
long durum_kb(const std::string& ad) {
  std::ifstream durum("/proc/self/status");
  for (std::string satir; std::getline(durum, satir);)
    if (satir.rfind(ad, 0) == 0) return std::stol(satir.substr(ad.size()));
  return -1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::cerr << "kullanım: adim_bellek KAYNAK.udf HEDEF.pdf\n";
    return 2;
  }
  const long once = durum_kb("VmHWM:");
  if (argc > 3) {
    // The converter of the udf2pdf mode, whose large files are read as they are laid out.
    donusum::udf2pdf_cevir(argv[1], argv[2], nullptr);
    const double pdf_kb = static_cast<double>(std::filesystem::file_size(argv[2])) / 1024;
    const long tepe = durum_kb("VmHWM:");
    std::cout << "udf2pdf_cevir: PDF " << static_cast<long>(pdf_kb) << " KB; before " << once
              << " KB, peak " << tepe << " KB (" << tepe / pdf_kb << "x the PDF)\n";
    return 0;
  }
  std::size_t bayt = 0;
  long okuma_tepe = 0, okuma_son = 0, canli = 0;
  {
    const donusum::Document belge = donusum::udf_oku(argv[1], donusum::KARAKTER_BUTCESI);
    okuma_tepe = durum_kb("VmHWM:");
    okuma_son = durum_kb("VmRSS:");
    const struct mallinfo2 m = mallinfo2();
    canli = static_cast<long>((m.uordblks + m.hblkhd) / 1024);
    donusum::pdf_yaz(belge, argv[2], "belge");
    bayt = std::filesystem::file_size(argv[2]);
  }
  const long tepe = durum_kb("VmHWM:");
  const double pdf_kb = static_cast<double>(bayt) / 1024;
  std::cout << "PDF " << bayt / 1024 << " KB; before " << once << " KB\n"
            << "after reading: peak " << okuma_tepe << " KB (" << okuma_tepe / pdf_kb
            << "x the PDF), resident " << okuma_son << " KB, of it the model's heap " << canli
            << " KB (" << canli / pdf_kb << "x the PDF)\n"
            << "after writing: peak " << tepe << " KB (" << tepe / pdf_kb << "x the PDF)\n";
  return 0;
}
