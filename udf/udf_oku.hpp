#pragma once
#include <cstddef>
#include <filesystem>
#include <limits>
#include <optional>

#include "core/hatalar.hpp"
#include "core/model.hpp"
#include "udf/udf_sinirlari.hpp"

namespace donusum {

// Reads a UDF file into the model with all document attributes set. Throws UdfHatasi for no
// ZIP archive, no content.xml, malformed XML, a column span that is no number, or a file past
// one of the bounds of udf_sinirlari.hpp. A document whose text has more than
// `karakter_siniri` characters fails with karakter_butcesi_hatasi once all of it is counted;
// past the bound, text is counted where it lies instead of being copied.
Document udf_oku(const std::filesystem::path& yol,
                 std::size_t karakter_siniri = std::numeric_limits<std::size_t>::max());

// internal, used by tests

// The document read as udf_oku reads a file whose content.xml is larger than KUCUK_ICERIK: as
// the entry is inflated, never whole, whatever its size. None when that fails in any way (no
// archive, XML that is not well-formed, a DOCTYPE, a bound passed while reading), where
// udf_oku reads the file whole, for the same document or error.
std::optional<Document> udf_akarak_oku(
    const std::filesystem::path& yol,
    std::size_t karakter_siniri = std::numeric_limits<std::size_t>::max());

// The failure of a document of `karakter` characters against a budget of `sinir`.
ButceHatasi karakter_butcesi_hatasi(std::size_t karakter, std::size_t sinir);

}  // namespace donusum
