#include "pdf_out/motor/word_lines.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pdf_out/motor/layout.hpp"

namespace donusum {
namespace {

struct Satir {
  std::size_t start, length;
  int width;
  std::vector<PangoGlyph> glyphs;
  bool operator==(const Satir&) const = default;
};

// The lines of `text` with a cache of its own, broken `kez` times over.
std::vector<Satir> kir(WordCache& cache, const std::string& text, int kez) {
  const int font = cache.font("Liberation Sans", 9 * PANGO_SCALE, false, false);
  EXPECT_GE(font, 0);
  const std::vector<WordRun> runs{{0, text.size(), font}};
  const LineBoxes kutu{180 * PANGO_SCALE, 0, 200 * PANGO_SCALE, 0};
  std::vector<Satir> sonuc;
  for (int k = 0; k < kez; ++k) {
    sonuc.clear();
    auto satirlar = break_words(cache, text, 0, text.size(), text.size(), runs, {}, kutu);
    if (!satirlar) {
      ADD_FAILURE() << "Pango'ya kaldı";
      return {};
    }
    for (const WordLine& l : satirlar->lines) {
      Satir s{l.start, l.length, l.width, {}};
      for (GSList* r = l.line->runs; r; r = r->next) {
        const auto* g = static_cast<PangoGlyphItem*>(r->data)->glyphs;
        for (int i = 0; i < g->num_glyphs; ++i) s.glyphs.push_back(g->glyphs[i].glyph);
      }
      sonuc.push_back(std::move(s));
    }
  }
  return sonuc;
}

// A cache that fills up starts afresh between two paragraphs, never while a paragraph holds
// its words: a small one breaks a text of many distinct words as a large one does.
TEST(WordCache, DoluncaBastanBaslar) {
  LayoutContext c;
  std::string text;
  for (int i = 0; i < 400; ++i) text += (i ? " söz" : "söz") + std::to_string(i * 7919 % 1000);
  WordCache buyuk(c.pango());
  WordCache kucuk(c.pango(), 16);
  const auto beklenen = kir(buyuk, text, 1);
  ASSERT_GT(beklenen.size(), 10u);
  EXPECT_EQ(kir(kucuk, text, 3), beklenen);
}

}  // namespace
}  // namespace donusum
