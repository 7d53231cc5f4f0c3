#pragma once
#include <vector>

#include "core/mod.hpp"
#include "gui/pencere_modulu.hpp"

namespace donusum {

// Opens the main window over the program's mode table, with the program's batch driver when
// given, and runs its event loop until the window closes.
void arayuz(int argc, char** argv, const std::vector<Mod>& modlar, const Surucu* surucu = nullptr);

}  // namespace donusum
