#pragma once
#include <filesystem>
#include <string>
#include <string_view>

namespace donusum {

// The path as UTF-8 text; bytes that are no valid UTF-8 show as U+FFFD.
std::string yol_metni(const std::filesystem::path& yol);

// A path from UTF-8 text (Turkish names stay intact on every platform).
std::filesystem::path utf8_yol(std::string_view metin);

}  // namespace donusum
