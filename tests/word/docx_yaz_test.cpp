/*
 * Checks how a Document is laid out for Word, for the most part on the DocxBelge that docx_belgesi
 * returns, before anything is written; the last test alone calls docx_yaz. The tests build a small
 * Document with belge and tek_hucreli, convert it and walk the result with paragraf and tablo.
 * Those two return references into the DocxBelge, so it is kept in a local variable wherever a
 * reference outlives one expression. Many expected widths rest on side margins of 47.65 pt, which
 * leave 500 pt of text on the default page.
 */
#include "word/yazma/docx_yaz.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "core/hatalar.hpp"
#include "tests/word/docx_ornekleri.hpp"

namespace donusum {
namespace {
using ::testing::DoubleNear;
using ::testing::ElementsAre;
using ::testing::Pointwise;

// A missing index or an element of another kind throws here, which fails the test instead of
// reading a wrong value.
const DocxParagraf& paragraf(const DocxKap& kap, std::size_t i) {
  return std::get<DocxParagraf>(kap.ogeler.at(i));
}
const DocxTablo& tablo(const DocxKap& kap, std::size_t i) {
  return std::get<DocxTablo>(kap.ogeler.at(i));
}
Document belge(std::vector<Block> bloklar) {
  Document b;
  b.blocks = std::move(bloklar);
  return b;
}
// The kinds of a run's items: t text, b line break, s page break, r picture.
std::string ogeler(const DocxRun& run) {
  // A kind outside these four, such as the DocxAlan of a page number, comes out as a question
  // mark.
  std::string s;
  for (const auto& oge : run.ogeler)
    s += std::holds_alternative<std::string>(oge)     ? 't'
         : std::holds_alternative<DocxSatirSonu>(oge) ? 'b'
         : std::holds_alternative<DocxSayfaSonu>(oge) ? 's'
         : std::holds_alternative<DocxResim>(oge)     ? 'r'
                                                      : '?';
  return s;
}
Table tek_hucreli(std::vector<Block> bloklar) {
  Table t;
  // The outer braces hold the row's one cell and then its widths. These stay empty, so the column
  // takes the whole table width, and an empty block list still gives a cell.
  t.rows.push_back({{std::move(bloklar)}, {}});
  return t;
}

TEST(DocxBelgesi, BosBelgeVarsayilanlari) {
  const DocxBelge d = docx_belgesi(Document{});
  EXPECT_TRUE(d.govde.ogeler.empty());
  DocxBelge kopya = d;
  EXPECT_EQ(kopya.stil("Normal").font, "Times New Roman");
  EXPECT_EQ(kopya.stil("Normal").punto, 9.0);
  for (const double kenar : {d.bolum.sol, d.bolum.sag, d.bolum.ust, d.bolum.alt})
    EXPECT_DOUBLE_EQ(kenar, DEFAULT_MARGIN);
  EXPECT_FALSE(d.bolum.yatay);
}

TEST(DocxBelgesi, YatayDuzenSayfayiCevirir) {
  Document b;
  b.orientation = 2;
  // The side margins come first, 10 and 20, then the top one, 30.
  b.margins = {10, 20, 30, 40};
  const DocxBelge dikey = docx_belgesi(Document{});
  const DocxBelge yatay = docx_belgesi(b);
  EXPECT_TRUE(yatay.bolum.yatay);
  EXPECT_EQ(yatay.bolum.sayfa_genisligi, dikey.bolum.sayfa_yuksekligi);
  EXPECT_EQ(yatay.bolum.sayfa_yuksekligi, dikey.bolum.sayfa_genisligi);
  EXPECT_EQ(yatay.bolum.ust, 30);
  // The table width follows the swapped page: one column spans it all.
  b.blocks.push_back(tek_hucreli({}));
  // The 30 taken off here is 10 + 20 of side margins; that the top margin is 30 as well plays no
  // part.
  EXPECT_DOUBLE_EQ(tablo(docx_belgesi(b).govde, 0).sutun_genislikleri[0],
                   dikey.bolum.sayfa_yuksekligi - 30);
}

TEST(PuntoKurali, HucreIciVeDisi) {
  // The columns are the model's size, the size outside a table and the size in a cell. Sizes
  // shrink to three quarters, 16 to 12, but not below 8.5 outside or 11.25 in a cell: 11 would be
  // 8.25 and gives 8.5. At the top, 30 gives 22, not 22.5.
  const std::tuple<double, double, double> durumlar[] = {
      {8, 8.5, 11.25},    {11, 8.5, 11.25}, {12, 9.0, 11.25}, {14, 10.5, 11.25},
      {15, 11.25, 11.25}, {16, 12.0, 12.0}, {20, 15.0, 15.0}, {30, 22.0, 22.0}};
  for (const auto& [model, disarida, hucrede] : durumlar) {
    SCOPED_TRACE(model);
    const Block p = make_paragraph({make_segment("a", false, false, false, model)});
    const DocxBelge d = docx_belgesi(belge({p, tek_hucreli({p})}));
    EXPECT_EQ(paragraf(d.govde, 0).runlar.at(0).punto, disarida);
    EXPECT_EQ(paragraf(tablo(d.govde, 1).satirlar[0][0], 0).runlar.at(0).punto, hucrede);
  }
}

TEST(ParagrafDoldur, HizaKodlari) {
  // Codes outside 0 to 3 fall back to left, here 7 and -1.
  const std::pair<int, DocxHiza> durumlar[] = {{0, DocxHiza::sol}, {1, DocxHiza::orta},
                                               {2, DocxHiza::sag}, {3, DocxHiza::iki_yana},
                                               {7, DocxHiza::sol}, {-1, DocxHiza::sol}};
  for (const auto& [align, hiza] : durumlar) {
    SCOPED_TRACE(align);
    EXPECT_EQ(paragraf(docx_belgesi(belge({make_paragraph({}, align)})).govde, 0).hiza, hiza);
  }
}

TEST(ParagrafDoldur, UzunluklarNoktaOlarak) {
  const DocxBelge d =
      docx_belgesi(belge({make_paragraph({}, 0, -10, 5, -7.5, 3, 4, 0.5), make_paragraph()}));
  // The arguments after the alignment are the left, right and first-line indents, the space before
  // and after, and the line spacing. Lengths pass unchanged, negative indents too; the spacing of
  // 0.5 turns into an exact line height of 12.5.
  const DocxParagraf& p = paragraf(d.govde, 0);
  EXPECT_EQ(p.sol_girinti, -10);
  EXPECT_EQ(p.sag_girinti, 5);
  EXPECT_EQ(p.ilk_satir_girintisi, -7.5);
  EXPECT_EQ(p.once, 3);
  EXPECT_EQ(p.sonra, 4);
  EXPECT_EQ(p.tam_satir_araligi, 12.5);
  // Word refuses a file with negative paragraph spacing; such spacing is left unset.
  const DocxBelge eksi = docx_belgesi(belge({make_paragraph({}, 0, 0, 0, 0, -3, -4)}));
  EXPECT_FALSE(paragraf(eksi.govde, 0).once || paragraf(eksi.govde, 0).sonra);
  const DocxParagraf& bos = paragraf(d.govde, 1);
  EXPECT_FALSE(bos.sol_girinti || bos.sag_girinti || bos.ilk_satir_girintisi || bos.once ||
               bos.sonra || bos.tam_satir_araligi);
}

TEST(ParagrafDoldur, SatirSonlariAyriRunlar) {
  // A newline becomes a run of its own, and a newline at either end leaves no empty text run
  // beside it: "\na\n" gives three runs, not five. Empty text gives no run.
  const std::pair<std::string, std::vector<std::string>> durumlar[] = {
      {"a\nb", {"t", "b", "t"}}, {"\n", {"b"}}, {"\na\n", {"b", "t", "b"}}, {"", {}}};
  for (const auto& [metin, beklenen] : durumlar) {
    SCOPED_TRACE(metin);
    const DocxBelge d = docx_belgesi(belge({make_paragraph({make_segment(metin, true)})}));
    const DocxParagraf& p = paragraf(d.govde, 0);
    std::vector<std::string> turler;
    for (const DocxRun& r : p.runlar) {
      turler.push_back(ogeler(r));
      // Only text runs carry formatting; a line-break run has none of its own.
      EXPECT_EQ(r.kalin.has_value(), ogeler(r) == "t");
    }
    EXPECT_EQ(turler, beklenen);
  }
  const DocxBelge d = docx_belgesi(belge({make_paragraph({make_segment("x", true, false, true)})}));
  const DocxRun& r = paragraf(d.govde, 0).runlar.at(0);
  EXPECT_EQ(r.font, "Times New Roman");
  EXPECT_EQ(r.kalin, true);
  EXPECT_EQ(r.italik, false);
  EXPECT_EQ(r.alti_cizili, true);
}

TEST(BlokEkle, ResimGenislikleri) {
  // A page 600 pt wide with 50 pt side margins leaves 500 pt.
  struct Durum {
    int w, h;
    bool sayfa;
    double genislik;
  };
  // Landscape pictures of 480 to 800 pixels come to 370 pt and the 600 x 800 portrait to 330,
  // while 300 x 600 and 400 x 400 keep their pixel count as points. The pictures here of 1000
  // pixels or more fill the 500 pt of text, flagged as a page image or not.
  const Durum durumlar[] = {
      {800, 600, false, 370},   {480, 400, false, 370},  {640, 400, false, 370},
      {600, 800, false, 330},   {300, 600, false, 300},  {400, 400, false, 400},
      {1100, 1000, false, 500}, {1000, 500, false, 500}, {1000, 700, true, 500}};
  for (const Durum& d : durumlar) {
    SCOPED_TRACE(std::to_string(d.w) + "x" + std::to_string(d.h));
    Image resim;
    resim.data = test::png(d.w, d.h);
    resim.page_image = d.sayfa;
    Document b = belge({resim});
    // The page is 595.3 pt wide; two margins of 47.65 take off 95.3 and leave the 500 used above.
    b.margins.left = 47.65;
    b.margins.right = 47.65;
    const DocxBelge belge_ = docx_belgesi(b);
    const DocxParagraf& p = paragraf(belge_.govde, 0);
    EXPECT_EQ(p.hiza, DocxHiza::orta);
    const auto& cizim = std::get<DocxResim>(p.runlar.at(0).ogeler.at(0));
    EXPECT_NEAR(cizim.genislik, d.genislik, 1e-9);
    EXPECT_NEAR(cizim.yukseklik, d.genislik * d.h / d.w, 1e-9);
  }
}

// A picture that gives its size keeps it, no wider than the text (or its cell), and its
// paragraph takes the picture's alignment.
TEST(BlokEkle, VerilenBoyutVeHiza) {
  struct Durum {
    const char* ad;
    std::optional<double> w, h;
    int hiza;
    bool hucrede;
    double ew, eh;
    DocxHiza ehiza;
  };
  // 500 pt of text; a picture of 400 × 200 pixels.
  const Durum durumlar[] = {
      {"mühür", 113.4, 113.4, 2, false, 113.4, 113.4, DocxHiza::sag},
      {"yalnız genişlik", 60, {}, 0, false, 60, 30, DocxHiza::sol},
      {"yalnız yükseklik", {}, 60, 1, false, 120, 60, DocxHiza::orta},
      {"metinden geniş", 1000, 100, 1, false, 500, 50, DocxHiza::orta},
      {"hücrede", 600, 300, 2, true, 500 - 10.8, (500 - 10.8) / 2, DocxHiza::sag},
      {"boyutsuz", {}, {}, 0, false, 400, 200, DocxHiza::sol},
  };
  // One given side sets the other by the 2:1 pixels, so 60 pt of height makes 120 of width. Two
  // given sides keep their own proportions: 1000 x 100 is halved to 500 x 50 to fit. In the cell
  // the limit is 500 - 10.8 = 489.2 pt, and without sizes the 400 pixels here become 400 pt.
  for (const Durum& d : durumlar) {
    SCOPED_TRACE(d.ad);
    Image resim;
    resim.data = test::png(400, 200);
    resim.width = d.w;
    resim.height = d.h;
    resim.align = d.hiza;
    Document b = belge({d.hucrede ? Block(tek_hucreli({resim})) : Block(resim)});
    b.margins.left = b.margins.right = 47.65;
    const DocxBelge belge_ = docx_belgesi(b);
    const DocxParagraf& p =
        d.hucrede ? paragraf(tablo(belge_.govde, 0).satirlar[0][0], 0) : paragraf(belge_.govde, 0);
    EXPECT_EQ(p.hiza, d.ehiza);
    const auto& cizim = std::get<DocxResim>(p.runlar.at(0).ogeler.at(0));
    EXPECT_NEAR(cizim.genislik, d.ew, 1e-9);
    EXPECT_NEAR(cizim.yukseklik, d.eh, 1e-9);
  }
}

TEST(BlokEkle, AcilamayanResimBosParagrafBirakir) {
  // Data that cannot be read as a picture does not stop the conversion: the centred paragraph
  // stays in its place without a run, and the blocks after it keep their positions.
  Image bozuk;
  bozuk.data = "resim değil";
  const DocxBelge d =
      docx_belgesi(belge({bozuk, tek_hucreli({bozuk, make_paragraph({make_segment("x")})})}));
  EXPECT_TRUE(paragraf(d.govde, 0).runlar.empty());
  EXPECT_EQ(paragraf(d.govde, 0).hiza, DocxHiza::orta);
  // In a cell the image took the first paragraph, which stays empty.
  const DocxHucre& h = tablo(d.govde, 1).satirlar[0][0];
  ASSERT_EQ(h.ogeler.size(), 2u);
  EXPECT_TRUE(paragraf(h, 0).runlar.empty());
  EXPECT_EQ(paragraf(h, 1).runlar.size(), 1u);
}

TEST(TabloEkle, HucredekiResimHucreyeSigar) {
  Document b;
  b.margins.left = b.margins.right = 47.65;  // 500 pt of text width, one column
  // The cell is 500 pt wide and its padding takes 10.8, so the 300 pixel picture keeps its width
  // and the 800 pixel one shrinks to 489.2. In the body an 800 x 600 picture comes to 370; that
  // limit does not hold here.
  for (const auto& [w, genislik] : {std::pair{300, 300.0}, {800, 500 - 10.8}}) {
    SCOPED_TRACE(w);
    Image resim;
    resim.data = test::png(w, w / 2);
    b.blocks = {tek_hucreli({resim})};
    const DocxBelge d = docx_belgesi(b);
    const DocxParagraf& p = paragraf(tablo(d.govde, 0).satirlar[0][0], 0);
    EXPECT_EQ(p.hiza, DocxHiza::orta);
    EXPECT_NEAR(std::get<DocxResim>(p.runlar.at(0).ogeler.at(0)).genislik, genislik, 1e-9);
  }
}

TEST(TabloEkle, SutunGenislikleriGuvenilirVeEsit) {
  Table t;
  // The table's spans would give 125, 250 and 125 pt, those of its rows 300, 100 and 100, so the
  // result shows which of them were used.
  t.spans = {1, 2, 1};
  for (int i = 0; i < 2; ++i) t.rows.push_back({{{}, {}, {}}, {3, 1, 1}});
  Document b = belge({});
  b.margins.left = b.margins.right = 47.65;  // 500 pt of text width
  // A declared count of 3 agrees with the three spans, and the widths are used; with 0 they are
  // ignored and the columns share the 500 pt equally, 166.67 each.
  for (const int bildirilen : {3, 0}) {
    SCOPED_TRACE(bildirilen);
    t.declared_columns = bildirilen;
    b.blocks = {t};
    const DocxBelge d = docx_belgesi(b);
    const DocxTablo& dt = tablo(d.govde, 0);
    EXPECT_TRUE(dt.sabit_duzen);
    EXPECT_EQ(dt.stil, "Table Grid");
    // Reliable spans let each row's own spans size its cells, and the grid follows them.
    const std::vector<double> sutunlar =
        bildirilen ? std::vector<double>{300, 100, 100} : std::vector<double>(3, 500.0 / 3);
    EXPECT_THAT(dt.sutun_genislikleri, Pointwise(DoubleNear(1e-9), sutunlar));
    const std::vector<double> hucreler = sutunlar;
    std::vector<double> gercek;
    for (const DocxHucre& h : dt.satirlar[1]) gercek.push_back(*h.genislik);
    EXPECT_THAT(gercek, Pointwise(DoubleNear(1e-9), hucreler));
  }
}

TEST(TabloEkle, SatirGenislikleriOrtakIzgarada) {
  // Rows of different widths share one grid of all their cell edges; each cell spans the
  // grid columns between its edges. Widths that give no edges fall back to the columns.
  Table t;
  t.spans = {1, 1};
  t.declared_columns = 2;
  // On 500 pt the first row has its inner edge at 250 and the second at 375. Together the edges 0,
  // 250, 375 and 500 make columns of 250, 125 and 125, so the first row's second cell covers two
  // of them, and so does the second row's first cell. The third row gives no widths, and its one
  // cell runs across all three.
  t.rows.push_back({{{}, {}}, {1, 1}});
  t.rows.push_back({{{}, {}}, {3, 1}});
  t.rows.push_back({{{}}, {}});
  Document b = belge({t});
  b.margins.left = b.margins.right = 47.65;  // 500 pt of text width
  const DocxBelge d = docx_belgesi(b);
  const DocxTablo& dt = tablo(d.govde, 0);
  EXPECT_THAT(dt.sutun_genislikleri, Pointwise(DoubleNear(1e-9), {250.0, 125.0, 125.0}));
  const auto kapsamlar = [&](std::size_t r) {
    std::vector<int> k;
    for (const DocxHucre& h : dt.satirlar[r]) k.push_back(h.kapsam);
    return k;
  };
  EXPECT_THAT(kapsamlar(0), ElementsAre(1, 2));
  EXPECT_THAT(kapsamlar(1), ElementsAre(2, 1));
  EXPECT_THAT(kapsamlar(2), ElementsAre(3));
  EXPECT_DOUBLE_EQ(*dt.satirlar[2][0].genislik, 500.0);
  // Zero widths have no proportions to work from, so this row adds no edge and the grid is two
  // columns of 250 again.
  t.rows[1].spans = {0, 0};
  b.blocks = {t};
  const DocxBelge d2 = docx_belgesi(b);
  const DocxTablo& geri = tablo(d2.govde, 0);
  EXPECT_THAT(geri.sutun_genislikleri, Pointwise(DoubleNear(1e-9), {250.0, 250.0}));
  EXPECT_EQ(geri.satirlar[1].size(), 2u);
  // Spans whose sum is no finite number make no grid of their own.
  t.rows[1].spans = {1e308, 1e308};
  // Either value is finite by itself, but 2e308 is beyond the largest double, about 1.8e308, so
  // the sum turns into infinity.
  b.blocks = {t};
  const DocxBelge d3 = docx_belgesi(b);
  EXPECT_EQ(tablo(d3.govde, 0).satirlar[1].size(), 2u);
}

TEST(TabloEkle, KisaSatirSagKenaraUzanir) {
  Table t;
  t.borderless = true;
  t.rows.push_back({{{make_paragraph({make_segment("a")})},
                     {make_paragraph({make_segment("b")})},
                     {make_paragraph({make_segment("c")})}},
                    {}});
  t.rows.push_back(
      {{{make_paragraph({make_segment("d")})}, {make_paragraph({make_segment("e")})}}, {}});
  // A row with no cells at all; the first row, the longest, sets the number of columns to three.
  t.rows.push_back({});
  const DocxBelge d = docx_belgesi(belge({t}));
  const DocxTablo& dt = tablo(d.govde, 0);
  EXPECT_FALSE(dt.stil);
  ASSERT_EQ(dt.satirlar[1].size(), 2u);
  EXPECT_EQ(dt.satirlar[1][1].kapsam, 2);
  EXPECT_EQ(dt.satirlar[1][0].kapsam, 1);
  // The merged cell keeps only its own text.
  const DocxHucre& birlesik = dt.satirlar[1][1];
  ASSERT_EQ(birlesik.ogeler.size(), 1u);
  EXPECT_EQ(std::get<std::string>(paragraf(birlesik, 0).runlar.at(0).ogeler.at(0)), "e");
  // A row without cells keeps its three empty cells.
  EXPECT_EQ(dt.satirlar[2].size(), 3u);
}

TEST(TabloEkle, IcIceTablodanSonraBosParagraf) {
  const Block ic = tek_hucreli({make_paragraph({make_segment("iç")})});
  const DocxBelge d = docx_belgesi(
      belge({tek_hucreli({ic, make_paragraph({make_segment("sonra")}), PageBreak{}})}));
  const DocxHucre& h = tablo(d.govde, 0).satirlar[0][0];
  // In order: a blank paragraph before the nested table, the table, a blank one after it, the text
  // and the page break. A Word cell has to end with a paragraph, and here one follows the table
  // even though text comes next.
  ASSERT_EQ(h.ogeler.size(), 5u);
  EXPECT_TRUE(paragraf(h, 0).runlar.empty());
  EXPECT_TRUE(std::holds_alternative<DocxTablo>(h.ogeler[1]));
  EXPECT_TRUE(paragraf(h, 2).runlar.empty());
  EXPECT_EQ(paragraf(h, 3).runlar.at(0).punto, 11.25);
  EXPECT_EQ(ogeler(paragraf(h, 4).runlar.at(0)), "s");
  // A nested table fits inside its cell and its padding, not the page's text width.
  EXPECT_THAT(std::get<DocxTablo>(h.ogeler[1]).sutun_genislikleri,
              ElementsAre(DoubleNear(*h.genislik - 10.8, 1e-9)));
}

TEST(TabloEkle, DarSayfadaEnAz100Nokta) {
  Document b = belge({tek_hucreli({})});
  // 580 pt of margins leave 15.3 pt of the 595.3 pt page; the table is given 100 all the same,
  // wider than the text.
  b.margins.left = b.margins.right = 290;
  EXPECT_EQ(tablo(docx_belgesi(b).govde, 0).sutun_genislikleri, std::vector<double>{100.0});
}

// A band holds what the body holds, tables and pictures too; only page breaks are left out.
TEST(DocxBelgesi, BantlarGovdeGibi) {
  Document b;
  Image logo;
  logo.data = test::png(8, 4);
  b.headers.push_back(
      {{make_paragraph({make_segment("Başlık")}), tek_hucreli({}), PageBreak{}, logo}, {}});
  b.headers.push_back({{make_paragraph({make_segment("İkinci")})}, {{"startPage", "2"}}});
  b.footers.push_back({{make_paragraph({make_segment("Altlık")}, 1),
                        make_paragraph({make_segment("Av. Ali\tAnkara")})},
                       {}});
  const DocxBelge d = docx_belgesi(b);
  // The page break drops out, so three of the first band's four blocks remain, and the paragraph
  // of the second band follows them as the fourth element; that is why the logo is found at index
  // 2.
  ASSERT_EQ(d.baslik.ogeler.size(), 4u);
  EXPECT_TRUE(std::holds_alternative<DocxTablo>(d.baslik.ogeler[1]));
  EXPECT_TRUE(std::holds_alternative<DocxResim>(paragraf(d.baslik, 2).runlar.at(0).ogeler.at(0)));
  EXPECT_EQ(std::get<std::string>(paragraf(d.baslik, 3).runlar.at(0).ogeler.at(0)), "İkinci");
  ASSERT_EQ(d.altlik.ogeler.size(), 2u);
  EXPECT_EQ(paragraf(d.altlik, 0).hiza, DocxHiza::orta);
  EXPECT_EQ(paragraf(d.altlik, 0).runlar.at(0).punto, 9.0);
  EXPECT_TRUE(paragraf(d.altlik, 0).sekmeler.empty());
  // A band line of tabs keeps the stops of Word's footer style: middle and right margin.
  const double genislik = d.bolum.sayfa_genisligi - d.bolum.sol - d.bolum.sag;
  using Durak = std::pair<std::string, double>;
  // Stops count from the left edge of the text, so the right one lies at the full text width.
  EXPECT_THAT(paragraf(d.altlik, 1).sekmeler,
              ElementsAre(Durak{"center", genislik / 2}, Durak{"right", genislik}));
}

TEST(DocxBelgesi, IlkSayfaBantlariVeSayfaNumarasi) {
  Document b;
  // startPage 1 with stopPage 1 puts this band on the first page alone, and startPage 2 keeps the
  // next one off it, so they land in ilk_baslik and baslik with no overlap.
  b.headers.push_back(
      {{make_paragraph({make_segment("Mahkeme")})}, {{"startPage", "1"}, {"stopPage", "1"}}});
  b.headers.push_back({{make_paragraph({make_segment("Esas")})}, {{"startPage", "2"}}});
  b.footers.push_back({{make_paragraph({make_segment("Av.")})},
                       {{"pageNumber-spec", "1"}, {"pageNumber-foreStr", "S. "}}});
  const DocxBelge d = docx_belgesi(b);
  EXPECT_TRUE(d.bolum.ilk_sayfa_farkli);
  ASSERT_EQ(d.ilk_baslik.ogeler.size(), 1u);
  EXPECT_EQ(std::get<std::string>(paragraf(d.ilk_baslik, 0).runlar.at(0).ogeler.at(0)), "Mahkeme");
  ASSERT_EQ(d.baslik.ogeler.size(), 1u);
  EXPECT_EQ(std::get<std::string>(paragraf(d.baslik, 0).runlar.at(0).ogeler.at(0)), "Esas");
  // A footer of every page stands in both; its number follows its text as a PAGE field.
  for (const DocxKap* altlik : {&d.altlik, &d.ilk_altlik}) {
    ASSERT_EQ(altlik->ogeler.size(), 2u);
    const DocxParagraf& numara = paragraf(*altlik, 1);
    EXPECT_EQ(numara.hiza, DocxHiza::orta);
    const auto& ogeler = numara.runlar.at(0).ogeler;
    ASSERT_EQ(ogeler.size(), 2u);
    EXPECT_EQ(std::get<std::string>(ogeler[0]), "S. ");
    EXPECT_EQ(std::get<DocxAlan>(ogeler[1]).komut, " PAGE ");
  }
  // A header band without a range keeps page 1 like the others.
  Document tek;
  // A startPage that is no number is treated as no range at all, so nothing calls for a separate
  // first page.
  tek.headers.push_back({{make_paragraph({make_segment("Her sayfa")})}, {{"startPage", "x"}}});
  EXPECT_FALSE(docx_belgesi(tek).bolum.ilk_sayfa_farkli);
}

// A header shows its number too; a blank last paragraph, where a Word document had the
// number, takes it in its alignment and formatting, with the text after the number.
TEST(DocxBelgesi, BasliktaSayfaNumarasiYerinde) {
  Document b;
  b.headers.push_back(
      {{make_paragraph({make_segment("Esas")}), make_paragraph({make_segment("", true)}, 2)},
       {{"pageNumber-spec", "BSP"},
        {"pageNumber-foreStr", "Sayfa "},
        {"pageNumber-afterStr", " -"}}});
  const DocxBelge d = docx_belgesi(b);
  // Still two paragraphs: the number went into the blank one instead of a third, and took over its
  // right alignment and bold.
  ASSERT_EQ(d.baslik.ogeler.size(), 2u);
  const DocxParagraf& numara = paragraf(d.baslik, 1);
  EXPECT_EQ(numara.hiza, DocxHiza::sag);
  const DocxRun& run = numara.runlar.at(0);
  EXPECT_EQ(run.kalin, true);
  // Text, field and text share one run, so page 3 shows "Sayfa 3 -".
  ASSERT_EQ(run.ogeler.size(), 3u);
  EXPECT_EQ(std::get<std::string>(run.ogeler[0]), "Sayfa ");
  EXPECT_EQ(std::get<DocxAlan>(run.ogeler[1]).komut, " PAGE ");
  EXPECT_EQ(std::get<std::string>(run.ogeler[2]), " -");
}

TEST(DocxYaz, OlmayanKlasoreYazamaz) {
  test::GeciciKlasor t;
  // The failure surfaces as DonusumHatasi, and the missing folder is not created on the way.
  EXPECT_THROW(docx_yaz(Document{}, t / "yok" / "a.docx"), DonusumHatasi);
  EXPECT_FALSE(std::filesystem::exists(t / "yok"));
}

}  // namespace
}  // namespace donusum
