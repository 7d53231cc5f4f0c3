#pragma once
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "core/hatalar.hpp"
#include "core/mod.hpp"

namespace donusum {

// Worker processes for a batch, in every mode. A file that brings its converter down (a
// crash, an abort, a picture that takes all memory, a decoder that never returns) takes only
// its own child with it, and the run goes on. Pango, cairo, fontconfig and Poppler hold state
// and locks that every thread of a process shares; in processes of their own the files share
// nothing. Each worker thread of the run keeps one child process of the program (started with
// ALT_SUREC_ARGUMANI, the mode's key, the parent's process id and the memory bound) for its
// files; a child that dies fails only its file, and the next file starts a new one. A child
// runs under an address-space bound, ends itself when a file overruns its time (see
// sure_bekcisi.hpp), dies with its parent and then removes the file it was writing. Not on
// Windows, where the workers convert in their own threads, one at a time.

inline constexpr const char* ALT_SUREC_ARGUMANI = "--alt-surec";

// Whether the platform has worker processes.
#ifdef _WIN32
inline constexpr bool ALT_SURECLER = false;
#else
inline constexpr bool ALT_SURECLER = true;
#endif

// The sanitizers reserve terabytes of address space for themselves: no bound under them.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define DORVELIN_ADRES_SINIRI 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer) || \
    __has_feature(memory_sanitizer)
#define DORVELIN_ADRES_SINIRI 0
#endif
#endif
#ifndef DORVELIN_ADRES_SINIRI
#define DORVELIN_ADRES_SINIRI 1
#endif
// Whether children run under an address-space bound in this build.
inline constexpr bool ADRES_SINIRI_VAR = DORVELIN_ADRES_SINIRI;
#undef DORVELIN_ADRES_SINIRI

// The reason of a file whose child ran out of its address space.
inline constexpr const char* BELLEK_SINIRI_NEDENI = "bellek sınırı aşıldı";

// A child that answers nothing for this long past the time budget of a whole document (the
// watchdog of the child ends it sooner) is killed.
inline constexpr std::chrono::minutes SESSIZLIK_SINIRI{12};

// What each worker process of a run may take: its address space in bytes (0: no bound) and
// its share of the cores for the threads a converter adds beside its own (0: all of them).
struct SurecPayi {
  std::uint64_t bellek = 0;
  int cekirdek = 0;
};

// The share of each of `isci` worker processes: an equal part of the cores, and of three
// quarters of the memory the machine can still give, at least EN_AZ_SUREC_BELLEGI (no bound
// where the platform does not tell).
inline constexpr std::uint64_t EN_AZ_SUREC_BELLEGI = std::uint64_t{1} << 31;
SurecPayi surec_payi(int isci);

// The child could not be started at all (no program file, no process left).
class SurecBaslamadi : public DonusumHatasi {
 public:
  using DonusumHatasi::DonusumHatasi;
};

// One child process and the socket to it. The child reads a source and a target and answers
// with the pages it has done, the converter's own log lines, and its success or the text of
// its failure.
class HazirSurecler;

class AltSurec {
 public:
  // `komut`: the program and its arguments, started on the first file; `sunucu`, when given
  // (and while it can), forks the children instead, and outlives this object.
  // `bellek`: the children's address-space bound (0 for none), by which a child that died
  // holding most of it is told to have run out of memory.
  explicit AltSurec(std::vector<std::string> komut, HazirSurecler* sunucu = nullptr,
                    std::uint64_t bellek = 0);
  ~AltSurec();
  AltSurec(const AltSurec&) = delete;
  AltSurec& operator=(const AltSurec&) = delete;

  // Converts one file in the child: pages reach the calling thread's page listener, log lines
  // `log`; a failure throws DonusumHatasi with the text the child's log line would carry.
  void cevir(const std::filesystem::path& kaynak, const std::filesystem::path& hedef,
             const LogFn& log);

