#pragma once
#include <filesystem>
#include <string>

namespace donusum {

// The whole file's bytes. Throws DonusumHatasi with a Turkish reason when the file is gone,
// cannot be opened or read, or changes size while it is read (another program writing it).
std::string dosyayi_oku(const std::filesystem::path& yol);

}  // namespace donusum
