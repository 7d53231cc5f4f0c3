#pragma once
#include <cairo-pdf.h>
#include <cairo.h>

#include <filesystem>
#include <string>
#include <vector>

namespace donusum::test {

// One run of text drawn with its baseline starting at (x, y), y measured from the top.
struct Yazi {
  double x, y;
  std::string metin;
  double punto = 12;
  bool kalin = false;
  bool egik = false;
};

struct OrnekSayfa {
  double genislik = 595.28, yukseklik = 841.89;
  std::vector<Yazi> yazilar;
  bool gri_kutu = false;  // a grey rectangle, so the page is not blank
};

// Draws the pages on a cairo PDF surface and finishes it.
inline void sayfalari_ciz(cairo_surface_t* yuzey, const std::vector<OrnekSayfa>& sayfalar) {
  cairo_t* cr = cairo_create(yuzey);
  for (const OrnekSayfa& s : sayfalar) {
    cairo_pdf_surface_set_size(yuzey, s.genislik, s.yukseklik);
    if (s.gri_kutu) {
      cairo_set_source_rgb(cr, 0.5, 0.5, 0.5);
      cairo_rectangle(cr, 10, 10, s.genislik / 2, s.yukseklik / 2);
      cairo_fill(cr);
    }
    cairo_set_source_rgb(cr, 0, 0, 0);
    for (const Yazi& y : s.yazilar) {
      cairo_select_font_face(cr, "Liberation Sans",
                             y.egik ? CAIRO_FONT_SLANT_ITALIC : CAIRO_FONT_SLANT_NORMAL,
                             y.kalin ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
      cairo_set_font_size(cr, y.punto);
      cairo_move_to(cr, y.x, y.y);
      cairo_show_text(cr, y.metin.c_str());
    }
    cairo_show_page(cr);
  }
  cairo_destroy(cr);
  cairo_surface_finish(yuzey);
  cairo_surface_destroy(yuzey);
}

// Writes a PDF of the pages with cairo, in Liberation Sans.
inline void ornek_pdf(const std::filesystem::path& yol, const std::vector<OrnekSayfa>& sayfalar) {
  sayfalari_ciz(cairo_pdf_surface_create(yol.string().c_str(), sayfalar.at(0).genislik,
                                         sayfalar.at(0).yukseklik),
                sayfalar);
}

// The bytes of the PDF ornek_pdf would write.
inline std::string ornek_pdf_baytlari(const std::vector<OrnekSayfa>& sayfalar) {
  std::string pdf;
  auto yaz = [](void* hedef, const unsigned char* veri, unsigned int boy) {
    static_cast<std::string*>(hedef)->append(reinterpret_cast<const char*>(veri), boy);
    return CAIRO_STATUS_SUCCESS;
  };
  sayfalari_ciz(cairo_pdf_surface_create_for_stream(yaz, &pdf, sayfalar.at(0).genislik,
                                                    sayfalar.at(0).yukseklik),
                sayfalar);
  return pdf;
}

// A PDF written by hand from its objects, numbered from 1 (the first is the catalog).
inline std::string elle_pdf(const std::vector<std::string>& nesneler) {
  std::string govde = "%PDF-1.4\n";
  std::vector<std::size_t> yerler;
  for (std::size_t i = 0; i < nesneler.size(); ++i) {
    yerler.push_back(govde.size());
    govde += std::to_string(i + 1) + " 0 obj\n" + nesneler[i] + "\nendobj\n";
  }
  const std::size_t xref = govde.size();
  govde += "xref\n0 " + std::to_string(nesneler.size() + 1) + "\n0000000000 65535 f \n";
  for (std::size_t y : yerler) {
    char satir[32];
    std::snprintf(satir, sizeof satir, "%010zu 00000 n \n", y);
    govde += satir;
  }
  govde += "trailer\n<< /Size " + std::to_string(nesneler.size() + 1) +
           " /Root 1 0 R >>\nstartxref\n" + std::to_string(xref) + "\n%%EOF\n";
  return govde;
}

// A valid PDF whose page tree holds no page (cairo always writes at least one).
inline std::string sayfasiz_pdf() {
  return elle_pdf({"<< /Type /Catalog /Pages 2 0 R >>", "<< /Type /Pages /Kids [] /Count 0 >>"});
}

}  // namespace donusum::test
