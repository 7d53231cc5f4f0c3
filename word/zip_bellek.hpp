#pragma once
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

struct zip;

namespace donusum {

// One entry of an archive to be made: name, bytes, and whether to deflate them.
struct ZipGirdisi {
  std::string ad;
  std::string veri;
  bool sikistir = true;
};

// A ZIP archive in memory holding the entries in order. Throws DocxHatasi when libzip fails.
std::string zip_olustur(const std::vector<ZipGirdisi>& girdiler);

// A ZIP archive opened from bytes held in memory; entry names are matched without case.
class ZipOkuyucu {
 public:
  // Throws DocxHatasi when the bytes are no ZIP archive.
  explicit ZipOkuyucu(std::string baytlar);
  ~ZipOkuyucu();
  ZipOkuyucu(const ZipOkuyucu&) = delete;
  ZipOkuyucu& operator=(const ZipOkuyucu&) = delete;

  // The entry's bytes, or nullopt when there is none. Throws DocxHatasi when the entry is
  // damaged or larger than `sinir`.
  std::optional<std::string> oku(std::string_view ad, std::size_t sinir) const;

 private:
  std::string baytlar_;
  ::zip* arsiv_ = nullptr;
};

}  // namespace donusum
