#pragma once
#include <filesystem>
#include <string>

namespace donusum {

// The whole file's bytes. Throws DonusumHatasi "dosya açılamadı: <name>" or "dosya okunamadı".
std::string dosyayi_oku(const std::filesystem::path& yol);

}  // namespace donusum
