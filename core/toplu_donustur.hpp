#pragma once
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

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
  bool operator==(const Sonuc&) const = default;
};

// Prints the line to standard output; the default log of a run.
void satir_yaz(const std::string& satir);

// Runs one batch of the mode over the chosen files and folders. Throws only when a folder
// cannot be listed with sub-folders excluded; every error of one file is logged and counted.
// Files convert on as many workers as cores (fewer when memory is short); the log, the
// progress reports and the counts are those of converting one file after the other, and every
// callback is called on the calling thread. A cancel request takes no new file and lets the
// files under way finish. `sayfa`, when given, hears the pages of the first file under way as
// its converter reports them (sayfa_bildir), also on the calling thread.
Sonuc toplu_donustur(const Mod& mod, const std::vector<std::filesystem::path>& ogeler,
                     bool alt_dahil = true, bool uzerine_yaz = false, bool yanina = false,
                     const LogFn& log = satir_yaz, const IlerlemeFn& ilerleme = {},
                     const IptalFn& iptal = {}, const SayfaFn& sayfa = {});

// internal, used by tests

// toplu_donustur on at most `isci` workers.
Sonuc _toplu_donustur(const Mod& mod, const std::vector<std::filesystem::path>& ogeler,
                      bool alt_dahil, bool uzerine_yaz, bool yanina, const LogFn& log,
                      const IlerlemeFn& ilerleme, const IptalFn& iptal, int isci,
                      const SayfaFn& sayfa = {});

// The source pairs of one extension, items in the caller's order, files in listing order.
std::vector<KaynakCifti> _kaynaklari_topla(const std::vector<std::filesystem::path>& ogeler,
                                           std::string_view uzanti, bool alt_dahil = true);

// The target of one source pair; creates the output folder unless `yanina`. Throws
// DonusumHatasi when the folder cannot be created.
std::filesystem::path _hedef_yolu(const std::filesystem::path& kaynak,
                                  const std::filesystem::path& kok,
                                  std::string_view hedef_uzanti, bool yanina = false);

}  // namespace donusum
