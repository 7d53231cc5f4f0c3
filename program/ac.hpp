#pragma once
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

namespace donusum {

// The cache keeps at most this much; the oldest files go first.
inline constexpr std::uintmax_t ONBELLEK_SINIRI = std::uintmax_t{200} << 20;

// `dorvelin --ac DOSYA.udf`: converts the UDF into the user's cache folder and opens the PDF
// with the desktop's default program. A PDF made from the same, unchanged file is opened
// again without converting. A failure goes to `hata_goster` in Turkish, status 1.
int ac_komutu(const std::string& arguman,
              const std::function<void(const std::string&)>& hata_goster);

// internal, used by tests

namespace ic {

// Where the PDFs of --ac are kept: $XDG_CACHE_HOME/dorvelin, else ~/.cache/dorvelin
// (%LOCALAPPDATA%\dorvelin on Windows); empty when none of these is known.
std::filesystem::path onbellek_klasoru();

// The cached PDF of `kaynak`: in a folder of its own per source path, under the source's name.
std::filesystem::path onbellek_hedefi(const std::filesystem::path& klasor,
                                      const std::filesystem::path& kaynak);

// Removes the oldest files below `klasor` until the rest take at most `sinir` bytes; `korunan`
// stays whatever its age.
void onbellegi_kirp(const std::filesystem::path& klasor, std::uintmax_t sinir,
                    const std::filesystem::path& korunan);

}  // namespace ic

}  // namespace donusum
