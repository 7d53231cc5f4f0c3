#pragma once
#include <cstddef>
#include <functional>
#include <memory>
#include <pugixml.hpp>
#include <string>
#include <string_view>
#include <vector>

// Reading content.xml as it is inflated, by expat: the parts that reading a UDF file needs,
// without the whole of it or its tree in memory.
namespace donusum {

// The parts of content.xml that its elements need, taken from its bytes given in pieces, and
// each element child of its first <elements> that reading takes (a header, a footer, a page
// break, a paragraph, a table or an image, in any letter case), handed to `oge` as a tree of
// its own that lives during the call. The trees are those pugixml makes of the same bytes, white
// space kept, except that the character data between two tags is one node (bas_metin reads the
// same); only the first <content>, <data>, <properties> and <elements> of the root count, as in a
// lookup by name. A DOCTYPE, XML that is not well-formed, a tree past EN_BUYUK_AGAC by the
// estimate of udf_xml_coz, a token of more than 16 MB (held whole by expat) or an exception
// from `oge` stop the stream: bitir() is false then, and the file is to be read as a whole.
class IcerikAkisi {
 public:
  // The first pass takes the parts and reads the elements when the text came before them; a
  // second pass over the same bytes reads only the elements. `metin_yeri` is reserved for the
  // text (room never written costs no memory).
  IcerikAkisi(bool ilk_gecis, std::size_t metin_yeri,
              std::function<void(const pugi::xml_node&)> oge);
  ~IcerikAkisi();
  IcerikAkisi(const IcerikAkisi&) = delete;
  IcerikAkisi& operator=(const IcerikAkisi&) = delete;

  // The next piece of the bytes.
  void ver(std::string_view parca);
  // The end of the bytes; true when the stream was read to its end without a fault.
  bool bitir();

  // The character data of the first <content> before its first child element, CDATA sections
  // joined; `metin_var` is false when it has none at all, or there is no <content>.
  std::string metin;
  bool metin_var = false;
  // The first <data> and <properties> subtrees (children of the documents), when present.
  pugi::xml_document data, ozellikler;
  // The elements could not be read in this pass: the text or the data section comes after
  // them, or there is no text at all. A second pass over the bytes reads them.
  bool ikinci_gecis_gerekir() const;

  struct Durum;

 private:
  std::unique_ptr<Durum> d_;
};

}  // namespace donusum
