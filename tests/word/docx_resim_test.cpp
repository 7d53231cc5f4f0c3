/*
 * Reads pictures back from small packages and checks what docx_oku makes of them: the bytes, the
 * size in points and the alignment. cizim and vml build the markup around relationship rId1, and
 * the test binds that id to word/media/r.png. That part holds just the letters PNG, so an expected
 * size can come only from the markup. The picture is expected as the second of two blocks.
 */
#include "word/okuma/docx_resim.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tests/word/docx_ornekleri.hpp"
#include "word/okuma/docx_oku.hpp"

namespace donusum {
namespace {

// A DrawingML picture of relationship rId1 inside `kap` (wp:inline or wp:anchor, its own
// children first), `grup` putting it into a drawing group.
std::string cizim(std::string_view kap, std::string_view ic, bool grup = false) {
  const std::string resim =
      "<pic:pic xmlns:pic=\"http://schemas.openxmlformats.org/drawingml/2006/picture\">"
      "<pic:blipFill><a:blip r:embed=\"rId1\"/></pic:blipFill></pic:pic>";
  // In a group the picture sits two elements deeper, and the wp:extent outside then measures the
  // whole group, so the test expects no size for the picture itself.
  const std::string veri =
      grup ? "<wpg:wgp xmlns:wpg=\"http://schemas.microsoft.com/office/word/2010/"
             "wordprocessingGroup\"><wpg:grpSp>" +
                 resim + "</wpg:grpSp></wpg:wgp>"
           : resim;
  return "<w:drawing><wp:" + std::string(kap) + ">" + std::string(ic) +
         "<a:graphic><a:graphicData>" + veri +
         "</a:graphicData></a:graphic></wp:" + std::string(kap) + "></w:drawing>";
}

std::string vml(std::string_view stil) {
  return "<w:pict><v:shape style=\"" + std::string(stil) +
         "\"><v:imagedata r:id=\"rId1\"/></v:shape></w:pict>";
}

// Size from wp:extent (EMU) or the VML style, side from the paragraph or the anchor.
TEST(DocxResmi, BoyutVeYan) {
  constexpr double CM = 72 / 2.54;
  // An empty jc leaves out the paragraph properties, an empty w or h means that no value is
  // expected, and hiza counts 0 left, 1 centre, 2 right.
  struct Durum {
    std::string ad, jc, resim;
    std::optional<double> w, h;
    int hiza;
  };
  // A point is 12700 EMU and a centimetre 360000, so 1440000 comes to 4 cm. VML pixels count 96 to
  // the inch, as does a bare number: 80px gives 60 pt and 40 gives 30. A percentage width has no
  // fixed length and stays empty, while the height beside it is kept.
  const Durum durumlar[] = {
      {"mühür sağda", "right", cizim("inline", "<wp:extent cx=\"1440000\" cy=\"1440000\"/>"),
       4 * CM, 4 * CM, 2},
      {"iki yana yaslı paragraf solda", "both",
       cizim("inline", "<wp:extent cx=\"720000\" cy=\"360000\"/>"), 2 * CM, 1 * CM, 0},
      {"hizasız paragraf solda", "", cizim("inline", "<wp:extent cx=\"12700\" cy=\"25400\"/>"), 1,
       2, 0},
      {"çapa hizası paragrafı aşar", "left",
       cizim("anchor",
             "<wp:positionH relativeFrom=\"margin\"><wp:align>center</wp:align>"
             "</wp:positionH><wp:extent cx=\"127000\" cy=\"127000\"/>"),
       10, 10, 1},
      // 400 pt from the page's edge, 72 pt of margin: its middle at 378 of 451 pt of text.
      {"sayfaya göre uzaklık", "center",
       cizim("anchor",
             "<wp:positionH relativeFrom=\"page\"><wp:posOffset>5080000</wp:posOffset>"
             "</wp:positionH><wp:extent cx=\"1270000\" cy=\"635000\"/>"),
       100, 50, 2},
      {"uzaklık solda", "right",
       cizim("anchor",
             "<wp:positionH relativeFrom=\"column\"><wp:posOffset>0</wp:posOffset>"
             "</wp:positionH><wp:extent cx=\"1270000\" cy=\"635000\"/>"),
       100, 50, 0},
      {"geçersiz boyut", "center", cizim("inline", "<wp:extent cx=\"0\" cy=\"abc\"/>"), {}, {}, 1},
      {"gruptaki resim",
       "center",
       cizim("inline", "<wp:extent cx=\"1270000\" cy=\"635000\"/>", true),
       {},
       {},
       1},
      {"vml", "center", vml("width:56.7pt;height:2cm"), 56.7, 2 * CM, 1},
      {"vml piksel, serbest", "",
       vml(" position:absolute ; width:80px;height:40;mso-position-horizontal:right"), 60, 30, 2},
      {"vml yüzde", "right", vml("width:50%;height:10pt"), {}, 10, 2},
  };
  test::GeciciKlasor klasor;
  for (const Durum& d : durumlar) {
    SCOPED_TRACE(d.ad);
    const std::string govde =
        "<w:p>" + (d.jc.empty() ? "" : "<w:pPr><w:jc w:val=\"" + d.jc + "\"/></w:pPr>") + "<w:r>" +
        d.resim + "</w:r></w:p>";
    const auto bloklar = docx_oku(test::docx_paketle(klasor, govde, {{"rId1", "media/r.png"}},
                                                     {{"word/media/r.png", "PNG"}}))
                             .blocks;
    // Fatal, because a missing picture would make the index below run past the end.
    ASSERT_EQ(bloklar.size(), 2u);
    const Image& r = std::get<Image>(bloklar[1]);
    EXPECT_EQ(r.data, "PNG");
    // The presence check comes first and is fatal, so that an empty optional is not dereferenced
    // below.
    ASSERT_EQ(r.width.has_value(), d.w.has_value());
    if (d.w) EXPECT_NEAR(*r.width, *d.w, 1e-6);
    ASSERT_EQ(r.height.has_value(), d.h.has_value());
    if (d.h) EXPECT_NEAR(*r.height, *d.h, 1e-6);
    EXPECT_EQ(r.align, d.hiza);
  }
}

}  // namespace
}  // namespace donusum
