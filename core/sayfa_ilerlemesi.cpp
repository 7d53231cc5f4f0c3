#include "core/sayfa_ilerlemesi.hpp"

namespace donusum {
namespace {

// The callback of this thread's conversion; set and read on the same thread only.
thread_local const SayfaFn* dinleyen = nullptr;

}  // namespace

void sayfa_bildir(int sayfa, int toplam) {
  if (dinleyen && *dinleyen) (*dinleyen)(sayfa, toplam);
}

SayfaDinleyicisi::SayfaDinleyicisi(SayfaFn dinleyici)
    : dinleyici_(std::move(dinleyici)), onceki_(dinleyen) {
  dinleyen = &dinleyici_;
}

SayfaDinleyicisi::~SayfaDinleyicisi() { dinleyen = onceki_; }

}  // namespace donusum
