#pragma once
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

struct zip;

namespace donusum {

// A ZIP archive opened for reading; the file's bytes are held in memory while it is open.
class ZipArsivi {
 public:
  ZipArsivi(ZipArsivi&&) noexcept;
  ZipArsivi& operator=(ZipArsivi&&) noexcept;
  ~ZipArsivi();

  // Whether an entry of exactly this name exists.
  bool var_mi(std::string_view ad) const;
  // The inflated entry. Throws UdfHatasi "<ad> bulunamadı", when the entry is damaged or when
  // it inflates to more than `sinir` bytes.
  std::string oku(std::string_view ad, std::size_t sinir = SIZE_MAX) const;

 private:
  friend ZipArsivi zip_ac(const std::filesystem::path& yol);
  ZipArsivi() = default;
  std::unique_ptr<std::vector<char>> baytlar_;
  zip* arsiv_ = nullptr;
};

// Opens the archive at the path. Throws UdfHatasi when the file cannot be read or is no ZIP.
ZipArsivi zip_ac(const std::filesystem::path& yol);

// A ZIP archive in memory holding the entries in order, each deflate-compressed.
// Throws UdfHatasi when libzip fails.
std::string zip_olustur(const std::vector<std::pair<std::string, std::string>>& girdiler);

}  // namespace donusum
