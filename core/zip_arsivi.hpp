#pragma once
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/hatalar.hpp"

struct zip;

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

  // The entry handed to `ver` in pieces as it is inflated, never whole; false when there is
  // none. Within the same bounds as oku, and throws as it does.
  bool parca_parca_oku(std::string_view ad, std::size_t sinir,
                       const std::function<void(std::string_view)>& ver) const;

 private:
  void parcalari_ac(std::int64_t sira, const std::string& isim, std::size_t sinir,
                    const std::function<void(std::string_view)>& ver) const;
  std::unique_ptr<std::string> baytlar_;  // stays in place while libzip reads it
  ::zip* arsiv_ = nullptr;
};

}  // namespace donusum
