#include "word/yazma/docx_yaz.hpp"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>
#include <numeric>
#include <string_view>

#include "core/hatalar.hpp"
#include "core/metin.hpp"
#include "core/resim.hpp"
#include "core/sayi.hpp"
#include "udf/udf_oku.hpp"

namespace donusum {
namespace {

constexpr double TABLO_ICI_EN_KUCUK_PUNTO = 11.25;
// Left and right padding of every cell (the "Normal Table" style), and the narrowest
// nested table or picture in a cell.
constexpr double HUCRE_IC_BOSLUGU = 2 * 5.4;
constexpr double EN_DAR_IC_TABLO = 20.0;

DocxHiza HIZA(int align) {
  switch (align) {
    case 1:
      return DocxHiza::orta;
    case 2:
      return DocxHiza::sag;
    case 3:
      return DocxHiza::iki_yana;
    default:
      return DocxHiza::sol;
  }
}

std::optional<double> sifir_degilse(double deger) {
  return deger != 0.0 ? std::optional<double>(deger) : std::nullopt;
}

// The state of one docx_yaz call: the document and the usable text width.
class DocxYazici {
 public:
  DocxBelge belge;
  std::size_t aktarilamayan = 0;  // pictures left as an empty paragraph

  explicit DocxYazici(const Document& model) {
    DocxStil& normal = belge.stil("Normal");
    normal.font = std::string(DEFAULT_FONT);
    normal.punto = output_point_size(DEFAULT_POINT_SIZE);
    DocxBolum& bolum = belge.bolum;
    bolum.sol = model.margins.left;
    bolum.sag = model.margins.right;
    bolum.ust = model.margins.top;
    bolum.alt = model.margins.bottom;
    if (model.orientation == 2) {
      bolum.yatay = true;
      std::swap(bolum.sayfa_genisligi, bolum.sayfa_yuksekligi);
    }
    table_width_pt_ = std::max(100.0, bolum.sayfa_genisligi - bolum.sol - bolum.sag);

    for (const Block& b : model.blocks) blok_ekle(belge.govde, b);
    // Word can tell page 1 from the rest; a band is written wherever its range reaches.
    for (const auto* bantlar : {&model.headers, &model.footers})
      for (const Band& bant : *bantlar)
        if (ilk_sayfada(bant) != sonraki_sayfalarda(bant)) bolum.ilk_sayfa_farkli = true;
    bantlari_yaz(model.headers, belge.baslik, belge.ilk_baslik);
    bantlari_yaz(model.footers, belge.altlik, belge.ilk_altlik);
  }

 private:
  double table_width_pt_ = 100.0;

  // A band's page range; a bound that is missing or no whole number leaves the range open.
  static std::pair<long long, long long> aralik(const Band& bant) {
    std::pair<long long, long long> a{1, std::numeric_limits<long long>::max()};
    for (const auto& [ad, deger] : bant.attrs) {
      if (ad == "startPage") a.first = tam_sayi_oku(deger).value_or(1);
      if (ad == "stopPage") a.second = tam_sayi_oku(deger).value_or(a.second);
    }
    return a;
  }
  static bool ilk_sayfada(const Band& bant) {
    const auto [bas, son] = aralik(bant);
    return bas <= 1 && 1 <= son;
  }
  static bool sonraki_sayfalarda(const Band& bant) {
    const auto [bas, son] = aralik(bant);
    return son >= 2 && bas <= son;
  }

  static const std::string* nitelik(const Band& bant, std::string_view ad) {
    for (const auto& [a, deger] : bant.attrs)
      if (a == ad) return &deger;
    return nullptr;
  }

