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

// What names the run that owns a temporary file, in the file's name: this process's id and
// when it started ("1234-56789"), or those of the process given (a worker process writes for
// the run that started it), from the moment of this call on.
std::string gecici_sahibi();
void gecici_sahibini_ata(long long pid);

// Removes from the folder the temporary files of guvenli_yaz whose run is no longer running
// (killed outright, or the power went), and with `bu_calismanin` those of this run too (all
// its writers have ended). Those of a run still going stay. Returns how many it removed.
int artik_gecicileri_sil(const std::filesystem::path& klasor, bool bu_calismanin = false);

// From now on guvenli_yaz keeps the temporary file it writes where yarim_dosya() reads it, for a
// worker process that converts one file at a time and must remove it when it is killed.
void yarim_dosyalari_izle();
// The temporary file being written, or nullptr; reads no more than a signal handler may.
const char* yarim_dosya();
// Whether a tracked write has reached its rename (and the target may be in place), until
// hedef_bildirildi(); a signal handler may read it.
bool hedef_yerlesiyor();
// The target in place has been reported to whom it concerns.
void hedef_bildirildi();

// internal, used by tests

// The steps of a safe write at which a test can make the platform refuse.
enum class YazmaAdimi { acma, yazma, tasima };
// Called before each step with the path it works on; a non-zero code fails the step as the
// platform would have failed it.
using YazmaKancasi = std::error_code (*)(YazmaAdimi adim, const std::filesystem::path& yol);
// Puts the hook in place for every later write, or removes it with nullptr.
void ic::yazma_kancasi_kur(YazmaKancasi kanca);

}  // namespace donusum
