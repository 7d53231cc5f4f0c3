#pragma once
#include <cstdint>
#include <optional>

namespace donusum {

// The cores this process may run on (its CPU affinity where the platform tells it), at least 1.
int cekirdek_sayisi();

// The memory the machine can still give without swapping, in bytes, or nullopt where the
// platform does not tell.
std::optional<std::uint64_t> kullanilabilir_bellek();

// Readies the allocator for the threads a converter is about to start. glibc gives each thread
// a heap of its own and makes it writable a page at a time as it grows, one mprotect each under
// the process's memory-map lock: threads that allocate as much as Poppler's devices then wait
// on the kernel more than they work. A new heap then starts writable by 4 MB. Elsewhere nothing.
void parcacik_yiginlarini_hazirla();

// Shares of the process's one budget of busy threads, as many as cores. The batch driver's file
// workers each wait for one share; threads that a converter adds for itself take only what is
// free, so a batch of big PDFs does not start workers × encoders threads. Given back when the
// holder goes.
class IsPayi {
 public:
  // One share, waiting until one is free.
  static IsPayi bekle();
  // Up to `en_cok` shares that are free now, perhaps none; never waits.
  static IsPayi al(int en_cok);

  IsPayi() = default;
  IsPayi(IsPayi&& o) noexcept : adet_(o.adet_) { o.adet_ = 0; }
  IsPayi& operator=(IsPayi&& o) noexcept;
  IsPayi(const IsPayi&) = delete;
  IsPayi& operator=(const IsPayi&) = delete;
  ~IsPayi() { birak(); }

  int adet() const { return adet_; }
  // Splits off one share of this holding into a holder of its own (for a thread to keep).
  IsPayi bir_tane();

 private:
  explicit IsPayi(int adet) : adet_(adet) {}
  void birak();
  int adet_ = 0;
};

}  // namespace donusum
