#pragma once
#include <cstddef>
#include <filesystem>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <vector>

#include "core/hatalar.hpp"
#include "core/model.hpp"
#include "udf/udf_sinirlari.hpp"
#include "udf/udf_xml.hpp"

namespace donusum {

// Reads a UDF file into the model with all document attributes set. Throws UdfHatasi for no
// ZIP archive, no content.xml, malformed XML, a column span that is no number, or a file past
// one of the bounds of udf_sinirlari.hpp. A document whose text has more than
// `karakter_siniri` characters fails with karakter_butcesi_hatasi once all of it is counted;
// past the bound, text is counted where it lies instead of being copied.
Document udf_oku(const std::filesystem::path& yol,
                 std::size_t karakter_siniri = std::numeric_limits<std::size_t>::max());

// A file whose content.xml is larger than KUCUK_ICERIK, read as it is inflated and never held
// whole: its body's blocks are read again for each pass over them, a few at a time.
class AkanUdf {
 public:
  // Reads the file once, handing the body's blocks to `govde` in groups, in order: together
  // they are the blocks of udf_oku's document. When the text or the data section comes after
  // the elements, `bastan` is called once midway: the groups given so far are void and the
  // body is given again. None for a smaller content.xml, or where the stream fails in any
  // way: udf_oku reads the file then. Throws as udf_oku for no archive and for a document of
  // more than `karakter_siniri` characters, once all are counted. `en_az` is the size past
  // which content.xml is streamed (tests stream every file).
  static std::unique_ptr<AkanUdf> ac(const std::filesystem::path& yol, std::size_t karakter_siniri,
                                     const std::function<void(const std::vector<Block>&)>& govde,
                                     const std::function<void()>& bastan,
                                     std::size_t en_az = KUCUK_ICERIK);
  ~AkanUdf();
  // The document without its body's blocks: bands, margins, orientation.
  const Document& belge() const { return belge_; }
  // A new pass over the body: each call gives the next group of blocks, null after the last.
  // A group stays valid until the next call, one that holds a picture until the function goes
  // (the layout's pictures refer to their bytes). Throws UdfHatasi when the file no longer
  // reads as it did.
  std::function<const std::vector<Block>*()> govde() const;

 private:
  AkanUdf() = default;
  struct Durum;
  Document belge_;
  std::unique_ptr<Durum> d_;
};

// internal, used by tests

// The document read as AkanUdf reads a file, as its content.xml is inflated, whatever its
// size, but kept whole: udf_oku's document. None when that fails in any way (XML that is not
// well-formed, a DOCTYPE, a bound passed while reading), where a file is read whole, for the
// same document or error. Throws as udf_oku for no archive, and past the stream as it does.
std::optional<Document> udf_akarak_oku(
    const std::filesystem::path& yol,
    std::size_t karakter_siniri = std::numeric_limits<std::size_t>::max());

// The failure of a document of `karakter` characters against a budget of `sinir`.
ButceHatasi karakter_butcesi_hatasi(std::size_t karakter, std::size_t sinir);

}  // namespace donusum
