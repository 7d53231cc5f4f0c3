#pragma once
#include <cstddef>
#include <functional>
#include <pugixml.hpp>
#include <string>
#include <string_view>

#include "udf/udf_sinirlari.hpp"

// Parsing content.xml within the bounds of reading.
namespace donusum {

// A content.xml up to this size is neither estimated nor given back while read: its tree's
// estimate is at most 128 bytes a byte, within EN_BUYUK_AGAC, and freeing a small tree costs
// more time than its memory is worth.
inline constexpr std::size_t KUCUK_ICERIK = EN_BUYUK_AGAC / 128;

// The most memory pugixml's tree of some bytes can take, counted as they pass: every "<" may
// open an element and end a run of character data, every "=" may give an attribute (pugixml
// 1.13 on 64 bits: 64 bytes a node, 40 an attribute). Counted at memchr's speed.
struct AgacTahmini {
  std::size_t kucuk_isaret = 0, esittir = 0;
  void ekle(std::string_view bayt);
  std::size_t bayt() const { return (2 * kucuk_isaret + 1) * 64 + esittir * 40; }
};

// The content.xml bytes as UTF-8, each undecodable sequence replaced by U+FFFD, parsed in
// place: the tree points into `bayt`, which must outlive it. Throws UdfHatasi with line and
// column for XML that is not well-formed, counted in `yeniden()` (the bytes once more, as
// parsing in place has changed them) when given.
void udf_xml_coz(std::string& bayt, pugi::xml_document& belge,
                 const std::function<std::string()>& yeniden = {});

}  // namespace donusum
