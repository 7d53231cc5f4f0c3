#pragma once
// JPEG bytes made in memory from given pixels, for tests and benchmark inputs.
#include <jpeglib.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace donusum::test {

// `pikseller` holds g × y pixels of `bilesen` bytes each in the colour space `uzay`; the file
// stores them in `dosyada` (libjpeg's default for `uzay` when unknown, YCCK for CMYK input).
inline std::string jpeg_yaz(int g, int y, J_COLOR_SPACE uzay, int bilesen,
                            const std::vector<unsigned char>& pikseller, int kalite = 100,
                            J_COLOR_SPACE dosyada = JCS_UNKNOWN) {
  jpeg_compress_struct bilgi;
  jpeg_error_mgr hata;
  bilgi.err = jpeg_std_error(&hata);
  jpeg_create_compress(&bilgi);
  unsigned char* tampon = nullptr;
  unsigned long boy = 0;
  jpeg_mem_dest(&bilgi, &tampon, &boy);
  bilgi.image_width = static_cast<JDIMENSION>(g);
  bilgi.image_height = static_cast<JDIMENSION>(y);
  bilgi.input_components = bilesen;
  bilgi.in_color_space = uzay;
  jpeg_set_defaults(&bilgi);
  if (dosyada != JCS_UNKNOWN) jpeg_set_colorspace(&bilgi, dosyada);
  jpeg_set_quality(&bilgi, kalite, TRUE);
  jpeg_start_compress(&bilgi, TRUE);
  while (bilgi.next_scanline < bilgi.image_height) {
    JSAMPROW satir = const_cast<unsigned char*>(pikseller.data()) +
                     static_cast<std::size_t>(bilgi.next_scanline) * g * bilesen;
    jpeg_write_scanlines(&bilgi, &satir, 1);
  }
  jpeg_finish_compress(&bilgi);
  jpeg_destroy_compress(&bilgi);
  std::string cikti(reinterpret_cast<char*>(tampon), boy);
  std::free(tampon);
  return cikti;
}

}  // namespace donusum::test
