/*
 * Checks that a PDF read back as an editable Document keeps its text, layout and pictures. Input
 * comes from two sides: models written out with pdf_yaz and read again, and PDF bytes put together
 * by hand. The fixture places either kind in its temporary folder, reads it through pdf_metin_oku
 * and keeps the log lines; small helpers then boil the Document down to strings that compare at a
 * glance. Several tests open the same file again for its page count, a UDF conversion or a
 * comparison with pdf_oku, so they count on the last read having left that file in place.
 */
#include "pdf_in/pdf_metin_oku.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>

#include "core/hatalar.hpp"
#include "core/is_butcesi.hpp"
#include "pdf_out/pdf_yaz.hpp"
#include "tests/ortak/gecici_klasor.hpp"
#include "tests/ortak/jpeg_yaz.hpp"
#include "tests/pdf_in/pdf_bombalari.hpp"
#include "udf/udf_oku.hpp"

namespace donusum {
namespace {

using test::GeciciKlasor;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::Not;
using ::testing::ThrowsMessage;

// Long enough to wrap over several lines, which gives the reader full lines to judge alignment,
// indents and joins by. Tests put a number or a label in front so that their paragraphs differ.
const std::string UZUN =
    "Davacı vekili dava dilekçesinde özetle; müvekkilinin davalı şirkette uzun yıllar çalıştığını, "
    "iş sözleşmesinin haklı bir neden olmaksızın feshedildiğini, kıdem ve ihbar tazminatlarının "
    "ödenmediğini ileri sürerek fazlaya ilişkin hakları saklı kalmak kaydıyla alacakların faiziyle "
    "birlikte davalıdan tahsiline karar verilmesini talep etmiştir.";

std::string metin(const Paragraph& p) { return paragraph_text(p); }

// Returns copies, so a temporary Document can be passed straight in. Only top-level blocks are
// looked at: text in table cells, headers and footers does not appear here.
std::vector<Paragraph> paragraflar(const Document& belge) {
  std::vector<Paragraph> sonuc;
  for (const Block& b : belge.blocks)
    if (const auto* p = std::get_if<Paragraph>(&b)) sonuc.push_back(*p);
  return sonuc;
}

// One letter per top-level block, in order, so a whole layout compares as one string: a text page,
// a scan and another text page give "p|i|p". The last branch takes whatever is none of the three
// types before it, which the tests read as a table.
std::string turler(const Document& belge) {
  std::string t;
  for (const Block& b : belge.blocks)
    t += std::holds_alternative<Paragraph>(b)   ? 'p'
         : std::holds_alternative<Image>(b)     ? 'i'
         : std::holds_alternative<PageBreak>(b) ? '|'
                                                : 't';
  return t;
}

class PdfMetinOku : public ::testing::Test {
 protected:
  // The model written by udf2pdf's writer and read back by the editable road.
  Document gidis_donus(const Document& model) {
    // The name is fixed, so each round trip overwrites the one before, and a test that opens
    // gidis.pdf afterwards sees the latest model.
    pdf_yaz(model, klasor_ / "gidis.pdf");
    return oku(klasor_ / "gidis.pdf");
  }
  Document oku_baytlar(const std::string& pdf) {
    // The unnamed stream is closed at the end of this statement, so the bytes are on disk before
    // the next line opens the file. Binary mode keeps line ends as given; the stream lengths
    // inside the PDF depend on that.
    std::ofstream(klasor_ / "elle.pdf", std::ios::binary) << pdf;
    return oku(klasor_ / "elle.pdf");
  }
  Document oku(const std::filesystem::path& yol) {
    // Without this, lines from an earlier read in the same test would still be there, and the
    // exact log comparisons would fail on the second read.
    log_.clear();
    return pdf_metin_oku(yol, [this](const std::string& s) { log_.push_back(s); });
  }

