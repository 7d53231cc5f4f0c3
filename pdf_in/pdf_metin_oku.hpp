#pragma once
#include <filesystem>
#include "core/mod.hpp"
namespace donusum {
void _cevir_pdf2udf_metin(const std::filesystem::path& kaynak, const std::filesystem::path& hedef,
                          const LogFn& log);
}
