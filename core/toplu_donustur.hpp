#pragma once
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/hatalar.hpp"
#include "core/mod.hpp"
#include "core/sayfa_ilerlemesi.hpp"

namespace donusum {

// Takes (position counted from 1, number of files).
using IlerlemeFn = std::function<void(int i, int n)>;
// Returns true when the run must stop before the next file.
using IptalFn = std::function<bool()>;

// (source file, root folder in which its output folder opens)
using KaynakCifti = std::pair<std::filesystem::path, std::filesystem::path>;

struct Sonuc {
  int donusturulen = 0;
  int atlanan = 0;
  int hatali = 0;
  int birakilan = 0;  // files a stopped run left unconverted: never started or abandoned
  bool operator==(const Sonuc&) const = default;
};

// A file's converter was ended by a stop signal (Ctrl-C reaches the whole group): when the
// run is being interrupted the file is abandoned, else it failed with this reason.
class DosyaBirakildi : public DonusumHatasi {
 public:
  using DonusumHatasi::DonusumHatasi;
};

// How a run goes: the window's three options, and those of the command line.
struct Secenekler {
  bool alt_dahil = true;     // sub-folders of a chosen folder too
  bool uzerine_yaz = false;  // existing targets are replaced, not skipped
  bool yanina = false;       // each target beside its source
  // When given, every target below it, at its source's path below its chosen folder (a
  // chosen file at its top); created when missing.
  std::filesystem::path cikti = {};
  int isci = 0;  // files at once at most; 0 for as many as cores
  // Hears, as whole lines, what the run passes over beyond the log: an output folder that
  // held sources, a second source of one target.
  LogFn uyari = {};
  // Asked from any thread; once true, no file starts, the files under way are abandoned (the
  // caller ends their converters) and left out of the log unless they were done, and every
  // temporary file of the run is removed.
  IptalFn hemen = {};
  // Hears, on the calling thread, the first file not yet logged once it is under way: its
  // position (counted from 1), the number of files and its name in the log. The pages that
  // `sayfa` reports are this file's.
  std::function<void(int sira, int n, const std::string& ad)> suren = {};
};

// The log line of a run that a cancel request or a stop ended, before its summary.
inline constexpr std::string_view IPTAL_SATIRI = "⛔ İptal edildi.";

// Prints the line to standard output; the default log of a run.
void satir_yaz(const std::string& satir);

// Runs one batch of the mode over the chosen files and folders. Throws only when a folder
// cannot be listed with sub-folders excluded; every error of one file is logged and counted.
// Files convert on as many workers as cores (fewer when memory is short); the log, the
// progress reports and the counts are those of converting one file after the other, and every
// callback is called on the calling thread. A cancel request takes no new file and lets the
// files under way finish; the files a stop left unconverted are counted in `birakilan`.
// `sayfa`, when given, hears the pages of the first file under way as its converter reports
// them (sayfa_bildir), also on the calling thread.
Sonuc toplu_donustur(const Mod& mod, const std::vector<std::filesystem::path>& ogeler,
                     const Secenekler& secenekler, const LogFn& log = satir_yaz,
                     const IlerlemeFn& ilerleme = {}, const IptalFn& iptal = {},
                     const SayfaFn& sayfa = {});

// The sources of a run, collected once: the pairs in order, and the output folders below a
// chosen folder that held sources (by their path below it), which the run never enters.
struct Kaynaklar {
  std::vector<KaynakCifti> ciftler;
  std::vector<std::string> atlanan_klasorler;  // filled only when the options hear `uyari`
};

// The sources of the mode among the chosen files and folders, as toplu_donustur takes them.
// Throws DonusumHatasi when a folder cannot be listed with sub-folders excluded.
Kaynaklar kaynaklari_bul(const Mod& mod, const std::vector<std::filesystem::path>& ogeler,
                         const Secenekler& secenekler);

// The same run over sources already collected by kaynaklari_bul with these options.
Sonuc toplu_donustur(const Mod& mod, const Kaynaklar& kaynaklar, const Secenekler& secenekler,
                     const LogFn& log = satir_yaz, const IlerlemeFn& ilerleme = {},
                     const IptalFn& iptal = {}, const SayfaFn& sayfa = {});

// The targets of such a run that exist already, once each and in the run's order: those it
// skips, or replaces with `uzerine_yaz`. Creates nothing.
std::vector<std::filesystem::path> var_olan_hedefler(
    const Mod& mod, const std::vector<std::filesystem::path>& ogeler, const Secenekler& secenekler);

// The sub-folders that a run never enters, in every mode: the program's own output folders.
bool cikti_klasoru_mu(const std::filesystem::path& ad);

// internal, used by tests

namespace ic {

// The source pairs of one extension, items in the caller's order, files in listing order.
// Output folders below a chosen folder are passed over; those that hold sources of the
// extension go into `atlanan`, when given, by their path below their chosen folder.
std::vector<KaynakCifti> kaynaklari_topla(const std::vector<std::filesystem::path>& ogeler,
                                          std::string_view uzanti, bool alt_dahil = true,
                                          std::vector<std::string>* atlanan = nullptr);

// The name of each source pair in the log: its path below its chosen folder, with "/"; also
// with the chosen folder's name for pairs whose names would be the same.
std::vector<std::string> log_adlari(const std::vector<KaynakCifti>& ciftler);

// The target of one source pair; creates the output folder unless `yanina`, and adds each
// folder it creates to `acilan`, when given. Throws DonusumHatasi when the folder cannot be
// created.
std::filesystem::path hedef_yolu(const std::filesystem::path& kaynak,
                                 const std::filesystem::path& kok, std::string_view hedef_uzanti,
                                 bool yanina = false, const std::filesystem::path& cikti = {},
                                 std::vector<std::filesystem::path>* acilan = nullptr);

}  // namespace ic

}  // namespace donusum
