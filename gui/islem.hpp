#pragma once
#include <QObject>
#include <atomic>
#include <filesystem>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/mod.hpp"
#include "core/toplu_donustur.hpp"

namespace donusum {

// The state of the window's run: `calisiyor` lives on the window thread alone; `iptal` is
// written there and read by the worker before each file.
struct IslemDurumu {
  bool calisiyor = false;
  std::atomic<bool> iptal = false;
  // The folder of the run's first written target, or empty; under `kilit`, which the
  // workers take.
  std::mutex kilit;
  std::filesystem::path ilk_cikti;
};

// Carries calls from any thread to the thread of `alici`, where they run one at a time in
// posting order. Once closed (by the receiver, as it goes) nothing more is delivered.
class Posta {
 public:
  explicit Posta(QObject* alici) : alici_(alici) {}
  // Posts the call to the receiver's thread; does nothing once closed. Any thread.
  void gonder(std::function<void()> cagri);
  // Stops all further delivery. The receiver's thread, before the receiver goes.
  void kapat();

 private:
  std::mutex kilit_;
  QObject* alici_;
};

// The batch driver as the worker calls it; the window's tests put their own in its place.
using Surucu = std::function<Sonuc(const Mod&, const std::vector<std::filesystem::path>&,
                                   bool alt_dahil, bool uzerine_yaz, bool yanina, const LogFn&,
                                   const IlerlemeFn&, const IptalFn&)>;

// The inputs of one run, captured on the window thread when it starts.
struct IsGirdisi {
  Mod mod;
  std::vector<std::filesystem::path> ogeler;
  bool alt_dahil = true;
  bool uzerine = false;
  bool yanina = false;
  Surucu surucu;
};

// Receives the end of a run: the counts, or else the description of an error that escaped
// the driver.
using BittiFn = std::function<void(const std::optional<Sonuc>& sonuc, const std::string& hata)>;

// The body of the worker thread: runs the driver and reports its end through `bitti`,
// exactly once. Throws nothing.
void is_(const IsGirdisi& girdi, const std::atomic<bool>& iptal, const LogFn& log,
         const IlerlemeFn& ilerleme, const BittiFn& bitti);

// internal, used by tests

// The colour class of a log line: "hata", "ok", "bilgi" or "" for none.
std::string_view ic::log_sinifi(std::string_view satir);

}  // namespace donusum
