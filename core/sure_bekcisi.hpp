#pragma once
#include <chrono>
#include <cstdint>
#include <functional>
#include <string>

namespace donusum {

// The time one document may take to convert, in every mode.
inline constexpr std::chrono::minutes BELGE_SURE_BUTCESI{10};

// How long a deadline may be overrun before the watchdog ends the process: long enough for a
// converter's own bound, which it checks between steps, to fail the file first.
inline constexpr std::chrono::seconds BEKCI_PAYI{5};

// A deadline of the work under way on this thread. In a worker process that started the
// watchdog (sure_bekcisini_baslat), a deadline overrun by BEKCI_PAYI ends the process and
// fails its file with `neden`: the work is then stuck in a call that cannot be interrupted,
// such as one image decode. Elsewhere it only costs one check.
class SureBekcisi {
 public:
  SureBekcisi(std::chrono::steady_clock::time_point son, std::string neden);
  ~SureBekcisi();
  SureBekcisi(const SureBekcisi&) = delete;
  SureBekcisi& operator=(const SureBekcisi&) = delete;

 private:
  std::uint64_t kimlik_ = 0;  // 0 while no watchdog runs
};

// Starts this process's watchdog. `bitir` is called on the watchdog's thread with the reason of
// the first deadline overrun and must end the process; it should not allocate, as the stuck
// thread may hold the allocator's lock.
void sure_bekcisini_baslat(std::function<void(const std::string& neden)> bitir);

}  // namespace donusum
