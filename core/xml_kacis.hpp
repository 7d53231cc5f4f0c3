#pragma once
#include <string>
#include <string_view>

// Text written into XML: the one escaper, with a variant for each kind of place it goes.
namespace donusum {

enum class XmlKacis {
  // "&", "<" and ">" as entities, nothing else: Pango's mark-up and fontconfig's settings,
  // whose text is ours.
  yalin,
  // As yalin, and the C0 controls XML 1.0 forbids left out (tab, line feed and carriage
  // return stay): the character data of a Word part, which Word refuses otherwise.
  metin,
  // As metin, and '"' as an entity: an attribute value of a Word part.
  nitelik,
  // "&", "<" and '"' as entities; tab, line feed and carriage return as character references,
  // so that a parser does not turn them into blanks; other C0 controls as U+FFFD: an
  // attribute value that must come back exactly as it was (a UDF band's attributes).
  nitelik_aynen,
};

// Appends `metin` escaped for its place. The text must be valid UTF-8 (see utf8_onar).
void xml_kacir(std::string& cikti, std::string_view metin, XmlKacis kacis);

// The same, as a new string.
std::string xml_kacir(std::string_view metin, XmlKacis kacis);

}  // namespace donusum
