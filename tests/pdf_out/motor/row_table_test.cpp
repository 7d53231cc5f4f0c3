#include "pdf_out/motor/row_table.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <tuple>

#include "core/hatalar.hpp"
#include "pdf_out/motor/paragraph.hpp"

namespace donusum {
namespace {

std::shared_ptr<ParagraphItem> satirlar(int n) {
  std::string m;
  for (int i = 0; i < n; ++i) m += "satır " + std::to_string(i) + "<br/>";
  ParaStyle s;
  s.font_size = 9;
  s.leading = 10;
  return std::make_shared<ParagraphItem>(m, s);
}

// Wraps at 94 pt, the 100 pt column less 3 pt of padding on each side, with a height no cell here
// reaches, so no line goes uncounted. Items other than paragraphs are skipped.
std::size_t satir_sayisi(const Flow& hucre, LayoutContext& c) {
  std::size_t n = 0;
  for (const auto& f : hucre)
    if (auto* p = dynamic_cast<ParagraphItem*>(f.get())) {
      p->wrap(c, 94, 1e6);
      n += p->line_count();
    }
  return n;
}

class RowTableTest : public testing::Test {
 protected:
  LayoutContext baglam;
};

// An item of a fixed size that notes where it was drawn.
class Kutu : public Flowable {
 public:
  Kutu(double w, HAlign yan) : w_(w), yan_(yan) {}
  Size wrap(LayoutContext&, double, double) override { return {w_, 10}; }
  void draw(cairo_t*, double x, double) override { x_ = x; }
  HAlign h_align() const override { return yan_; }
  const char* kind() const override { return "kutu"; }
  double x() const { return x_; }