 private:
  void baslat();
  // Sends one file and relays the answers; false when the child is gone before its end.
  bool cevapla(const std::filesystem::path& kaynak, const std::filesystem::path& hedef,
               const LogFn& log, bool& duydu);
  // Ends the child (`zorla`: one that is stuck); returns how it ended when that was not a
  // plain exit (" (sinyal 9)").
  std::string kapat(bool zorla = false);
  std::vector<std::string> komut_;
  HazirSurecler* sunucu_ = nullptr;
  bool sunucudan_ = false;     // the child under way was forked by `sunucu_`
  std::uint64_t bellek_ = 0;   // the children's address-space bound, 0 for none
  bool bellek_doldu_ = false;  // the last child died holding most of it
  bool kesildi_ = false;       // the last child was ended by a stop signal
  long long pid_ = -1;
  int soket_ = -1;
  std::string tampon_;  // read from the socket, not yet taken
};

// Children forked warm. The object forks one process while this one has no thread but the
// calling one (none otherwise): a fork server that keeps one thread for ever, forks `adet`
// worker processes ahead and hands one to each worker that asks (forking another when none is
// left: a successor), so that the workers start with everything this process had loaded (the
// mode's module), where a child started from the program file loads it all again, and the
// first of them convert while later ones are still made. The server tells how each of its
// children ended. It dies with this process and ends with the object, once its children have.
// Empty on Windows and where it could not be forked; the workers then start theirs from the
// program file.
class HazirSurecler {
 public:
  HazirSurecler(const Mod& mod, int adet, SurecPayi pay = {});
  ~HazirSurecler();
  HazirSurecler(const HazirSurecler&) = delete;
  HazirSurecler& operator=(const HazirSurecler&) = delete;
  // A worker whose children this forks, or none when there is no server.
  std::unique_ptr<AltSurec> al();

 private:
  friend class AltSurec;
  // A new child: its process id and the socket to it; false when the server is gone.
  bool yeni(long long& pid, int& soket);
  // Waits until the server tells how the child `pid` ended (at most until `son`, when given):
  // its wait status and its peak resident memory in KB.
  bool sonu(long long pid, int& durum, long& rss,
            const std::chrono::steady_clock::time_point* son = nullptr);
  // Reads the server's next word into the record; false at its end or when `son` passes.
  bool haber_al(const std::chrono::steady_clock::time_point* son, long long* yeni_pid,
                int* yeni_soket);

  std::vector<std::string> komut_;
  std::uint64_t bellek_ = 0;  // the children's address-space bound
  std::mutex kilit_;
  int kontrol_ = -1;                                  // the socket to the server
  long long pid_ = -1;                                // the server's
  std::map<long long, std::pair<int, long>> sonlar_;  // children ended, not yet asked about
};

// The mode with its converter moved into worker processes of this program, as described
// above; a worker whose child cannot be started converts in its own thread, and so do all on
// Windows, one file at a time in the process. Workers take their first child from `hazir`
// while it has one.
// `pay` is the share of the children this starts itself, as in HazirSurecler.
Mod surecli_mod(const Mod& mod, std::shared_ptr<HazirSurecler> hazir = nullptr, SurecPayi pay = {});

// Ends every worker process under way (each removes the file it was writing) and fails every
// one that would start from now on, for a run that is interrupted. Safe in a signal handler.
void surecleri_bitir();

// Lets worker processes start again after surecleri_bitir, for the next run of a program that
// outlives an interrupted one (the window). Only once every worker of that run has ended.
void surecleri_yeniden_ac();

// The child's side: converts the files the parent sends on standard input with `mod` until
// the parent closes it, within its share `pay`. Ends when the process `ust` ends (0: the
// parent it has now). Returns the process's exit status.
int alt_surec_calis(const Mod& mod, long long ust = 0, SurecPayi pay = {});

// The child's side from its command line (ALT_SUREC_ARGUMANI, the mode's key, the parent's
// process id, the memory bound, the cores), with the mode that `mod_bul` gives for the key;
// status 2 for a command line that is none of these.
int alt_surec_komutu(const std::vector<std::string>& args,
                     const std::function<const Mod*(const std::string& anahtar)>& mod_bul);

}  // namespace donusum
