#pragma once
#include <filesystem>
#include <functional>
#include <string_view>
#include <system_error>

namespace donusum {

// Writes a target so that it is never left half-written: `yazici` writes the whole file to a
// temporary path in the target's folder, which then replaces the target in one rename. When
// `yazici` throws, the temporary file is removed, an existing target stays untouched and the
// error goes on to the caller; a std::system_error of the writer, and a rename that fails,
// become DonusumHatasi "hedef dosya yazılamadı: <name>: <Turkish reason>".
void guvenli_yaz(const std::filesystem::path& hedef,
                 const std::function<void(const std::filesystem::path& gecici)>& yazici);

// The bytes as the whole content of `hedef`, through guvenli_yaz.
void guvenli_yaz(const std::filesystem::path& hedef, std::string_view baytlar);

// Takes one piece of a file being written.
using ParcaYazFn = std::function<void(std::string_view parca)>;

// Creates (or empties) the file at `yol` and writes into it the pieces that `ver` hands to
// its argument, in order. Each piece is checked as it is written, so that a full disk fails
// the piece that does not fit; throws std::system_error with the platform's code then.
void dosyaya_yaz(const std::filesystem::path& yol,
                 const std::function<void(const ParcaYazFn& yaz)>& ver);

// From now on guvenli_yaz keeps the temporary file it writes where yarim_dosya() reads it, for a
// worker process that converts one file at a time and must remove it when it is killed.
void yarim_dosyalari_izle();
// The temporary file being written, or nullptr; reads no more than a signal handler may.
const char* yarim_dosya();

// internal, used by tests

// The steps of a safe write at which a test can make the platform refuse.
enum class YazmaAdimi { acma, yazma, tasima };
// Called before each step with the path it works on; a non-zero code fails the step as the
// platform would have failed it.
using YazmaKancasi = std::error_code (*)(YazmaAdimi adim, const std::filesystem::path& yol);
// Puts the hook in place for every later write, or removes it with nullptr.
void _yazma_kancasi_kur(YazmaKancasi kanca);

}  // namespace donusum
