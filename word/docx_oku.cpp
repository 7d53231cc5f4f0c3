/*
 * Reads a DOCX package into the block model and, on request, writes that model as UDF. docx_oku
 * walks the body's block elements in order and passes each to DocxOkuyucu: a paragraph may yield
 * several blocks, a table yields one and recurses into its cells. bolum_oku then fills in page
 * layout and bands, calling back into the same reader for the content of header and footer parts.
 */
#include "word/docx_oku.hpp"

#include <algorithm>
#include <string_view>

#include "core/hatalar.hpp"
#include "udf/udf_yaz.hpp"
#include "word/docx_bolum.hpp"
#include "word/docx_paketi.hpp"
#include "word/docx_tablo.hpp"

namespace donusum {
namespace {

// Deeper nesting is no real document; it would only exhaust the stack.
constexpr int EN_DERIN_TABLO = 100;

// A missing value, and one not listed here, gives 0.
int HIZA(const std::optional<std::string>& jc) {
  if (!jc) return 0;
  if (*jc == "center") return 1;
  if (*jc == "right" || *jc == "end") return 2;
  if (*jc == "both") return 3;
  return 0;
}

double sifir_yoksa(const std::optional<double>& deger) { return deger.value_or(0.0); }

// The state of one docx_oku call: the opened package.
class DocxOkuyucu {
 public:
  explicit DocxOkuyucu(const DocxPaketi& paket) : paket_(paket) {}

  std::vector<Baytlar> run_resimleri(pugi::xml_node run) const {
    std::vector<Baytlar> resimler;
    for (const pugi::xml_node blip : torunlar(run, "a:blip")) {
      const std::string_view kimlik = blip.attribute("r:embed").value();
      if (kimlik.empty()) continue;  // linked only
      // A picture whose part cannot be obtained is skipped, and the rest of the run is still read.
      if (auto veri = paket_.iliskili_parca(kimlik)) resimler.push_back(std::move(*veri));
    }
    return resimler;
  }

  // The result is the paragraph itself, even if it has no text, then its pictures, then at most
  // one page break.
  std::vector<Block> paragraf_cevir(pugi::xml_node p) const {
    const DocxParagrafBicimi bicim = paragraf_bicimi(p);
    bool page_break = bicim.once_sayfa_sonu.value_or(false);
    std::vector<Segment> segs;
    std::vector<Baytlar> resimler;
    for (const pugi::xml_node run : paragraf_runlari(p)) {
      // Pictures and breaks are collected before the check for empty text, since a run that holds
      // a picture often has none.
      for (auto& resim : run_resimleri(run)) resimler.push_back(std::move(resim));
      for (const pugi::xml_node br : torunlar(run, "w:br"))
        if (std::string_view(br.attribute("w:type").value()) == "page") page_break = true;
      std::string metin = run_metni(run);
      if (metin.empty()) continue;
      const DocxRunBicimi rb = run_bicimi(run);
      segs.push_back(_seg(std::move(metin), rb.kalin.value_or(false), rb.italik.value_or(false),
                          rb.alti_cizili, rb.punto.value_or(VARSAYILAN_PUNTO)));
    }
    double line_spacing = 0.0;
    // Only spacing given as a length counts; a multiple leaves 0. The model takes the part above
    // the default size: if that were 12, a length of 18 would give 6 and one of 10 would give 0.
    if (bicim.satir_araligi && bicim.satir_araligi->uzunluk && bicim.satir_araligi->deger != 0.0)
      line_spacing = std::max(0.0, bicim.satir_araligi->deger - VARSAYILAN_PUNTO);

    std::vector<Block> bloklar;
    bloklar.push_back(_p(std::move(segs), HIZA(bicim.hiza), sifir_yoksa(bicim.sol),
                         sifir_yoksa(bicim.sag), sifir_yoksa(bicim.ilk_satir),
                         sifir_yoksa(bicim.once), sifir_yoksa(bicim.sonra), line_spacing));
    for (auto& resim : resimler) {
      Image image;
      image.data = std::move(resim);
      bloklar.emplace_back(std::move(image));
    }
    if (page_break) bloklar.emplace_back(PageBreak{});
    return bloklar;
  }

  Block tablo_cevir(pugi::xml_node t, int derinlik = 1) const {
    // The outermost table is level 1, so 100 levels pass and the next one throws before it is
    // read.
    if (derinlik > EN_DERIN_TABLO) throw DocxHatasi("tablolar çok derin iç içe");
    DocxTabloDuzeni duzen = tablo_duzeni(t, paket_.stiller());
    Table tablo;
    tablo.spans = std::move(duzen.spans);
    tablo.declared_columns = duzen.declared_columns;
    tablo.borderless = duzen.borderless;
    for (DocxTabloSatiri& s : duzen.satirlar) {
      TableRow satir;
      // The row keeps its own widths because tablo_xml uses them to tell a row with spanning cells
      // from a short one.
      satir.spans = std::move(s.spans);
      for (const DocxTabloHucresi& h : s.hucreler) {
        Cell hucre;
        for (const pugi::xml_node p : alt_ogeler(h.tc, "w:p"))
          for (Block& b : paragraf_cevir(p)) hucre.push_back(std::move(b));
        for (const pugi::xml_node ic : alt_ogeler(h.tc, "w:tbl"))
          hucre.push_back(tablo_cevir(ic, derinlik + 1));
        satir.cells.push_back(std::move(hucre));
      }
      tablo.rows.push_back(std::move(satir));
    }
    return tablo;
  }

 private:
  // Only a reference, so the package must outlive the reader; docx_oku therefore creates the
  // package first.
  const DocxPaketi& paket_;
};

}  // namespace

UdfList docx_oku(const std::filesystem::path& yol) {
  const DocxPaketi paket(yol);
  const DocxOkuyucu okuyucu(paket);
  UdfList belge;
  for (const pugi::xml_node oge : blok_ogeleri(paket.govde())) {
    if (std::string_view(oge.name()) == "w:p") {
      for (Block& b : okuyucu.paragraf_cevir(oge)) belge.blocks.push_back(std::move(b));
    } else {
      belge.blocks.push_back(okuyucu.tablo_cevir(oge));
    }
  }
  // Bands are read after the body, so that their paragraphs come last in every count.
  bolum_oku(
      paket,
      [&](pugi::xml_node kap) {
        // Same conversion as for the body. Pictures and page breaks may come out of it, but
        // bolum_oku removes them from the bands.
        std::vector<Block> bloklar;
        for (const pugi::xml_node oge : blok_ogeleri(kap)) {
          if (std::string_view(oge.name()) == "w:p") {
            for (Block& b : okuyucu.paragraf_cevir(oge)) bloklar.push_back(std::move(b));
          } else {
            bloklar.push_back(okuyucu.tablo_cevir(oge));
          }
        }
        return bloklar;
      },
      belge);
  return belge;
}

void _cevir_docx2udf(const std::filesystem::path& kaynak, const std::filesystem::path& hedef,
                     const LogFn&) {
  // Reading finishes before udf_yaz starts, so a source that cannot be read leaves the target as
  // it was.
  udf_yaz(docx_oku(kaynak), hedef);
}

}  // namespace donusum
