// Writes a large UDF document for the huge-document benchmark (bench/pdf_out/buyuk_bench.sh).
//   buyuk_udf KIND CHARACTERS OUT.udf
// KIND: bosluklu (one paragraph of spaced words), kelime (one paragraph of one unbreakable
// word), satirli (one paragraph of lines ended by line feeds).
#include <iostream>
#include <string>

#include "core/model.hpp"
#include "udf/udf_yaz.hpp"

int main(int argc, char** argv) {
  using namespace donusum;
  if (argc != 4) {
    std::cerr << "kullanım: buyuk_udf bosluklu|kelime|satirli KARAKTER ÇIKTI.udf\n";
    return 2;
  }
  const std::string tur = argv[1];
  const std::size_t n = std::stoull(argv[2]);
  std::string metin;
  metin.reserve(n);
  static const std::string kelimeler[] = {"mahkeme ", "karar ",        "davacı ", "vekili ",
                                          "ile ",     "dilekçesinde ", "özetle ", "şirket "};
  std::size_t i = 0;
  while (metin.size() < n) {
    if (tur == "kelime")
      metin += static_cast<char>('a' + i % 26);
    else if (tur == "satirli" && i % 12 == 11)
      metin += "satır\n";
    else
      metin += kelimeler[i % 8];
    ++i;
  }
  metin.resize(n);
  UdfList belge;
  belge.blocks.push_back(_p({_seg(std::move(metin))}));
  udf_yaz(belge, argv[3]);
}
