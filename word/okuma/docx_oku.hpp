#pragma once
#include <filesystem>

#include "core/mod.hpp"
#include "core/model.hpp"

namespace donusum {

// Reads a DOCX file: its body, page set-up and bands, lengths and sizes in points. Throws
// DocxHatasi when the file is no readable DOCX package.
Document docx_oku(const std::filesystem::path& yol);

// The converter of the docx2udf mode.
void docx2udf_cevir(const std::filesystem::path& kaynak, const std::filesystem::path& hedef,
                    const LogFn& log);

}  // namespace donusum
