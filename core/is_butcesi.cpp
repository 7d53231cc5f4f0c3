/*
 * Counts the busy threads of the process against its cores, and measures cores and available
 * memory. bekle and al add to the count under one mutex, and the IsPayi they return carries what
 * must be given back. Moves and bir_tane only shift shares between holders; birak lowers the count
 * and wakes the waiters.
 */
#include "core/is_butcesi.hpp"

#include <algorithm>
#include <condition_variable>
#include <fstream>
#include <mutex>
#include <string>
#include <thread>

#if defined(__GLIBC__)
#include <malloc.h>
#endif
#if defined(__linux__)
#include <sched.h>
#elif defined(_WIN32)
#include <windows.h>
#endif

namespace donusum {
namespace {

// The budget is the one state that all runs of the process share, as the cores are.
struct Butce {
  std::mutex kilit;
  std::condition_variable serbest;
  int kullanilan = 0;
  // Fixed when butce() is first called; a later change of affinity is not seen.
  const int toplam = cekirdek_sayisi();
};

Butce& butce() {
  static Butce b;
  return b;
}

}  // namespace

int cekirdek_sayisi() {
#if defined(__linux__)
  // hardware_concurrency counts the machine's cores, also under `taskset`.
  cpu_set_t kume;
  if (sched_getaffinity(0, sizeof kume, &kume) == 0) return std::max(1, CPU_COUNT(&kume));
#endif
  // hardware_concurrency may return 0 when it cannot tell.
  return std::max(1, static_cast<int>(std::thread::hardware_concurrency()));
}

std::optional<std::uint64_t> kullanilabilir_bellek() {
#if defined(__linux__)
  std::ifstream bilgi("/proc/meminfo");
  std::string ad;
  std::uint64_t kb = 0;
  std::string birim;
  while (bilgi >> ad >> kb >> birim)
    if (ad == "MemAvailable:") return kb * 1024;
  return std::nullopt;
#elif defined(_WIN32)
  MEMORYSTATUSEX durum{};
  durum.dwLength = sizeof durum;
  if (GlobalMemoryStatusEx(&durum)) return durum.ullAvailPhys;
  return std::nullopt;
#else
  return std::nullopt;
#endif
}

IsPayi IsPayi::bekle() {
  Butce& b = butce();
  std::unique_lock k(b.kilit);
  b.serbest.wait(k, [&] { return b.kullanilan < b.toplam; });
  ++b.kullanilan;
  return IsPayi(1);
}

IsPayi IsPayi::al(int en_cok) {
  Butce& b = butce();
  const std::lock_guard k(b.kilit);
  // With 8 cores, 6 in use and en_cok 4, this gives 2. A negative en_cok counts as 0, which keeps
  // the bounds of clamp in order.
  const int adet = std::clamp(b.toplam - b.kullanilan, 0, std::max(0, en_cok));
  b.kullanilan += adet;
  return IsPayi(adet);
}

IsPayi& IsPayi::operator=(IsPayi&& o) noexcept {
  if (this != &o) {
    birak();
    adet_ = o.adet_;
    // Emptying the source keeps its destructor from returning the same shares again.
    o.adet_ = 0;
  }
  return *this;
}

IsPayi IsPayi::bir_tane() {
  if (adet_ == 0) return {};
  --adet_;
  return IsPayi(1);
}

void IsPayi::birak() {
  if (adet_ == 0) return;
  Butce& b = butce();
  {
    const std::lock_guard k(b.kilit);
    b.kullanilan -= adet_;
  }
  adet_ = 0;
  // Several shares may have come free at once, so all waiters are woken.
  b.serbest.notify_all();
}

void parcacik_yiginlarini_hazirla() {
#if defined(__GLIBC__)
  // Bytes a new heap is made writable beyond what it is asked at first.
  constexpr int YIGIN_PAYI = 4 << 20;
  mallopt(M_TOP_PAD, YIGIN_PAYI);
#endif
}

}  // namespace donusum
