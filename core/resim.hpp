#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/model.hpp"

namespace donusum {

// Images beyond these bounds are refused before any pixel memory is taken.
inline constexpr std::int64_t RESIM_AZAMI_KENAR = 65535;
inline constexpr std::int64_t RESIM_AZAMI_PIKSEL = 100'000'000;  // 400 MB as RGBA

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
// image of these kinds, are damaged or exceed RESIM_AZAMI_KENAR / RESIM_AZAMI_PIKSEL.
// A JPEG cut short keeps its missing rows grey, as libjpeg decodes it.
Bitmap resim_coz(const Bytes& veri);

// The same, reduced while decoding when a side exceeds `azami`: averaged over square blocks of
// the size kucultulmus_boyut picks, so the full-size bitmap never exists. A picture within
// `azami` comes out pixel for pixel as resim_coz gives it. Throws as resim_coz.
Bitmap resim_coz(const Bytes& veri, PikselBoyutu azami);

// The size resim_coz gives a picture of `kaynak` pixels kept within `azami`: both sides divided
// by the smallest whole number that brings them within, rounded up.
PikselBoyutu kucultulmus_boyut(PikselBoyutu kaynak, PikselBoyutu azami);

// The note line for pictures a converter left out.
std::string resim_notu(std::size_t adet);

// The pixel size from the image's header (PNG, JPEG, GIF, BMP), or nullopt when the bytes are
// no known image or the header gives a zero or negative size.
std::optional<PikselBoyutu> resim_boyutu(const Bytes& veri);

// The colour components of a JPEG's first frame: 1 grey, 3 colour (YCbCr or RGB), 4 CMYK or
// YCCK; 0 for bytes that are no JPEG or whose frame header cannot be read.
int jpeg_bilesen_sayisi(const Bytes& veri);

}  // namespace donusum
