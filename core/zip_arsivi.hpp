#pragma once
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/hatalar.hpp"

struct zip;
struct zip_file;

namespace donusum {

// A ZIP archive that cannot be made or read; readers pass the text on in their own error.
class ZipHatasi : public DonusumHatasi {
 public:
  using DonusumHatasi::DonusumHatasi;
};
// The bytes are no ZIP archive at all; `neden` says how ("ZIP arşivi değil", "… tutarsız").
class ZipDegil : public ZipHatasi {
 public:
  explicit ZipDegil(std::string neden) : ZipHatasi(neden), neden_(std::move(neden)) {}
  const std::string& neden() const { return neden_; }

 private:
  std::string neden_;
};

// One entry of an archive to be made: name, bytes, and whether to deflate them. When `parcalar`
// is given, the entry's bytes are those pieces in order, read where they lie, and `veri` is
// not used: a large entry need not be joined into one more copy.
struct ZipGirdisi {
  std::string ad;
  std::string veri;
  bool sikistir = true;
  std::vector<std::string_view> parcalar = {};
};

// A ZIP archive in memory holding the entries in order. Throws ZipHatasi when libzip fails.
std::string zip_olustur(const std::vector<ZipGirdisi>& girdiler);

// The same archive written to the file at `yol` as it is read out of libzip, without a copy
// of the whole in memory. Throws ZipHatasi when libzip fails or the file cannot be written.
void zip_yaz(const std::filesystem::path& yol, const std::vector<ZipGirdisi>& girdiler);

// A ZIP archive read from bytes it holds in memory.
class ZipArsivi {
 public:
  // Throws ZipDegil when the bytes are no ZIP archive; an empty file is none either, although
  // libzip takes it for an empty archive.
  explicit ZipArsivi(std::string baytlar);
  ~ZipArsivi();
  ZipArsivi(ZipArsivi&& o) noexcept;
  ZipArsivi& operator=(ZipArsivi&& o) noexcept;
  ZipArsivi(const ZipArsivi&) = delete;
  ZipArsivi& operator=(const ZipArsivi&) = delete;

  // The inflated entry, or nullopt when there is none; with `harf_duyarsiz` the name matches
  // in any letter case. An entry that declares more than `sinir` bytes fails before inflating,
  // and reading stops past `sinir` bytes or past the declared size, so that a small entry that
  // inflates a thousandfold cannot exhaust memory. Throws ZipHatasi "<ad> çok büyük (N MB
  // üstü)" then, or "<ad> bozuk: …" when the entry is damaged or holds more than it declares.
  std::optional<std::string> oku(std::string_view ad, std::size_t sinir,
                                 bool harf_duyarsiz = false) const;

  // The size the central directory declares for the entry, if it has one of this exact name.
  std::optional<std::size_t> bildirilen_boyut(std::string_view ad) const;

 private:
  friend class ZipGirdisiOkuyucu;
  std::unique_ptr<std::string> baytlar_;  // stays in place while libzip reads it
  ::zip* arsiv_ = nullptr;
};

// An entry of an archive read piece by piece as it is inflated, never whole, within the bounds
// of ZipArsivi::oku; the archive outlives it.
class ZipGirdisiOkuyucu {
 public:
  // Throws as oku does; var() is false when the archive holds no entry of this name (in any
  // letter case with `harf_duyarsiz`).
  ZipGirdisiOkuyucu(const ZipArsivi& arsiv, std::string_view ad, std::size_t sinir,
                    bool harf_duyarsiz = false);
  ~ZipGirdisiOkuyucu();
  ZipGirdisiOkuyucu(const ZipGirdisiOkuyucu&) = delete;
  ZipGirdisiOkuyucu& operator=(const ZipGirdisiOkuyucu&) = delete;
  bool var() const { return girdi_ != nullptr; }
  // The next piece, valid until the next call; empty after the last. Throws as oku does.
  std::string_view sonraki();

 private:
  std::string isim_;
  std::size_t sinir_;
  std::optional<std::uint64_t> bildirilen_;
  std::size_t verilen_ = 0;
  ::zip_file* girdi_ = nullptr;
  std::unique_ptr<char[]> parca_;
};

}  // namespace donusum
