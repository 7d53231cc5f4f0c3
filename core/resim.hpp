#pragma once
#include <cstdint>
#include <optional>
#include <vector>

#include "core/model.hpp"

namespace donusum {

// Decoded pixels, 8-bit RGBA rows without padding, not premultiplied.
struct Bitmap {
  int genislik = 0;
  int yukseklik = 0;
  bool alfa = false;  // the source has transparency
  std::vector<std::uint8_t> rgba;
};

struct PikselBoyutu {
  int genislik = 0;
  int yukseklik = 0;
};

// Decodes PNG, JPEG or GIF (first frame) bytes. Throws DonusumHatasi when the bytes are no
// image of these kinds or are damaged.
Bitmap resim_coz(const Baytlar& veri);

// The pixel size from the image's header, or nullopt when the bytes are no known image.
std::optional<PikselBoyutu> resim_boyutu(const Baytlar& veri);

}  // namespace donusum
