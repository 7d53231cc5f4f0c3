#pragma once
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "core/hatalar.hpp"
#include "core/mod.hpp"

namespace donusum {

// Worker processes for a batch of PDFs. Pango, cairo, fontconfig and the C library's memory
// and thread bookkeeping hold locks that every thread of a process shares, so a batch of
// small PDFs on many threads spends its time waiting on them; in processes of their own the
// files share nothing. Each worker thread of the run keeps one child process of the program
// (started with ALT_SUREC_ARGUMANI and the mode's key) for its files; a child that dies fails
// only its file, and the next file starts a new one. Not on Windows, where the workers make
// their PDFs in their own threads, one at a time.

inline constexpr const char* ALT_SUREC_ARGUMANI = "--alt-surec";

// The child could not be started at all (no program file, no process left).
class SurecBaslamadi : public DonusumHatasi {
 public:
  using DonusumHatasi::DonusumHatasi;
};

// One child process and the socket to it. The child reads a source and a target and answers
// with the pages it has done, the converter's own log lines, and its success or the text of
// its failure.
class AltSurec {
 public:
  // `komut`: the program and its arguments, started on the first file.
  explicit AltSurec(std::vector<std::string> komut);
  // A child already running on the far end of `soket`; `komut` starts its successor.
  AltSurec(std::vector<std::string> komut, long long pid, int soket);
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
  // Ends the child; returns how it ended when that was not a plain exit (" (sinyal 9)").
  std::string kapat();
  std::vector<std::string> komut_;
  long long pid_ = -1;
  int soket_ = -1;
  std::string tampon_;  // read from the socket, not yet taken
};

// Children made ahead by forking this process while it has no thread but the calling one
// (none otherwise): they start with everything the process has loaded (the mode's module),
// where a child started from the program file loads it all again. A worker takes one for its
// first file; the ones nobody took end with the object. Empty on Windows.
class HazirSurecler {
 public:
  HazirSurecler(const Mod& mod, int adet);
  ~HazirSurecler();
  HazirSurecler(const HazirSurecler&) = delete;
  HazirSurecler& operator=(const HazirSurecler&) = delete;
  // One of the children, or none when all are taken.
  std::unique_ptr<AltSurec> al();

 private:
  std::mutex kilit_;
  std::vector<std::unique_ptr<AltSurec>> surecler_;
};

// The mode with its converter moved into worker processes of this program, as described
// above; a worker whose child cannot be started converts in its own thread, and so do all on
// Windows, one file at a time in the process. Workers take their first child from `hazir`
// while it has one.
Mod surecli_mod(const Mod& mod, std::shared_ptr<HazirSurecler> hazir = nullptr);

// The child's side: converts the files the parent sends on standard input with `mod` until
// the parent closes it. Returns the process's exit status.
int alt_surec_calis(const Mod& mod);

}  // namespace donusum
