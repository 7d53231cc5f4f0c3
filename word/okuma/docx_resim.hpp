#pragma once
#include <optional>
#include <pugixml.hpp>

#include "core/model.hpp"
#include "word/okuma/docx_paketi.hpp"

namespace donusum {

// Where the text stands across the page, points: the left margin and the text width. A
// picture placed by its offset takes its side from it.
struct DocxMetinAlani {
  double sol = 72.0;
  double genislik = 451.3;  // A4 with margins of an inch
};

// The picture that `yer` shows: an a:blip or v:imagedata of a run (RunParcasi::kap), whose
// relationship `iliskiler` (those of the part it stands in) names its bytes. Its drawn size
// comes from the drawing's wp:extent or the VML shape's style width and height (absent where
// neither gives a positive length); its side from a floating picture's horizontal alignment
// or offset, else from `hiza`, the alignment of its paragraph (justified reads as left).
// Nullopt when the relationship names no part; the bytes are never decoded here.
std::optional<Image> docx_resmi(pugi::xml_node yer, const DocxPaketi& paket,
                                const DocxIliskileri& iliskiler, int hiza,
                                const DocxMetinAlani& alan = {});

}  // namespace donusum
