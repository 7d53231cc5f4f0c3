// Writes the PDF-side examples of examples/: a two-page petition whose second page is
// landscape, and a scanned-looking notice saved as a JPEG under a .pdf name.
//   pdf_ornekleri KLASÖR
#include <cairo-pdf.h>
#include <cairo.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "tests/ortak/jpeg_yaz.hpp"

namespace {

// Draws two example files with cairo: a vector PDF of two pages, and a page image that is given
// grain and stored as JPEG. Both use the same text helpers and lay out their text in points on an
// A4 page; the image scales those points to pixels. Each drawing function opens, fills and closes
// its own surface, and main only chooses the file names.
constexpr double A4_G = 595.28, A4_Y = 841.89;

// Sets the face and size at each call, so no font state carries over from an earlier one. y is the
// baseline, not the top of the letters.
void yaz(cairo_t* cr, double x, double y, const char* metin, double punto, bool kalin = false) {
  cairo_select_font_face(cr, "Liberation Serif", CAIRO_FONT_SLANT_NORMAL,
                         kalin ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
  cairo_set_font_size(cr, punto);
  cairo_move_to(cr, x, y);
  cairo_show_text(cr, metin);
}

// The bold face and the size have to be set before measuring, and must match what yaz then
// selects, or the centre is off. A text 395.28 wide on a page of 595.28 starts at x = 100.
void ortala(cairo_t* cr, double genislik, double y, const char* metin, double punto) {
  cairo_select_font_face(cr, "Liberation Serif", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
  cairo_set_font_size(cr, punto);
  cairo_text_extents_t olcu;
  cairo_text_extents(cr, metin, &olcu);
  yaz(cr, (genislik - olcu.x_advance) / 2, y, metin, punto, true);
}

void dilekce(const std::filesystem::path& yol) {
  cairo_surface_t* yuzey = cairo_pdf_surface_create(yol.string().c_str(), A4_G, A4_Y);
  cairo_pdf_surface_set_metadata(yuzey, CAIRO_PDF_METADATA_TITLE, "İtiraz dilekçesi");
  // Without a date given here, cairo would write the time of the run into the file.
  cairo_pdf_surface_set_metadata(yuzey, CAIRO_PDF_METADATA_CREATE_DATE, "2026-01-05T10:00:00");
  cairo_t* cr = cairo_create(yuzey);
  ortala(cr, A4_G, 90, "İSTANBUL 7. İCRA HUKUK MAHKEMESİ'NE", 14);
  const char* satirlar[] = {
      "DAVACI        : Ayşe Yılmaz (T.C. 12345678901)",
      "VEKİLİ         : Av. Mehmet Öztürk, Çağlayan / İSTANBUL",
      "DAVALI         : Doğu Ticaret A.Ş.",
      "KONU            : Ödeme emrine itirazımızın sunulmasıdır.",
  };
  // y runs down the page as a baseline: four rows take it from 150 to 230, the heading stands at
  // 250, the five body lines run from 272 and leave y at 362, and the signature lands at 422 and
  // 442.
  double y = 150;
  for (const char* s : satirlar) yaz(cr, 72, y, s, 12), y += 20;
  y += 20;
  yaz(cr, 72, y, "AÇIKLAMALAR", 12, true);
  y += 22;
  const char* govde[] = {
      "1. Müvekkile 12.12.2025 tarihinde tebliğ edilen ödeme emrindeki borcun tamamına,",
      "    faizine ve ferilerine itiraz ediyoruz; müvekkilin davalıya herhangi bir borcu yoktur.",
      "2. Dayanak belgedeki imza müvekkile ait değildir; bilirkişi incelemesi yapılmasını",
      "    talep ediyoruz.",
      "3. Takibin durdurulmasına karar verilmesini saygılarımızla arz ve talep ederiz.",
  };
  for (const char* s : govde) yaz(cr, 72, y, s, 12), y += 18;
  yaz(cr, 400, y + 60, "Davacı Vekili", 12);
  yaz(cr, 392, y + 80, "Av. Mehmet Öztürk", 12, true);
  cairo_show_page(cr);

  // The second page is landscape: a list of the attached documents.
  cairo_pdf_surface_set_size(yuzey, A4_Y, A4_G);
  ortala(cr, A4_Y, 70, "EKLER LİSTESİ", 14);
  const char* ekler[][3] = {{"Sıra", "Belge", "Sayfa"},
                            {"1", "Ödeme emri örneği", "2"},
                            {"2", "Vekâletname", "1"},
                            {"3", "Tebligat şerhi ve zarfı", "1"},
                            {"4", "Banka hesap dökümü (Ocak–Şubat)", "6"}};
  double sy = 120;
  for (const auto& ek : ekler) {
    // sy is 120 exactly on the first pass and grows by 28 after each row, so only the column
    // titles are bold.
    yaz(cr, 90, sy, ek[0], 12, sy == 120);
    yaz(cr, 160, sy, ek[1], 12, sy == 120);
    yaz(cr, 660, sy, ek[2], 12, sy == 120);
    cairo_move_to(cr, 80, sy + 8);
    cairo_line_to(cr, A4_Y - 80, sy + 8);
    cairo_set_line_width(cr, 0.5);
    cairo_stroke(cr);
    sy += 28;
  }
  cairo_show_page(cr);
  // The context holds a reference to the surface, so the PDF is finished and written out only when
  // the next line drops the last one.
  cairo_destroy(cr);
  cairo_surface_destroy(yuzey);
}

// Drawn at 150 pixels per inch on off-white paper, tilted a little, with grain and a stamp.
void taranmis_tebligat(const std::filesystem::path& yol) {
  constexpr int G = 1240, Y = 1754;
  cairo_surface_t* resim = cairo_image_surface_create(CAIRO_FORMAT_RGB24, G, Y);
  cairo_t* cr = cairo_create(resim);
  cairo_set_source_rgb(cr, 0.965, 0.953, 0.925);
  cairo_paint(cr);
  // The calls apply to a point in reverse order: scaled from points to pixels (1240 / 595.28 is
  // about 2.083), then turned by 0.006 radian about the page centre. The paper colour is painted
  // before this, so it fills the image untilted.
  cairo_translate(cr, G / 2.0, Y / 2.0);
  cairo_rotate(cr, 0.006);
  cairo_translate(cr, -G / 2.0, -Y / 2.0);
  cairo_scale(cr, G / A4_G, Y / A4_Y);
  cairo_set_source_rgb(cr, 0.12, 0.12, 0.14);
  ortala(cr, A4_G, 90, "TEBLİGAT MAZBATASI", 15);
  const char* satirlar[] = {"Gönderen : İstanbul 7. İcra Dairesi",
                            "Dosya No   : 2025/48213 Esas",
                            "Muhatap   : Ayşe Yılmaz",
                            "Adres        : Bağdat Cad. No: 41 Kadıköy",
                            "Tebliğ tarihi : 12.12.2025",
                            "Tebliğ şekli  : Bizzat muhataba"};
  double y = 150;
  for (const char* s : satirlar) yaz(cr, 80, y, s, 12), y += 22;
  cairo_set_source_rgb(cr, 0.15, 0.25, 0.65);
  cairo_set_line_width(cr, 2.5);
  // Showing text leaves a current point behind; without a new sub-path the arc would begin with a
  // line drawn from there.
  cairo_new_sub_path(cr);
  cairo_arc(cr, 430, 560, 60, 0, 2 * 3.14159265);
  cairo_stroke(cr);
  yaz(cr, 392, 565, "PTT KADIKÖY", 10, true);
  cairo_destroy(cr);
  // Pending drawing must reach the pixel buffer before it is read directly below.
  cairo_surface_flush(resim);

  std::mt19937 rng(11);
  std::normal_distribution<double> gren(0, 7);
  std::vector<unsigned char> rgb(static_cast<std::size_t>(G) * Y * 3);
  const unsigned char* veri = cairo_image_surface_get_data(resim);
  const int adim = cairo_image_surface_get_stride(resim);
  for (int r = 0; r < Y; ++r)
    for (int x = 0; x < G; ++x) {
      const unsigned char* p = veri + r * adim + x * 4;  // BGRX
      // One draw serves all three channels, so the grain is grey rather than coloured. Sums are
      // clamped: 246 + 12 becomes 255 instead of wrapping round.
      const double g = gren(rng);
      for (int k = 0; k < 3; ++k)
        rgb[(static_cast<std::size_t>(r) * G + x) * 3 + k] =
            static_cast<unsigned char>(std::clamp(p[2 - k] + g, 0.0, 255.0));
    }
  cairo_surface_destroy(resim);
  const std::string jpeg = donusum::test::jpeg_yaz(G, Y, JCS_RGB, 3, rgb, 75);
  std::ofstream(yol, std::ios::binary)
      .write(jpeg.data(), static_cast<std::streamsize>(jpeg.size()));
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "kullanım: %s KLASÖR\n", argv[0]);
    return 2;
  }
  // The folder has to exist already; it is not created here.
  const std::filesystem::path klasor = argv[1];
  dilekce(klasor / "itiraz_dilekcesi_iki_sayfa.pdf");
  taranmis_tebligat(klasor / "taranmis_tebligat.pdf");
  return 0;
}
