#pragma once
#include <cstdint>
#include <filesystem>
#include <string>

namespace donusum {

// The largest source file that is read (2 GB); a larger one fails before a byte is read.
inline constexpr std::uintmax_t EN_BUYUK_KAYNAK = std::uintmax_t{2} << 30;

// The whole file's bytes, read in pieces up to the size it had when opened. Opening never
// waits (a pipe put in the file's place after its folder was listed), and only a regular file
// is read. Throws DonusumHatasi with a Turkish reason when the file is gone, is no regular
// file (a folder, a device, a pipe), is larger than EN_BUYUK_KAYNAK, cannot be opened or
// read, or changes size while it is read (another program writing it).
std::string dosyayi_oku(const std::filesystem::path& yol);

}  // namespace donusum
