/*
 * Compares the version strings before touching `modlar`, so a mismatched caller's table is not
 * read; a null version counts as a mismatch.
 */
#include "gui/pencere_modulu.hpp"

#include <string_view>

#include "gui/arayuz.hpp"

DORVELIN_MODUL_GIRISI int dorvelin_pencere(const char* surum, int argc, char** argv,
                                           const std::vector<donusum::Mod>* modlar) {
  if (!surum || std::string_view(surum) != DORVELIN_SURUM) return 2;
  donusum::arayuz(argc, argv, *modlar);
  return 0;
}
