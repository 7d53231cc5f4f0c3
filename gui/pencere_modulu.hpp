#pragma once
// The window module's face: the one function the program looks up in it by name. The module
// takes the converters and the batch driver from the program that loads it, so it must be of
// the program's own version.
#include <vector>

#include "core/mod.hpp"
#include "core/modul_girisi.hpp"

namespace donusum {

inline constexpr const char* PENCERE_GIRISI = "dorvelin_pencere";

// Opens the window (`arayuz`) over `modlar` and returns 0 once it has closed; returns 2
// without opening it when `surum` is not the version the module was built with.
using PencereGirisi = int (*)(const char* surum, int argc, char** argv,
                              const std::vector<Mod>* modlar);

}  // namespace donusum

DORVELIN_MODUL_GIRISI int dorvelin_pencere(const char* surum, int argc, char** argv,
                                           const std::vector<donusum::Mod>* modlar);
