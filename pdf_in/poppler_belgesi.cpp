// The PDF renderer and text extractor on Poppler. Nothing else in the program sees Poppler.
#include "pdf_in/pdf_belgesi.hpp"

#include <poppler-document.h>
#include <poppler-global.h>
#include <poppler-image.h>
#include <poppler-page-renderer.h>
#include <poppler-page.h>

#include <climits>
#include <cstring>
#include <mutex>

#include "core/hatalar.hpp"
#include "core/resim.hpp"

namespace donusum {
namespace {

// Poppler reports every syntax problem it repairs; they would otherwise reach standard error.
void poppler_sessiz(const std::string&, void*) {}

void poppler_hazirla() {
  static std::once_flag bir_kez;
  std::call_once(bir_kez, [] { poppler::set_debug_error_function(poppler_sessiz, nullptr); });
}

std::size_t kod_noktasi_sayisi(const std::string& utf8) {
  std::size_t n = 0;
  for (unsigned char c : utf8) n += (c & 0xC0) != 0x80;
  return n;
}

class PopplerBelgesi final : public PdfBelgesi {
 public:
  PopplerBelgesi(std::shared_ptr<const Baytlar> veri, std::unique_ptr<poppler::document> belge)
      : veri_(std::move(veri)), belge_(std::move(belge)) {}

  int sayfa_sayisi() const override { return std::max(belge_->pages(), 0); }

  SayfaBoyutu sayfa_boyutu(int sayfa) const override {
    const auto p = sayfa_al(sayfa);
    const poppler::rectf kutu = p->page_rect(poppler::crop_box);
    const bool yan = p->orientation() == poppler::page::landscape ||
                     p->orientation() == poppler::page::seascape;
    return yan ? SayfaBoyutu{kutu.height(), kutu.width()} : SayfaBoyutu{kutu.width(), kutu.height()};
  }

  SayfaResmi ciz(int sayfa, double olcek) const override {
    const auto p = sayfa_al(sayfa);
    const SayfaBoyutu boyut = sayfa_boyutu(sayfa);
    // Bound the bitmap before Poppler allocates it.
    const double g = boyut.genislik * olcek, y = boyut.yukseklik * olcek;
    if (!(g >= 1 && y >= 1) || g > RESIM_AZAMI_KENAR || y > RESIM_AZAMI_KENAR ||
        g * y > static_cast<double>(RESIM_AZAMI_PIKSEL))
      throw PdfHatasi("sayfa " + std::to_string(sayfa + 1) + " çizilemeyecek kadar büyük ya da boş");
    poppler::page_renderer cizici;
    cizici.set_render_hints(poppler::page_renderer::antialiasing |
                            poppler::page_renderer::text_antialiasing);
    cizici.set_image_format(poppler::image::format_rgb24);
    const poppler::image resim = cizici.render_page(p.get(), 72.0 * olcek, 72.0 * olcek);
    if (!resim.is_valid() || resim.width() <= 0 || resim.height() <= 0)
      throw PdfHatasi("sayfa " + std::to_string(sayfa + 1) + " çizilemedi");
    SayfaResmi cikti;
    cikti.genislik = resim.width();
    cikti.yukseklik = resim.height();
    cikti.satir_adimi = static_cast<std::size_t>(resim.bytes_per_row());
    const auto* bas = reinterpret_cast<const std::uint8_t*>(resim.const_data());
    switch (resim.format()) {
      case poppler::image::format_rgb24:
        cikti.bicim = PikselBicimi::rgb;
        break;
      case poppler::image::format_argb32:  // BGRA in memory on little-endian machines
        cikti.bicim = PikselBicimi::bgra;
        break;
      case poppler::image::format_gray8:
        cikti.bicim = PikselBicimi::gri;
        break;
      default:
        throw PdfHatasi("sayfa " + std::to_string(sayfa + 1) + " beklenmeyen piksel biçiminde");
    }
    cikti.pikseller.assign(bas, bas + cikti.satir_adimi * static_cast<std::size_t>(cikti.yukseklik));
    return cikti;
  }

  std::vector<MetinKutusu> metin_kutulari(int sayfa) const override {
    const auto p = sayfa_al(sayfa);
    std::vector<MetinKutusu> kutular;
    for (const poppler::text_box& kutu : p->text_list(poppler::page::text_list_include_font)) {
      MetinKutusu k;
      const poppler::byte_array utf8 = kutu.text().to_utf8();
      k.text.assign(utf8.begin(), utf8.end());
      const poppler::rectf r = kutu.bbox();
      k.x0 = r.left();
      k.x1 = r.right();
      k.top = r.top();
      k.bottom = r.bottom();
      k.bosluk_sonra = kutu.has_space_after();
      if (kutu.has_font_info()) {
        k.size = kutu.get_font_size();
        // Poppler keeps one font entry per glyph and answers a glyph index beyond them with an
        // out-of-range read; char_bbox() tells the end by its empty sentinel box.
        const std::size_t n = kod_noktasi_sayisi(k.text);
        for (std::size_t i = 0; i < n; ++i) {
          const poppler::rectf c = kutu.char_bbox(i);
          const bool bos = c.x() == 0 && c.y() == 0 && c.width() == 0 && c.height() == 0;
          k.fontnames.push_back(bos && i > 0 ? k.fontnames.back()
                                : bos      ? std::string()
                                           : kutu.get_font_name(static_cast<int>(i)));
        }
      }
      kutular.push_back(std::move(k));
    }
    return kutular;
  }

 private:
  std::unique_ptr<poppler::page> sayfa_al(int sayfa) const {
    std::unique_ptr<poppler::page> p(sayfa >= 0 && sayfa < sayfa_sayisi() ? belge_->create_page(sayfa)
                                                                          : nullptr);
    if (!p) throw PdfHatasi("sayfa " + std::to_string(sayfa + 1) + " okunamadı");
    return p;
  }

  std::shared_ptr<const Baytlar> veri_;
  std::unique_ptr<poppler::document> belge_;
};

}  // namespace

std::unique_ptr<PdfBelgesi> pdf_ac(std::shared_ptr<const Baytlar> veri) {
  poppler_hazirla();
  if (veri->size() > static_cast<std::size_t>(INT_MAX)) throw PdfHatasi("PDF dosyası çok büyük");
  std::unique_ptr<poppler::document> belge(
      poppler::document::load_from_raw_data(veri->data(), static_cast<int>(veri->size())));
  if (!belge) throw PdfHatasi("PDF açılamadı (bozuk ya da PDF değil)");
  if (belge->is_locked()) throw PdfHatasi("PDF parola ile korunuyor");
  return std::make_unique<PopplerBelgesi>(std::move(veri), std::move(belge));
}

}  // namespace donusum
