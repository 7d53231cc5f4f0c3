// Runs one batch that overwrites existing targets, without a log: uzerine_yazan MODE FOLDER.
#include <filesystem>

#include "core/toplu_donustur.hpp"
#include "program/modlar.hpp"

int main(int argc, char** argv) {
  const donusum::Mod* mod = argc == 3 ? donusum::mod_bul(argv[1]) : nullptr;
  if (!mod) return 2;
  const auto sonuc =
      donusum::toplu_donustur(*mod, {std::filesystem::path(argv[2])},
                              donusum::Secenekler{.uzerine_yaz = true}, [](const std::string&) {});
  return sonuc.hatali == 0 ? 0 : 1;
}
