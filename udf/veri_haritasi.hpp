#pragma once
#include <cstddef>
#include <functional>
#include <map>
#include <optional>
#include <pugixml.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace donusum {

// Field values of a file's data section, name to values in document order. Values are
// consumed while the file is read: each lookup takes the first of several, and the last one
// serves every later field of that name.
struct VeriHaritasi {
  struct Degerler {
    std::vector<std::string> liste;
    std::size_t sonraki = 0;
  };
  std::map<std::string, Degerler, std::less<>> adlar;
  bool bos() const { return adlar.empty(); }
};

// The field value map of a parsed file (empty when it has no data section).
VeriHaritasi veri_haritasi(const pugi::xml_node& kok);

// The value for one field occurrence, or none; consumes values as VeriHaritasi says.
std::optional<std::string> alan_degeri(VeriHaritasi& veri, std::string_view ad);

}  // namespace donusum
