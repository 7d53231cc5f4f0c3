#pragma once
#include <functional>
#include <map>
#include <pugixml.hpp>
#include <string>
#include <vector>

#include "core/model.hpp"

namespace donusum {

class DocxPaketi;
using DocxIliskileri = std::map<std::string, std::string, std::less<>>;

// Turns the paragraphs and tables of a header or footer part into blocks, its pictures named
// by the part's own relationships.
using DocxKapCevirici =
    std::function<std::vector<Block>(pugi::xml_node kap, const DocxIliskileri& iliskiler)>;

// Page set-up and bands from the body's section properties, into `belge`: margins (points)
// and orientation; the default header and footer as bands for every page, or from page 2 on
// when the section gives page 1 its own (w:titlePg), which then becomes a band for page 1.
// The first PAGE field of a band, wherever it stands, becomes its live page number: the text
// before it in its paragraph the number's prefix (pageNumber-foreStr), the text after it, up to
// a page count and its separator, what follows the number (pageNumber-afterStr) when it holds
// no other field; that paragraph moves last. Page counts (NUMPAGES, SECTIONPAGES) and further
// PAGE fields are left out, never kept as a frozen number; other fields keep their shown text.
// Pictures stay, page breaks go. A body without section properties keeps the model's defaults.
void bolum_oku(const DocxPaketi& paket, const DocxKapCevirici& cevir, Document& belge);

// The section properties of a body in document order: those that close a section inside it
// (in a paragraph's properties), then the body's own.
std::vector<pugi::xml_node> bolumler(pugi::xml_node govde);

// Whether the section of these properties starts on a new page: so it does unless its type
// is continuous or a new column.
bool yeni_sayfada_baslar(pugi::xml_node sect);

}  // namespace donusum
