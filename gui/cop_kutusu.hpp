#pragma once
#include <filesystem>

namespace donusum {

// A file moved to the desktop's trash: where it lies there and, on freedesktop systems, the
// record of where it came from (files/ and info/ of the trash folder), or empty.
struct CopKaydi {
  std::filesystem::path dosya;
  std::filesystem::path bilgi;
};

// Moves the file into the desktop's trash, where the file manager can restore it: on Linux
// and other freedesktop systems the home trash ($XDG_DATA_HOME/Trash, else
// ~/.local/share/Trash) or, for a file on another file system, the .Trash-$UID folder at the
// top of that file system; the system's own elsewhere (the recycle bin on Windows). A name
// taken in the trash gets a number ("karar.2.udf"). Throws DonusumHatasi
// "eski dosya çöp kutusuna taşınamadı: <reason>".
CopKaydi cope_tasi(const std::filesystem::path& yol);

// Puts a file that cope_tasi moved back at `yol` and drops its record; false when it cannot.
bool copten_geri_al(const CopKaydi& kayit, const std::filesystem::path& yol);

// internal, used by tests

namespace ic {

// A path as the trash record's Path key writes it: UTF-8, every byte but letters, digits,
// "-_.~/" percent-encoded.
std::string yol_kodla(const std::filesystem::path& yol);

}  // namespace ic

}  // namespace donusum
