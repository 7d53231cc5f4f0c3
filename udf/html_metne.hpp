#pragma once
#include <string>
#include <string_view>

namespace donusum {

// A field value from a UDF data section as plain text: character references decoded as HTML5
// does, line breaks and row and table ends made line feeds, cell ends tabs, other tags removed,
// runs of blank lines shortened to one, line feeds trimmed from both ends.
std::string html_metne(std::string_view s);

// internal, used by tests

// Named and numeric character references decoded by the rules of HTML5.
std::string html_cozumle(std::string_view s);

}  // namespace donusum
