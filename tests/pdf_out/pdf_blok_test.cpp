/*
 * Checks how document blocks become the flow items that a page layout places. Small helpers build
 * pictures and tables, and others reduce a flow or a paragraph to strings, so that order and text
 * can be compared in one line. The tests for sizes and column widths call their functions directly
 * with rows of inputs, while the PdfBlok tests go through pdf_blok and cast the resulting items to
 * read sizes, styles and cells. The last tests cover cutting paragraphs at line feeds or word ends
 * and flattening tables into paragraphs.
 */
#include "pdf_out/pdf_blok.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "core/utf8.hpp"
#include "pdf_out/motor/image_item.hpp"
#include "pdf_out/motor/paragraph.hpp"
#include "pdf_out/motor/row_table.hpp"
#include "tests/pdf_out/resim_uret.hpp"

namespace donusum {
namespace {

using testing::ElementsAre;

constexpr double PW = 595.2755905511812 - 84;  // A4 portrait, margins 42

Image resim(std::string veri) {
  Image img;
  img.data = std::move(veri);
  return img;
}

// The names keep the order of the flow, so one ElementsAre checks both the kinds of items and
// their sequence.
std::vector<std::string> turler(const Flow& akis) {
  std::vector<std::string> t;
  for (const auto& f : akis) t.push_back(f->kind());
  return t;
}

std::string metin(const Paragraph& p) {
  std::string m;
  for (const auto& s : p.segs) m += s.text;
  return m;
}

// The width is settled first for most shapes and the height follows from the aspect: 600 × 900 is
// drawn 330 wide and so 330 × 900 / 600 = 495 high. A wide 2000 × 500 strip takes the whole text
// width, and 300 × 200 already fits and is not enlarged.
TEST(ResimOlcusu, OranBantlariVeSinirlar) {
  struct Durum {
    double w, h;
    // The first number limits the height and the second the width. With {inf, 94} an 800 × 600
    // picture becomes 94 wide and 94 × 600 / 800 = 70.5 high.
    Sinirlar sinir;
    double ew, eh;
  };
  const double inf = std::numeric_limits<double>::infinity();
  const Durum durumlar[] = {
      {1000, 1000, {}, 500, 500},
      {800, 600, {}, 370, 277.5},
      {1200, 1000, {}, 370, 308.333333},
      {600, 900, {}, 330, 495},
      {2000, 500, {}, PW, PW / 4},
      {300, 200, {}, 300, 200},
      // Landscape frame: 499.28 pt high, lower than the cap of 500.
      {1000, 1000, {499.28, inf}, 499.28, 499.28},
      // In a cell 94 pt wide.
      {800, 600, {inf, 94}, 94, 70.5},
      {50, 40, {inf, 94}, 50, 40},
  };
  for (const Durum& d : durumlar) {
    SCOPED_TRACE(testing::Message() << d.w << "x" << d.h);
    const Olcu o = resim_olcusu(d.w, d.h, PW, d.sinir);
    EXPECT_NEAR(o.w, d.ew, 1e-4);
    EXPECT_NEAR(o.h, d.eh, 1e-4);
  }
}

// A picture that gives its size is drawn at it, scaled down (aspect kept) to the text width
// and the room; placed by its alignment. A page image keeps the rules of page images.
TEST(PdfBlok, KendiBoyutuVeYaniylaResim) {
  struct Durum {
    const char* ad;
    // With one side given, the other follows from the pixels: 50 wide gives 50 × 200 / 400 = 25
    // high. Sides that are too large shrink by one common factor, so 100 × 1000 under a height
    // limit of 400 becomes 40 × 400. A size of 0 × 0 counts as no size, and the picture falls back
    // to 400 × 200.
    std::optional<double> w, h;
    // Codes 0 and 3 place the picture left, 1 centre, 2 right, and the unknown code 7 centre. For
    // a page image the code has no effect: 2 still gives centre.
    int hiza;
    bool sayfa;
    Sinirlar sinir;
    double ew, eh;
    HAlign yan;
  };
  const double inf = std::numeric_limits<double>::infinity();
  // A picture of 400 × 200 pixels.
  const Durum durumlar[] = {
      {"mühür", 113.4, 113.4, 2, false, {}, 113.4, 113.4, HAlign::right},
      {"yalnız genişlik", 50, {}, 0, false, {}, 50, 25, HAlign::left},
      {"yalnız yükseklik", {}, 100, 1, false, {}, 200, 100, HAlign::centre},
      {"iki yana yaslı", 20, 20, 3, false, {}, 20, 20, HAlign::left},
      {"bilinmeyen hiza", 20, 20, 7, false, {}, 20, 20, HAlign::centre},
      {"metinden geniş", 2 * PW, 100, 1, false, {}, PW, 50, HAlign::centre},
      {"hücrede", 300, 150, 2, false, {inf, 94}, 94, 47, HAlign::right},
      {"çerçeveden yüksek", 100, 1000, 1, false, {400, inf}, 40, 400, HAlign::centre},
      {"sıfır boyut", 0, 0, 2, false, {}, 400, 200, HAlign::right},
      {"sayfa resmi", 50, 25, 2, true, {}, 400, 200, HAlign::centre},
  };
  const std::string veri = test::png_baytlari(400, 200);
  for (const Durum& d : durumlar) {
    SCOPED_TRACE(d.ad);
    Image img = resim(veri);
    img.width = d.w;
    img.height = d.h;
    img.align = d.hiza;
    img.page_image = d.sayfa;
    const Flow akis = pdf_blok(img, PW, false, d.sinir);
    ASSERT_EQ(akis.size(), 1u);
    // A cast to a reference throws std::bad_cast if the item is of another kind, which fails the
    // test without a separate null check.
    const auto& r = dynamic_cast<const ImageItem&>(*akis[0]);
    EXPECT_NEAR(r.size().w, d.ew, 1e-9);
    EXPECT_NEAR(r.size().h, d.eh, 1e-9);
    EXPECT_EQ(r.h_align(), d.yan);
  }
}

TEST(PdfBlok, Resimler) {
  const std::pair<std::string, Olcu> durumlar[] = {
      {test::png_baytlari(800, 600, true), {370, 277.5}},
      {test::jpeg_baytlari(600, 900), {330, 495}},
      {test::gif_baytlari(30, 20), {30, 20}},
  };
  for (const auto& [veri, olcu] : durumlar) {
    const Flow akis = pdf_blok(resim(veri), PW);
    ASSERT_EQ(akis.size(), 1u);
    const auto* resim = dynamic_cast<const ImageItem*>(akis[0].get());
    ASSERT_NE(resim, nullptr);
    EXPECT_DOUBLE_EQ(resim->size().w, olcu.w);
    EXPECT_DOUBLE_EQ(resim->size().h, olcu.h);
  }
  // A picture whose header gives no size takes no room; one damaged past its header is found
  // when it is drawn and leaves its room empty. Each counts once as left out.
  ResimOnbellegi onbellek;
  for (const std::string& bozuk : {std::string("resim değil"), std::string()})
    EXPECT_TRUE(pdf_blok(resim(bozuk), PW, false, {}, &onbellek).empty());
  // The PNG signature takes 8 bytes and the header chunk 25, so the first 40 bytes still hold the
  // picture's size but not its pixel data. That is why an item is created here, unlike for the two
  // inputs above.
  const Block kesik = resim(test::png_baytlari(4, 4).substr(0, 40));
  const Flow akis = pdf_blok(kesik, PW, false, {}, &onbellek);
  ASSERT_EQ(akis.size(), 1u);
  EXPECT_EQ(onbellek.butce->left_out, 2u);
  cairo_surface_t* yuzey = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 10, 10);
  cairo_t* cr = cairo_create(yuzey);
  // The item is drawn twice to show that the failure is counted once: left_out goes from 2 to 3,
  // not to 4.
  for (int i = 0; i < 2; ++i) akis[0]->draw(cr, 0, 0);
  // A cairo context keeps its first error, so one check after both draws covers them. A damaged
  // picture must not put the context into an error state, or everything drawn after it would be
  // lost.
  EXPECT_EQ(cairo_status(cr), CAIRO_STATUS_SUCCESS);
  cairo_destroy(cr);
  cairo_surface_destroy(yuzey);
  EXPECT_EQ(onbellek.butce->left_out, 3u);
}

// Spans are scaled by 1.28 and then reduced if their sum passes the text width: 150 + 150 gives
// 192 + 192, while 100 + 200 + 100 would give 512 and is fitted to PW. A row's own spans win over
// the table's when their count equals its cells. If neither count matches, the cells share the
// table's width equally, as 300 × 1.28 / 3 = 128 shows.
TEST(SutunGenislikleri, Kurallar) {
  struct Durum {
    const char* ad;
    std::vector<double> tablo, satir;
    // The declared column count does not decide the widths: with 3 declared and 2 cells, two
    // matching spans are still used.
    int bildirilen;
    // Cells drive the size of the result, one width for each cell. Spans that add up to 0 must
    // come back as zeros, not as the result of a division by zero.
    std::size_t hucre;
    std::vector<double> beklenen;
  };
  const Durum durumlar[] = {
      {"tablo genislikleri", {100, 200, 100}, {}, 0, 3, {PW / 4, PW / 2, PW / 4}},
      {"dar tablo", {150, 150}, {}, 0, 2, {192, 192}},
      {"satir genislikleri once", {150, 150}, {100, 200}, 0, 2, {128, 256}},
      {"bildirilen sutun tutmaz", {150, 150}, {}, 3, 2, {192, 192}},
      {"birlesik hucreli satir kendi genisliginde", {100, 100, 100}, {200, 100}, 3, 2, {256, 128}},
      {"sayi tutmaz", {100, 200}, {50}, 0, 3, {128, 128, 128}},
      {"satir sayisi tutmaz tablo tutar", {100, 100, 100}, {10, 10}, 0, 3, {128, 128, 128}},
      {"genislik yok", {}, {}, 0, 2, {PW / 2, PW / 2}},
      {"sifir toplam", {0, 0}, {}, 0, 2, {0, 0}},
  };
  for (const Durum& d : durumlar) {
    SCOPED_TRACE(d.ad);
    Table t;
    t.spans = d.tablo;
    t.declared_columns = d.bildirilen;
    TableRow r;
    r.spans = d.satir;
    r.cells.resize(d.hucre);
    const auto g = sutun_genislikleri(t, r, PW);
    ASSERT_EQ(g.size(), d.beklenen.size());
    for (std::size_t i = 0; i < g.size(); ++i) EXPECT_NEAR(g[i], d.beklenen[i], 1e-9);
  }
}

// The spans stay empty, so the cells of a row share the text width equally. With hucre at 0 the
// rows exist but have no cells.
Table tablo(std::size_t satir, std::size_t hucre, bool kenarsiz = false) {
  Table t;
  t.borderless = kenarsiz;
  for (std::size_t i = 0; i < satir; ++i) {
    TableRow r;
    for (std::size_t j = 0; j < hucre; ++j)
      r.cells.push_back({make_paragraph({make_segment("h")})});
    t.rows.push_back(r);
  }
  return t;
}

TEST(PdfBlok, Tablolar) {
  // Every table row becomes an item of its own, with one spacer after the last row.
  EXPECT_THAT(turler(pdf_blok(tablo(2, 2), PW)), ElementsAre("table", "table", "spacer"));
  EXPECT_THAT(turler(pdf_blok(tablo(1, 2, true), PW)),
              ElementsAre("condpagebreak", "table", "spacer"));
  // Rows without cells give no item, yet the break check in front and the spacer behind remain.
  EXPECT_THAT(turler(pdf_blok(tablo(2, 0, true), PW)), ElementsAre("condpagebreak", "spacer"));
  const Flow akis = pdf_blok(tablo(1, 2, true), PW);
  EXPECT_DOUBLE_EQ(dynamic_cast<CondPageBreak&>(*akis[0]).height(), 240);
  EXPECT_FALSE(dynamic_cast<RowTable&>(*akis[1]).style().grid);
  // The temporary flow lives until the end of this statement, so its row may be read here but not
  // kept in a reference for later lines.
  EXPECT_TRUE(dynamic_cast<RowTable&>(*pdf_blok(tablo(1, 1), PW)[0]).style().grid);
  EXPECT_TRUE(pdf_blok(PageBreak{}, PW).size() == 1 &&
              pdf_blok(PageBreak{}, PW)[0]->kind() == std::string("pagebreak"));
}

TEST(PdfBlok, HucreIcerigi) {
  Table t;
  TableRow r;
  Table ic = tablo(1, 2);
  ic.spans = {300, 300};  // 511 pt wide on its own
  r.cells.push_back({make_paragraph({make_segment("bir\n\niki")}), Block(ic)});
  r.cells.push_back({resim(test::png_baytlari(800, 600))});
  t.rows.push_back(r);
  t.spans = {100, 100};  // two cells of 128 pt
  const Flow akis = pdf_blok(t, PW);
  const auto& satir = dynamic_cast<RowTable&>(*akis[0]);
  ASSERT_EQ(satir.cells().size(), 2u);
  // The empty line between the two words becomes a spacer. The last spacer belongs to the nested
  // table, which brings it along as it does outside a cell.
  EXPECT_THAT(turler(satir.cells()[0]),
              ElementsAre("paragraph", "spacer", "paragraph", "table", "spacer"));
  // Cell text is at least 11.25 pt.
  EXPECT_DOUBLE_EQ(dynamic_cast<ParagraphItem&>(*satir.cells()[0][0]).style().font_size, 11.25);
  // A nested table and an image keep within the 122 pt inside the cell.
  const auto& icteki = dynamic_cast<RowTable&>(*satir.cells()[0][3]);
  // The cell is 100 × 1.28 = 128 wide and loses 6 to its padding. The two equal spans of the
  // nested table share the remaining 122, which makes 61 each.
  EXPECT_NEAR(icteki.col_widths()[0] + icteki.col_widths()[1], 122, 1e-9);
  EXPECT_NEAR(icteki.col_widths()[0], 61, 1e-9);
  // From here on this variable hides the helper function of the same name.
  const auto& resim = dynamic_cast<ImageItem&>(*satir.cells()[1][0]);
  EXPECT_NEAR(resim.size().w, 122, 1e-9);
  EXPECT_NEAR(resim.size().h, 91.5, 1e-9);
}

TEST(PBol, SatirSonlarindanKeser) {
  // The numbers after the segments are alignment, left, right, first line, space above, space
  // below and line spacing.
  Paragraph p = std::get<Paragraph>(make_paragraph(
      {make_segment("bir\n", true), make_segment("\niki\nüç", false, true, false, 16)}, 2, 10, 5, 7,
      3, 3, 3));
  const auto parcalar = ic::p_bol(p);
  ASSERT_EQ(parcalar.size(), 4u);
  EXPECT_EQ(metin(parcalar[0]), "bir");
  EXPECT_TRUE(parcalar[0].segs[0].bold);
  // The second segment starts with a line feed right after the one that ends the first, so an
  // empty piece without segments stands for the blank line.
  EXPECT_TRUE(parcalar[1].segs.empty());
  EXPECT_EQ(metin(parcalar[2]), "iki");
  EXPECT_TRUE(parcalar[2].segs[0].italic);
  EXPECT_DOUBLE_EQ(parcalar[3].segs[0].size, 16);
  for (const Paragraph& q : parcalar) {
    EXPECT_EQ(q.align, 2);
    EXPECT_DOUBLE_EQ(q.left, 10);
    // Pieces keep alignment and left indent only. The five inputs are all positive, so a single
    // one that was carried over would make this sum differ from 0.
    EXPECT_DOUBLE_EQ(q.right + q.first + q.space_above + q.space_below + q.line_spacing, 0);
  }
  // Without line feeds a short paragraph stays as it is.
  Paragraph kisa = std::get<Paragraph>(make_paragraph({make_segment("kısa")}, 1, 1, 2, 3, 4, 5, 6));
  const auto tek = ic::p_bol(kisa);
  ASSERT_EQ(tek.size(), 1u);
  EXPECT_DOUBLE_EQ(tek[0].space_below, 5);
}

TEST(UzunBol, KelimeSinirlarindanKeser) {
  const auto kelimeler = [](std::size_t n, const std::string& k) {
    std::string s;
    for (std::size_t i = 0; i < n; ++i) s += (i ? " " : "") + k;
    return s;
  };
  struct Durum {
    const char* ad;
    std::string metin;
    std::vector<std::size_t> parca_boylari;  // empty: unchanged
  };
  const std::string uzun_kelime(1000, 'x');
  // 270 words of 4 letters with 269 spaces make 1349 characters, so one more letter reaches the
  // limit of 1350 and two pass it. A cut piece holds 180 words, 180 × 5 - 1 = 899, as the next
  // word would make it 904. The space at a cut is dropped, and a word too long for a piece stands
  // alone.
  const Durum durumlar[] = {
      {"1350 karakter kalir", kelimeler(270, "abcd") + std::string(1350 - 1349, 'z'), {}},
      {"1351 karakter bolunur", kelimeler(270, "abcd") + "zz", {899, 451}},
      {"uzun kelime tek parca",
       kelimeler(100, "abcd") + " " + uzun_kelime + " " + kelimeler(100, "abcd"),
       {499, 1000, 499}},
      {"bosluklar kaybolur", std::string(1400, ' '), {0}},
      {"turkce harf bir karakter", kelimeler(300, "çğış"), {899, 599}},
  };
  for (const Durum& d : durumlar) {
    SCOPED_TRACE(d.ad);
    Paragraph p =
        std::get<Paragraph>(make_paragraph({make_segment(d.metin, true)}, 3, 10, 5, 7, 3, 3, 3));
    const auto parcalar = ic::uzun_bol(p);
    if (d.parca_boylari.empty()) {
      ASSERT_EQ(parcalar.size(), 1u);
      // The right indent is still there because the paragraph came back untouched. Cut pieces have
      // it reset to 0, as checked below.
      EXPECT_DOUBLE_EQ(parcalar[0].right, 5);
      continue;
    }
    // A single 0 is a marker, not a length: it stands for text of spaces only, from which no piece
    // remains.
    if (d.parca_boylari == std::vector<std::size_t>{0}) {
      EXPECT_TRUE(parcalar.empty());
      continue;
    }
    std::vector<std::size_t> boylar;
    for (const Paragraph& q : parcalar) {
      // Lengths are counted in code points. In bytes each Turkish word of the last row would count
      // 8 instead of 4, and the cuts would fall elsewhere.
      boylar.push_back(kod_noktasi_sayisi(metin(q)));
      EXPECT_TRUE(q.segs[0].bold);
      EXPECT_EQ(q.align, 3);
      EXPECT_DOUBLE_EQ(q.right, 0);
    }
    EXPECT_EQ(boylar, d.parca_boylari);
  }
  // Two segments are never cut.
  Paragraph iki = std::get<Paragraph>(
      make_paragraph({make_segment(std::string(2000, 'a') + " b"), make_segment("c")}));
  EXPECT_EQ(ic::uzun_bol(iki).size(), 1u);
}

TEST(TablolariDuzlestir, HucrelerVeAyiraclar) {
  Table t = tablo(2, 2);
  Table ic = tablo(1, 1);
  // The nested table replaces the text of the second cell in the first row, so its separator comes
  // out directly before that row's own.
  t.rows[0].cells[1][0] = Block(ic);
  const std::vector<Block> bloklar = {make_paragraph({make_segment("önce")}), Block(t), resim("x")};
  const auto duz = tablolari_duzlestir(bloklar);
  std::vector<std::string> ozet;
  for (const Block& b : duz) {
    if (const auto* p = std::get_if<Paragraph>(&b)) {
      const std::string m = metin(*p);
      ozet.push_back(m.starts_with("—") ? "ayırac" : m);
    } else {
      // A table that stayed in the list would also be named here, and the extra entry would fail
      // the comparison below.
      ozet.push_back("resim");
    }
  }
  EXPECT_THAT(ozet, ElementsAre("önce", "h", "h", "ayırac", "ayırac", "h", "h", "ayırac", "resim"));
  const auto& ayirac = std::get<Paragraph>(duz[3]);
  // The size is in bytes: 40 dashes of 3 bytes each in UTF-8.
  EXPECT_EQ(metin(ayirac).size(), 40 * std::string("—").size());
  EXPECT_EQ(ayirac.align, 1);
  EXPECT_DOUBLE_EQ(ayirac.segs[0].size, 8);
}

}  // namespace
}  // namespace donusum
