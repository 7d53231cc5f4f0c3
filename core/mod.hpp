#pragma once
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <string>

namespace donusum {

// Takes one line of the run's log.
using LogFn = std::function<void(const std::string& satir)>;

// Converts one file; reports failure by throwing, with the log line's text as message.
using Cevirici = std::function<void(const std::filesystem::path& kaynak,
                                    const std::filesystem::path& hedef, const LogFn& log)>;

// One conversion mode. The program holds the table of them; the driver and the window take
// the mode they run as a parameter.
struct Mod {
  std::string anahtar;  // "udf2pdf", ...
  std::string ad;       // display name, "UDF → PDF"
  std::string kaynak;   // source extension, lower case with its dot
  std::string hedef;    // target extension
  Cevirici fn;
  // The memory that converting a file may take beyond a multiple of its size: what its
  // pictures declare once decoded. None where the mode does not tell.
  std::function<std::uint64_t(const std::filesystem::path& kaynak)> bellek = {};
};

// The key of pdf2udf's second road, which keeps the PDF's text editable: `--metin` on the
// command line, a check box in the window; not a mode of its own for the user.
inline constexpr const char* METIN_MODU_ANAHTARI = "pdf2udf-metin";

// Output folder name per target extension.
const std::map<std::string, std::string, std::less<>>& HEDEF_KLASOR_ADI();

}  // namespace donusum
