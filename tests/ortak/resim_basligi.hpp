#pragma once
// Picture headers made by hand, with nothing behind them: what a reader of sizes sees.
#include <cstdint>
#include <string>

namespace donusum::test {

inline std::string buyuk_endian(std::uint32_t v, int bayt) {
  std::string s;
  for (int i = bayt - 1; i >= 0; --i) s += static_cast<char>((v >> (8 * i)) & 0xFF);
  return s;
}

// A PNG signature and IHDR of w × h pixels, then a few bytes that are no image data.
inline std::string png_basligi(std::uint32_t w, std::uint32_t h) {
  return std::string("\x89PNG\r\n\x1a\n", 8) + buyuk_endian(13, 4) + "IHDR" + buyuk_endian(w, 4) +
         buyuk_endian(h, 4) + std::string("\x08\x06\0\0\0", 5) + "crc!" + "IDAT damaged";
}

// A JPEG whose frame header of w × h pixels follows an APP1 segment of `ek` bytes (EXIF-like).
inline std::string jpeg_basligi(std::uint32_t w, std::uint32_t h, std::uint32_t ek = 0) {
  std::string s("\xFF\xD8", 2);
  if (ek > 0) s += std::string("\xFF\xE1", 2) + buyuk_endian(ek + 2, 2) + std::string(ek, 'e');
  s += std::string("\xFF\xC0", 2) + buyuk_endian(17, 2) + "\x08" + buyuk_endian(h, 2) +
       buyuk_endian(w, 2) + "\x03" + std::string(9, '\x11');
  return s;
}

inline std::string gif_basligi(std::uint32_t w, std::uint32_t h) {
  return std::string("GIF89a") + static_cast<char>(w & 0xFF) + static_cast<char>(w >> 8) +
         static_cast<char>(h & 0xFF) + static_cast<char>(h >> 8) + std::string(6, '\0');
}

}  // namespace donusum::test
