#pragma once
// Readers open files by path: each input goes to one file in a folder of the process's own.
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

namespace donusum::fuzz {

inline std::filesystem::path girdi_dosyasi(std::string_view baytlar, const char* uzanti) {
  static const std::filesystem::path klasor = [] {
    auto k =
        std::filesystem::temp_directory_path() / ("dorvelin-fuzz-" + std::to_string(::getpid()));
    std::filesystem::create_directories(k);
    return k;
  }();
  const auto yol = klasor / (std::string("girdi") + uzanti);
  std::ofstream(yol, std::ios::binary | std::ios::trunc)
      .write(baytlar.data(), static_cast<std::streamsize>(baytlar.size()));
  return yol;
}

}  // namespace donusum::fuzz