 private:
  double w_;
  HAlign yan_;
  double x_ = -1;
};

// Items sit at the left, in the middle or at the right of their cell's padded width, in
// the frame as in a cell.
TEST_F(RowTableTest, YatayHizalar) {
  // A cell 100 pt wide with 3 pt of padding; a frame 138 pt wide from x = 26.
  const std::tuple<HAlign, double, double> durumlar[] = {
      {HAlign::left, 3, 26}, {HAlign::centre, 3 + 27, 26 + 49}, {HAlign::right, 3 + 54, 26 + 98}};
  for (const auto& [yan, x, cerceve_x] : durumlar) {
    SCOPED_TRACE(static_cast<int>(yan));
    auto kutu = std::make_shared<Kutu>(40, yan);
    RowTable t({{kutu}}, {100}, {});
    t.wrap(baglam, 500, 1000);
    cairo_surface_t* yuzey = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 10, 10);
    cairo_t* cr = cairo_create(yuzey);
    t.draw(cr, 0, 0);
    cairo_destroy(cr);
    cairo_surface_destroy(yuzey);
    EXPECT_DOUBLE_EQ(kutu->x(), x);

    Frame cerceve(PageSetup{200, 300, 20, 30, 20, 20});
    Kutu serbest(40, yan);
    double yer = -1;
    ASSERT_TRUE(cerceve.add(baglam, serbest, nullptr, nullptr, &yer, nullptr));
    EXPECT_DOUBLE_EQ(yer, cerceve_x);
  }
}

// The second cell decides: 50 pt of lines, a 4 pt spacer and 2 pt of padding above and below make
// 58. The empty cell still keeps its 50 pt column, and the row takes its own 250 pt, not the 500
// offered.
TEST_F(RowTableTest, YukseklikEnUzunHucreArtiDolgu) {
  RowTable t({{satirlar(3)}, {satirlar(5), std::make_shared<Spacer>(1, 4)}, {}}, {100, 100, 50},
             {});
  const Size s = t.wrap(baglam, 500, 1000);
  EXPECT_DOUBLE_EQ(s.w, 250);
  EXPECT_DOUBLE_EQ(s.h, 5 * 10 + 4 + 2 + 2);
}

// As in Word, the space before a cell's first paragraph and after its last one make the row
// taller; a continuation on the next page starts without the space before.
TEST_F(RowTableTest, HucreAraliklariSatiraEklenir) {
  const auto aralikli = [](int n) {
    auto p = satirlar(n);
    ParaStyle s = p->style();
    s.space_before = 6;
    s.space_after = 8;
    return std::make_shared<ParagraphItem>(p->markup(), s);
  };
  // Inside a cell the space after one paragraph and before the next add up, 8 + 6 = 14, while
  // between items on a page only the larger counts. The row is 62 pt high.
  RowTable t({{aralikli(2), aralikli(1)}, {satirlar(1)}}, {100, 100}, {});
  EXPECT_DOUBLE_EQ(t.wrap(baglam, 500, 1000).h, 6 + 20 + 8 + 6 + 10 + 8 + 2 + 2);
  RowTable uzun({{aralikli(30)}}, {100}, {});
  // 6 + 9 × 10 = 96 fits in the 100 pt of room; a tenth line would need 106.
  const Flow parcalar = uzun.split(baglam, 500, 102);
  ASSERT_EQ(parcalar.size(), 2u);
  // 100 points of room below the top padding: the space before and 9 lines.
  EXPECT_EQ(satir_sayisi(dynamic_cast<RowTable&>(*parcalar[0]).cells()[0], baglam), 9u);
  EXPECT_DOUBLE_EQ(parcalar[1]->wrap(baglam, 500, 1000).h, 21 * 10 + 8 + 2 + 2);
}

TEST_F(RowTableTest, SatirIcindeBolunur) {
  RowTable t({{satirlar(30)}, {satirlar(8)}}, {100, 100}, {});
  ASSERT_DOUBLE_EQ(t.wrap(baglam, 500, 1000).h, 304);
  const Flow parcalar = t.split(baglam, 500, 102);
  ASSERT_EQ(parcalar.size(), 2u);
  auto& ilk = dynamic_cast<RowTable&>(*parcalar[0]);
  auto& kalan = dynamic_cast<RowTable&>(*parcalar[1]);
  // Ten lines and the top padding already make 102, so the first piece has no room for padding at
  // the bottom.
  EXPECT_LE(ilk.wrap(baglam, 500, 1000).h, 102);
  EXPECT_EQ(satir_sayisi(ilk.cells()[0], baglam), 10u);
  EXPECT_EQ(satir_sayisi(kalan.cells()[0], baglam), 20u);
  // The short cell ends in the first piece; its continuation is empty.
  EXPECT_EQ(satir_sayisi(ilk.cells()[1], baglam), 8u);
  EXPECT_TRUE(kalan.cells()[1].empty());
  // The original row is left as it was.
  EXPECT_EQ(satir_sayisi(t.cells()[0], baglam), 30u);
}

TEST_F(RowTableTest, IlkOgesiSigmayanHucreBolmeyiEngeller) {
  // The spacer cannot be cut and 200 pt do not fit in 102. One such cell stops the split of the
  // whole row, although the other cell could give ten lines.
  RowTable t({{satirlar(30)}, {std::make_shared<Spacer>(10, 200)}}, {100, 100}, {});
  t.wrap(baglam, 500, 1000);
  EXPECT_TRUE(t.split(baglam, 500, 102).empty());
}

TEST_F(RowTableTest, HucredekiSayfaSonuYerlesmez) {
  Flow akis{std::make_shared<RowTable>(
      std::vector<Flow>{{satirlar(1), std::make_shared<PageBreakItem>(), satirlar(1)}},
      std::vector<double>{200}, RowStyle{})};
  EXPECT_THROW(DocTemplate({595, 842, 42, 42, 42, 42}, "").build(baglam, akis, nullptr),
               DuzenHatasi);
}

TEST_F(RowTableTest, SayfalaraYayilanSatir) {
  Flow akis{std::make_shared<RowTable>(std::vector<Flow>{{satirlar(200)}, {satirlar(3)}},
                                       std::vector<double>{200, 200}, RowStyle{})};
  LayoutRecord kayit;
  DocTemplate({595, 842, 42, 42, 42, 42}, "").build(baglam, akis, nullptr, &kayit);
  // The frame is 746 pt high and holds 74 lines below the top padding, so 200 lines fall into 74,
  // 74 and 52.
  ASSERT_EQ(kayit.size(), 3u);
  for (const auto& sayfa : kayit) {
    ASSERT_EQ(sayfa.items.size(), 1u);
    // The row is centred on the page at 97.5. Pieces after the short cell has ended keep both
    // columns, so they stay at the same x.
    EXPECT_DOUBLE_EQ(sayfa.items[0].x, (595 - 400) / 2.0);
  }
}

}  // namespace
}  // namespace donusum
