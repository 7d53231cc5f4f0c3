#pragma once
#include <string_view>
#include <vector>

#include "core/mod.hpp"

namespace donusum {

// The four modes with their converters, in the order the window shows them.
const std::vector<Mod>& MODLAR();

// The mode of a key, or nullptr (keys are case-sensitive).
const Mod* mod_bul(std::string_view anahtar);

}  // namespace donusum
