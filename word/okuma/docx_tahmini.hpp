#pragma once
#include <cstdint>
#include <filesystem>

namespace donusum {

// The decoded bytes (width × height × 4, summed) that the pictures under word/media/ of the
// DOCX file at `yol` declare in their headers, reading at most RESIM_BASI bytes of each.
// 0 for a file that is unreadable or holds no pictures; never throws.
std::uint64_t docx_resim_bellegi(const std::filesystem::path& yol);

}  // namespace donusum
