// Writes the batch benchmark's UDF folder: ADET one-page court documents, with `sade` of
// court text only (no character that needs a fallback font).
//   toplu_uret KLASOR ADET [sade]
#include <cstdio>
#include <filesystem>
#include <string>

#include "bench/udf/belge_uret.hpp"
#include "udf/udf_yaz.hpp"

int main(int argc, char** argv) {
  if (argc != 3 && !(argc == 4 && std::string(argv[3]) == "sade")) {
    std::fprintf(stderr, "kullanım: toplu_uret KLASOR ADET [sade]\n");
    return 2;
  }
  const std::filesystem::path klasor = argv[1];
  std::filesystem::create_directories(klasor);
  const donusum::Document belge = donusum::bench::belge_uret(1, argc == 3);
  const int adet = std::stoi(argv[2]);
  for (int i = 0; i < adet; ++i) {
    char ad[32];
    std::snprintf(ad, sizeof ad, "dava-%03d.udf", i);
    donusum::udf_yaz(belge, klasor / ad);
  }
}
