/*
 * Checks how one line read from a PDF becomes document blocks. The helpers build a line from its
 * left and right edges and pass it to satir_bloklari, which appends to a block list and carries
 * the previous line's bottom from call to call. The tables then pin the limits for rounding,
 * alignment, indent, blank paragraphs, font size and style.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "pdf_in/pdf_oku.hpp"

namespace donusum {
namespace {

PdfSatiri satir(double x0, double x1, std::vector<PdfKarakter> chars = {{12.0, "Arial"}}) {
  return {"metin", x0, x1, 100, 112, std::move(chars), {}};
}

// With onceki empty the line counts as the first, so a single paragraph is expected; afterwards
// onceki must hold this line's bottom, from which the next gap is measured.
Paragraph tek_paragraf(const PdfSatiri& s, double genislik = 600) {
  std::optional<double> onceki;
  std::vector<Block> bloklar;
  satir_bloklari(s, genislik, onceki, bloklar);
  EXPECT_EQ(bloklar.size(), 1u);
  EXPECT_EQ(onceki, s.alt);
  return std::get<Paragraph>(bloklar.at(0));
}

// Exact ties go to the even digit: 46.25 gives 46.2 and -2.25 gives -2.2.
TEST(BirOndalik, EnYakinVeCiftBasamak) {
  const std::pair<double, double> durumlar[] = {
      {46.25, 46.2},       {46.35, 46.4},      {0.25, 0.2},   {0.35, 0.3},  // 0.35 lies just below
      {11.0 + 24.0, 35.0}, {35.0 / 3.0, 11.7}, {-2.25, -2.2}, {29.5, 29.5}, {0.04999, 0.0}};
  for (const auto& [girdi, beklenen] : durumlar) {
    SCOPED_TRACE(girdi);
    EXPECT_EQ(bir_ondalik(girdi), beklenen);
  }
}

// On a 600 pt page the indent is x0 - 42.5, floored at 0: 72 gives 29.5 and 42 gives 0. Centring
// needs x0 above 90 and a middle less than 30 from 300. Right alignment starts between x0 330 and
// 331, even for a line ending at 340.
TEST(SatirBloklari, HizaVeGirinti) {
  struct Durum {
    double x0, x1;
    int align;
    double left;
  } durumlar[] = {
      {200, 400, 1, 0.0},  {95, 505, 1, 0.0},    {89, 511, 0, 46.5},
      {72, 500, 0, 29.5},  {340, 540, 2, 0.0},   {42, 300, 0, 0.0},
      {331, 340, 2, 0.0},  {330, 340, 0, 287.5}, {90, 510, 0, 47.5},  // starts exactly at 0.15 W
      {100, 560, 0, 57.5},  // middle exactly 0.05 W off centre
  };
  for (const Durum& d : durumlar) {
    SCOPED_TRACE(d.x0);
    const Paragraph p = tek_paragraf(satir(d.x0, d.x1));
    EXPECT_EQ(p.align, d.align);
    EXPECT_EQ(p.left, d.left);
    EXPECT_EQ(p.right + p.first + p.space_above + p.space_below + p.line_spacing, 0.0);
  }
}

// The limit is 1.6 times the size and is itself excluded; a negative gap, where lines overlap,
// adds nothing.
TEST(SatirBloklari, BoslukPuntoyaGore) {
  // Line size 12: gaps above 19.2 pt add a blank paragraph; the first line never gets one.
  const std::pair<double, std::size_t> durumlar[] = {{20.0, 3}, {19.2, 2}, {-5.0, 2}};
  for (const auto& [bosluk, blok_sayisi] : durumlar) {
    SCOPED_TRACE(bosluk);
    std::optional<double> onceki;
    std::vector<Block> bloklar;
    PdfSatiri ilk = satir(72, 300);
    satir_bloklari(ilk, 600, onceki, bloklar);
    PdfSatiri ikinci = satir(72, 300);
    ikinci.ust = ilk.alt + bosluk;
    ikinci.alt = ikinci.ust + 12;
    satir_bloklari(ikinci, 600, onceki, bloklar);
    ASSERT_EQ(bloklar.size(), blok_sayisi);
    if (blok_sayisi == 3) {
      const Paragraph& bos = std::get<Paragraph>(bloklar[1]);
      EXPECT_TRUE(bos.segs.empty());
      EXPECT_EQ(bos.align, 0);
      EXPECT_EQ(bos.left, 0.0);
    }
  }
}

// The mean is rounded to one decimal: (11 + 12 + 12) / 3 = 11.67 gives 11.7. A line without
// characters falls back to 12.
TEST(SatirBloklari, PuntoOrtalamasi) {
  const std::pair<std::vector<PdfKarakter>, double> durumlar[] = {
      {{{11.0, {}}, {12.0, {}}, {12.0, {}}}, 11.7},
      {{{std::nullopt, {}}, {10.0, {}}}, 11.0},  // a character without a size counts 12
      {{}, 12.0},
  };
  for (const auto& [chars, beklenen] : durumlar) {
    const Paragraph p = tek_paragraf(satir(72, 300, chars));
    EXPECT_EQ(p.segs.at(0).size, beklenen);
  }
}

// One matching font name styles the whole line, which stays a single segment. Matching is
// case-sensitive, so "Arial-bold" does not count, while "Oblique" means italic.
TEST(SatirBloklari, KalinVeEgikFontAdindan) {
  struct Durum {
    std::vector<std::optional<std::string>> adlar;
    bool bold, italic;
  } durumlar[] = {
      {{"ABCDEF+Arial-BoldMT"}, true, false},
      {{"Helvetica-Oblique"}, false, true},
      {{"Times-BoldItalic"}, true, true},
      {{"Arial-bold", "times-italic"}, false, false},
      {{"Arial", "Arial-BoldMT", std::nullopt}, true, false},
      {{}, false, false},
  };
  for (const Durum& d : durumlar) {
    std::vector<PdfKarakter> chars;
    for (const auto& ad : d.adlar) chars.push_back({12.0, ad});
    const Paragraph p = tek_paragraf(satir(72, 300, chars));
    ASSERT_EQ(p.segs.size(), 1u);
    EXPECT_EQ(p.segs[0].bold, d.bold);
    EXPECT_EQ(p.segs[0].italic, d.italic);
    EXPECT_FALSE(p.segs[0].under);
    EXPECT_EQ(p.segs[0].text, "metin");
  }
}

}  // namespace
}  // namespace donusum
