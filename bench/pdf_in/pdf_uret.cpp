// Writes the benchmark's input PDFs: A4 pages of dense Turkish text, or A4 pages that each
// hold one full-page scan-like JPEG (off-white noisy paper, lines of word blobs, a photo).
//   pdf_uret metin|tarama SAYFA HEDEF.pdf
#include <cairo-pdf.h>
#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "tests/ortak/jpeg_yaz.hpp"

namespace {

// In points of 1/72 inch, the unit of cairo's PDF surfaces.
constexpr double A4_G = 595.28, A4_Y = 841.89;

const char* const KELIMELER[] = {"mahkemesi",  "davacı",   "vekili",  "tarafından",  "açılan",
                                 "işbu",       "davada",   "gereği",  "düşünüldü:",  "çağrıldı",
                                 "şahitlerin", "ifadesi",  "dosya",   "içeriği",     "öğrenildi",
                                 "karar",      "verildi",  "Türkiye", "Cumhuriyeti", "adına",
                                 "yargılama",  "giderleri"};

void metin_sayfasi(cairo_t* cr, std::mt19937& rng) {
  cairo_set_source_rgb(cr, 0, 0, 0);
  cairo_select_font_face(cr, "Liberation Serif", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
  cairo_set_font_size(cr, 14);
  cairo_move_to(cr, 200, 70);
  cairo_show_text(cr, "T.C. ANKARA 3. ASLİYE HUKUK MAHKEMESİ");
  cairo_select_font_face(cr, "Liberation Serif", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
  cairo_set_font_size(cr, 11);
  // The baselines run from 110 to 770 in steps of 15, which gives 45 lines a page.
  for (double y = 110; y < A4_Y - 60; y += 15) {
    // The limit of 95 counts bytes, not letters. Turkish letters such as ş take two bytes in
    // UTF-8, so the lines differ in length; the last word may go past the limit.
    std::string satir;
    while (satir.size() < 95) satir += std::string(KELIMELER[rng() % std::size(KELIMELER)]) + " ";
    cairo_move_to(cr, 60, y);
    cairo_show_text(cr, satir.c_str());
  }
}

// Paints a page of g by y pixels, three bytes each, row by row, and returns it as JPEG bytes.
// Later steps paint over earlier ones: paper, then words, then photo.
std::vector<unsigned char> tarama_jpeg(std::mt19937& rng, int g, int y) {
  std::vector<unsigned char> p(static_cast<std::size_t>(g) * y * 3);
  std::normal_distribution<double> gurultu(0, 9);
  for (int r = 0; r < y; ++r)
    for (int x = 0; x < g; ++x) {
      // One noise value serves all three channels, so the brightness varies while the tint of the
      // paper stays. The clamp holds 246 + 12 at 255 before the cast to a byte.
      const double v = gurultu(rng);
      unsigned char* q = &p[(static_cast<std::size_t>(r) * g + x) * 3];
      q[0] = static_cast<unsigned char>(std::clamp(246 + v, 0.0, 255.0));
      q[1] = static_cast<unsigned char>(std::clamp(243 + v, 0.0, 255.0));
      q[2] = static_cast<unsigned char>(std::clamp(236 + v, 0.0, 255.0));
    }
  // Fills a box whose right and lower edges are excluded, cut to the picture's bounds.
  auto kutu = [&](int x0, int y0, int x1, int y1, int rr, int gg, int bb) {
    for (int r = std::max(0, y0); r < std::min(y, y1); ++r)
      for (int x = std::max(0, x0); x < std::min(g, x1); ++x) {
        unsigned char* q = &p[(static_cast<std::size_t>(r) * g + x) * 3];
        q[0] = static_cast<unsigned char>(rr), q[1] = static_cast<unsigned char>(gg),
        q[2] = static_cast<unsigned char>(bb);
      }
  };
  for (int r = 120; r < y - 140; r += 21) {
    // Leaves room for the photo: the line after row 540 would start at 561, so it moves to 1000,
    // below the photo's last row, 989.
    if (r > 560 && r < 1000) r = 1000;
    for (int x = 110; x < g - 140;) {
      // Words are 12 to 79 pixels wide with gaps of 6 to 11. At a width of 1240, a word of 79 that
      // starts at 1099 is cut at 1130 to keep the right margin.
      const int w = 12 + static_cast<int>(rng() % 68);
      const int k = 20 + static_cast<int>(rng() % 40);
      kutu(x, r, std::min(x + w, g - 110), r + 9, k, k, k);
      x += w + 6 + static_cast<int>(rng() % 6);
    }
  }
  for (int r = 570; r < 990; ++r)  // a photo: smooth colour gradients
    for (int x = 300; x < 940; ++x) {
      // Unlike kutu, this does not cut to the bounds, so the picture must be at least 940 by 990
      // pixels.
      unsigned char* q = &p[(static_cast<std::size_t>(r) * g + x) * 3];
      q[0] = static_cast<unsigned char>((x - 300) * 255 / 640);
      q[1] = static_cast<unsigned char>((r - 570) * 255 / 420);
      q[2] = static_cast<unsigned char>(128 + 100 * std::sin(x * 0.02 + r * 0.03));
    }
  const std::string jpeg = donusum::test::jpeg_yaz(g, y, JCS_RGB, 3, p, 80);
  return {jpeg.begin(), jpeg.end()};
}

// The JPEG bytes travel into the PDF as they are (DCTDecode); the pixels only stand in.
void tarama_sayfasi(cairo_t* cr, std::mt19937& rng) {
  constexpr int G = 1240, Y = 1754;
  // Lives on the heap because cairo refers to these bytes beyond this function; the callback given
  // to cairo_surface_set_mime_data deletes the vector once cairo is done with it.
  auto* jpeg = new std::vector<unsigned char>(tarama_jpeg(rng, G, Y));
  cairo_surface_t* resim = cairo_image_surface_create(CAIRO_FORMAT_RGB24, G, Y);
  cairo_surface_set_mime_data(
      resim, CAIRO_MIME_TYPE_JPEG, jpeg->data(), jpeg->size(),
      [](void* v) { delete static_cast<std::vector<unsigned char>*>(v); }, jpeg);
  // Without save and restore the scale, about 0.48 points per pixel, would multiply from page to
  // page.
  cairo_save(cr);
  cairo_scale(cr, A4_G / G, A4_Y / Y);
  cairo_set_source_surface(cr, resim, 0, 0);
  cairo_paint(cr);
  cairo_restore(cr);
  cairo_surface_destroy(resim);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "kullanım: %s metin|tarama SAYFA HEDEF.pdf\n", argv[0]);
    return 2;
  }
  const bool tarama = std::strcmp(argv[1], "tarama") == 0;
  const int sayfa = std::atoi(argv[2]);
  cairo_surface_t* yuzey = cairo_pdf_surface_create(argv[3], A4_G, A4_Y);
  cairo_t* cr = cairo_create(yuzey);
  // One generator with a fixed seed serves the whole document, so its pages differ from one
  // another while a repeated run of the same build draws the same content.
  std::mt19937 rng(7);
  for (int i = 0; i < sayfa; ++i) {
    if (tarama)
      tarama_sayfasi(cr, rng);
    else
      metin_sayfasi(cr, rng);
    // Ends the page; without it the pages would be drawn on top of each other.
    cairo_show_page(cr);
  }
  // The context gives up its reference first, then destroying the surface completes the PDF file.
  cairo_destroy(cr);
  cairo_surface_destroy(yuzey);
  return 0;
}
