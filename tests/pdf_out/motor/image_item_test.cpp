#include "pdf_out/motor/image_item.hpp"

#include <gtest/gtest.h>
#include <poppler-document.h>
#include <poppler-image.h>
#include <poppler-page-renderer.h>
#include <poppler-page.h>

#include <array>
#include <memory>

#include "tests/ortak/jpeg_yaz.hpp"

namespace donusum {
namespace {

// The colour poppler paints at the middle of a 100 × 100 pt page that one image fills.
std::array<int, 3> ortadaki_renk(const std::string& pdf) {
  std::unique_ptr<poppler::document> belge(
      poppler::document::load_from_raw_data(pdf.data(), static_cast<int>(pdf.size())));
  if (!belge) return {-1, -1, -1};
  std::unique_ptr<poppler::page> sayfa(belge->create_page(0));
  poppler::page_renderer cizici;
  const poppler::image resim = cizici.render_page(sayfa.get(), 36, 36);
  if (!resim.is_valid() || resim.format() != poppler::image::format_argb32) return {-1, -1, -1};
  const auto* satir = reinterpret_cast<const unsigned char*>(resim.const_data()) +
                      static_cast<std::size_t>(resim.height() / 2) * resim.bytes_per_row();
  const unsigned char* p = satir + static_cast<std::size_t>(resim.width() / 2) * 4;
  return {p[2], p[1], p[0]};  // native-endian ARGB: B, G, R, A in memory
}

std::vector<unsigned char> dolu(int n, std::vector<unsigned char> piksel) {
  std::vector<unsigned char> v;
  for (int i = 0; i < n; ++i) v.insert(v.end(), piksel.begin(), piksel.end());
  return v;
}

// Grey and colour JPEGs are embedded as they are; CMYK and YCCK ones, which Adobe's software
// writes with inverted ink (255 is none), are decoded so that the page shows their colour.
TEST(ImageSurface, JpegRenkleriSayfadaDogru) {
  struct Durum {
    const char* ad;
    J_COLOR_SPACE uzay, dosyada;
    int bilesen;
    std::vector<unsigned char> piksel;
    std::array<int, 3> renk;
    bool aynen;
  };
  const Durum durumlar[] = {
      {"gri", JCS_GRAYSCALE, JCS_UNKNOWN, 1, {90}, {90, 90, 90}, true},
      {"rgb", JCS_RGB, JCS_UNKNOWN, 3, {30, 160, 220}, {30, 160, 220}, true},
      // No cyan, full magenta and yellow, no black: red.
      {"cmyk", JCS_CMYK, JCS_CMYK, 4, {255, 0, 0, 255}, {255, 0, 0}, false},
      {"ycck", JCS_CMYK, JCS_YCCK, 4, {255, 0, 0, 255}, {255, 0, 0}, false},
      // Half cyan, no magenta or yellow, no black: a light blue-green.
      {"ycck açık", JCS_CMYK, JCS_YCCK, 4, {128, 255, 255, 255}, {128, 255, 255}, false},
  };
  for (const Durum& d : durumlar) {
    SCOPED_TRACE(d.ad);
    const std::string jpeg =
        test::jpeg_yaz(16, 16, d.uzay, d.bilesen, dolu(256, d.piksel), 95, d.dosyada);
    PlainCanvas tuval(100, 100, "");
    tuval.draw_image(image_surface(jpeg).get(), 0, 0, 100, 100);
    const std::string pdf = tuval.finish();
    EXPECT_EQ(pdf.find("/DCTDecode") != std::string::npos, d.aynen);
    const std::array<int, 3> renk = ortadaki_renk(pdf);
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(renk[i], d.renk[i], 8) << i;
  }
}

}  // namespace
}  // namespace donusum
