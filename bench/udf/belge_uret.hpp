#pragma once
#include <string>

#include "core/model.hpp"

namespace donusum::bench {

// A court document of about `sayfa` pages: per page some thirty lines of Turkish text in a few
// styles, a small table every other page, and an image every tenth page, a header and a footer.
// With `isaretli` every paragraph ends in an emoji (a character for the fallback fonts) and a
// CDATA end mark, as stress for the reader and writer; without, it is court text only.
inline Document belge_uret(int sayfa, bool isaretli = true) {
  static const std::string cumle =
      "Davacı vekilinin dilekçesinde özetle; müvekkili şirketin çığ gibi büyüyen alacağını "
      "tahsil edemediğini ileri sürmüştür. ";
  const std::string resim(6000, '\x5A');  // stands for a small encoded photo
  Document l;
  l.headers.push_back(
      Band{{make_paragraph({make_segment("T.C. İSTANBUL 3. ASLİYE HUKUK MAHKEMESİ", true)}, 1)},
           {{"startPage", "1"}}});
  l.footers.push_back(Band{{make_paragraph({make_segment("Sayfa ")}, 1)},
                           {{"pageNumber-spec", "BSP"}, {"pageNumber-foreStr", "Sayfa "}}});
  l.blocks.reserve(static_cast<std::size_t>(sayfa) * 15);
  for (int s = 0; s < sayfa; ++s) {
    for (int i = 0; i < 12; ++i) {
      Paragraph p;
      p.align = 3;
      p.first = 28.3;
      p.space_below = 6;
      p.segs = {make_segment("Madde " + std::to_string(s * 12 + i) + ": ", true),
                make_segment(cumle + cumle, false, i % 3 == 0),
                make_segment(isaretli ? "😀 ]]> \tson." : "\tson.")};
      l.blocks.emplace_back(std::move(p));
    }
    if (s % 2 == 0) {
      Table t;
      for (int r = 0; r < 4; ++r) {
        TableRow row;
        for (int c = 0; c < 3; ++c)
          row.cells.push_back({make_paragraph({make_segment("Hücre " + std::to_string(c))})});
        t.rows.push_back(row);
      }
      t.spans = {150.5, 150.5, 150};
      l.blocks.push_back(t);
    }
    if (s % 10 == 9) l.blocks.push_back(Image{resim, false, {}, {}});
    l.blocks.push_back(PageBreak{});
  }
  return l;
}

}  // namespace donusum::bench
