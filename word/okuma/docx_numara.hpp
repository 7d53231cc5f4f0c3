#pragma once
#include <array>
#include <optional>
#include <pugixml.hpp>
#include <string>
#include <string_view>
#include <unordered_map>

#include "word/okuma/docx_bicem.hpp"

// List numbers and bullets of WordprocessingML (numbering.xml): w:num → w:abstractNum, also
// through numbering styles (w:numStyleLink), level overrides and the counters of each list.
namespace donusum {

// A number in a w:numFmt format ("decimal", "lowerRoman", "upperLetter", "chicago", ...),
// in digits for a format it does not know or beyond a format's range; empty for "none" and
// "bullet".
std::string numara_yaz(long long n, std::string_view bicim);

class DocxNumaralama {
 public:
  // From the w:numbering element (may be empty). Links that loop or point nowhere end where
  // they stop making sense; such lists give no labels.
  DocxNumaralama(pugi::xml_node numaralama, const DocxStilleri& stiller);

  // The w:lvl element of level `ilvl` of list `num_id`, or an empty node.
  pugi::xml_node seviye(int num_id, int ilvl) const;
  // The level of list `num_id` that names paragraph style `stil`, if any.
  std::optional<int> stil_seviyesi(int num_id, std::string_view stil) const;
  // Counts one paragraph at that level and returns its label, suffix included ("2.a)\t");
  // none when the list or level does not exist. Deeper levels restart as w:lvlRestart says.
  // `font` is the label's font, which decides how the private-use codes of bullets read.
  std::optional<std::string> etiket(int num_id, int ilvl, std::string_view font);

 private:
  struct Liste {
    int soyut = -1;                                       // resolved w:abstractNumId
    std::array<pugi::xml_node, 9> yeni_seviye{};          // w:lvlOverride/w:lvl
    std::array<std::optional<long long>, 9> baslangic{};  // w:startOverride
    bool yeniden_baslar = false;  // overrides a start: its first paragraph restarts those levels
    bool kullanildi = false;
  };
  struct Sayac {
    std::array<long long, 9> deger{};
    std::array<bool, 9> basladi{};
  };
  long long baslangic(const Liste& liste, int num_id, int ilvl) const;
  std::string numara_metni(int num_id, int ilvl, long long deger, bool yasal) const;

  std::unordered_map<int, Liste> listeler_;
  std::unordered_map<int, std::array<pugi::xml_node, 9>> soyutlar_;
  // Lists of one definition share its counters, as in Word.
  std::unordered_map<int, Sayac> sayaclar_;
};

}  // namespace donusum
