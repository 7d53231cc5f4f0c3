#pragma once
#include <functional>
#include <string>
#include <vector>

namespace donusum {

inline constexpr const char* KULLANIM =
    "Kullanım: dorvelin [udf2pdf|udf2docx|docx2udf|pdf2udf] <klasör>";

// The program's arguments after its name, as UTF-8 texts (wide on Windows, bytes elsewhere).
std::vector<std::string> argumanlar(int argc, char** argv);

// The command-line entry: a mode and folders run a batch, no arguments call `pencere_ac`,
// anything else prints the usage line. Returns the exit status: `pencere_ac`'s, else 0.
int komut_satiri(const std::vector<std::string>& argumanlar,
                 const std::function<int()>& pencere_ac);

}  // namespace donusum