  // A band paragraph. One of one or two tabs gets the tab stops of Word's header and footer
  // styles, a centre one in the middle and a right one at the right margin, which its tabs
  // were set against: the PDF lays it out in those three columns too.
  void bant_paragrafi(DocxParagraf& p, const Paragraph& b) {
    paragraf_doldur(p, b);
    std::size_t sekme = 0;
    for (const Segment& s : b.segs)
      sekme += static_cast<std::size_t>(std::count(s.text.begin(), s.text.end(), '\t'));
    if (b.align == 0 && (sekme == 1 || sekme == 2))
      p.sekmeler = {{"center", table_width_pt_ / 2}, {"right", table_width_pt_}};
  }

  // The band's blocks, then for a band that shows the page number a centred paragraph of its
  // prefix, a PAGE field and the text after the number. A blank last paragraph (where a Word
  // document had its number) takes the number itself, in its alignment and formatting.
  void bant_yaz(const Band& bant, DocxKap& hedef) {
    const std::string* numara = nitelik(bant, "pageNumber-spec");
    const bool numarali = numara && !numara->empty();
    const Paragraph* son =
        numarali && !bant.blocks.empty() ? std::get_if<Paragraph>(&bant.blocks.back()) : nullptr;
    if (son && std::any_of(son->segs.begin(), son->segs.end(),
                           [](const Segment& s) { return !kirp(s.text).empty(); }))
      son = nullptr;
    for (std::size_t i = 0; i + (son ? 1 : 0) < bant.blocks.size(); ++i) {
      const Block& b = bant.blocks[i];
      if (const auto* para = std::get_if<Paragraph>(&b))
        bant_paragrafi(hedef.paragraf_ekle(), *para);
      else if (!std::holds_alternative<PageBreak>(b))
        blok_ekle(hedef, b);
    }
    if (!numarali) return;
    DocxParagraf& p = hedef.paragraf_ekle();
    if (son)
      bant_paragrafi(p, *son);
    else
      p.hiza = DocxHiza::orta;
    const std::string* on = nitelik(bant, "pageNumber-foreStr");
    DocxRun& run = p.run_ekle(on ? std::string_view(*on) : std::string_view());
    run.font = std::string(DEFAULT_FONT);
    if (son && !son->segs.empty()) {
      const Segment& bicim = son->segs.back();
      run.punto = output_point_size(bicim.size);
      run.kalin = bicim.bold;
      run.italik = bicim.italic;
      run.alti_cizili = bicim.under;
    }
    run.ogeler.emplace_back(DocxAlan{" PAGE ", "1"});
    if (const std::string* sonra = nitelik(bant, "pageNumber-afterStr")) run.metin_ekle(*sonra);
  }

  // Every band goes to the default header (or footer) when page 1 is like the others;
  // otherwise those reaching page 1 go to the first page's, those reaching later pages to
  // the default one. A band whose range is empty is kept in the default one.
  void bantlari_yaz(const std::vector<Band>& bantlar, DocxKap& varsayilan, DocxKap& ilk) {
    for (const Band& bant : bantlar) {
      if (belge.bolum.ilk_sayfa_farkli && ilk_sayfada(bant)) bant_yaz(bant, ilk);
      if (!belge.bolum.ilk_sayfa_farkli || sonraki_sayfalarda(bant) || !ilk_sayfada(bant))
        bant_yaz(bant, varsayilan);
    }
  }

  void paragraf_doldur(DocxParagraf& p, const Paragraph& b, bool tablo_ici = false) {
    p.hiza = HIZA(b.align);
    p.sol_girinti = sifir_degilse(b.left);
    p.sag_girinti = sifir_degilse(b.right);
    p.ilk_satir_girintisi = sifir_degilse(b.first);
    // Word refuses negative paragraph spacing; it reads as none.
    p.once = sifir_degilse(std::max(0.0, b.space_above));
    p.sonra = sifir_degilse(std::max(0.0, b.space_below));
    if (b.line_spacing != 0.0) p.tam_satir_araligi = DEFAULT_POINT_SIZE + b.line_spacing;
    const double en_kucuk = tablo_ici ? TABLO_ICI_EN_KUCUK_PUNTO : 0.0;
    for (const Segment& s : b.segs) {
      std::string_view kalan = s.text;
      for (bool ilk = true;; ilk = false) {
        const std::size_t lf = kalan.find('\n');
        const std::string_view parca = kalan.substr(0, lf);
        if (!ilk) p.run_ekle().satir_sonu_ekle();
        if (!parca.empty()) {
          DocxRun& run = p.run_ekle(parca);
          run.font = std::string(DEFAULT_FONT);
          run.punto = std::max(en_kucuk, output_point_size(s.size));
          run.kalin = s.bold;
          run.italik = s.italic;
          run.alti_cizili = s.under;
        }
        if (lf == std::string_view::npos) break;
        kalan.remove_prefix(lf + 1);
      }
    }
  }

