#pragma once
#include <filesystem>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace donusum {

// A module of the program: a shared library opened at run time (dlopen, LoadLibrary on
// Windows) that stays loaded until the process ends.
struct Modul {
  void* tutamac = nullptr;
  std::filesystem::path yol;  // the file that was opened
  std::string hata;           // why it could not be opened (Turkish), else empty
};

// Where a module named `ad` ("dorvelin_pencere") is looked for, in order: beside the program
// (the build tree), then in the library folder of the installed program (bin/../lib/dorvelin/).
std::vector<std::filesystem::path> modul_yerleri(const std::filesystem::path& program,
                                                 std::string_view ad);

// Finds and opens the module `ad`, binding all of its own symbols at once, so that a broken
// file or one that lacks a symbol of the program fails here, and checks that it exports every
// name of `girisler`. `ne` names the module in the error text ("pencere modülü").
Modul modul_yukle(std::string_view ad, std::string_view ne,
                  std::initializer_list<const char*> girisler);

// The address of an exported name of an opened module, or nullptr.
void* modul_sembolu(const Modul& modul, const char* ad);

// The file of the running program.
std::filesystem::path program_dosyasi();

}  // namespace donusum
