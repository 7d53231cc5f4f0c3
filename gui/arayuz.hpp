#pragma once
#include <vector>

#include "core/mod.hpp"

namespace donusum {

// Opens the main window over the program's mode table and runs its event loop until the
// window closes.
void arayuz(int argc, char** argv, const std::vector<Mod>& modlar);

}  // namespace donusum
