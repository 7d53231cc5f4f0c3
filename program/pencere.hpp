#pragma once
#include <filesystem>
#include <string>
#include <vector>

#include "core/toplu_donustur.hpp"

namespace donusum {

// Loads the window module and opens the window over MODLAR. Returns the exit status: 0 once
// the window has closed, 1 with one line on standard error when there is no display or the
// module is missing, broken or of another version.
int pencere_ac(int argc, char** argv);

// Shows a failure to a user who started the program from the desktop: in a message box when
// there is a display and no terminal, else as a line on standard error.
void hatayi_goster(const std::string& metin);

// The window's batch driver: toplu_donustur, where a stop (Secenekler::hemen) also ends the
// worker processes under way at once, each removing the file it was writing, and new ones may
// start again once the run is over.
Sonuc pencere_surucusu(const Mod& mod, const std::vector<std::filesystem::path>& ogeler,
                       const Secenekler& secenekler, const LogFn& log, const IlerlemeFn& ilerleme,
                       const SayfaFn& sayfa);

}  // namespace donusum
