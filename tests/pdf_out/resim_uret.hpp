#pragma once
// Small encoded images made in memory, for image items and page images.
#include <cairo.h>
#include <gif_lib.h>
#include <png.h>

#include <cstdio>
#include <string>
#include <vector>

#include "tests/ortak/jpeg_yaz.hpp"

namespace donusum::test {

inline cairo_status_t dizgiye_yaz(void* hedef, const unsigned char* veri, unsigned int n) {
  static_cast<std::string*>(hedef)->append(reinterpret_cast<const char*>(veri), n);
  return CAIRO_STATUS_SUCCESS;
}

// A PNG of w × h pixels in one colour (components 0 to 1), with alpha when `a` is below 1.
inline std::string renkli_png(int w, int h, double r, double g, double b, double a = 1.0) {
  cairo_surface_t* s =
      cairo_image_surface_create(a < 1.0 ? CAIRO_FORMAT_ARGB32 : CAIRO_FORMAT_RGB24, w, h);
  cairo_t* cr = cairo_create(s);
  cairo_set_source_rgba(cr, r, g, b, a);
  cairo_paint(cr);
  cairo_destroy(cr);
  std::string baytlar;
  cairo_surface_write_to_png_stream(s, dizgiye_yaz, &baytlar);
  cairo_surface_destroy(s);
  return baytlar;
}

// A PNG of w × h pixels: red, half transparent when `alfa`.
inline std::string png_baytlari(int w, int h, bool alfa = false) {
  return renkli_png(w, h, 0.8, 0.1, 0.1, alfa ? 0.5 : 1.0);
}

// A grey baseline JPEG of w × h pixels.
inline std::string jpeg_baytlari(int w, int h) {
  return jpeg_yaz(w, h, JCS_RGB, 3,
                  std::vector<unsigned char>(static_cast<std::size_t>(w) * h * 3, 128), 75);
}

inline int gife_yaz(GifFileType* g, const GifByteType* veri, int n) {
  static_cast<std::string*>(g->UserData)
      ->append(reinterpret_cast<const char*>(veri), static_cast<std::size_t>(n));
  return n;
}

// A two-colour GIF of w × h pixels.
inline std::string gif_baytlari(int w, int h) {
  std::string baytlar;
  int hata = 0;
  GifFileType* g = EGifOpen(&baytlar, gife_yaz, &hata);
  GifColorType renkler[2] = {{0, 0, 255}, {255, 255, 0}};
  ColorMapObject* harita = GifMakeMapObject(2, renkler);
  EGifPutScreenDesc(g, w, h, 1, 0, harita);
  EGifPutImageDesc(g, 0, 0, w, h, false, nullptr);
  std::vector<GifPixelType> satir(static_cast<std::size_t>(w));
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x)
      satir[static_cast<std::size_t>(x)] = static_cast<GifPixelType>((x + y) % 2);
    EGifPutLine(g, satir.data(), w);
  }
  GifFreeMapObject(harita);
  EGifCloseFile(g, &hata);
  return baytlar;
}

inline void png_dizgiye(png_structp png, png_bytep veri, std::size_t n) {
  static_cast<std::string*>(png_get_io_ptr(png))->append(reinterpret_cast<const char*>(veri), n);
}

// A black and white PNG of w × h pixels, any size, written row by row: stripes one pixel wide
// (grey when reduced), the first row made from `tohum` so that pictures of other seeds differ.
// A 10000 × 10000 one takes some 15 KB.
inline std::string cizgili_png(int w, int h, int tohum = 0) {
  std::string baytlar;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop bilgi = png_create_info_struct(png);
  png_set_write_fn(png, &baytlar, png_dizgiye, nullptr);
  png_set_IHDR(png, bilgi, static_cast<png_uint_32>(w), static_cast<png_uint_32>(h), 1,
               PNG_COLOR_TYPE_GRAY, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  png_set_compression_level(png, 9);
  png_write_info(png, bilgi);
  std::vector<png_byte> ilk(static_cast<std::size_t>(w + 7) / 8), satir(ilk.size(), 0x55);
  for (std::size_t i = 0; i < ilk.size(); ++i)
    ilk[i] = static_cast<png_byte>(tohum * 37 + static_cast<int>(i));
  png_write_row(png, ilk.data());
  for (int y = 1; y < h; ++y) png_write_row(png, satir.data());
  png_write_end(png, bilgi);
  png_destroy_write_struct(&png, &bilgi);
  return baytlar;
}

}  // namespace donusum::test
