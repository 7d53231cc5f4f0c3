#pragma once
#include <filesystem>

#include "core/model.hpp"

namespace donusum {

// Writes the document as a UDF file, replacing any file there only once it is complete.
// Throws UdfHatasi when it cannot.
void udf_yaz(const UdfList& belge, const std::filesystem::path& yol);

}  // namespace donusum
