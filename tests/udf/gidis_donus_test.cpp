// Writing with udf_yaz and reading back with udf_oku.
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "core/sayi.hpp"
#include "tests/udf/udf_ortak.hpp"
#include "udf/udf_bicimi.hpp"
#include "udf/udf_oku.hpp"
#include "udf/udf_yaz.hpp"

namespace donusum {
namespace {

// What a document becomes when written and read back:
// - numbers pass through the general number form (6 significant digits), a size of 0 is 12;
// - a paragraph leaves out segments with empty text; when none is left it is a blank
//   paragraph in the body and in cells, and vanishes in bands and at the end of the body or a
//   cell;
// - an image comes back without its paragraph; its page size only when it is a page image
//   with both sizes;
// - a table without cells vanishes; a table takes the largest cell count as its column count,
//   its widths are truncated (450 shared out when it had none) and a row without widths takes
//   the table's; short rows are filled with empty cells unless they carry a width for each
//   of their cells; a cell whose flow leaves no block is empty;
// - a body in which no block writes anything comes back as one paragraph holding a space;
// - an orientation other than 2 is 1; a margin that is no number is the default.
double sayi(double d) { return *sayi_oku(genel_sayi(d)); }

std::vector<Block> normal(const std::vector<Block>& bloklar, bool bos_kalir);

void bos_sonlari_at(std::vector<Block>& bloklar) {
  while (!bloklar.empty() && std::holds_alternative<Paragraph>(bloklar.back()) &&
         std::get<Paragraph>(bloklar.back()).segs.empty())
    bloklar.pop_back();
}

std::vector<double> tam_genislikler(const std::vector<double>& v) {
  std::vector<double> t;
  for (double d : v) t.push_back(std::trunc(d) + 0.0);
  return t;
}

std::vector<Block> normal(const std::vector<Block>& bloklar, bool bos_kalir) {
  std::vector<Block> sonuc;
  for (const Block& b : bloklar) {
    if (const auto* p = std::get_if<Paragraph>(&b)) {
      Paragraph q = *p;
      q.segs.clear();
      for (const Segment& s : p->segs)
        if (!s.text.empty())
          q.segs.push_back(make_segment(s.text, s.bold, s.italic, s.under, sayi(s.size)));
      for (double* d :
           {&q.left, &q.right, &q.first, &q.space_above, &q.space_below, &q.line_spacing})
        *d = sayi(*d);
      if (!q.segs.empty() || bos_kalir) sonuc.push_back(q);
    } else if (const auto* t = std::get_if<Table>(&b)) {
      std::size_t n = 0;
      for (const TableRow& r : t->rows) n = std::max(n, r.cells.size());
      if (n == 0) continue;
      Table u;
      u.declared_columns = static_cast<int>(n);
      u.borderless = t->borderless;
      u.spans = t->spans.empty()
                    ? std::vector<double>(
                          n, static_cast<double>(UDF_TABLO_GENISLIGI / static_cast<int>(n)))
                    : tam_genislikler(t->spans);
      for (const TableRow& r : t->rows) {
        TableRow s;
        s.spans = r.spans.empty() ? u.spans : tam_genislikler(r.spans);
        for (const Cell& c : r.cells) {
          s.cells.push_back(normal(c, bos_kalir));
          bos_sonlari_at(s.cells.back());
        }
        if (r.cells.empty() || r.spans.size() != r.cells.size()) s.cells.resize(n);
        u.rows.push_back(s);
      }
      sonuc.push_back(u);
    } else if (const auto* r = std::get_if<Image>(&b)) {
      Image i = *r;
      const bool boyutlu = i.page_image && i.page_width && i.page_height && *i.page_width != 0 &&
                           *i.page_height != 0;
      i.page_width = boyutlu ? std::optional(sayi(*i.page_width)) : std::nullopt;
      i.page_height = boyutlu ? std::optional(sayi(*i.page_height)) : std::nullopt;
      for (std::optional<double>* alan : {&i.width, &i.height})
        if (*alan) *alan = **alan > 0.0 ? std::optional(sayi(**alan)) : std::nullopt;
      sonuc.push_back(i);
    } else {
      sonuc.push_back(b);
    }
  }
  return sonuc;
}

Document normal(const Document& l) {
  Document n;
  n.blocks = normal(l.blocks, true);
  bos_sonlari_at(n.blocks);
  // A body in which no block writes anything (a table without cells does not) gets a space.
  const bool yazar = std::any_of(l.blocks.begin(), l.blocks.end(), [](const Block& b) {
    const auto* t = std::get_if<Table>(&b);
    return !t || std::any_of(t->rows.begin(), t->rows.end(),
                             [](const TableRow& r) { return !r.cells.empty(); });
  });
  if (!yazar) n.blocks.push_back(make_paragraph({make_segment(" ")}));
  for (double* d : {&n.margins.left, &n.margins.right, &n.margins.top, &n.margins.bottom}) *d = 0;
  const double kaynak[] = {l.margins.left, l.margins.right, l.margins.top, l.margins.bottom};
  double* hedef[] = {&n.margins.left, &n.margins.right, &n.margins.top, &n.margins.bottom};
  for (int i = 0; i < 4; ++i)
    *hedef[i] = sayi(std::isfinite(kaynak[i]) ? kaynak[i] : DEFAULT_MARGIN);
  n.orientation = l.orientation == 2 ? 2 : 1;
  for (const Band& b : l.headers) n.headers.push_back(Band{normal(b.blocks, false), b.attrs});
  for (const Band& b : l.footers) n.footers.push_back(Band{normal(b.blocks, false), b.attrs});
  return n;
}

class GidisDonus : public ::testing::Test {
 protected:
  void dogrula(const Document& belge) {
    const auto yol = klasor_ / "gd.udf";
    udf_yaz(belge, yol);
    EXPECT_EQ(test::dokum(udf_oku(yol)), test::dokum(normal(belge)));
  }
  test::GeciciKlasor klasor_;
};

Block tablo(std::vector<TableRow> satirlar, std::vector<double> spans = {}, bool kenarsiz = false) {
  Table t;
  t.rows = std::move(satirlar);
  t.spans = std::move(spans);
  t.borderless = kenarsiz;
  return t;
}

TEST_F(GidisDonus, HerBlokTuruBantlarlaBirlikte) {
  Document belge;
  belge.margins = {10.5, 0, 70.86614, 42.51968479156494};
  belge.orientation = 2;
  belge.blocks = {
      make_paragraph({make_segment("Sayın Mahkeme,\tİstanbul ÇĞÖŞÜ çğıöşü", true),
                      make_segment(" ]]> ve 😀 emoji", false, true),
                      make_segment("satır\nsonu\n", false, false, true, 10.5)},
                     3, 11.666666, 2, -10, 6, 0, 1.5),
      make_paragraph({}),
      make_paragraph({make_segment(""), Segment{"sıfır boyut", false, false, false, 0}}, 7),
      Image{"\x89PNG\r\n\x1a\nveri", false, 100, 200},
      PageBreak{},
      tablo(
          {TableRow{{{make_paragraph({make_segment("A1")}), Image{"gif", false, {}, {}}},
                     {tablo({TableRow{{{make_paragraph({make_segment("iç")})}, {}}, {40.7, 50.2}}}),
                      make_paragraph({make_segment("sonra")})}},
                    {}},
           TableRow{{{}}, {300.9}}, TableRow{}},
          {100.9, 200.2}, true),
      tablo({}),
      Image{"sayfa", true, 595.28, 841.89},
      Image{"", true, 595.28, std::nullopt},
  };
  belge.headers = {
      Band{{make_paragraph({make_segment("Başlık")}, 1)}, {{"startPage", "2"}, {"a", "&<\"'"}}},
      Band{{}, {}}};
  belge.footers = {Band{{make_paragraph({make_segment("Sayfa ")}),
                         tablo({TableRow{{{make_paragraph({make_segment("imza")})}}, {}}})},
                        {{"pageNumber-spec", "BSP"}, {"pageNumber-foreStr", "Sayfa "}}}};
  dogrula(belge);
}

TEST_F(GidisDonus, BosBelgeVeYalnizYazilmayanBloklar) {
  dogrula(Document{});
  Document belge;
  belge.blocks = {make_paragraph({make_segment("")}), tablo({TableRow{}})};
  belge.margins.top = std::nan("");
  dogrula(belge);
}

// Random documents of every block kind with a fixed seed.
class Uretici {
 public:
  explicit Uretici(unsigned tohum) : r_(tohum) {}

