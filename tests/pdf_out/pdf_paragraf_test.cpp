/*
 * Checks how a paragraph becomes either a text item with markup and a style or, when nothing in it
 * is visible, a spacer of the same height. Inputs are built with make_paragraph and passed to
 * pdf_paragraf, and the result is cast to the expected kind before its fields are read. The
 * expected numbers show the scales in use: text sizes are multiplied by 0.75 and kept within
 * bounds, while indents and spacing are multiplied by 2/3.
 */
#include "pdf_out/pdf_paragraf.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "pdf_out/fontlar.hpp"

namespace donusum {
namespace {

// Gives null for any other kind of item, a spacer for instance. The pointer is borrowed and is
// valid only while the item behind f lives.
const ParagraphItem* paragraf(const FlowablePtr& f) {
  return dynamic_cast<const ParagraphItem*>(f.get());
}

TEST(PdfParagraf, IsaretlemeVePunto) {
  struct Durum {
    const char* ad;
    std::vector<Segment> segs;
    int align;
    bool tablo_ici;
    std::string isaret;
    double punto;
  };
  // Sizes are scaled by 0.75 and held between 8.5 and 22: 16 gives 12, 10 gives 8.5 and 40 gives
  // 22. A font tag is written when the size differs from 9, even if the style already carries it.
  // Runs of white space shrink to one space in the right-aligned row but stay in the left-aligned
  // one. A lone tab or bold spaces still make a paragraph, whereas plain spaces make a spacer in
  // the next test.
  const Durum durumlar[] = {
      {"kacis", {make_segment("a&b<c>")}, 0, false, "a&amp;b&lt;c&gt;", 9},
      {"sekme", {make_segment("\t")}, 0, false, "\t", 9},
      {"sagda bosluklar teklenir", {make_segment("a  b \tc")}, 2, false, "a b c", 9},
      {"solda bosluklar kalir", {make_segment("a  b \tc")}, 0, false, "a  b \tc", 9},
      {"punto 14",
       {make_segment("x", false, false, false, 14)},
       0,
       false,
       "<font size=\"10.5\">x</font>",
       10.5},
      {"punto 10",
       {make_segment("x", false, false, false, 10)},
       0,
       false,
       "<font size=\"8.5\">x</font>",
       9},
      {"punto 16",
       {make_segment("x", false, false, false, 16)},
       0,
       false,
       "<font size=\"12\">x</font>",
       12},
      {"punto 40",
       {make_segment("x", false, false, false, 40)},
       0,
       false,
       "<font size=\"22\">x</font>",
       22},
      {"tabloda 12", {make_segment("x")}, 0, true, "<font size=\"11.25\">x</font>", 11.25},
      {"karisik",
       {make_segment("a"), make_segment("b", false, false, false, 16)},
       0,
       false,
       "a<font size=\"12\">b</font>",
       12},
      {"ic ice",
       {make_segment("x", true, true, true, 16)},
       0,
       false,
       "<u><i><b><font size=\"12\">x</font></b></i></u>",
       12},
      {"satir sonu", {make_segment("a\nb", true)}, 0, false, "<b>a<br/>b</b>", 9},
      {"bos parca atlanir",
       {make_segment(""), make_segment("y", false, false, false, 30)},
       0,
       false,
       "<font size=\"22\">y</font>",
       22},
      {"kalin bosluk", {make_segment("  ", true)}, 0, false, "<b>  </b>", 9},
  };
  for (const Durum& d : durumlar) {
    SCOPED_TRACE(d.ad);
    Paragraph p = std::get<Paragraph>(make_paragraph(d.segs, d.align));
    const FlowablePtr f = pdf_paragraf(p, d.tablo_ici);
    const ParagraphItem* item = paragraf(f);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->markup(), d.isaret);
    // The style takes the largest size among the segments but not less than 9, so a segment of 8.5
    // leaves it at 9.
    EXPECT_DOUBLE_EQ(item->style().font_size, d.punto);
    EXPECT_EQ(item->style().font_name, PDF_FONT());
  }
}

// A blank paragraph keeps the height of a blank line: one line of its size (9 pt text gives
// 11.25) plus the 1 pt least space after, its own spacing and extra line spacing.
TEST(PdfParagraf, GorunurMetinYoksaAralik) {
  struct Durum {
    std::vector<Segment> segs;
    double once, sonra, satir;
    bool tablo_ici;
    double yukseklik;
  };
  const Durum durumlar[] = {
      {{}, 0, 0, 0, false, 12.25},
      {{make_segment(""), make_segment("")}, 0, 0, 0, false, 12.25},
      {{make_segment("   ")}, 0, 0, 0, false, 12.25},
      {{make_segment(" \xC2\xA0 ")}, 0, 0, 0, false, 12.25},
      {{make_segment("", false, false, false, 24)}, 0, 0, 0, false, 23.5},
      {{make_segment("")}, 12, 18, 6, false, 8 + 11.25 + 4 + 12},
      {{make_segment("")}, -5, 0, -3, false, 12.25},
      {{make_segment("")}, 0, 0, 0, true, 11.25 * 1.25 + 1},
  };
  for (const Durum& d : durumlar) {
    SCOPED_TRACE(d.yukseklik);
    const FlowablePtr f = pdf_paragraf(
        std::get<Paragraph>(make_paragraph(d.segs, 0, 0, 0, 0, d.once, d.sonra, d.satir)),
        d.tablo_ici);
    const auto* aralik = dynamic_cast<const Spacer*>(f.get());
    ASSERT_NE(aralik, nullptr);
    EXPECT_DOUBLE_EQ(aralik->size().w, 1);
    EXPECT_DOUBLE_EQ(aralik->size().h, d.yukseklik);
  }
}

TEST(PdfParagraf, Stil) {
  Paragraph p =
      std::get<Paragraph>(make_paragraph({make_segment("metin")}, 3, 30, 15, -20, -5, 0, -3));
  // The item is a temporary that ends with this statement, so the style is copied out of it.
  ParaStyle s = paragraf(pdf_paragraf(p))->style();
  EXPECT_EQ(s.name, "p");
  EXPECT_EQ(s.alignment, Alignment::justify);
  EXPECT_DOUBLE_EQ(s.leading, 11.25);
  EXPECT_DOUBLE_EQ(s.left_indent, 20);
  EXPECT_DOUBLE_EQ(s.right_indent, 10);
  // Only the first line keeps a negative value, which makes a hanging indent: -20 × 2/3. Negative
  // space before and negative line spacing are raised to 0.
  EXPECT_NEAR(s.first_line_indent, -13.333, 1e-3);
  EXPECT_DOUBLE_EQ(s.space_before, 0);
  EXPECT_DOUBLE_EQ(s.space_after, 1);

  p = std::get<Paragraph>(make_paragraph({make_segment("metin")}, 9, 0, 0, 0, 30, 30, 6));
  s = paragraf(pdf_paragraf(p))->style();
  EXPECT_EQ(s.alignment, Alignment::left);
  // Line spacing of 6 adds 6 × 2/3 = 4 to the 11.25 of a 9 pt line.
  EXPECT_DOUBLE_EQ(s.leading, 15.25);
  EXPECT_DOUBLE_EQ(s.space_before, 20);
  EXPECT_DOUBLE_EQ(s.space_after, 20);
  for (const auto& [kod, hiza] : std::vector<std::pair<int, Alignment>>{{0, Alignment::left},
                                                                        {1, Alignment::centre},
                                                                        {2, Alignment::right},
                                                                        {-1, Alignment::left}}) {
    // Code 3 means justify, and codes outside 0 to 3 fall back to left, here -1 and the 9 above.
    p.align = kod;
    EXPECT_EQ(paragraf(pdf_paragraf(p))->style().alignment, hiza) << kod;
  }
}

}  // namespace
}  // namespace donusum
