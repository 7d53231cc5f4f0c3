#pragma once
#include <functional>
#include <pugixml.hpp>
#include <vector>

#include "core/model.hpp"

namespace donusum {

class DocxPaketi;

// Turns the paragraphs and tables of a container (a header or footer part) into blocks.
using DocxKapCevirici = std::function<std::vector<Block>(pugi::xml_node kap)>;

// Page set-up and bands from the body's section properties, into `belge`: margins (points)
// and orientation; the default header and footer as bands for every page, or from page 2 on
// when the section gives page 1 its own (w:titlePg), which then becomes a band for page 1.
// A PAGE field in a footer becomes the band's page number when nothing with text follows it
// in the footer; the text before it in its paragraph is the number's prefix. Elsewhere a
// PAGE field keeps its last shown value as text. Pictures and page breaks of bands are left
// out. A body without section properties keeps the model's defaults.
void bolum_oku(const DocxPaketi& paket, const DocxKapCevirici& cevir, Document& belge);

// The section properties of a body in document order: those that close a section inside it
// (in a paragraph's properties), then the body's own.
std::vector<pugi::xml_node> bolumler(pugi::xml_node govde);

// Whether the section of these properties starts on a new page: so it does unless its type
// is continuous or a new column.
bool yeni_sayfada_baslar(pugi::xml_node sect);

}  // namespace donusum
