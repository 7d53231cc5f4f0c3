// Runs one batch that overwrites existing targets, without a log: uzerine_yazan MODE FOLDER.
#include <filesystem>

#include "core/toplu_donustur.hpp"

int main(int argc, char** argv) {
  if (argc != 3) return 2;
  const auto sonuc = donusum::toplu_donustur(argv[1], {std::filesystem::path(argv[2])}, true,
                                             true, false, [](const std::string&) {});
  return sonuc.hatali == 0 ? 0 : 1;
}
