#pragma once
#include <filesystem>

#include "core/modlar.hpp"

namespace donusum {

// The converter of the udf2pdf mode.
void _cevir_udf2pdf(const std::filesystem::path& kaynak, const std::filesystem::path& hedef,
        const LogFn& log);

}  // namespace donusum
