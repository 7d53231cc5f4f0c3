#pragma once
// The window module's face: the one function the program looks up in it by name. The module
// takes the converters and the batch driver from the program that loads it, so it must be of
// the program's own version.
#include <vector>

#include "core/mod.hpp"
#include "core/modul_girisi.hpp"

namespace donusum {

inline constexpr const char* PENCERE_GIRISI = "dorvelin_pencere";
inline constexpr const char* MESAJ_GIRISI = "dorvelin_mesaj";

// Opens the window (`arayuz`) over `modlar` and returns 0 once it has closed; returns 2
// without opening it when `surum` is not the version the module was built with.
using PencereGirisi = int (*)(const char* surum, int argc, char** argv,
                              const std::vector<Mod>* modlar);

// Shows a warning box with `baslik` and `metin` (UTF-8) and returns 0 once it is closed; 2
// when `surum` is not the module's.
using MesajGirisi = int (*)(const char* surum, const char* baslik, const char* metin);

}  // namespace donusum

DORVELIN_MODUL_GIRISI int dorvelin_mesaj(const char* surum, const char* baslik, const char* metin);

DORVELIN_MODUL_GIRISI int dorvelin_pencere(const char* surum, int argc, char** argv,
                                           const std::vector<donusum::Mod>* modlar);
