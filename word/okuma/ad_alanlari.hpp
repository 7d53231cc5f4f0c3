#pragma once
#include <pugixml.hpp>
#include <string_view>

// The prefixes of a Word part's namespaces: the reader looks for names with the usual
// prefixes (w:, r:, wp:, ...), whatever prefixes the file bound.
namespace donusum {

// Renames every element and attribute of a part parsed from `metin` to the canonical prefix
// of its namespace. Iterative, since a hostile file may nest elements deeply.
// The text is the part's as parsed, which tells cheaply when nothing needs renaming.
void onekleri_duzelt(pugi::xml_node kok, std::string_view metin);

}  // namespace donusum