  // An image that cannot be opened leaves its paragraph empty.
  void resim_koy(DocxParagraf& p, const Bytes& veri, std::optional<double> genislik,
                 std::optional<double> yukseklik = {}) {
    DocxRun run;
    try {
      belge.resim_ekle(run, veri, genislik, yukseklik);
    } catch (const DocxHatasi&) {
      ++aktarilamayan;
      return;
    }
    p.runlar.push_back(std::move(run));
  }

  // The size the picture gives, a side it does not give following the aspect, scaled down
  // (aspect kept) to `en_fazla` points of width; none when it gives no positive size.
  static std::optional<std::pair<double, double>> verilen_boyut(const Image& b,
                                                                const PikselBoyutu& boyut,
                                                                double en_fazla) {
    if (b.page_image || !(b.width || b.height)) return std::nullopt;
    const double oran = static_cast<double>(boyut.genislik) / std::max(1, boyut.yukseklik);
    const double g = b.width.value_or(b.height.value_or(0.0) * oran);
    const double y = b.height.value_or(g / std::max(oran, 1e-9));
    if (!(g > 0) || !(y > 0) || !std::isfinite(g) || !std::isfinite(y)) return std::nullopt;
    const double carpan = std::min(1.0, en_fazla / g);
    return std::pair{g * carpan, y * carpan};
  }

  void govde_resmi(DocxKap& hedef, const Image& b) {
    DocxParagraf& p = hedef.paragraf_ekle();
    p.hiza = b.page_image ? DocxHiza::orta : HIZA(b.align);
    const std::optional<PikselBoyutu> boyut = resim_boyutu(b.data);
    if (!boyut) {
      ++aktarilamayan;
      return;
    }
    if (const auto verilen = verilen_boyut(b, *boyut, table_width_pt_)) {
      resim_koy(p, b.data, verilen->first, verilen->second);
      return;
    }
    const double w = boyut->genislik, h = boyut->yukseklik;
    const double oran = w / std::max(1.0, h);
    double en_fazla = table_width_pt_;
    if (!b.page_image) {
      if (oran >= 1.2 && oran <= 1.6)
        en_fazla = std::min(table_width_pt_, 370.0);
      else if (oran < 1.0)
        en_fazla = std::min(table_width_pt_, 330.0);
    }
    resim_koy(p, b.data, std::min(en_fazla, w));
  }

  void sayfa_sonu(DocxKap& hedef) { hedef.paragraf_ekle().run_ekle().sayfa_sonu_ekle(); }

  void blok_ekle(DocxKap& hedef, const Block& b) {
    if (const auto* p = std::get_if<Paragraph>(&b))
      paragraf_doldur(hedef.paragraf_ekle(), *p);
    else if (const auto* resim = std::get_if<Image>(&b))
      govde_resmi(hedef, *resim);
    else if (const auto* tablo = std::get_if<Table>(&b))
      tablo_ekle(hedef, *tablo, table_width_pt_);
    else if (std::holds_alternative<PageBreak>(b))
      sayfa_sonu(hedef);
  }

