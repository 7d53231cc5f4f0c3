#include "pdf_in/pdf_metin_oku.hpp"

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/hatalar.hpp"
#include "core/sayfa_ilerlemesi.hpp"
#include "pdf_in/metin_bantlari.hpp"
#include "pdf_in/metin_paragraflari.hpp"
#include "pdf_in/metin_tablolari.hpp"
#include "pdf_in/png_kodla.hpp"
#include "udf/udf_yaz.hpp"

namespace donusum {
namespace {

void yaz(const LogFn& log, const std::string& satir) {
  if (log) log(satir);
}

SayfaMetni sayfa_metni(const PdfBelgesi& belge, int sayfa) {
  const SureBekcisi bekci = sayfa_bekcisi(sayfa);
  return belge.sayfa_metni(sayfa);
}

// The margins of the text frames: the least of each side over the text pages.
Margins kenarlar(const std::vector<std::vector<PdfSatiri>>& sayfalar,
                 const std::vector<SayfaBoyutu>& boyutlar) {
  const std::vector<MetinCercevesi> cerceveler = metin_cerceveleri(sayfalar, boyutlar);
  std::optional<Margins> m;
  for (std::size_t i = 0; i < sayfalar.size(); ++i) {
    if (sayfalar[i].empty()) continue;
    double top = sayfalar[i].front().ust, bottom = sayfalar[i].front().alt;
    for (const PdfSatiri& s : sayfalar[i]) {
      top = std::min(top, s.ust);
      bottom = std::max(bottom, s.alt);
    }
    const Margins bu{cerceveler[i].sol, boyutlar[i].genislik - cerceveler[i].sag, top,
                     boyutlar[i].yukseklik - bottom};
    if (!m) m = bu;
    m->left = std::min(m->left, bu.left);
    m->right = std::min(m->right, bu.right);
    m->top = std::min(m->top, bu.top);
    m->bottom = std::min(m->bottom, bu.bottom);
  }
  if (!m) return {};
  for (double* kenar : {&m->left, &m->right, &m->top, &m->bottom})
    *kenar = bir_ondalik(std::max(0.0, *kenar));
  return *m;
}

// A picture larger than this share of its page lies under the text (a background), no block.
inline constexpr double ARKA_PLAN_ORANI = 0.8;

// The page's pictures as image blocks at their drawn size, each where its top falls among the
// lines, aligned as it stands in the lines' frame.
void resimleri_yerlestir(std::vector<CizilenResim> resimler, std::vector<PdfSatiri>& satirlar,
                         const SayfaBoyutu& boyut, std::vector<Block>& nesneler) {
  if (resimler.empty() || satirlar.empty()) return;
  double sol = satirlar.front().x0, sag = satirlar.front().x1;
  for (const PdfSatiri& s : satirlar) sol = std::min(sol, s.x0), sag = std::max(sag, s.x1);
  for (CizilenResim& r : resimler) {
    const double g = r.x1 - r.x0, y = r.alt - r.ust;
    if (g * y > ARKA_PLAN_ORANI * boyut.genislik * boyut.yukseklik) continue;
    Image resim;
    resim.data = !r.jpeg.empty() ? std::move(r.jpeg) : png_kodla(r.pikseller);
    resim.width = bir_ondalik(g);
    resim.height = bir_ondalik(y);
    const double orta = (r.x0 + r.x1) / 2, cerceve = (sol + sag) / 2;
    resim.align = std::abs(orta - cerceve) <= 0.1 * (sag - sol) ? 1 : orta > cerceve ? 2 : 0;
    PdfSatiri yerine;
    yerine.x0 = r.x0, yerine.x1 = r.x1, yerine.ust = r.ust, yerine.alt = r.alt;
    yerine.nesne = static_cast<int>(nesneler.size());
    nesneler.emplace_back(std::move(resim));
    std::size_t yer = satirlar.size();
    for (std::size_t i = 0; i < satirlar.size(); ++i)
      if (satirlar[i].ust > yerine.ust) {
        yer = i;
        break;
      }
    satirlar.insert(satirlar.begin() + static_cast<std::ptrdiff_t>(yer), std::move(yerine));
  }
}

Document metin_belgesi(const std::shared_ptr<const Bytes>& veri, const LogFn& log,
                       const PdfAcici& acici, const BelgeSuresi& sure) {
  const std::unique_ptr<PdfBelgesi> belge = acici(veri);
  belge->sure_sonu_koy(sure.son);
  belge->resimleri_topla(true);
  const int n = sayfa_sayisi(*belge);
  std::vector<std::vector<PdfSatiri>> sayfalar(static_cast<std::size_t>(n));
  std::vector<SayfaBoyutu> boyutlar;
  std::vector<bool> resimli(static_cast<std::size_t>(n));
  std::size_t okunamayan = 0;
  int resim_sayisi = 0;
  std::vector<Block> nesneler;  // the tables and pictures among the text
  for (int i = 0; i < n; ++i) {
    sure.denetle();
    const auto si = static_cast<std::size_t>(i);
    boyutlar.push_back(belge->sayfa_boyutu(i));
    SayfaMetni m = sayfa_metni(*belge, i);
    std::vector<PdfSatiri> satirlar = metin_satirlari(std::move(m.kutular), false);
    // Text shown invisibly for the most part is an OCR layer over the page's picture.
    if (satirlar.empty() || m.gorunmez > m.gorunur) {
      resimli[si] = true;
      ++resim_sayisi;
    } else {
      okunamayan += m.okunamayan;
      metin_tablolari(satirlar, m.cizgiler, nesneler);
      resimleri_yerlestir(std::move(m.resimler), satirlar, boyutlar.back(), nesneler);
      sayfalar[si] = std::move(satirlar);
    }
  }
  const std::string resim_satiri = "  ℹ Metni olmayan " + std::to_string(resim_sayisi) +
                                   " sayfa resim olarak aktarıldı; OCR uygulanmadı.";
  if (resim_sayisi == n) {
    Document sonuc = sayfa_resimleri(veri, acici, sure);
    yaz(log, resim_satiri);
    return sonuc;
  }
  MetinBantlari bantlar = metin_bantlari(sayfalar, boyutlar);
  std::vector<std::vector<Block>> bloklar =
      metin_paragraflari(sayfalar, boyutlar, std::move(nesneler));
  // Pages count as done as they are placed: the picture pages take the time.
  Document sonuc;
  sonuc.headers = std::move(bantlar.headers);
  sonuc.footers = std::move(bantlar.footers);
  for (int i = 0; i < n; ++i) {
    const auto si = static_cast<std::size_t>(i);
    if (!resimli[si]) {
      for (Block& b : bloklar[si]) sonuc.blocks.push_back(std::move(b));
      sayfa_bildir(i + 1, n);
      continue;
    }
    sure.denetle();
    std::optional<Bytes> png = sayfa_png(*belge, i);
    if (!png) {
      sure.denetle();
      throw PdfHatasi(std::to_string(i + 1) + ". sayfa okunamadı");
    }
    if (!sonuc.blocks.empty() && !std::holds_alternative<PageBreak>(sonuc.blocks.back()))
      sonuc.blocks.emplace_back(PageBreak{});
    sonuc.blocks.emplace_back(Image{std::move(*png), false, std::nullopt, std::nullopt});
    if (i + 1 < n) sonuc.blocks.emplace_back(PageBreak{});
    sayfa_bildir(i + 1, n);
  }
  sonuc.margins = kenarlar(sayfalar, boyutlar);
  if (boyutlar[0].genislik > boyutlar[0].yukseklik) sonuc.orientation = 2;
  yaz(log, std::string(METIN_YOLU_SATIRI));
  if (resim_sayisi > 0) yaz(log, resim_satiri);
  if (okunamayan > 0)
    yaz(log, "  ⚠ " + std::to_string(okunamayan) + " karakterin metni okunamadı.");
  return sonuc;
}

}  // namespace

Document pdf_metin_oku(const std::filesystem::path& yol, const LogFn& log, const PdfAcici& acici,
                       std::chrono::steady_clock::duration butce) {
  const BelgeSuresi sure{std::chrono::steady_clock::now() + butce, butce};
  const PdfAcici ac =
      acici ? acici : [](std::shared_ptr<const Bytes> v) { return pdf_ac(std::move(v)); };
  auto veri = std::make_shared<const Bytes>(dosya_oku(yol));
  if (resim_dosyasi_mi(*veri)) return pdf_oku(yol, log, ac, butce);
  try {
    return metin_belgesi(veri, log, ac, sure);
  } catch (const SayfaSuresiDoldu&) {
    sure.denetle();
    throw;
  }
}

Document pdf_metin_oku(const std::filesystem::path& yol, const LogFn& log) {
  return pdf_metin_oku(yol, log, {}, BELGE_SURE_SINIRI);
}

void pdf2udf_metin_cevir(const std::filesystem::path& kaynak, const std::filesystem::path& hedef,
                         const LogFn& log) {
  udf_yaz(pdf_metin_oku(kaynak, log), hedef);
}

}  // namespace donusum
