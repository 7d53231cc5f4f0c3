/*
 * Packs small WordprocessingML bodies into .docx files in a temporary folder, reads them with
 * docx_oku and compares the blocks that come back. Most tests go through the fixture, which builds
 * the package around a body and takes the blocks out of the result; tests that need a package of
 * their own shape build the ZIP themselves and pass its path. The helpers turler, metin and
 * parcalar flatten blocks into short strings, so that order, text and size can be compared in one
 * expectation. Many tests loop over a table of cases, with SCOPED_TRACE naming the row that fails.
 */
#include "word/okuma/docx_oku.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sstream>
#include <tuple>

#include "core/hatalar.hpp"
#include "tests/word/docx_ornekleri.hpp"

namespace donusum {
namespace {
using ::testing::HasSubstr;
using ::testing::ThrowsMessage;

// GoogleTest builds a new fixture object for each test, so klasor is never shared between tests;
// within one test, repeated calls of oku pack into the same folder.
class DocxOku : public ::testing::Test {
 protected:
  test::GeciciKlasor klasor;

  // iliskiler pairs a relationship id with its target, parcalar a part's path in the package with
  // its bytes. The two are written differently: the target "media/r.png" is relative to the main
  // document, while the part itself is named "word/media/r.png".
  std::vector<Block> oku(std::string_view govde,
                         const std::vector<std::pair<std::string, std::string>>& iliskiler = {},
                         const std::vector<std::pair<std::string, std::string>>& parcalar = {}) {
    return docx_oku(test::docx_paketle(klasor, govde, iliskiler, parcalar)).blocks;
  }
  // Returns a copy, since bloklar ends with the call. An empty result makes at(0) throw, and a
  // first block of another kind makes std::get throw, so a wrong shape fails the test instead of
  // reading bad memory.
  Paragraph ilk_paragraf(std::string_view govde) {
    const auto bloklar = oku(govde);
    return std::get<Paragraph>(bloklar.at(0));
  }
};

// Kinds in order: p paragraph, i image, s page break, t table.
std::string turler(const std::vector<Block>& bloklar) {
  std::string s;
  // The last branch takes whatever is left, so a kind newly added to Block would show up here as
  // 't' until it gets a letter of its own.
  for (const Block& b : bloklar)
    s += std::holds_alternative<Paragraph>(b)   ? 'p'
         : std::holds_alternative<Image>(b)     ? 'i'
         : std::holds_alternative<PageBreak>(b) ? 's'
                                                : 't';
  return s;
}

std::string metin(const Paragraph& p) { return paragraph_text(p); }

TEST_F(DocxOku, RunBicimi) {
  struct Durum {
    std::string rpr;
    bool kalin, italik, alti;
    // In points, while w:sz counts half points: 21 gives 10.5. A size of 0, a value that is no
    // number and a missing w:sz all give 12.
    double punto;
  };
  // A w:b or w:i without a value is on, as are "1" and "on", while "0" and "false" turn it off.
  // Underline has named styles instead: "none" is off, and "double" and "dotted" both count as
  // plain underline.
  const Durum durumlar[] = {
      {"", false, false, false, 12.0},
      {"<w:rStyle w:val=\"Strong\"/>", false, false, false, 12.0},
      {"<w:b/><w:i w:val=\"1\"/>", true, true, false, 12.0},
      {"<w:b w:val=\"0\"/><w:i w:val=\"false\"/><w:u w:val=\"none\"/>", false, false, false, 12.0},
      {"<w:b w:val=\"on\"/><w:u w:val=\"double\"/><w:sz w:val=\"21\"/>", true, false, true, 10.5},
      {"<w:u w:val=\"dotted\"/><w:sz w:val=\"0\"/>", false, false, true, 12.0},
      {"<w:sz w:val=\"yirmi\"/>", false, false, false, 12.0},
  };
  for (const Durum& d : durumlar) {
    SCOPED_TRACE(d.rpr);
    // A bold paragraph mark makes no run bold; a style the package does not define gives
    // nothing.
    const Paragraph p = ilk_paragraf(
        "<w:p><w:pPr><w:pStyle w:val=\"Heading1\"/><w:rPr><w:b/></w:rPr></w:pPr><w:r><w:rPr>" +
        d.rpr + "</w:rPr><w:t>x</w:t></w:r></w:p>");
    // Must be an ASSERT: the lines below index segs[0], which would be out of bounds if the run
    // gave no segment.
    ASSERT_EQ(p.segs.size(), 1u);
    EXPECT_EQ(p.segs[0].bold, d.kalin);
    EXPECT_EQ(p.segs[0].italic, d.italik);
    EXPECT_EQ(p.segs[0].under, d.alti);
    // Exact comparison of doubles is fine here, because halves of whole numbers have an exact
    // binary form.
    EXPECT_EQ(p.segs[0].size, d.punto);
  }
}

// Lengths give what lies beyond 12 points; a multiple of lines gives no extra space.
TEST_F(DocxOku, SatirAraligi) {
  // With "exact" and "atLeast" a bare number is in twentieths of a point: 360 is 18 points, 6
  // beyond 12, and 280 is 14, so 2. 200 is only 10 points and gives 0, not -2. Without w:lineRule
  // the value counts as a multiple of lines, as with "auto". A value with a unit, "18pt", is taken
  // in that unit and again gives 6.
  const std::pair<std::string, double> durumlar[] = {{"w:line=\"360\" w:lineRule=\"exact\"", 6.0},
                                                     {"w:line=\"200\" w:lineRule=\"exact\"", 0.0},
                                                     {"w:line=\"280\" w:lineRule=\"atLeast\"", 2.0},
                                                     {"w:line=\"360\" w:lineRule=\"auto\"", 0.0},
                                                     {"w:line=\"360\"", 0.0},
                                                     {"w:line=\"18pt\" w:lineRule=\"exact\"", 6.0}};
  for (const auto& [nitelik, ek] : durumlar) {
    SCOPED_TRACE(nitelik);
    EXPECT_EQ(ilk_paragraf("<w:p><w:pPr><w:spacing " + nitelik + "/></w:pPr></w:p>").line_spacing,
              ek);
  }
}

// Automatic (web page) spacing is 14 points whatever lengths stand beside it; two such
// paragraphs share one gap, and a table cell has none at its top and bottom.
TEST_F(DocxOku, OtomatikAralik) {
  // The lengths of 100, which are 5 points, are there to be overruled: if they won over the
  // automatic spacing, the expectations below would see 5 instead of 14.
  const std::string oto =
      "<w:p><w:pPr><w:spacing w:before=\"100\" w:beforeAutospacing=\"1\" w:after=\"100\" "
      "w:afterAutospacing=\"1\"/></w:pPr></w:p>";
  // With the automatic flag at "0" the length counts again, 100 / 20 = 5 points, so the flag's
  // value matters and not just its presence.
  const std::string kapali =
      "<w:p><w:pPr><w:spacing w:before=\"100\" w:beforeAutospacing=\"0\"/></w:pPr></w:p>";
  const auto bloklar = oku(oto + oto + kapali + "<w:tbl><w:tr><w:tc>" + oto + "</w:tc><w:tc>" +
                           oto + oto + "</w:tc></w:tr></w:tbl>");
  const auto aralik = [](const Block& b) {
    const Paragraph& p = std::get<Paragraph>(b);
    return std::pair(p.space_above, p.space_below);
  };
  EXPECT_EQ(aralik(bloklar.at(0)), std::pair(14.0, 14.0));
  // The gap between the two automatic paragraphs is held by the first one's space_below, so the
  // second has 0 above and keeps 14 below.
  EXPECT_EQ(aralik(bloklar.at(1)), std::pair(0.0, 14.0));
  // A paragraph without automatic spacing keeps its own 5 points, even right after an automatic
  // one that has 14 below.
  EXPECT_EQ(aralik(bloklar.at(2)), std::pair(5.0, 0.0));
  const Table& t = std::get<Table>(bloklar.at(3));
  // A lone paragraph is both first and last in its cell, so it loses the space on both sides.
  EXPECT_EQ(aralik(t.rows.at(0).cells.at(0).at(0)), std::pair(0.0, 0.0));
  // With two paragraphs in the cell only the outer edges are cleared: the first keeps 14 below as
  // the shared gap, and the second has 0 above because of that gap and 0 below because the cell
  // ends there.
  EXPECT_EQ(aralik(t.rows.at(0).cells.at(1).at(0)), std::pair(0.0, 14.0));
  EXPECT_EQ(aralik(t.rows.at(0).cells.at(1).at(1)), std::pair(0.0, 0.0));
}

TEST_F(DocxOku, ParagrafBicimi) {
  // Lengths are in twentieths of a point, so 720 becomes 36 and 120 becomes 6. Negative indents
  // pass through, -200 giving -10. When both are present, w:hanging wins over w:firstLine and is
  // stored as a negative first-line indent: 360 gives -18, and the 100 is ignored.
  const Paragraph p = ilk_paragraf(
      "<w:p><w:pPr><w:spacing w:before=\"120\" w:after=\"0\"/>"
      "<w:ind w:start=\"720\" w:end=\"-200\" w:firstLine=\"100\" w:hanging=\"360\"/>"
      "<w:jc w:val=\"both\"/></w:pPr></w:p>");
  EXPECT_EQ(p.align, 3);
  EXPECT_EQ(p.left, 36.0);
  EXPECT_EQ(p.right, -10.0);
  EXPECT_EQ(p.first, -18.0);
  EXPECT_EQ(p.space_above, 6.0);
  EXPECT_EQ(p.space_below, 0.0);
  // A paragraph without runs still yields a block, with its format set and no segments.
  EXPECT_TRUE(p.segs.empty());

  // The codes are 0 left, 1 center, 2 right and 3 justified. "end" is taken as right, and the two
  // distribute values fall back to 0 rather than to justified.
  const std::pair<std::string, int> hizalar[] = {
      {"left", 0}, {"center", 1},     {"right", 2},         {"end", 2},
      {"both", 3}, {"distribute", 0}, {"thaiDistribute", 0}};
  for (const auto& [jc, align] : hizalar) {
    SCOPED_TRACE(jc);
    EXPECT_EQ(ilk_paragraf("<w:p><w:pPr><w:jc w:val=\"" + jc + "\"/></w:pPr></w:p>").align, align);
  }
}

// A page break splits its paragraph into blocks. In the third case "a " stands before the break
// and "b" after it, and the picture comes after the second piece: "pspi". A piece without content
// is not kept, so a break at the start gives "sp", one at the end "ps", and a paragraph holding
// nothing but a break just "s". A w:br without a type is a newline, and a truly empty paragraph
// still counts as 'p'.
TEST_F(DocxOku, SayfaSonuYerinde) {
  // Kinds, then the paragraphs' texts joined by "|".
  const std::pair<std::string, std::string> durumlar[] = {
      {"<w:p><w:pPr><w:pageBreakBefore/></w:pPr><w:r><w:t>a</w:t></w:r></w:p>", "sp a"},
      {"<w:p><w:pPr><w:pageBreakBefore w:val=\"0\"/></w:pPr><w:r><w:t>a</w:t></w:r></w:p>", "p a"},
      {"<w:p><w:r><w:t xml:space=\"preserve\">a </w:t><w:br w:type=\"page\"/><w:t>b</w:t></w:r>"
       "<w:r><w:drawing><a:blip r:embed=\"rIdR\"/></w:drawing></w:r></w:p>",
       "pspi a |b"},
      {"<w:p><w:r><w:br w:type=\"page\"/><w:t>a</w:t></w:r></w:p>", "sp a"},
      {"<w:p><w:r><w:t>a</w:t><w:br w:type=\"page\"/></w:r></w:p>", "ps a"},
      {"<w:p><w:r><w:br w:type=\"page\"/></w:r></w:p>", "s "},
      {"<w:p><w:r><w:t>a</w:t><w:br/><w:t>b</w:t></w:r></w:p><w:p/>", "pp a\nb|"},
  };
  for (const auto& [govde, beklenen] : durumlar) {
    SCOPED_TRACE(govde);
    // A paragraph before, so that a leading break is not the document's first block.
    auto bloklar = oku("<w:p/>" + govde, {{"rIdR", "media/r.png"}}, {{"word/media/r.png", "PNG"}});
    // Drops the lead-in paragraph, so that the expected string describes govde alone.
    bloklar.erase(bloklar.begin());
    // The separator is added only once some text is there, so an empty paragraph shows as a
    // trailing "|" when it comes after text, as in "a\nb|", but leaves no trace when it comes
    // first.
    std::string metinler;
    for (const Block& b : bloklar)
      if (const auto* p = std::get_if<Paragraph>(&b))
        metinler += (metinler.empty() ? "" : "|") + metin(*p);
    EXPECT_EQ(turler(bloklar) + " " + metinler, beklenen);
  }
  // Text after a break continues its paragraph: no first-line indent or space above there.
  const auto bloklar =
      oku("<w:p><w:pPr><w:pageBreakBefore/><w:spacing w:before=\"40\" w:after=\"60\"/>"
          "<w:ind w:firstLine=\"200\"/></w:pPr><w:r><w:t>a</w:t><w:br w:type=\"page\"/><w:t>b</w:t>"
          "</w:r></w:p>");
  ASSERT_EQ(turler(bloklar), "psp");  // no break before the document's first paragraph
  const Paragraph& ilk = std::get<Paragraph>(bloklar[0]);
  const Paragraph& son = std::get<Paragraph>(bloklar[2]);
  // The lengths are again twentieths of a point: 200 gives 10, 40 gives 2 and 60 gives 3. The
  // piece before the break keeps the indent and the space above; the space below moves to the last
  // piece, so it is applied once and not at the break.
  EXPECT_EQ(std::tie(ilk.first, ilk.space_above, ilk.space_below), std::make_tuple(10.0, 2.0, 0.0));
  EXPECT_EQ(std::tie(son.first, son.space_above, son.space_below), std::make_tuple(0.0, 0.0, 3.0));
}

TEST_F(DocxOku, RunMetni) {
  const Paragraph p = ilk_paragraf(
      "<w:p><w:r><w:t xml:space=\"preserve\">a </w:t><w:tab/><w:t>b</w:t><w:br/><w:cr/>"
      "<w:noBreakHyphen/><w:softHyphen/><w:instrText>PAGE</w:instrText>"
      "<w:delText>silinen</w:delText></w:r>"
      "<w:hyperlink r:id=\"rId9\"><w:r><w:t>bağ</w:t></w:r></w:hyperlink>"
      "<w:smartTag><w:r><w:t>1</w:t></w:r></w:smartTag>"
      "<w:fldSimple w:instr=\"DATE\"><w:r><w:t>2</w:t></w:r></w:fldSimple>"
      "<w:ins><w:r><w:t>eklenen</w:t></w:r></w:ins>"
      "<w:del><w:r><w:delText>silinen</w:delText></w:r></w:del>"
      "<w:sdt><w:sdtContent><w:r><w:t>3</w:t></w:r></w:sdtContent></w:sdt>"
      "<w:r><w:t></w:t></w:r></w:p>");
  // Both w:br and w:cr become a newline, the no-break hyphen a plain "-", and the soft hyphen
  // stays U+00AD. Field instructions and deleted text are left out, but a field's result and
  // inserted text are kept. The hyperlink's text is read although the test supplies no
  // relationship for rId9.
  EXPECT_EQ(metin(p), "a \tb\n\n-\u00ADbağ12eklenen3");
  // One segment per run with text, however many tabs, breaks and texts the run holds: the first
  // run, then "bağ", "1", "2", "eklenen" and "3".
  EXPECT_EQ(p.segs.size(), 6u);  // the empty run adds no segment
}

// A run of white space between two formatted words is text; without xml:space Word drops
// white space at the ends of a w:t, and shows a line end inside one as a space.
TEST_F(DocxOku, BoslukRunlari) {
  // In the last case w:t inherits xml:space from its run, so " a" keeps its space, while the
  // second w:t sets it back to default and " b " is trimmed to "b". Both belong to one run and
  // form the single segment " ab". A lone space without xml:space vanishes altogether.
  const std::pair<std::string, std::string> durumlar[] = {
      {"<w:r><w:rPr><w:b/></w:rPr><w:t>Kalın</w:t></w:r><w:r><w:t xml:space=\"preserve\"> </w:t>"
       "</w:r><w:r><w:t>düz</w:t></w:r>",
       "Kalın| |düz"},
      {"<w:r><w:t xml:space=\"preserve\">  iki  </w:t></w:r>", "  iki  "},
      {"<w:r><w:t>  kırpılır\n </w:t></w:r>", "kırpılır"},
      {"<w:r><w:t xml:space=\"preserve\">a\nb</w:t></w:r>", "a b"},
      {"<w:r><w:t> </w:t></w:r>", ""},
      {"<w:r xml:space=\"preserve\"><w:t> a</w:t><w:t xml:space=\"default\"> b </w:t></w:r>",
       " ab"},
  };
  for (const auto& [runlar, beklenen] : durumlar) {
    SCOPED_TRACE(runlar);
    // The line ends and indentation around the runs are direct children of w:p, not of a w:t, so
    // none of them may reach the text.
    const Paragraph p = ilk_paragraf("<w:p>\n  " + runlar + "\n</w:p>");
    std::string s;
    for (const Segment& seg : p.segs) s += (s.empty() ? "" : "|") + seg.text;
    EXPECT_EQ(s, beklenen);
  }
}

TEST_F(DocxOku, Semboller) {
  // w:char is hexadecimal, and for these fonts it may carry an F0 prefix: F041 in Arial is 41, the
  // letter A. In Symbol and Wingdings the code is looked up as a glyph, so 61 in Symbol is α and
  // not "a". Text that is not hexadecimal, and D800, a lone surrogate that is no character, give
  // nothing. In ordinary text under the Symbol font the private-use character is translated, but
  // the plain "x" stays as it is.
  const std::pair<std::string, std::string> durumlar[] = {
      {"<w:sym w:font=\"Symbol\" w:char=\"F0B7\"/>", "•"},
      {"<w:sym w:font=\"Symbol\" w:char=\"61\"/>", "α"},
      {"<w:sym w:font=\"Wingdings\" w:char=\"F0FC\"/>", "✓"},
      {"<w:sym w:font=\"Wingdings\" w:char=\"F001\"/>", "\uF001"},  // unknown glyph kept
      {"<w:sym w:font=\"Arial\" w:char=\"F041\"/>", "A"},
      {"<w:sym w:font=\"Arial\" w:char=\"yok\"/><w:sym w:char=\"D800\"/>", ""},
      {"<w:rPr><w:rFonts w:ascii=\"Symbol\"/></w:rPr><w:t>\uF0E5 x</w:t>", "∑ x"},
  };
  for (const auto& [run, beklenen] : durumlar) {
    SCOPED_TRACE(run);
    EXPECT_EQ(metin(ilk_paragraf("<w:p><w:r>" + run + "</w:r></w:p>")), beklenen);
  }
}

TEST_F(DocxOku, BirlesikHucreBirKezOkunur) {
  const auto bloklar =
      oku("<w:tbl><w:tblGrid><w:gridCol/><w:gridCol/><w:gridCol/></w:tblGrid>"
          "<w:tr><w:tc><w:tcPr><w:gridSpan "
          "w:val=\"2\"/></w:tcPr><w:p><w:r><w:t>a</w:t></w:r></w:p></w:tc>"
          "<w:tc><w:p><w:r><w:t>b</w:t></w:r></w:p></w:tc></w:tr>"
          "<w:tr><w:tc><w:p/></w:tc><w:tc><w:p/></w:tc><w:tc><w:p/></w:tc></w:tr></w:tbl>");
  const Table& t = std::get<Table>(bloklar.at(0));
  ASSERT_EQ(t.rows.size(), 2u);
  // The cell spanning two columns appears once, with no filler after it, so this row has 2 cells
  // against the 3 of the next. An index into cells is therefore not a column number: "b" is at 1
  // although it stands in the third column.
  EXPECT_EQ(t.rows[0].cells.size(), 2u);
  EXPECT_EQ(t.rows[1].cells.size(), 3u);
  EXPECT_EQ(metin(std::get<Paragraph>(t.rows[0].cells[1].at(0))), "b");
  // The reader leaves the span lists empty even for a merged cell, so the merge shows only in the
  // row's lower cell count.
  EXPECT_TRUE(t.spans.empty());
  EXPECT_TRUE(t.rows[0].spans.empty());
}

// A table in a cell stands among the cell's paragraphs where the file puts it.
TEST_F(DocxOku, IcIceTabloBelgeSirasinda) {
  const auto bloklar =
      oku("<w:p><w:r><w:t>önce</w:t></w:r></w:p>"
          "<w:tbl><w:tr><w:tc><w:p><w:r><w:t>A</w:t></w:r></w:p>"
          "<w:tbl><w:tr><w:tc><w:p><w:r><w:t>iç</w:t></w:r></w:p></w:tc></w:tr></w:tbl>"
          "<w:p><w:r><w:t>B</w:t></w:r></w:p>"
          "<w:sdt><w:sdtContent><w:p><w:r><w:t>C</w:t></w:r></w:p></w:sdtContent></w:sdt>"
          "</w:tc></w:tr></w:tbl>"
          "<w:sdt><w:sdtContent><w:p><w:r><w:t>sonra</w:t></w:r></w:p></w:sdtContent></w:sdt>");
  ASSERT_EQ(turler(bloklar), "ptp");
  const Cell& hucre = std::get<Table>(bloklar[1]).rows.at(0).cells.at(0);
  // The content control around "C" adds no block of its own; its paragraph joins the cell's list
  // directly, just as "sonra" does in the body.
  ASSERT_EQ(turler(hucre), "ptpp");
  EXPECT_EQ(metin(std::get<Paragraph>(hucre[0])), "A");
  const Table& ic = std::get<Table>(hucre[1]);
  EXPECT_EQ(metin(std::get<Paragraph>(ic.rows.at(0).cells.at(0).at(0))), "iç");
  EXPECT_EQ(metin(std::get<Paragraph>(hucre[2])), "B");
  EXPECT_EQ(metin(std::get<Paragraph>(hucre[3])), "C");
  EXPECT_EQ(metin(std::get<Paragraph>(bloklar[2])), "sonra");
}

TEST_F(DocxOku, ResimlerIliskiyleBulunur) {
  // Four pictures, of which two must come through. "rIdYok" has no relationship, and the third
  // refers to rId5 through r:link instead of r:embed; both are skipped without an error.
  const std::string govde =
      "<w:p><w:r><w:t>a</w:t><w:drawing><a:blip r:embed=\"rId5\"/></w:drawing></w:r>"
      "<w:r><w:drawing><a:blip r:embed=\"rIdYok\"/></w:drawing></w:r>"
      "<w:r><w:drawing><a:blip r:link=\"rId5\"/></w:drawing></w:r>"
      "<w:r><w:drawing><a:blip r:embed=\"rId6\"/></w:drawing><w:t>b</w:t></w:r></w:p>";
  // The second target starts at the package root and contains "..", so it has to be normalized to
  // word/media/iki.gif before the part can be found. The first part's bytes are no real image: the
  // reader hands them over unchanged and does not decode them.
  const auto bloklar =
      oku(govde, {{"rId5", "media/bir.png"}, {"rId6", "/word/media/../media/iki.gif"}},
          {{"word/media/bir.png", "bozuk ama taşınır"}, {"word/media/iki.gif", "GIF89a"}});
  // Pictures do not split the paragraph: "a" and "b" stay together as "ab", and the two images
  // follow it in document order.
  ASSERT_EQ(turler(bloklar), "pii");
  EXPECT_EQ(metin(std::get<Paragraph>(bloklar[0])), "ab");
  EXPECT_EQ(std::get<Image>(bloklar[1]).data, "bozuk ama taşınır");
  EXPECT_EQ(std::get<Image>(bloklar[2]).data, "GIF89a");
  EXPECT_FALSE(std::get<Image>(bloklar[1]).page_image);
}

// Old VML pictures count like DrawingML ones; a text box's paragraphs follow the paragraph
// that anchors it; of alternative content only one choice is read.
TEST_F(DocxOku, VmlResimVeMetinKutusu) {
  const std::string mc =
      "xmlns:mc=\"http://schemas.openxmlformats.org/markup-compatibility/2006\" "
      "xmlns:v=\"urn:schemas-microsoft-com:vml\"";
  const std::string govde =
      "<w:p " + mc +
      "><w:r><w:t>önce</w:t><w:pict><v:shape><v:imagedata r:id=\"rIdV\"/>"
      "</v:shape></w:pict></w:r>"
      "<w:r><mc:AlternateContent><mc:Choice Requires=\"wps\"><w:drawing><a:blip r:embed=\"rIdA\"/>"
      "<w:txbxContent><w:p><w:r><w:t>kutu</w:t></w:r></w:p>"
      "<w:tbl><w:tr><w:tc><w:p><w:r><w:t>hücre</w:t></w:r></w:p></w:tc></w:tr></w:tbl>"
      "</w:txbxContent></w:drawing></mc:Choice><mc:Fallback><w:pict><v:imagedata r:id=\"rIdV\"/>"
      "<v:textbox><w:txbxContent><w:p><w:r><w:t>kutu</w:t></w:r></w:p></w:txbxContent></v:textbox>"
      "</w:pict></mc:Fallback></mc:AlternateContent><w:t>sonra</w:t></w:r></w:p>"
      "<w:p " +
      mc +
      "><mc:AlternateContent><mc:Fallback><w:r><w:t>yedek</w:t></w:r></mc:Fallback>"
      "</mc:AlternateContent></w:p>";
  // The first paragraph gives its text, the VML picture, the picture of mc:Choice, then the text
  // box's paragraph and table. Reading mc:Fallback as well would repeat "rIdV" and "kutu". The
  // second paragraph has nothing but a fallback, so there it is read.
  const auto bloklar = oku(govde, {{"rIdV", "media/v.png"}, {"rIdA", "media/a.png"}},
                           {{"word/media/v.png", "VML"}, {"word/media/a.png", "DML"}});
  ASSERT_EQ(turler(bloklar), "piiptp");
  EXPECT_EQ(metin(std::get<Paragraph>(bloklar[0])), "öncesonra");
  EXPECT_EQ(std::get<Image>(bloklar[1]).data, "VML");
  EXPECT_EQ(std::get<Image>(bloklar[2]).data, "DML");
  EXPECT_EQ(metin(std::get<Paragraph>(bloklar[3])), "kutu");
  EXPECT_EQ(metin(std::get<Paragraph>(bloklar[5])), "yedek");
}

TEST_F(DocxOku, YabanciOneklerVeKatiBicim) {
  // The same paragraph in the strict namespace with an unusual prefix, and a "w" prefix bound
  // to a foreign namespace that must not be taken for WordprocessingML.
  const std::string ic =
      "<ns0:body><ns0:p><ns0:pPr><ns0:jc ns0:val=\"center\"/></ns0:pPr><ns0:r><ns0:rPr><ns0:b/>"
      "</ns0:rPr><ns0:t>Merhaba</ns0:t></ns0:r></ns0:p>"
      "<w:p xmlns:w=\"urn:baska\"><w:r><w:t>görünmez</w:t></w:r></w:p></ns0:body>";
  test::docx_paketle(klasor, "");
  // This package is built by hand because its main part has an unusual name, word/belge.xml. The
  // reader has to find it through the officeDocument relationship, here with the strict type, and
  // resolve a target that starts at the package root.
  std::vector<ZipGirdisi> girdiler;
  girdiler.push_back(
      {"_rels/.rels",
       "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
       "<Relationship Id=\"r\" Type=\"http://purl.oclc.org/ooxml/officeDocument/"
       "relationships/officeDocument\" Target=\"/word/belge.xml\"/></Relationships>"});
  girdiler.push_back(
      {"word/belge.xml",
       "<ns0:document xmlns:ns0=\"http://purl.oclc.org/ooxml/wordprocessingml/main\">" + ic +
           "</ns0:document>"});
  const auto yol = klasor.yaz("kati.docx", zip_olustur(girdiler));
  const auto bloklar = docx_oku(yol).blocks;
  ASSERT_EQ(turler(bloklar), "p");
  const Paragraph& p = std::get<Paragraph>(bloklar[0]);
  EXPECT_EQ(p.align, 1);
  EXPECT_EQ(metin(p), "Merhaba");
  EXPECT_TRUE(p.segs[0].bold);

  // The usual binding on the root, a clean one deeper down, and then a binding in each way it
  // may be written: the foreign "w" hides its paragraph, the strict namespace under another
  // prefix shows it, and a text that reads like a binding stays text.
  const std::string bas =
      "<w:p><w:r><w:t>görünür</w:t></w:r></w:p><w:p xmlns:a=\"http://schemas.openxmlformats.org/"
      "drawingml/2006/main\"><w:r><w:t>temiz</w:t></w:r></w:p>";
  const std::string kati = "http://purl.oclc.org/ooxml/wordprocessingml/";
  // In the fourth case the namespace spells the "a" of "main" as a character reference, so it
  // matches only once the XML is decoded. The others vary the quotes and the spaces around "=". An
  // empty second field means that the paragraph must not appear.
  const std::pair<std::string, std::string> durumlar[] = {
      {"<w:p xmlns:w=\"urn:baska\"><w:r><w:t>gizli</w:t></w:r></w:p>", ""},
      {"<w:p xmlns:w='urn:baska'><w:r><w:t>gizli</w:t></w:r></w:p>", ""},
      {"<w:p xmlns:w = \"urn:baska\"><w:r><w:t>gizli</w:t></w:r></w:p>", ""},
      {"<x:p xmlns:x=\"" + kati + "m&#97;in\"><x:r><x:t>açık</x:t></x:r></x:p>", "açık"},
      {"<x:p xmlns:x = \"" + kati + "main\"><x:r><x:t>açık</x:t></x:r></x:p>", "açık"},
      {"<w:p><w:r><w:t>xmlns:w=\"urn:x\"</w:t></w:r></w:p>", "xmlns:w=\"urn:x\""},
  };
  for (const auto& [ek, gorunen] : durumlar) {
    const auto bloklar = docx_oku(test::docx_paketle(klasor, bas + ek)).blocks;
    // The two paragraphs of bas come through in each case, so "pp" means that the added one stayed
    // hidden and "ppp" that it was read.
    ASSERT_EQ(turler(bloklar), gorunen.empty() ? "pp" : "ppp") << ek;
    EXPECT_EQ(metin(std::get<Paragraph>(bloklar[0])), "görünür");
    if (!gorunen.empty()) {
      EXPECT_EQ(metin(std::get<Paragraph>(bloklar[2])), gorunen) << ek;
    }
  }

  // In UTF-16 the words are not where a byte search looks for them: the binding deeper down
  // is still found, with no binding on the root to tell.
  std::string utf16 = "\xFF\xFE";
  // Writes UTF-16 little endian after the byte order mark, low byte first: "ı", U+0131, becomes 31
  // 01. There is no handling of surrogate pairs, so this works only while the text stays below
  // U+10000, as it does here.
  for (const char32_t c : std::u32string(
           U"<w:document><w:body><x:p xmlns:x=\"http://purl.oclc.org/ooxml/wordprocessingml/"
           U"main\"><x:r><x:t>açık</x:t></x:r></x:p></w:body></w:document>")) {
    utf16 += static_cast<char>(c & 0xFF);
    utf16 += static_cast<char>(c >> 8);
  }
  const auto genis =
      docx_oku(test::docx_paketle(klasor, "", {}, {{"word/document.xml", utf16}})).blocks;
  ASSERT_EQ(turler(genis), "p");
  EXPECT_EQ(metin(std::get<Paragraph>(genis[0])), "açık");
}

// Segments as "text@size", for checking where a mark stands and how large it is.
std::vector<std::string> parcalar(const Paragraph& p) {
  std::vector<std::string> s;
  for (const Segment& seg : p.segs) {
    // Default stream formatting drops trailing zeros, so 12.0 prints as "12". Expectations have to
    // be written that way, for example "a@12".
    std::ostringstream o;
    o << seg.text << '@' << seg.size;
    s.push_back(o.str());
  }
  return s;
}

// Notes referred to by the body, after it: footnotes in the order of their first references
// (an author's mark counts, a table's reference too), then endnotes, each once, its mark
// and a tab in place of Word's own mark before its own blocks.
TEST_F(DocxOku, DipnotlarVeSonnotlar) {
  // The body refers to the footnotes in the order 7, 3, 7 again, then 2 from inside the table,
  // with the endnote in between. The second reference to 7 must repeat its mark without adding the
  // note again.
  const std::string govde =
      "<w:p><w:r><w:t>Birinci</w:t></w:r><w:r><w:footnoteReference w:id=\"7\"/></w:r>"
      "<w:r><w:rPr><w:sz w:val=\"30\"/></w:rPr><w:t xml:space=\"preserve\"> ikinci</w:t>"
      "<w:endnoteReference w:id=\"1\"/></w:r>"
      "<w:r><w:footnoteReference w:customMarkFollows=\"1\" w:id=\"3\"/><w:t>*</w:t></w:r>"
      "<w:r><w:footnoteReference w:id=\"7\"/></w:r></w:p>"
      "<w:tbl><w:tr><w:tc><w:p><w:r><w:t>hücre</w:t><w:footnoteReference w:id=\"2\"/>"
      "</w:r></w:p></w:tc></w:tr></w:tbl>";
  // The notes stand in the part as 2, 7, 3 and 9, unlike the order of reference, so output in file
  // order would fail. The separator and note 9, which nothing refers to, must not appear in the
  // result.
  const std::string dipnotlar =
      "<w:footnotes " + std::string(test::W_AD_ALANLARI) +
      ">"
      "<w:footnote w:type=\"separator\" "
      "w:id=\"-1\"><w:p><w:r><w:separator/></w:r></w:p></w:footnote>"
      "<w:footnote w:id=\"2\"><w:p><w:pPr><w:jc "
      "w:val=\"right\"/></w:pPr><w:r><w:footnoteRef/></w:r>"
      "<w:r><w:rPr><w:sz w:val=\"18\"/></w:rPr><w:t xml:space=\"preserve\"> İkinci </w:t></w:r>"
      "<w:r><w:rPr><w:b/><w:sz w:val=\"18\"/></w:rPr><w:t>kalın</w:t>"
      "<w:drawing><a:blip r:embed=\"rId1\"/></w:drawing></w:r></w:p>"
      "<w:tbl><w:tr><w:tc><w:p><w:r><w:t>not tablosu</w:t></w:r></w:p></w:tc></w:tr></w:tbl>"
      "<w:p><w:r><w:t>devamı</w:t></w:r></w:p></w:footnote>"
      "<w:footnote w:id=\"7\"><w:p><w:r><w:t>(</w:t><w:footnoteRef/><w:t>)</w:t><w:tab/>"
      "<w:t>Yedinci not</w:t></w:r></w:p>"
      "</w:footnote>"
      "<w:footnote w:id=\"3\"><w:p><w:r><w:t>*</w:t></w:r><w:r><w:t xml:space=\"preserve\"> "
      "Yıldızlı"
      "</w:t></w:r></w:p></w:footnote>"
      "<w:footnote w:id=\"9\"><w:p><w:r><w:t>kullanılmayan</w:t></w:r></w:p></w:footnote>"
      "</w:footnotes>";
  const std::string sonnotlar =
      "<w:endnotes " + std::string(test::W_AD_ALANLARI) +
      "><w:endnote w:id=\"1\"><w:tbl><w:tr>"
      "<w:tc><w:p><w:r><w:t>son</w:t></w:r></w:p></w:tc></w:tr></w:tbl></w:endnote></w:endnotes>";
  // The body and the footnotes part both use the id rId1, for different pictures. Looking up the
  // note's id among the body's relationships would find an image too, but the wrong one.
  const auto bloklar = oku(
      govde, {{"rIdD", "footnotes.xml"}, {"rIdS", "endnotes.xml"}, {"rId1", "media/govde.png"}},
      {{"word/footnotes.xml", dipnotlar},
       {"word/endnotes.xml", sonnotlar},
       {"word/_rels/footnotes.xml.rels",
        "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
        "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/"
        "relationships/image\" Target=\"media/not.png\"/></Relationships>"},
       {"word/media/not.png", "notun resmi"},
       {"word/media/govde.png", "gövdenin resmi"}});
  // Body, table, rule; note 7, note 3, note 2 (paragraph, its picture, table, paragraph);
  // the endnote's mark before its table.
  ASSERT_EQ(turler(bloklar), "ptppppitppt");
  using ::testing::ElementsAre;
  // Marks are two thirds of the size of their run: 12 gives 8, and the 15 points of w:sz 30 give
  // 10. Endnotes count separately, in small roman numerals. The author's "*" follows its reference
  // as ordinary text and is shrunk like a mark.
  EXPECT_THAT(parcalar(std::get<Paragraph>(bloklar[0])),
              ElementsAre("Birinci@12", "1@8", " ikinci@15", "i@10", "*@8", "1@8"));
  // The table's reference is number 2, although it is the third footnote in order: the one with an
  // author's mark takes no number.
  EXPECT_THAT(
      parcalar(std::get<Paragraph>(std::get<Table>(bloklar[1]).rows.at(0).cells.at(0).at(0))),
      ElementsAre("hücre@12", "2@8"));
  const Paragraph& cizgi = std::get<Paragraph>(bloklar[2]);
  EXPECT_EQ(cizgi.align, 0);
  // The rule between body and notes is an ordinary paragraph of underscores; its length is left
  // open between 10 and 30.
  EXPECT_THAT(metin(cizgi), ::testing::MatchesRegex("_{10,30}"));
  // A mark that Word shows after text stands in its place.
  EXPECT_THAT(parcalar(std::get<Paragraph>(bloklar[3])),
              ElementsAre("(@12", "1@8", ")\tYedinci not@12"));
  // Here the mark comes from the note's own text, as it has no w:footnoteRef. The space after the
  // "*" gives way to the tab.
  EXPECT_THAT(parcalar(std::get<Paragraph>(bloklar[4])),
              ElementsAre("*@8", "\t@12", "Yıldızlı@12"));
  const Paragraph& ikinci = std::get<Paragraph>(bloklar[5]);
  EXPECT_EQ(ikinci.align, 2);
  // The mark follows the size of the note's text: 18 half points are 9 points, and two thirds of
  // that is 6. The space before "İkinci" is dropped because the tab takes its place, while the one
  // after it stays. The note's right alignment and the bold of its last word are kept.
  EXPECT_THAT(parcalar(ikinci), ElementsAre("2@6", "\t@9", "İkinci @9", "kalın@9"));
  EXPECT_TRUE(ikinci.segs.back().bold);
  // The note's picture is found through the notes part's own relationships.
  EXPECT_EQ(std::get<Image>(bloklar[6]).data, "notun resmi");
  EXPECT_EQ(metin(std::get<Paragraph>(std::get<Table>(bloklar[7]).rows.at(0).cells.at(0).at(0))),
            "not tablosu");
  EXPECT_EQ(metin(std::get<Paragraph>(bloklar[8])), "devamı");
  // This endnote begins with a table, so there is no paragraph for the mark to join. It gets one
  // of its own in front, at the default size of 12 with the mark at 8.
  EXPECT_THAT(parcalar(std::get<Paragraph>(bloklar[9])), ElementsAre("i@8", "\t@12"));
  EXPECT_EQ(metin(std::get<Paragraph>(std::get<Table>(bloklar[10]).rows.at(0).cells.at(0).at(0))),
            "son");

  // The formats and starts the document sets, each from the section, else the settings:
  // footnotes in symbols from the fifth (**, ††), endnotes in capital roman numerals from 4.
  const auto bicimli =
      oku("<w:p><w:r><w:footnoteReference w:id=\"1\"/><w:footnoteReference w:id=\"2\"/>"
          "<w:endnoteReference w:id=\"1\"/></w:r></w:p><w:sectPr><w:footnotePr>"
          "<w:numFmt w:val=\"chicago\"/></w:footnotePr></w:sectPr>",
          {{"rIdA", "settings.xml"}},
          {{"word/settings.xml", "<w:settings " + std::string(test::W_AD_ALANLARI) +
                                     "><w:footnotePr><w:numFmt w:val=\"decimal\"/><w:numStart "
                                     "w:val=\"5\"/></w:footnotePr><w:endnotePr><w:numFmt "
                                     "w:val=\"upperRoman\"/><w:numStart w:val=\"4\"/></w:endnotePr>"
                                     "</w:settings>"}});
  // Format and start are resolved one by one: the section's symbols replace the decimal of the
  // settings, but the start of 5 still comes from there. The symbols run *, †, ‡, § and then
  // double, so the fifth is ** and the sixth ††. The endnote, starting at 4, is IV.
  EXPECT_THAT(parcalar(std::get<Paragraph>(bicimli.at(0))),
              ElementsAre("**@8", "\u2020\u2020@8", "IV@8"));

  // Without a notes part the marks stay, and no rule follows the body.
  const auto notsuz = oku("<w:p><w:r><w:t>a</w:t><w:footnoteReference w:id=\"1\"/></w:r></w:p>");
  ASSERT_EQ(turler(notsuz), "p");
  EXPECT_THAT(parcalar(std::get<Paragraph>(notsuz[0])), ElementsAre("a@12", "1@8"));
}

// A malformed document with several bodies keeps every one, in order.
TEST_F(DocxOku, HerGovdeOkunur) {
  // The bodies give one, two and one blocks; the w:sectPr at the end adds none.
  const auto bloklar =
      oku("<w:body><w:p><w:r><w:t>bir</w:t></w:r></w:p></w:body>"
          "<w:body><w:p><w:r><w:t>iki</w:t></w:r></w:p><w:p><w:r><w:t>üç</w:t></w:r></w:p></w:body>"
          "<w:body><w:tbl><w:tr><w:tc><w:p><w:r><w:t>dört</w:t></w:r></w:p></w:tc></w:tr></w:tbl>"
          "<w:sectPr/></w:body>");
  ASSERT_EQ(turler(bloklar), "pppt");
  EXPECT_EQ(metin(std::get<Paragraph>(bloklar[0])), "bir");
  EXPECT_EQ(metin(std::get<Paragraph>(bloklar[2])), "üç");
}

TEST_F(DocxOku, OkunamayanPaketler) {
  const auto zip = [&](std::string ad, std::vector<ZipGirdisi> girdiler) {
    return klasor.yaz(ad, zip_olustur(girdiler));
  };
  // Each row pairs a file with a piece of the message it must cause. The last two archives list
  // word/document.xml and no relationships, and the messages show that the reader still gets as
  // far as that part: one has broken XML, the other a root element that is not Word's.
  const std::pair<std::filesystem::path, std::string> durumlar[] = {
      {klasor.yaz("duz.docx", "bu bir ZIP değil"), "ZIP arşivi değil"},
      {klasor.yaz("bos.docx", ""), "dosya boş"},
      {klasor.yaz("eski.docx", std::string("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8) + "ole"),
       "parola korumalı"},
      {zip("ana_yok.docx", {{"word/styles.xml", "<a/>"}}), "ana belge bölümü bulunamadı"},
      {zip("bozuk.docx", {{"word/document.xml", "</w:body><w:document>"}}),
       "word/document.xml okunamadı"},
      {zip("yabanci.docx", {{"word/document.xml", "<html/>"}}), "Word belgesi değil"},
  };
  for (const auto& [yol, mesaj] : durumlar) {
    SCOPED_TRACE(yol.filename().string());
    // HasSubstr ties the test to the telling part of the message, so wording around it may change,
    // but the exception has to be a DocxHatasi.
    EXPECT_THAT([&] { docx_oku(yol); }, ThrowsMessage<DocxHatasi>(HasSubstr(mesaj)));
  }
  EXPECT_THAT([&] { docx_oku(klasor / "olmayan.docx"); },
              ThrowsMessage<DocxHatasi>(HasSubstr("kaynak dosya bulunamadı")));
}

TEST_F(DocxOku, DerinIcIceYapilarYigitiTuketmez) {
  std::string govde = "<w:p/>";
  // Each round wraps the body in one more table, 150 levels in the end. The reader must refuse
  // this with its own exception instead of recursing until the stack runs out.
  for (int i = 0; i < 150; ++i) govde = "<w:tbl><w:tr><w:tc>" + govde + "</w:tc></w:tr></w:tbl>";
  EXPECT_THROW(oku(govde), DocxHatasi);
  // Tables and text boxes count together: taking turns, they once nested without bound.
  govde = "<w:p/>";
  for (int i = 0; i < 150; ++i)
    govde = "<w:tbl><w:tr><w:tc><w:p><w:r><w:drawing><w:txbxContent>" + govde +
            "</w:txbxContent></w:drawing></w:r></w:p></w:tc></w:tr></w:tbl>";
  EXPECT_THROW(oku(govde), DocxHatasi);
  // Wrappers nested far beyond any real file are read to the bottom, without recursion.
  const auto ic_ice = [](std::string_view ac, std::string_view orta, std::string_view kapa) {
    // Repeats the opening and closing tags 100000 times each. One repetition can hold several
    // elements: the w:sdt case nests 200000 deep and the w:ruby case 300000.
    std::string s;
    for (int i = 0; i < 100000; ++i) s += ac;
    s += orta;
    for (int i = 0; i < 100000; ++i) s += kapa;
    return s;
  };
  // Hyperlinks, content controls and ruby bases do not count toward the nesting limit that tables
  // and text boxes share, so this input is read and not refused.
  const auto bloklar =
      oku("<w:p><w:r><w:t>sığ</w:t></w:r>" +
          ic_ice("<w:hyperlink>", "<w:r><w:t>derin</w:t></w:r>", "</w:hyperlink>") + "</w:p>" +
          ic_ice("<w:sdt><w:sdtContent>", "<w:p><w:r><w:t>dip</w:t></w:r></w:p>",
                 "</w:sdtContent></w:sdt>") +
          "<w:p><w:r>" +
          ic_ice("<w:ruby><w:rubyBase><w:r>", "<w:t>yakut</w:t>", "</w:r></w:rubyBase></w:ruby>") +
          "</w:r></w:p>");
  // The wrappers leave no blocks of their own, and "derin" still joins "sığ" in the same
  // paragraph.
  ASSERT_EQ(turler(bloklar), "ppp");
  EXPECT_EQ(metin(std::get<Paragraph>(bloklar[0])), "sığderin");
  EXPECT_EQ(metin(std::get<Paragraph>(bloklar[1])), "dip");
  EXPECT_EQ(metin(std::get<Paragraph>(bloklar[2])), "yakut");
}

}  // namespace
}  // namespace donusum
