#pragma once
#include <filesystem>

#include "core/modlar.hpp"

namespace donusum {

// The converter of the udf2docx mode.
void _cevir_udf2docx(const std::filesystem::path& kaynak, const std::filesystem::path& hedef,
        const LogFn& log);

}  // namespace donusum
