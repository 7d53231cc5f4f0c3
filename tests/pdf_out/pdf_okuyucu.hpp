/*
 * Reads finished PDF bytes back through poppler, so that tests can compare what a reader sees.
 * pdf_oku gathers facts about whole pages, while kelimeler gives the placed words of one page;
 * both load the document afresh and share no state.
 */
#pragma once
#include <poppler-document.h>
#include <poppler-page.h>

#include <memory>
#include <string>
#include <vector>

namespace donusum::test {

// What poppler reads back from a PDF: pages, their sizes and texts, and the title.
struct OkunanPdf {
  std::string baslik;
  std::vector<double> genislik, yukseklik;
  std::vector<std::string> metin;  // per page
  std::size_t sayfa() const { return metin.size(); }
};

inline OkunanPdf pdf_oku(const std::string& baytlar) {
  std::unique_ptr<poppler::document> belge(
      poppler::document::load_from_raw_data(baytlar.data(), static_cast<int>(baytlar.size())));
  OkunanPdf sonuc;
  // Bytes poppler cannot load give an empty result, so sayfa() is 0 and a check of the page count
  // fails.
  if (!belge) return sonuc;
  const auto baslik = belge->get_title().to_utf8();
  sonuc.baslik.assign(baslik.begin(), baslik.end());
  for (int i = 0; i < belge->pages(); ++i) {
    std::unique_ptr<poppler::page> sayfa(belge->create_page(i));
    const poppler::rectf kutu = sayfa->page_rect();
    sonuc.genislik.push_back(kutu.width());
    sonuc.yukseklik.push_back(kutu.height());
    // An empty rectangle asks poppler for the whole page.
    const auto metin = sayfa->text(poppler::rectf(), poppler::page::physical_layout).to_utf8();
    sonuc.metin.emplace_back(metin.begin(), metin.end());
  }
  return sonuc;
}

// The words of one page with their boxes (top-left origin, points).
struct Kelime {
  std::string metin;
  double x, y, w, h;
};

// The page index counts from 0, and both the document and that page must exist.
inline std::vector<Kelime> kelimeler(const std::string& baytlar, int sayfa) {
  std::unique_ptr<poppler::document> belge(
      poppler::document::load_from_raw_data(baytlar.data(), static_cast<int>(baytlar.size())));
  std::unique_ptr<poppler::page> p(belge->create_page(sayfa));
  std::vector<Kelime> sonuc;
  for (const auto& kutu : p->text_list()) {
    const auto m = kutu.text().to_utf8();
    const auto b = kutu.bbox();
    sonuc.push_back({std::string(m.begin(), m.end()), b.x(), b.y(), b.width(), b.height()});
  }
  return sonuc;
}

}  // namespace donusum::test
