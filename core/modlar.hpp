#pragma once
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace donusum {

// Takes one line of the run's log.
using LogFn = std::function<void(const std::string& satir)>;

// Converts one file; reports failure by throwing, with the log line's text as message.
using Cevirici = std::function<void(const std::filesystem::path& kaynak,
                                    const std::filesystem::path& hedef, const LogFn& log)>;

struct Mod {
  std::string anahtar;  // "udf2pdf", ...
  std::string ad;       // display name, "UDF → PDF"
  std::string kaynak;   // source extension, lower case with its dot
  std::string hedef;    // target extension
  Cevirici fn;
};

// The four modes in the order the window shows them.
const std::vector<Mod>& MODLAR();

// The mode of a key, or nullptr (keys are case-sensitive).
const Mod* mod_bul(std::string_view anahtar);

// Output folder name per target extension.
const std::map<std::string, std::string, std::less<>>& HEDEF_KLASOR_ADI();

}  // namespace donusum
