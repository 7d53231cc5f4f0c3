#pragma once
#include <filesystem>

#include "core/model.hpp"

namespace donusum {

// Reads a UDF file into the model with all document attributes set. Throws UdfHatasi for no
// ZIP archive, no content.xml, malformed XML or a column span that is no number.
UdfList udf_oku(const std::filesystem::path& yol);

}  // namespace donusum
