#pragma once
#include <string>

namespace donusum {

// Loads the window module and opens the window over MODLAR. Returns the exit status: 0 once
// the window has closed, 1 with one line on standard error when there is no display or the
// module is missing, broken or of another version.
int pencere_ac(int argc, char** argv);

// Shows a failure to a user who started the program from the desktop: in a message box when
// there is a display and no terminal, else as a line on standard error.
void hatayi_goster(const std::string& metin);

}  // namespace donusum
