#pragma once
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <limits>
#include <map>
#include <optional>
#include <pugixml.hpp>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "core/hatalar.hpp"
#include "core/model.hpp"

namespace donusum {

// Reads a UDF file into the model with all document attributes set. Throws UdfHatasi for no
// ZIP archive, no content.xml, malformed XML, a column span that is no number, or a file past
// one of the bounds below. A document whose text has more than `karakter_siniri` characters
// fails with karakter_butcesi_hatasi once all of it is counted; past the bound, text is
// counted where it lies instead of being copied.
Document udf_oku(const std::filesystem::path& yol,
                std::size_t karakter_siniri = std::numeric_limits<std::size_t>::max());

// The failure of a document of `karakter` characters against a budget of `sinir`.
ButceHatasi karakter_butcesi_hatasi(std::size_t karakter, std::size_t sinir);

// internal, used by tests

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

// The document text, indexed once so that any range of code points is cut in time
// proportional to its length: the byte offset of every 64th code point is kept, in 32 bits
// (the text lies in a content.xml of at most EN_BUYUK_ICERIK bytes).
class BelgeMetni {
 public:
  BelgeMetni() = default;
  // Over text that outlives it (the parsed content.xml), without a copy. Throws UdfHatasi for
  // a text beyond 32-bit offsets.
  explicit BelgeMetni(std::string_view utf8);
  // The range [bas, bas + uzunluk) in code points, cut at the end of the text.
  std::string_view dilim(std::size_t bas, std::size_t uzunluk) const;
  std::string_view metin() const { return utf8_; }

 private:
  std::size_t bayt_konumu(std::size_t kod_noktasi) const;
  void dizinle();
  std::string_view utf8_;
  std::vector<std::uint32_t> isaretler_;
  std::size_t uzunluk_ = 0;
  mutable std::size_t son_kod_ = 0, son_bayt_ = 0;  // where the last range ended
};

// What reading a flow yields: the blocks, and for every paragraph among them, in document
// order, whether its text runs on into the next paragraph.
struct OkunanAkis {
  std::vector<Block> bloklar;
  std::vector<bool> devam;
  // A paragraph holding only its closing line feed stays as a blank paragraph (in the body
  // and its cells; not in bands nor in a page break, where it only carries the element).
  bool bos_satir_kalir = false;
};

// Largest content.xml that is inflated: a crafted archive must not fill the memory.
inline constexpr std::size_t EN_BUYUK_ICERIK = std::size_t{1} << 30;

// Largest tree of content.xml that is built, estimated before parsing: a content.xml of empty
// elements makes a 64-byte node of every four bytes, sixteen times its size. An ordinary
// document's tree is about twice its content.xml.
inline constexpr std::size_t EN_BUYUK_AGAC = std::size_t{2} << 30;

// Deepest nesting of page breaks and tables, and of the data section's elements, that is read;
// a deeper file fails rather than exhausting the stack.
inline constexpr int EN_DERIN_ICICE = 100;

// Most bytes of text that reading one file copies into its model. Ranges may claim one text
// many times over and a field value serves every later field of its name, so a file of a few
// kilobytes could otherwise ask for gigabytes; five times what the PDF's character budget lets
// through in the widest letters, and far beyond any real document.
inline constexpr std::size_t EN_BUYUK_METIN = std::size_t{256} << 20;

// What reading one file carries from element to element: the document text, the field values,
// the bytes of text copied into the model (or counted in place) so far, and the character
// budget: past it, ranges keep only their last code point and the rest is counted in `atlanan`.
struct Okuma {
  const BelgeMetni& metin;
  VeriHaritasi& veri;
  std::size_t verilen = 0;
  std::size_t karakter_siniri = std::numeric_limits<std::size_t>::max();
  std::size_t atlanan = 0;
  bool kisaltildi = false;
};

// The blocks of one element, appended to `akis`; `derinlik` counts the enclosing page breaks
// and tables. Throws UdfHatasi beyond EN_DERIN_ICICE, or when the text would pass
// EN_BUYUK_METIN.
void _udf_el(const pugi::xml_node& el, Okuma& okuma, OkunanAkis& akis, int derinlik = 0);

// The field value map of a parsed file (empty when it has no data section).
VeriHaritasi _veri_haritasi(const pugi::xml_node& kok);

// The value for one field occurrence, or none; consumes values as VeriHaritasi says.
std::optional<std::string> _alan_degeri(VeriHaritasi& veri, std::string_view ad);

// Appends every paragraph of the flow, tables entered row by row and cell by cell.
void _tum_p_sirali(std::vector<Block>& bloklar, std::vector<Paragraph*>& out);

// Joins paragraphs split in mid-line across the whole flow, nesting regardless.
std::vector<Block> _devamlari_birlestir(OkunanAkis akis);

// The flow without the marked paragraphs, tables cleaned recursively.
std::vector<Block> _bos_temizle(std::vector<Block> bloklar,
                                const std::unordered_set<const Paragraph*>& silinecek);

// The content.xml bytes as UTF-8, each undecodable sequence replaced by U+FFFD, parsed in
// place: the tree points into `bayt`, which must outlive it. Throws UdfHatasi with line and
// column for XML that is not well-formed, counted in `yeniden()` (the bytes once more, as
// parsing in place has changed them) when given.
void udf_xml_coz(std::string& bayt, pugi::xml_document& belge,
                 const std::function<std::string()>& yeniden = {});

}  // namespace donusum
