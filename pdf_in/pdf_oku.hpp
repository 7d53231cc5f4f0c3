#pragma once
#include <filesystem>

#include "core/modlar.hpp"

namespace donusum {

// The converter of the pdf2udf mode.
void _cevir_pdf2udf(const std::filesystem::path& kaynak, const std::filesystem::path& hedef,
        const LogFn& log);

}  // namespace donusum
