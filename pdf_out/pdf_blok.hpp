#pragma once
#include <limits>
#include <memory>
#include <optional>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/model.hpp"
#include "pdf_out/motor/image_item.hpp"
#include "pdf_out/motor/layout.hpp"

namespace donusum {

// Room that content must also keep within: the frame's inner height, and inside a table
// cell the cell's inner width. Content that fits is sized as if these were not there.
struct Sinirlar {
  double yukseklik = std::numeric_limits<double>::infinity();
  double genislik = std::numeric_limits<double>::infinity();
};

// The pictures of one flow by their bytes (which the document keeps alive), one LazyImage
// however often they are used (null for bytes whose header gives no size), with the budget
// they share.
struct ResimOnbellegi {
  std::unordered_map<std::string_view, std::shared_ptr<LazyImage>> resimler;
  std::shared_ptr<ImageBudget> butce = std::make_shared<ImageBudget>();
};

// One block as layout items: a page break, a paragraph, a scaled image placed by its
// alignment, a page image centred (nothing, and counted
// in the budget as left out, when the image's size cannot be read or the budget is spent;
// decoded only when drawn) or a table as one row table per row with cells, then a 1 × 4
// spacer.
Flow pdf_blok(const Block& b, double yazi_genisligi, bool tablo_ici = false,
              const Sinirlar& sinir = {}, ResimOnbellegi* onbellek = nullptr);

namespace ic {

// A cell paragraph cut at its line feeds, each piece then through uzun_bol.
std::vector<Paragraph> p_bol(const Paragraph& b);

// A paragraph of one segment longer than siniri × 1.5 characters cut at blanks into pieces of
// at most `siniri` characters (a longer word stays whole); any other paragraph unchanged.
std::vector<Paragraph> uzun_bol(const Paragraph& b, std::size_t siniri = 900);

}  // namespace ic

// The blocks with every table, at any depth, replaced by its cells' blocks and a separator
// paragraph after each row.
std::vector<Block> tablolari_duzlestir(const std::vector<Block>& bloklar);

// internal, used by tests

struct Olcu {
  double w = 0;
  double h = 0;
};

// The drawn size of an image of w × h pixels.
Olcu resim_olcusu(double w, double h, double yazi_genisligi, const Sinirlar& sinir = {});
// The drawn size of an image of w × h pixels that gives its own size: that size (a side it
// does not give following the aspect), scaled down, aspect kept, to the text width and the
// room of `sinir`; resim_olcusu when the size it gives is no positive length.
Olcu verilen_olcu(const Image& img, double w, double h, double yazi_genisligi,
                  const Sinirlar& sinir = {});

// The column widths of one row of a table.
std::vector<double> sutun_genislikleri(const Table& t, const TableRow& satir,
                                       double yazi_genisligi);

}  // namespace donusum
