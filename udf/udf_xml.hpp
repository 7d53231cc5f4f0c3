#pragma once
#include <cstddef>
#include <functional>
#include <pugixml.hpp>
#include <string>

#include "udf/udf_sinirlari.hpp"

// Parsing content.xml within the bounds of reading.
namespace donusum {

// A content.xml up to this size is neither estimated nor given back while read: its tree's
// estimate is at most 128 bytes a byte, within EN_BUYUK_AGAC, and freeing a small tree costs
// more time than its memory is worth.
inline constexpr std::size_t KUCUK_ICERIK = EN_BUYUK_AGAC / 128;

// The content.xml bytes as UTF-8, each undecodable sequence replaced by U+FFFD, parsed in
// place: the tree points into `bayt`, which must outlive it. Throws UdfHatasi with line and
// column for XML that is not well-formed, counted in `yeniden()` (the bytes once more, as
// parsing in place has changed them) when given.
void udf_xml_coz(std::string& bayt, pugi::xml_document& belge,
                 const std::function<std::string()>& yeniden = {});

}  // namespace donusum
