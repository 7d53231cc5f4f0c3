#pragma once
#include <string_view>
#include <vector>

#include "core/mod.hpp"

namespace donusum {

// The four modes with their converters, in the order the window shows them.
const std::vector<Mod>& MODLAR();

// The mode of a key, or nullptr (keys are case-sensitive).
const Mod* mod_bul(std::string_view anahtar);

// pdf2udf with the road that keeps the PDF's text as editable paragraphs
// (METIN_MODU_ANAHTARI); named and counted in the log as pdf2udf.
const Mod& METIN_MODU();

// The mode a worker process runs for a key: one of MODLAR, or METIN_MODU.
const Mod* surec_modu_bul(std::string_view anahtar);

}  // namespace donusum
