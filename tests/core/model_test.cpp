/*
 * Pins down the defaults and argument order of the functions that build the document model, and
 * the conversion of source font sizes to output sizes.
 */
#include "core/model.hpp"

#include <gtest/gtest.h>

#include <limits>

namespace donusum {
namespace {

TEST(Seg, Varsayilanlar) {
  const Segment s = make_segment("metin");
  EXPECT_EQ(s.text, "metin");
  EXPECT_FALSE(s.bold || s.italic || s.under);
  EXPECT_EQ(s.size, 12.0);
  // A size of 0 counts as not given and becomes 12, while a negative size is kept.
  EXPECT_EQ(make_segment("a", false, false, false, 0).size, 12.0);
  EXPECT_EQ(make_segment("a", false, false, false, -3).size, -3.0);
}

TEST(P, BosParagraf) {
  const Block b = make_paragraph();
  const auto* p = std::get_if<Paragraph>(&b);
  ASSERT_NE(p, nullptr);
  EXPECT_TRUE(p->segs.empty());
  EXPECT_EQ(p->align, 0);
  // Each number differs, so a mixed-up argument order would show; alignment 7 is stored as given.
  const Block c = make_paragraph({make_segment("x")}, 7, 1, 2, 3, 4, 5, 6);
  const auto& q = std::get<Paragraph>(c);
  EXPECT_EQ(q.align, 7);
  EXPECT_EQ(q.line_spacing, 6.0);
  EXPECT_EQ(q.segs.size(), 1u);
}

TEST(NormalizePunto, SayilarVeMetinler) {
  // The result is three quarters of the input, held between 8.5 and 22 and not rounded: 10 gives
  // 7.5 and rises to 8.5, 30 gives 22.5 and drops to 22, 29.3 stays 21.975.
  const std::pair<double, double> sayilar[] = {{12, 9.0},  {10, 8.5}, {16, 12.0}, {20, 15.0},
                                               {30, 22.0}, {8, 8.5},  {40, 22.0}, {29.3, 21.975}};
  for (const auto& [girdi, beklenen] : sayilar) {
    SCOPED_TRACE(girdi);
    EXPECT_DOUBLE_EQ(output_point_size(girdi), beklenen);
  }
  EXPECT_EQ(output_point_size(std::nullopt), 9.0);
  EXPECT_EQ(output_point_size(std::numeric_limits<double>::quiet_NaN()), 9.0);
  EXPECT_EQ(output_point_size("14"), 10.5);
  // Blanks around a number are accepted, but the rest must be a number as a whole; otherwise the
  // result is 9, as for a missing size.
  EXPECT_EQ(output_point_size(" 16 "), 12.0);
  EXPECT_EQ(output_point_size("on iki"), 9.0);
  EXPECT_EQ(output_point_size(""), 9.0);
  EXPECT_EQ(output_point_size("14pt"), 9.0);
}

TEST(Document, DuzBlokDizisiVarsayilanlarlaGelir) {
  const Document belge;
  EXPECT_EQ(belge.margins.left, 42.51968479156494);
  EXPECT_EQ(belge.margins.bottom, 42.51968479156494);
  EXPECT_EQ(belge.orientation, 1);
  EXPECT_TRUE(belge.headers.empty() && belge.footers.empty());
}

}  // namespace
}  // namespace donusum
