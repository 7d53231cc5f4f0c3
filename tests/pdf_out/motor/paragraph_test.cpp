#include "pdf_out/motor/paragraph.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>
#include <numeric>

#include "tests/pdf_out/pdf_okuyucu.hpp"

namespace donusum {
namespace {

using testing::ElementsAre;

std::string birlestir(const std::vector<std::string>& satirlar) {
  std::string s;
  for (const auto& satir : satirlar) s += satir;
  return s;
}

TextRun r(std::string t, bool b = false, bool i = false, bool u = false,
          std::optional<double> boy = std::nullopt) {
  return {std::move(t), b, i, u, boy};
}

TEST(ParseMarkup, Parcalar) {
  const std::string nbsp = "\xC2\xA0";
  struct Durum {
    std::string isaret;
    MarkupPieces beklenen;
  };
  const Durum durumlar[] = {
      {"a &amp; b &lt;&gt;", {{r("a & b <>")}}},
      {"<b>x</b>y", {{r("x", true), r("y")}}},
      {"<u><i><b><font size=\"12\">x</font></b></i></u>", {{r("x", true, true, true, 12.0)}}},
      {"a<br/>b", {{r("a")}, {r("b")}}},
      {"  a \n  b  ", {{r("a b")}}},
      {"a <br/> b", {{r("a")}, {r("b")}}},
      {"&nbsp;&nbsp;a", {{r(nbsp + nbsp + "a")}}},
      {"a<b> b</b>", {{r("a"), r(" b", true)}}},
      {"a &foo; <x> <font size=\"z\">", {{r("a &foo; <x> <font size=\"z\">")}}},
      {"<b>a<br/>b</b>", {{r("a", true)}, {r("b", true)}}},
  };
  for (const Durum& d : durumlar) {
    SCOPED_TRACE(d.isaret);
    EXPECT_EQ(parse_markup(d.isaret), d.beklenen);
  }
}

class ParagraphItemTest : public testing::Test {
 protected:
  ParaStyle stil(Alignment hiza = Alignment::left) {
    ParaStyle s;
    s.font_size = 9;
    s.leading = 11.25;
    s.alignment = hiza;
    return s;
  }
  std::string metin(int kelime) {
    std::string m;
    for (int i = 0; i < kelime; ++i) m += (i ? " kelime" : "kelime") + std::to_string(i);
    return m;
  }
  LayoutContext baglam;
};

TEST_F(ParagraphItemTest, YukseklikSatirSayisiCarpiSatirAraligi) {
  ParagraphItem p(metin(200), stil());
  const Size s = p.wrap(baglam, 300, 1000);
  EXPECT_GT(p.line_count(), 5u);
  EXPECT_DOUBLE_EQ(s.w, 300);
  EXPECT_DOUBLE_EQ(s.h, static_cast<double>(p.line_count()) * 11.25);
  EXPECT_EQ(birlestir(p.line_texts()).size(), metin(200).size());
}

TEST_F(ParagraphItemTest, ZorunluSatirSonlari) {
  const std::pair<const char*, std::size_t> durumlar[] = {
      {"a<br/>b", 2}, {"a<br/><br/>b", 3}, {"a<br/>", 1}, {"<br/>a", 2}, {"   ", 0}};
  for (const auto& [isaret, satir] : durumlar) {
    ParagraphItem p(isaret, stil());
    p.wrap(baglam, 300, 1000);
    EXPECT_EQ(p.line_count(), satir) << isaret;
  }
}

TEST_F(ParagraphItemTest, SatirlarArasindanBolunur) {
  ParaStyle s = stil(Alignment::justify);
  s.first_line_indent = 30;
  ParagraphItem p(metin(150), s);
  p.wrap(baglam, 250, 1000);
  const std::size_t n = p.line_count();
  const auto satirlar = p.line_texts();
  ASSERT_GT(n, 4u);
  // One line left at the page end moves the whole paragraph on.
  EXPECT_TRUE(p.split(baglam, 250, 11.25 * 1.9).empty());
  const Flow parcalar = p.split(baglam, 250, 11.25 * 3 + 1);
  ASSERT_EQ(parcalar.size(), 2u);
  auto* ilk = dynamic_cast<ParagraphItem*>(parcalar[0].get());
  auto* kalan = dynamic_cast<ParagraphItem*>(parcalar[1].get());
  EXPECT_DOUBLE_EQ(ilk->wrap(baglam, 250, 1000).h, 3 * 11.25);
  kalan->wrap(baglam, 250, 1000);
  EXPECT_EQ(ilk->line_count() + kalan->line_count(), n);
  EXPECT_DOUBLE_EQ(kalan->style().first_line_indent, 0);
  std::vector<std::string> hepsi = ilk->line_texts();
  for (const auto& satir : kalan->line_texts()) hepsi.push_back(satir);
  // The continuation breaks where the whole paragraph broke.
  EXPECT_EQ(hepsi.size(), satirlar.size());
  EXPECT_EQ(kalan->line_texts().front(), satirlar[3]);
}

TEST_F(ParagraphItemTest, UzunKelimeKirilir) {
  ParagraphItem p(std::string(200, 'x'), stil());
  p.wrap(baglam, 100, 1000);
  EXPECT_GT(p.line_count(), 1u);
  EXPECT_EQ(birlestir(p.line_texts()), std::string(200, 'x'));
}

// Justified lines end flush with the frame, also where a line breaks at the end of a style run.
TEST_F(ParagraphItemTest, IkiYanaYaslamaSatirSonlariniHizalar) {
  ParaStyle s = stil(Alignment::justify);
  s.first_line_indent = 14;
  std::string isaret;
  for (int i = 0; i < 6; ++i)
    isaret +=
        "<b>" + std::to_string(i) +
        "- </b>Keşif sırasında düzenlenen tutanakta, binanın çatı "
        "katında su sızıntısından kaynaklanan ağır hasar tespit edilmiştir. <i>Yargıtay Hukuk "
        "Genel Kurulu'nun kararı</i> de bu yöndedir. ";
  const PageSetup a4{595.28, 841.89, 42, 42, 42, 42};
  const std::string pdf =
      DocTemplate(a4, "").build(baglam, {std::make_shared<ParagraphItem>(isaret, s)}, nullptr);
  std::map<int, double> sag;  // line top → right edge of its last word
  for (const auto& k : test::kelimeler(pdf, 0)) {
    double& x = sag[static_cast<int>(std::lround(k.y))];
    x = std::max(x, k.x + k.w);
  }
  ASSERT_GT(sag.size(), 4u);
  const double cerceve_sag = 595.28 - 48;
  for (auto it = sag.begin(); std::next(it) != sag.end(); ++it)
    EXPECT_NEAR(it->second, cerceve_sag, 0.6) << "satır " << it->first;
  EXPECT_LT(sag.rbegin()->second, cerceve_sag - 20);
}

}  // namespace
}  // namespace donusum
