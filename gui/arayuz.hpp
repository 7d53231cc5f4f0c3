#pragma once

namespace donusum {

// Opens the main window and runs its event loop until the window closes.
void arayuz(int argc, char** argv);

}  // namespace donusum
