#pragma once
#include <filesystem>

#include "core/modlar.hpp"

namespace donusum {

// The converter of the docx2udf mode.
void _cevir_docx2udf(const std::filesystem::path& kaynak, const std::filesystem::path& hedef,
        const LogFn& log);

}  // namespace donusum
