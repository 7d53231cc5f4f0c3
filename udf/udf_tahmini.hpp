#pragma once
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

struct zip;
struct zip_file;

namespace donusum {

// The decoded bytes (width × height × 4, summed) that the pictures of the UDF file at `yol`
// declare in their headers, read from the start of each picture's Base64 in content.xml while
// it is inflated piece by piece. 0 for a file that is unreadable or holds no pictures; never
// throws. Reads the archive's directory and content.xml (at most EN_BUYUK_ICERIK of it).
std::uint64_t udf_resim_bellegi(const std::filesystem::path& yol);

// internal, shared with the DOCX estimate

using ZipPtr = std::unique_ptr<::zip, void (*)(::zip*)>;

// The ZIP archive at `yol` opened for reading in place (nothing read beyond its directory);
// null for anything that is no regular file or no archive.
ZipPtr zip_dosyasi_ac(const std::filesystem::path& yol);

// Up to `sinir` bytes from the start of an entry opened with zip_fopen_index.
std::string girdi_basi(::zip_file* girdi, std::size_t sinir);

// The decoded bytes a picture's first bytes declare: width × height × 4, 0 when they are no
// known picture.
std::uint64_t resim_bellegi(const std::string& bas);

// Bytes read from the start of each picture: enough for a JPEG's frame header behind its
// EXIF and colour profile segments.
inline constexpr std::size_t RESIM_BASI = std::size_t{128} << 10;

}  // namespace donusum