  // GoogleTest builds a new fixture object for each test, so neither files nor log lines pass from
  // one test to another.
  GeciciKlasor klasor_;
  std::vector<std::string> log_;
};

TEST_F(PdfMetinOku, SayfaSonundaBolunenParagrafBirlesir) {
  Document model;
  model.blocks.push_back(make_paragraph({make_segment("T.C. ANKARA 1. İŞ MAHKEMESİ", true)}, 1));
  std::string cok_uzun;
  // Thirty numbered copies joined by blanks, "0. " to "29. ", make one paragraph of roughly ten
  // thousand characters, so that a page end falls inside running text. The numbers make a lost or
  // repeated piece show up in the comparison.
  for (int i = 0; i < 30; ++i) cok_uzun += (i ? " " : "") + std::to_string(i) + ". " + UZUN;
  for (int i = 0; i < 4; ++i)
    model.blocks.push_back(
        make_paragraph({make_segment(std::to_string(i) + ") " + UZUN)}, 3, 0, 0, 30));
  model.blocks.push_back(make_paragraph({make_segment(cok_uzun)}, 3, 0, 0, 30));
  model.blocks.push_back(make_paragraph({make_segment("Son paragraf. " + UZUN)}, 3, 0, 0, 30));
  const Document belge = gidis_donus(model);
  // On a single page the checks below would pass without any join across a page end, so the page
  // count is made certain first.
  ASSERT_GE(pdf_ac(klasor_ / "gidis.pdf")->sayfa_sayisi(), 2);
  // One 'p' for each of the seven blocks and nothing else: the page end may neither split the long
  // paragraph nor leave a page break behind.
  EXPECT_EQ(turler(belge), std::string(model.blocks.size(), 'p'));
  const std::vector<Paragraph> okunan = paragraflar(belge);
  ASSERT_EQ(okunan.size(), model.blocks.size());
  for (std::size_t i = 0; i < okunan.size(); ++i)
    EXPECT_EQ(metin(okunan[i]), metin(std::get<Paragraph>(model.blocks[i]))) << i;
  EXPECT_THAT(log_, ElementsAre(METIN_YOLU_SATIRI));
  // Takes the same PDF through the whole conversion; the number of paragraphs has to survive being
  // written as UDF and read again.
  pdf2udf_metin_cevir(klasor_ / "gidis.pdf", klasor_ / "gidis.udf", {});
  EXPECT_EQ(paragraflar(udf_oku(klasor_ / "gidis.udf")).size(), model.blocks.size());
  // Justified lines span the frame between the writer's equal margins.
  EXPECT_GT(belge.margins.left, 40);
  EXPECT_NEAR(belge.margins.left, belge.margins.right, 1.0);
}

TEST_F(PdfMetinOku, HizalamaVeGirintiler) {
  // Lengths are in the model's units. The alignment codes are 0 left, 1 centred, 2 right and 3
  // justified, as the sample texts say. `right` stands last with a default because a single case
  // sets it; note that make_paragraph takes it before `first`.
  struct Durum {
    int align;
    double left, first;
    std::string text;
    double right = 0;
  };
  const Durum durumlar[] = {
      {0, 0, 0, "Sola yaslı. " + UZUN},
      {1, 0, 0, "Ortalı. " + UZUN},
      {2, 0, 0, "Sağa yaslı tek satır"},
      {3, 0, 30, "İki yana yaslı, ilk satır girintili. " + UZUN},
      {0, 45, -45, "Asılı girinti. " + UZUN},
      {3, 60, 0, "Soldan girintili blok. " + UZUN},
      {3, 60, 0, "İki yandan girintili blok. " + UZUN + " " + UZUN, 60},
      {0, 0, 0, "DAVACI\t: Ali VELİ"},
  };
  Document model;
  for (const Durum& d : durumlar)
    model.blocks.push_back(
        make_paragraph({make_segment(d.text)}, d.align, d.left, d.right, d.first, 15));
  const std::vector<Paragraph> okunan = paragraflar(gidis_donus(model));
  // The loop below pairs paragraphs with cases by index, so a split or merged paragraph has to
  // stop the test here.
  ASSERT_EQ(okunan.size(), std::size(durumlar));
  for (std::size_t i = 0; i < okunan.size(); ++i) {
    const Durum& d = durumlar[i];
    SCOPED_TRACE(d.text.substr(0, 30));
    EXPECT_EQ(okunan[i].align, d.align);
    // The whole text is compared, so the tab in the last case must come back as a tab and not as a
    // blank.
    EXPECT_EQ(metin(okunan[i]), d.text);
    // The writer draws UDF lengths at 2/3; the reader gives points.
    EXPECT_NEAR(okunan[i].left, d.left * UDF_MARGIN_SCALE, 1.0);
    // `first` is relative to `left`: the hanging case, 45 and -45, has to come back as about 30
    // and -30, its first line starting at the frame's edge.
    EXPECT_NEAR(okunan[i].first, d.first * UDF_MARGIN_SCALE, 1.0);
    EXPECT_NEAR(okunan[i].right, d.right * UDF_MARGIN_SCALE, 1.0);
    // The first paragraph has no line above it to measure a gap from. For the others 15 becomes 10
    // points, accepted between 7.5 and 12.5.
    if (i > 0) {
      EXPECT_NEAR(okunan[i].space_above, 15 * UDF_MARGIN_SCALE, 2.5);
    }
  }
}

TEST_F(PdfMetinOku, KalinEgikParcalar) {
  Document model;
  model.blocks.push_back(
      make_paragraph({make_segment("Normal "), make_segment("kalın", true), make_segment(" ve "),
                      make_segment("eğik", false, true), make_segment(" yazı, "),
                      make_segment("ikisi birden", true, true), make_segment(", "),
                      make_segment("altı çizili", false, false, true), make_segment(" son.")}));
  // The writer draws a paragraph in one size.
  model.blocks.push_back(
      make_paragraph({make_segment("Büyük yazı", false, false, false, 20)}, 0, 0, 0, 0, 20));
  const std::vector<Paragraph> okunan = paragraflar(gidis_donus(model));
  ASSERT_EQ(okunan.size(), 2u);
  ASSERT_EQ(okunan[1].segs.size(), 1u);
  // The model's size 20 is read as 15 points, a factor of 3/4, unlike the 2/3 that applies to
  // margins and indents.
  EXPECT_EQ(okunan[1].segs[0].size, 15);
  struct Parca {
    std::string text;
    bool bold, italic, under = false;
  };
  std::vector<Parca> parcalar;
  for (const Segment& s : okunan[0].segs) {
    EXPECT_EQ(s.size, 9);
    parcalar.push_back({s.text, s.bold, s.italic, s.under});
  }
  // A blank between two words goes with the word before it: the model's "kalın" and " ve " come
  // back as "kalın " in bold and "ve " plain. The comma after "ikisi birden" follows without a
  // blank, so the plain ", " stays a piece of its own.
  const Parca beklenen[] = {{"Normal ", false, false}, {"kalın ", true, false},
                            {"ve ", false, false},     {"eğik ", false, true},
                            {"yazı, ", false, false},  {"ikisi birden", true, true},
                            {", ", false, false},      {"altı çizili ", false, false, true},
                            {"son.", false, false}};
  // Must hold before the loop, which uses the same index for both lists.
  ASSERT_EQ(parcalar.size(), std::size(beklenen));
  for (std::size_t i = 0; i < parcalar.size(); ++i) {
    SCOPED_TRACE(beklenen[i].text);
    EXPECT_EQ(parcalar[i].text, beklenen[i].text);
    EXPECT_EQ(parcalar[i].bold, beklenen[i].bold);
    EXPECT_EQ(parcalar[i].italic, beklenen[i].italic);
    EXPECT_EQ(parcalar[i].under, beklenen[i].under);
  }
}

TEST_F(PdfMetinOku, BantlarVeCanliSayfaNumarasi) {
  const std::string ust = "T.C. ANKARA 1. İŞ MAHKEMESİ";
  // Two pages are the fewest on which a band can repeat; five show the same over a longer run.
  for (const int sayfa : {2, 5}) {
    SCOPED_TRACE(sayfa);
    Document model;
    model.headers.push_back({{make_paragraph({make_segment(ust)}, 1)}, {}});
    // The footer has no blocks, only the attributes of a live page number with "Sayfa " before it.
    // What is drawn therefore differs from page to page, unlike the header's fixed text.
    model.footers.push_back({{}, {{"pageNumber-spec", "BSP"}, {"pageNumber-foreStr", "Sayfa "}}});
    std::vector<Paragraph> govde;
    // Three paragraphs to a page with a break before every third one but the first: for two pages
    // that is paragraphs 0 to 5 and one break, before 3. `govde` keeps the body alone for the
    // comparison below.
    for (int i = 0; i < 3 * sayfa; ++i) {
      if (i > 0 && i % 3 == 0) model.blocks.emplace_back(PageBreak{});
      govde.push_back(std::get<Paragraph>(
          make_paragraph({make_segment(std::to_string(i) + ") " + UZUN)}, 3, 0, 0, 30)));
      model.blocks.emplace_back(govde.back());
    }
    const Document belge = gidis_donus(model);
    ASSERT_EQ(pdf_ac(klasor_ / "gidis.pdf")->sayfa_sayisi(), sayfa);
    ASSERT_EQ(belge.headers.size(), 1u);
    ASSERT_EQ(belge.headers[0].blocks.size(), 1u);
    EXPECT_EQ(metin(std::get<Paragraph>(belge.headers[0].blocks[0])), ust);
    ASSERT_EQ(belge.footers.size(), 1u);
    // The drawn numbers have to be recognised as a counter and turned back into the attributes
    // they came from; the empty block list checked next shows that no number was kept as plain
    // text.
    EXPECT_EQ(belge.footers[0].attrs, model.footers[0].attrs);
    EXPECT_TRUE(belge.footers[0].blocks.empty());
    const std::vector<Paragraph> okunan = paragraflar(belge);
    // Equal counts also show that no header or footer line was left among the body paragraphs of
    // any page.
    ASSERT_EQ(okunan.size(), govde.size());
    for (std::size_t i = 0; i < okunan.size(); ++i)
      EXPECT_EQ(metin(okunan[i]), metin(govde[i])) << i;
    // The bands survive the UDF.
    pdf2udf_metin_cevir(klasor_ / "gidis.pdf", klasor_ / "gidis.udf", {});
    const Document udf = udf_oku(klasor_ / "gidis.udf");
    EXPECT_EQ(udf.footers.size(), 1u);
    EXPECT_EQ(udf.headers.size(), 1u);
  }
  // A header drawn on one page only stays body text.
  Document tek;
  // stopPage "1" ends the header after the first page, so on the second page nothing repeats it.
  tek.headers.push_back({{make_paragraph({make_segment(ust)}, 1)}, {{"stopPage", "1"}}});
  tek.blocks = {make_paragraph({make_segment("1) " + UZUN)}), PageBreak{},
                make_paragraph({make_segment("2) " + UZUN)})};
  const Document belge = gidis_donus(tek);
  ASSERT_EQ(pdf_ac(klasor_ / "gidis.pdf")->sayfa_sayisi(), 2);
  EXPECT_TRUE(belge.headers.empty());
  // Not being taken for a band, the text must not be lost either: it comes first, where it stands
  // on the page.
  EXPECT_EQ(metin(paragraflar(belge).at(0)), ust);
}

TEST_F(PdfMetinOku, MetniOlmayanSayfalarResimOlur) {
  using test::OrnekSayfa;
  using test::Yazi;
  // A page with a grey box and no text stands for a scan.
  OrnekSayfa bos;
  bos.gri_kutu = true;
  const OrnekSayfa birinci{595.28, 841.89, {Yazi{72, 100, "Birinci sayfanın metni"}}, false};
  const OrnekSayfa ucuncu{595.28, 841.89, {Yazi{72, 100, "Üçüncü sayfanın metni"}}, false};
  const std::string karisik_pdf = test::ornek_pdf_baytlari({birinci, bos, ucuncu, bos});
  const Document karisik = oku_baytlar(karisik_pdf);
  EXPECT_EQ(turler(karisik), "p|i|p|i");
  {
    // With every thread of the budget taken the pages are read one after another by one text
    // device: what it counted on a page is not the next page's.
    const IsPayi hepsi = IsPayi::al(1 << 16);
    // `hepsi` holds its share until the end of this block, so it is still taken while this read
    // runs. A count carried over from a text page would turn the 'i' after it into something else.
    EXPECT_EQ(turler(oku_baytlar(karisik_pdf)), "p|i|p|i");
  }
  // The log is that of the second read alone, and it has to report the same two picture pages.
  EXPECT_THAT(log_,
              ElementsAre(METIN_YOLU_SATIRI,
                          "  ℹ Metni olmayan 2 sayfa resim olarak aktarıldı; OCR uygulanmadı."));
  const std::vector<Paragraph> okunan = paragraflar(karisik);
  ASSERT_EQ(okunan.size(), 2u);
  EXPECT_EQ(metin(okunan[1]), "Üçüncü sayfanın metni");

  // Scans only, or text drawn invisibly over a picture as OCR tools write it: the page-image
  // document of pdf_oku.
  const std::string gizli = test::tek_sayfali_pdf(
      300, 300, "q 0.5 g 10 10 200 200 re f Q BT /F1 12 Tf 3 Tr 20 100 Td (Gizli metin) Tj ET",
      "/Font << /F1 5 0 R >>", {"<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>"});
  // Each PDF is paired with the number of pages the log should name. Here the line announcing the
  // text road is absent from the expected log, since no page goes that way.
  const std::pair<std::string, std::string> resimler[] = {
      {test::ornek_pdf_baytlari({bos, bos}), "2"}, {gizli, "1"}};
  for (const auto& [pdf, sayi] : resimler) {
    const Document belge = oku_baytlar(pdf);
    EXPECT_THAT(log_, ElementsAre("  ℹ Metni olmayan " + sayi +
                                  " sayfa resim olarak aktarıldı; OCR uygulanmadı."));
    // Reads the file that oku_baytlar has just written, so both readers work on the same bytes.
    const Document bugunku = pdf_oku(klasor_ / "elle.pdf");
    EXPECT_EQ(turler(belge), turler(bugunku));
    ASSERT_EQ(belge.blocks.size(), bugunku.blocks.size());
    // Picture pages have a page break between them, "i|i" for two pages, so the images are at the
    // even indexes. The equal layouts checked above allow one index for both documents.
    for (std::size_t i = 0; i < belge.blocks.size(); i += 2) {
      const Image& a = std::get<Image>(belge.blocks[i]);
      EXPECT_TRUE(a.page_image);
      EXPECT_EQ(a.data, std::get<Image>(bugunku.blocks[i]).data);
    }
    // A page image fills its page, so the document has no margin, while text documents get theirs
    // from the lines.
    EXPECT_EQ(belge.margins.left, 0.0);
  }
}

TEST_F(PdfMetinOku, UnicodesizKarakterlerIsaretlenir) {
  // A Type 3 font whose glyph names Poppler does not know, and a CID font of the Identity
  // collection, both without a ToUnicode map.
  const std::string tip3 = test::tek_sayfali_pdf(
      300, 300, "BT /F1 12 Tf 20 100 Td (ABC) Tj ET", "/Font << /F1 5 0 R >>",
      {"<< /Type /Font /Subtype /Type3 /FontBBox [0 0 1000 1000] /FontMatrix [0.001 0 0 0.001 0 "
       "0] /CharProcs << /q1 6 0 R >> /Encoding << /Type /Encoding /Differences [65 /q1 /q1 /q1] "
       ">> /FirstChar 65 /LastChar 67 /Widths [600 600 600] >>",
       test::akis_nesnesi("", "600 0 0 0 500 700 d1 0 0 500 700 re f")});
  // Identity-H reads two bytes for a character, so the six bytes of the hex string are three
  // characters, as many as "ABC" above.
  const std::string cid = test::tek_sayfali_pdf(
      300, 300, "BT /F1 12 Tf 20 100 Td <002400250026> Tj ET", "/Font << /F1 5 0 R >>",
      {"<< /Type /Font /Subtype /Type0 /BaseFont /Yok /Encoding /Identity-H /DescendantFonts [6 0 "
       "R] >>",
       "<< /Type /Font /Subtype /CIDFontType2 /BaseFont /Yok /CIDSystemInfo << /Registry (Adobe) "
       "/Ordering (Identity) /Supplement 0 >> /FontDescriptor 7 0 R /DW 600 >>",
       "<< /Type /FontDescriptor /FontName /Yok /Flags 4 /FontBBox [0 0 1000 1000] /ItalicAngle 0 "
       "/Ascent 800 /Descent -200 /CapHeight 700 /StemV 80 >>"});
  for (const std::string* pdf : {&tip3, &cid}) {
    const std::vector<Paragraph> okunan = paragraflar(oku_baytlar(*pdf));
    ASSERT_EQ(okunan.size(), 1u);
    // One replacement character for each character drawn: the text keeps its length and the reader
    // of the document sees where something is missing.
    EXPECT_EQ(metin(okunan[0]), "\uFFFD\uFFFD\uFFFD");
    // The count in the warning is of characters, not of pages or fonts.
    EXPECT_THAT(log_, ElementsAre(METIN_YOLU_SATIRI, "  ⚠ 3 karakterin metni okunamadı."));
  }
}

TEST_F(PdfMetinOku, AltCizgiKelimelerinHemenAltindakiCizgidir) {
  // The text has its baseline at 200 and starts at 20, and y grows upwards: 198 is two points
  // under the baseline, 180 twenty. A line from 19 to 64 passes the words by about a point at each
  // end, which is still an underline.
  const std::pair<std::string, bool> durumlar[] = {
      // The words end at 62.7.
      {"0.5 w 19 198 m 64 198 l S", true},    // a stroked line just under the baseline
      {"19 197 45 1 re f", true},             // a thin filled rectangle, as cairo draws one
      {"0.5 w 19 180 m 64 180 l S", false},   // a rule a line lower
      {"19 197 45 30 re f", false},           // a box, no rule
      {"0.5 w 19 198 m 200 198 l S", false},  // a rule running on past the words, a table's
      {"0.5 w 5 198 m 64 198 l S", false},    // one starting well before them
      // Past the paths a page may have for underlines.
      {[] {
         // 600 tiny rectangles come before a rectangle that is an underline in the second case.
         // Past the limit it must no longer count, while the text itself is still read.
         std::string s;
         for (int i = 0; i < 600; ++i) s += "1 1 1 1 re f ";
         return s;
       }() +
           "19 197 45 1 re f",
       false},
  };
  for (const auto& [cizim, alti_cizili] : durumlar) {
    SCOPED_TRACE(cizim.substr(0, 30));
    const std::vector<Paragraph> okunan = paragraflar(oku_baytlar(test::tek_sayfali_pdf(
        300, 300, "BT /F1 12 Tf 20 200 Td (Alti cizili) Tj ET " + cizim, "/Font << /F1 5 0 R >>",
        {"<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>"})));
    ASSERT_EQ(okunan.size(), 1u);
    // A single segment shows that the underline applies to both words or to neither.
    ASSERT_EQ(okunan[0].segs.size(), 1u);
    EXPECT_EQ(okunan[0].segs[0].text, "Alti cizili");
    EXPECT_EQ(okunan[0].segs[0].under, alti_cizili);
  }
}

// A Helvetica text run at (x, y) from the page's bottom-left corner.
std::string yazi(double x, double y, const std::string& metin) {
  // The trailing blank lets runs be strung together with other operators. `metin` goes into the
  // PDF string as it is, so it must not hold unbalanced brackets or backslashes, and the page has
  // to define /F1.
  return "BT /F1 10 Tf " + std::to_string(x) + " " + std::to_string(y) + " Td (" + metin +
         ") Tj ET ";
}

// Paragraphs are joined with a bar, so a cell text broken into two shows: "Iki sutun|birden" would
// not equal the expected string.
std::string hucre_metni(const Cell& c) {
  std::string s;
  for (const Block& b : c)
    if (const auto* p = std::get_if<Paragraph>(&b)) s += (s.empty() ? "" : "|") + metin(*p);
  return s;
}

TEST_F(PdfMetinOku, CizgiliTabloTabloOlur) {
  // Columns at 50, 178, 306, 434 and rows at 700, 680, 660 (from the bottom); the second row has
  // no rule at 178, so its first cell spans two columns. A text line above and one below.
  const std::string izgara =
      "0.5 w 50 700 m 434 700 l S 50 680 m 434 680 l S 50 660 m 434 660 l S "
      "50 700 m 50 660 l S 178 700 m 178 680 l S 306 700 m 306 660 l S 434 700 m 434 660 l S ";
  // Cell texts start 4 points right of a column's rule and 6 above the row's lower rule, so each
  // lies wholly inside its cell. The lines at 720 and 630 are clear of the grid, which runs from
  // 700 down to 660.
  const std::string icerik = yazi(50, 720, "Tablonun ustu") + izgara + yazi(54, 686, "Kalem") +
                             yazi(182, 686, "Tutar") + yazi(310, 686, "Tarih") +
                             yazi(54, 666, "Iki sutun birden") + yazi(310, 666, "15.01.2024") +
                             yazi(50, 630, "Tablonun alti");
  const std::string kaynak = "/Font << /F1 5 0 R >>";
  const std::string font = "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>";
  const Document belge = oku_baytlar(test::tek_sayfali_pdf(500, 800, icerik, kaynak, {font}));
  // The cell texts must not appear a second time as paragraphs around the table.
  ASSERT_EQ(turler(belge), "ptp");
  EXPECT_EQ(metin(std::get<Paragraph>(belge.blocks[0])), "Tablonun ustu");
  EXPECT_EQ(metin(std::get<Paragraph>(belge.blocks[2])), "Tablonun alti");
  const Table& t = std::get<Table>(belge.blocks[1]);
  EXPECT_FALSE(t.borderless);
  // Widths as udf2pdf reads them: it draws a table 1.28 times the sum of its spans wide.
  EXPECT_THAT(t.spans, ElementsAre(100, 100, 100));
  // Each column is 128 points wide and 128 / 1.28 = 100, the widths expected above.
  ASSERT_EQ(t.rows.size(), 2u);
  ASSERT_EQ(t.rows[0].cells.size(), 3u);
  EXPECT_EQ(hucre_metni(t.rows[0].cells[0]), "Kalem");
  EXPECT_EQ(hucre_metni(t.rows[0].cells[1]), "Tutar");
  EXPECT_EQ(hucre_metni(t.rows[0].cells[2]), "Tarih");
  ASSERT_EQ(t.rows[1].cells.size(), 2u);
  // The merged cell covers 256 points, 256 / 1.28 = 200; the row has two cells, not three with an
  // empty one.
  EXPECT_THAT(t.rows[1].spans, ElementsAre(200, 100));
  EXPECT_EQ(hucre_metni(t.rows[1].cells[0]), "Iki sutun birden");
  EXPECT_EQ(hucre_metni(t.rows[1].cells[1]), "15.01.2024");

  // A frame around text (one cell) and a lone rule are no table.
  for (const std::string cerceve :
       {"0.5 w 40 740 m 440 740 l 440 620 l 40 620 l h S ", "0.5 w 50 700 m 434 700 l S "}) {
    SCOPED_TRACE(cerceve);
    const Document duz = oku_baytlar(test::tek_sayfali_pdf(
        500, 800, cerceve + yazi(50, 720, "Tablonun ustu") + yazi(50, 630, "Tablonun alti"), kaynak,
        {font}));
    // Only the absence of a table is asked for; how the two text lines are split into paragraphs
    // is left open.
    EXPECT_THAT(turler(duz), Not(HasSubstr("t")));
  }
}

TEST_F(PdfMetinOku, ResimlerCizildigiBoyuttaVeYerinde) {
  // A 4 × 2 RGB picture without a filter and a grey JPEG, drawn 100 × 50 at the right and
  // 60 × 30 in the middle of the text frame (three lines of the same width from 50) between
  // the lines.
  const std::string ham(4 * 2 * 3, '\x80');
  std::vector<unsigned char> gri(8 * 8, 200);
  const std::string jpeg = test::jpeg_yaz(8, 8, JCS_GRAYSCALE, 1, gri);
  // Helvetica's "satir" is 18.89 points wide at 10 points.
  const std::string icerik = yazi(50, 750, "satir") + "q 100 0 0 50 390 680 cm /Im0 Do Q " +
                             yazi(50, 650, "satir") + "q 60 0 0 30 29.45 590 cm /Im1 Do Q " +
                             yazi(50, 560, "satir");
  // The three lines make a text frame from 50 to 68.89 with its middle at 59.445. The second
  // picture runs from 29.45 to 89.45, middle 59.45, hence centred; the first, from 390 to 490,
  // lies far to the right.
  const Document belge = oku_baytlar(test::tek_sayfali_pdf(
      500, 800, icerik, "/Font << /F1 5 0 R >> /XObject << /Im0 6 0 R /Im1 7 0 R >>",
      {"<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>",
       test::akis_nesnesi("/Type /XObject /Subtype /Image /Width 4 /Height 2 /ColorSpace "
                          "/DeviceRGB /BitsPerComponent 8",
                          ham),
       test::akis_nesnesi("/Type /XObject /Subtype /Image /Width 8 /Height 8 /ColorSpace "
                          "/DeviceGray /BitsPerComponent 8 /Filter /DCTDecode",
                          jpeg)}));
  // Blocks follow the height on the page: each picture comes between the two lines it is drawn
  // between.
  ASSERT_EQ(turler(belge), "pipip");
  const Image& sag = std::get<Image>(belge.blocks[1]);
  EXPECT_FALSE(sag.page_image);
  // The size is the one drawn, from the `cm` matrix, not the 4 × 2 pixels of the picture.
  EXPECT_EQ(sag.width, 100);
  EXPECT_EQ(sag.height, 50);
  EXPECT_EQ(sag.align, 2);
  // The raw samples are no image file by themselves, so they have to arrive packed as one, here a
  // PNG, known by its signature.
  EXPECT_EQ(sag.data.substr(0, 4), "\x89PNG");
  const Image& orta = std::get<Image>(belge.blocks[3]);
  EXPECT_EQ(orta.width, 60);
  EXPECT_EQ(orta.height, 30);
  EXPECT_EQ(orta.align, 1);
  EXPECT_EQ(orta.data, jpeg);  // the JPEG's own bytes
}

TEST_F(PdfMetinOku, ArkaPlanResmiBlokOlmaz) {
  // A picture under the whole page's text, drawn past the page's edges, and one beside it.
  const std::string ham(2 * 2 * 3, '\x40');
  // Both drawings use the same XObject. What makes the first a background is the box it is drawn
  // in, 520 × 820 from -10 on a page of 500 × 800, not the picture's content.
  const std::string pdf = test::tek_sayfali_pdf(
      500, 800,
      "q 520 0 0 820 -10 -10 cm /Im0 Do Q " + yazi(50, 750, "Arka planin ustundeki satir") +
          "q 100 0 0 50 50 650 cm /Im0 Do Q",
      "/Font << /F1 5 0 R >> /XObject << /Im0 6 0 R >>",
      {"<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>",
       test::akis_nesnesi("/Type /XObject /Subtype /Image /Width 2 /Height 2 /ColorSpace "
                          "/DeviceRGB /BitsPerComponent 8",
                          ham)});
  const Document belge = oku_baytlar(pdf);
  ASSERT_EQ(turler(belge), "pi");
  // The width tells which of the two was kept: the background would be 500 or more.
  EXPECT_EQ(std::get<Image>(belge.blocks[1]).width, 100);
  // The reader takes the background's box and leaves its pixels undecoded.
  const std::unique_ptr<PdfBelgesi> okuyucu = pdf_ac(klasor_ / "elle.pdf");
  // Pictures are gathered only on request, so this comes before the page is read.
  okuyucu->resimleri_topla(true);
  const SayfaMetni m = okuyucu->sayfa_metni(0);
  ASSERT_EQ(m.resimler.size(), 2u);
  EXPECT_TRUE(m.resimler[0].jpeg.empty() && m.resimler[0].pikseller.pikseller.empty());
  // Two pixels, the picture's own width: this one was decoded, though it shares its data with the
  // background.
  EXPECT_EQ(m.resimler[1].pikseller.genislik, 2);
}

TEST_F(PdfMetinOku, IlkOkunamayanSayfaninNedeniAtilir) {
  // Eight pages read on several threads; pages 3 and 7 have content streams in an image codec.
  std::vector<std::string> nesneler = {"<< /Type /Catalog /Pages 2 0 R >>",
                                       "<< /Type /Pages /Kids [3 0 R 4 0 R 5 0 R 6 0 R 7 0 R 8 0 R "
                                       "9 0 R 10 0 R] /Count 8 >>"};
  // Objects are numbered by their place in the list: 1 and 2 are the catalogue and page tree, 3 to
  // 10 the pages, 11 to 18 their contents and 19 the font. Page i, counted from 0, therefore
  // points to object 11 + i.
  for (int i = 0; i < 8; ++i)
    nesneler.push_back(
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 300 200] /Resources << "
        "/Font << /F1 19 0 R >> >> /Contents " +
        std::to_string(11 + i) + " 0 R >>");
  // Here i counts from 1, as the page numbers in the error message do.
  for (int i = 1; i <= 8; ++i)
    nesneler.push_back(i == 3 || i == 7 ? "<< /Length 8 /Filter [/FlateDecode /JBIG2Decode] "
                                          ">>\nstream\n\x97JB2\r\n\x1a\n\nendstream"
                                        : test::akis_nesnesi("", yazi(20, 100, "Sayfa metni")));
  // Has to be added last: the pages refer to the font as object 19.
  nesneler.push_back("<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>");
  // Repeated because the threads may finish in another order each time. Even when page 7 fails
  // first, the error has to name page 3.
  for (int tekrar = 0; tekrar < 5; ++tekrar)
    EXPECT_THAT([&] { oku_baytlar(test::elle_pdf(nesneler)); },
                ThrowsMessage<PdfHatasi>(HasSubstr("sayfa 3 okunamadı")));
}

TEST_F(PdfMetinOku, DondurulmusSayfalarOkumaYonunde) {
  // The text is drawn upright in the page's own space; the page is shown turned.
  for (const int donus : {0, 90, 180, 270}) {
    SCOPED_TRACE(donus);
    // Written out object by object because tek_sayfali_pdf has no place for a /Rotate entry.
    const std::string pdf = test::elle_pdf({
        "<< /Type /Catalog /Pages 2 0 R >>",
        "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 500 800] /Rotate " + std::to_string(donus) +
            " /Resources << /Font << /F1 5 0 R >> >> /Contents 4 0 R >>",
        test::akis_nesnesi("",
                           yazi(50, 700, "Ust satir burada") + yazi(50, 686, "alt satir burada")),
        "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>",
    });
    std::string hepsi;
    for (const Paragraph& p : paragraflar(oku_baytlar(pdf)))
      hepsi += (hepsi.empty() ? "" : "|") + metin(p);
    // The two lines, 14 points apart, must join into one paragraph in the right order at each
    // angle; a split would show as a bar, a wrong direction as swapped lines or words.
    EXPECT_EQ(hepsi, "Ust satir burada alt satir burada");
  }
}

// Two ways to fail: bytes that are no PDF at all, and a PDF that opens but has no page. Each has
// to end in a PdfHatasi with its own reason rather than in an empty document.
TEST_F(PdfMetinOku, OkunamayanPdfNedeniyleDurur) {
  const std::pair<std::string, std::string> durumlar[] = {
      {"bu bir PDF değil", "PDF açılamadı"}, {test::sayfasiz_pdf(), "PDF'te okunabilen sayfa yok"}};
  for (const auto& [pdf, neden] : durumlar) {
    std::ofstream(klasor_ / "bozuk.pdf", std::ios::binary) << pdf;
    EXPECT_THAT([&] { pdf_metin_oku(klasor_ / "bozuk.pdf"); },
                ThrowsMessage<PdfHatasi>(HasSubstr(neden)));
  }
}

}  // namespace
}  // namespace donusum