  // `genislik` is the usable page width for a body table, and the inner width of its cell for
  // a nested one: a nested table as wide as the page would hide the columns beyond its cell.
  void tablo_ekle(DocxKap& hedef, const Table& b, double genislik) {
    std::size_t n = 0;
    for (const TableRow& r : b.rows) n = std::max(n, r.cells.size());
    const bool spans_reliable = b.declared_columns >= 0 &&
                                static_cast<std::size_t>(b.declared_columns) == n &&
                                b.spans.size() == n;
    std::vector<double> oranlar = spans_reliable ? b.spans : std::vector<double>(n, 1.0);
    double toplam = std::accumulate(oranlar.begin(), oranlar.end(), 0.0);
    if (toplam == 0.0) toplam = 1.0;
    std::vector<double> sutunlar(n);
    for (std::size_t i = 0; i < n; ++i) sutunlar[i] = genislik * oranlar[i] / toplam;

    // Each row's cell widths: its own spans when they can be trusted, else the columns, the
    // last cell of a short row reaching the right edge.
    std::vector<std::vector<double>> hucreler(b.rows.size());
    for (std::size_t r = 0; r < b.rows.size(); ++r) {
      const TableRow& satir = b.rows[r];
      const std::size_t k = satir.cells.size();
      double satir_toplami = std::accumulate(satir.spans.begin(), satir.spans.end(), 0.0);
      if (satir_toplami == 0.0) satir_toplami = 1.0;
      for (std::size_t c = 0; c < k; ++c)
        hucreler[r].push_back(
            spans_reliable && satir.spans.size() == k
                ? genislik * satir.spans[c] / satir_toplami
                : std::accumulate(sutunlar.begin() + static_cast<std::ptrdiff_t>(c),
                                  c + 1 < k ? sutunlar.begin() + static_cast<std::ptrdiff_t>(c + 1)
                                            : sutunlar.end(),
                                  0.0));
    }
    // The grid holds every cell edge of every row, so that rows of different widths keep
    // them in Word as well: a cell spans the grid columns between its edges.
    std::vector<double> kenarlar;
    for (const auto& g : hucreler) {
      double x = 0.0;
      for (const double w : g) kenarlar.push_back(x += w);
    }
    // Spans too large to add up give no edges to sort; the columns serve then.
    if (!std::all_of(kenarlar.begin(), kenarlar.end(), [](double x) { return std::isfinite(x); }))
      kenarlar.clear();
    std::sort(kenarlar.begin(), kenarlar.end());
    // Edges closer than the file's twentieth of a point are one.
    constexpr double YAKIN = 0.05;
    std::vector<double> izgara;
    for (const double x : kenarlar)
      if (izgara.empty() ? x > YAKIN : x - izgara.back() > YAKIN) izgara.push_back(x);
    // Each cell's first and last grid column; a row whose cells do not each get a column of
    // their own (widths of zero, negative spans) makes the table fall back to its columns.
    std::vector<std::vector<std::pair<int, int>>> yerler(b.rows.size());
    bool izgara_tutar = !izgara.empty();
    for (std::size_t r = 0; r < b.rows.size() && izgara_tutar; ++r) {
      double x = 0.0;
      int ilk = 0;
      for (const double w : hucreler[r]) {
        x += w;
        const int son = static_cast<int>(std::lower_bound(izgara.begin(), izgara.end(), x - YAKIN) -
                                         izgara.begin());
        if (son < ilk || son >= static_cast<int>(izgara.size())) {
          izgara_tutar = false;
          break;
        }
        yerler[r].emplace_back(ilk, son);
        ilk = son + 1;
      }
      if (izgara_tutar && !yerler[r].empty())
        yerler[r].back().second = static_cast<int>(izgara.size()) - 1;
    }
    if (!izgara_tutar) {
      izgara.clear();
      std::partial_sum(sutunlar.begin(), sutunlar.end(), std::back_inserter(izgara));
      for (std::size_t r = 0; r < b.rows.size(); ++r) {
        yerler[r].clear();
        const int k = static_cast<int>(hucreler[r].size());
        for (int c = 0; c < k; ++c)
          yerler[r].emplace_back(c, c + 1 < k ? c : static_cast<int>(n) - 1);
      }
    }

    DocxTablo& t =
        hedef.tablo_ekle(static_cast<int>(b.rows.size()), static_cast<int>(izgara.size()));
    t.sabit_duzen = true;
    for (std::size_t i = 0; i < izgara.size(); ++i)
      t.sutun_genislikleri[i] = izgara[i] - (i ? izgara[i - 1] : 0.0);
    if (!b.borderless)
      t.stil = "Table Grid";
    else
      t.kenarsiz = true;

    for (std::size_t r = 0; r < b.rows.size(); ++r) {
      const int ri = static_cast<int>(r);
      for (std::size_t c = 0; c < yerler[r].size(); ++c) {
        const auto [ilk, son] = yerler[r][c];
        t.birlestir(ri, ilk, son);
        DocxHucre& hucre = t.hucre(ri, ilk);
        hucre.genislik = hucreler[r][c];
        hucre.ilk_paragraf() = DocxParagraf{};
        hucre_doldur(hucre, b.rows[r].cells[c]);
      }
    }
  }

