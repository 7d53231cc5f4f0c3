#pragma once
#include <optional>
#include <pugixml.hpp>
#include <string>
#include <string_view>

// Reading the elements of a parsed content.xml: names, children, attributes, character data.
namespace donusum {

// Whether the node is an element whose name equals `ad` in any ASCII letter case.
bool ad_mi(const pugi::xml_node& n, std::string_view ad);

// The first direct child of exactly this name.
pugi::xml_node cocuk(const pugi::xml_node& n, const char* ad);

// Whether the node has a child element.
bool cocugu_var(const pugi::xml_node& n);

// All character data before the first child element, CDATA sections joined; none when there
// is no character data at all. A view into the parsed buffer, without a copy: the pieces after
// the first are moved down over the mark-up that separates them ("]]><![CDATA[", which no node
// needs once the tree is built), so the node's own character data must not be read again.
// Pieces that do not lie in document order in one buffer, never seen from pugixml, are joined
// into `yedek`.
std::optional<std::string_view> bas_metin(const pugi::xml_node& n, std::string& yedek);

// The value of the attribute, or none when the element has no such attribute.
std::optional<std::string_view> oznitelik(const pugi::xml_node& n, const char* ad);

// The attribute as a number; `varsayilan` when it is missing or no number.
double sayi_ya_da(const pugi::xml_node& n, const char* ad, double varsayilan);

// Whether the attribute reads "true" in any letter case.
bool dogru_mu(const pugi::xml_node& n, const char* ad);

// ASCII letters of the element's name equal `ad` in any letter case; no copy is made.
bool ad_esit(const pugi::xml_node& n, std::string_view ad);

// Whether the text reads "true" in any letter case; a null text does not.
bool dogru_mu(const char* deger);

// Fails the file with UdfHatasi past EN_DERIN_ICICE levels of nesting.
void derinligi_denetle(int derinlik);

}  // namespace donusum