  Document belge() {
    Document l;
    l.blocks = akis(0);
    l.orientation = zar(3);
    l.margins = {sayi_(), sayi_(), sayi_(), sayi_()};
    for (int i = zar(3); i > 0; --i) l.headers.push_back(Band{akis(1), oznitelikler()});
    for (int i = zar(3); i > 0; --i) l.footers.push_back(Band{akis(1), oznitelikler()});
    return l;
  }

 private:
  int zar(int n) { return std::uniform_int_distribution<int>(0, n - 1)(r_); }
  double sayi_() {
    const double degerler[] = {0,    1,          -3.5,     12, 10.5, 42.51968479156494,
                               1e-5, 1234567.89, 11.666666};
    return degerler[zar(9)];
  }
  std::string metin() {
    static const char* const parcalar[] = {"a",   "ğ",       "İ",  "ş",       "😀", "]]>",
                                           "]]",  ">",       "\t", "\n",      " ", "&amp;",
                                           "<b>", "Mahkeme", "ı",  "\xC2\xB8"};
    std::string s;
    for (int i = zar(6); i > 0; --i) s += parcalar[zar(16)];
    return s;
  }
  std::vector<std::pair<std::string, std::string>> oznitelikler() {
    std::vector<std::pair<std::string, std::string>> a;
    const char* const adlar[] = {"startPage", "stopPage", "pageNumber-spec", "x"};
    for (int i = 0; i < 4; ++i)
      if (zar(2)) a.emplace_back(adlar[i], metin());
    return a;
  }
  std::vector<Block> akis(int derinlik) {
    std::vector<Block> v;
    for (int i = zar(6); i > 0; --i) {
      switch (zar(derinlik < 2 ? 5 : 4)) {
        case 0:
        case 1: {
          std::vector<Segment> segs;
          for (int j = zar(4); j > 0; --j)
            segs.push_back(Segment{metin(), zar(2) == 1, zar(2) == 1, zar(2) == 1, sayi_()});
          v.push_back(
              make_paragraph(segs, zar(5), sayi_(), sayi_(), sayi_(), sayi_(), sayi_(), sayi_()));
          break;
        }
        case 2: {
          Image im{metin(), zar(2) == 1, {}, {}};
          if (zar(2)) im.page_width = sayi_();
          if (zar(2)) im.page_height = sayi_();
          if (zar(2)) im.width = sayi_();
          if (zar(2)) im.height = sayi_();
          im.align = zar(4);
          v.push_back(im);
          break;
        }
        case 3:
          v.push_back(PageBreak{});
          break;
        default: {
          Table t;
          for (int j = zar(4); j > 0; --j) {
            TableRow row;
            for (int k = zar(4); k > 0; --k) row.cells.push_back(akis(derinlik + 1));
            if (zar(2)) row.spans = {sayi_(), sayi_()};
            t.rows.push_back(row);
          }
          if (zar(2)) t.spans = {sayi_(), sayi_(), sayi_()};
          t.borderless = zar(2);
          v.push_back(t);
        }
      }
    }
    return v;
  }
  std::mt19937 r_;
};

// The cedilla rule changes text on reading; random text keeps it away from "e-imza".
TEST_F(GidisDonus, RastgeleBelgeler) {
  Uretici u(20241220);
  for (int i = 0; i < 300; ++i) {
    SCOPED_TRACE(i);
    dogrula(u.belge());
    if (HasFailure()) break;
  }
}

}  // namespace
}  // namespace donusum
