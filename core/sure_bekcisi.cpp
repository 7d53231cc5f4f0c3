#include "core/sure_bekcisi.hpp"

#include <atomic>
#include <condition_variable>
#include <map>
#include <mutex>
#include <thread>
#include <utility>

namespace donusum {
namespace {

using Saat = std::chrono::steady_clock;
constexpr std::chrono::milliseconds BAKIS_ARALIGI{250};

// The deadlines under way, for the one watchdog of the process. Set up once and kept for the
// process's life, as the watchdog thread never ends.
struct Bekci {
  std::mutex kilit;
  std::condition_variable degisti;
  std::map<std::uint64_t, std::pair<Saat::time_point, std::string>> sureler;
  std::uint64_t son_kimlik = 0;
  std::function<void(const std::string&)> bitir;

  // Looks once a BAKIS_ARALIGI: a deadline set or lifted wakes nobody, so that a file of a
  // millisecond costs no more than it did.
  void izle() {
    std::unique_lock k(kilit);
    for (;;) {
      degisti.wait_for(k, BAKIS_ARALIGI);
      const Saat::time_point simdi = Saat::now();
      for (auto it = sureler.begin(); it != sureler.end();) {
        if (simdi < it->second.first + BEKCI_PAYI) {
          ++it;
          continue;
        }
        bitir(it->second.second);  // ends the process
        it = sureler.erase(it);    // only when a test's `bitir` returns
      }
    }
  }
};

std::atomic<Bekci*> bekci{nullptr};

}  // namespace

SureBekcisi::SureBekcisi(Saat::time_point son, std::string neden) {
  Bekci* b = bekci.load(std::memory_order_acquire);
  if (!b) return;
  const std::lock_guard k(b->kilit);
  kimlik_ = ++b->son_kimlik;
  b->sureler.emplace(kimlik_, std::make_pair(son, std::move(neden)));
}

SureBekcisi::~SureBekcisi() {
  if (kimlik_ == 0) return;
  Bekci* b = bekci.load(std::memory_order_acquire);
  const std::lock_guard k(b->kilit);
  b->sureler.erase(kimlik_);
}

void sure_bekcisini_baslat(std::function<void(const std::string& neden)> bitir) {
  static std::once_flag bir_kez;
  std::call_once(bir_kez, [&] {
    auto* b = new Bekci;  // lives as long as the process, like its thread
    b->bitir = std::move(bitir);
    std::thread([b] { b->izle(); }).detach();
    bekci.store(b, std::memory_order_release);
  });
}

}  // namespace donusum