  void hucre_doldur(DocxHucre& hucre, const Cell& bloklar) {
    bool yerlesti = false;
    const auto siradaki = [&]() -> DocxParagraf& {
      return yerlesti ? hucre.paragraf_ekle() : hucre.ilk_paragraf();
    };
    for (const Block& b : bloklar) {
      if (const auto* p = std::get_if<Paragraph>(&b)) {
        paragraf_doldur(siradaki(), *p, true);
      } else if (const auto* resim = std::get_if<Image>(&b)) {
        // Its own or its natural size, but no wider than the cell: the cell would hide the
        // rest.
        DocxParagraf& p = siradaki();
        p.hiza = resim->page_image ? DocxHiza::orta : HIZA(resim->align);
        std::optional<double> genislik, yukseklik;
        const std::optional<PikselBoyutu> boyut = resim_boyutu(resim->data);
        const double en_fazla = hucre.genislik
                                    ? std::max(EN_DAR_IC_TABLO, *hucre.genislik - HUCRE_IC_BOSLUGU)
                                    : table_width_pt_;
        if (const auto verilen = boyut ? verilen_boyut(*resim, *boyut, en_fazla) : std::nullopt) {
          genislik = verilen->first;
          yukseklik = verilen->second;
        } else if (boyut && hucre.genislik && boyut->genislik > en_fazla) {
          genislik = en_fazla;
        }
        resim_koy(p, resim->data, genislik, yukseklik);
      } else if (const auto* tablo = std::get_if<Table>(&b)) {
        tablo_ekle(
            hucre, *tablo,
            std::max(EN_DAR_IC_TABLO, hucre.genislik.value_or(table_width_pt_) - HUCRE_IC_BOSLUGU));
        // A cell must end with a paragraph; Word adds one after a nested table.
        hucre.paragraf_ekle();
      } else if (std::holds_alternative<PageBreak>(b)) {
        sayfa_sonu(hucre);
      } else {
        continue;
      }
      yerlesti = true;
    }
  }
};

}  // namespace

DocxBelge docx_belgesi(const Document& belge, std::size_t* aktarilamayan) {
  DocxYazici yazici(belge);
  if (aktarilamayan) *aktarilamayan = yazici.aktarilamayan;
  return std::move(yazici.belge);
}

std::size_t docx_yaz(const Document& belge, const std::filesystem::path& yol) {
  std::size_t aktarilamayan = 0;
  docx_belgesi(belge, &aktarilamayan).kaydet(yol);
  return aktarilamayan;
}

void udf2docx_cevir(const std::filesystem::path& kaynak, const std::filesystem::path& hedef,
                    const LogFn& log) {
  const std::size_t aktarilamayan = docx_yaz(udf_oku(kaynak), hedef);
  if (aktarilamayan > 0 && log) log(resim_notu(aktarilamayan));
}

}  // namespace donusum
