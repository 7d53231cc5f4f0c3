#pragma once
// The window module's face: the one function the program looks up in it by name. The module
// takes the converters and the batch driver from the program that loads it, so it must be of
// the program's own version.
#include <filesystem>
#include <functional>
#include <vector>

#include "core/mod.hpp"
#include "core/modul_girisi.hpp"
#include "core/toplu_donustur.hpp"

namespace donusum {

inline constexpr const char* PENCERE_GIRISI = "dorvelin_pencere";
inline constexpr const char* MESAJ_GIRISI = "dorvelin_mesaj";

// The batch driver as the window's worker calls it: toplu_donustur, or the program's own,
// which also ends the worker processes of a stopped run.
using Surucu =
    std::function<Sonuc(const Mod&, const std::vector<std::filesystem::path>&, const Secenekler&,
                        const LogFn&, const IlerlemeFn&, const SayfaFn&)>;

// Opens the window (`arayuz`) over `modlar` with the driver `surucu` (toplu_donustur when
// null) and returns 0 once it has closed; returns 2 without opening it when `surum` is not the
// version the module was built with.
using PencereGirisi = int (*)(const char* surum, int argc, char** argv,
                              const std::vector<Mod>* modlar, const Surucu* surucu);

// Shows a warning box with `baslik` and `metin` (UTF-8) and returns 0 once it is closed; 2
// when `surum` is not the module's.
using MesajGirisi = int (*)(const char* surum, const char* baslik, const char* metin);

}  // namespace donusum

DORVELIN_MODUL_GIRISI int dorvelin_mesaj(const char* surum, const char* baslik, const char* metin);

DORVELIN_MODUL_GIRISI int dorvelin_pencere(const char* surum, int argc, char** argv,
                                           const std::vector<donusum::Mod>* modlar,
                                           const donusum::Surucu* surucu);
