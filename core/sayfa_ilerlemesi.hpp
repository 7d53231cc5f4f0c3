#pragma once
#include <functional>

namespace donusum {

// Takes the pages of the file under way: (pages done, number of pages, or 0 while unknown).
using SayfaFn = std::function<void(int sayfa, int toplam)>;

// Tells the page callback of the calling thread, if any, that `sayfa` pages of `toplam` are
// done. Converters call it from the thread they were called on; it costs nothing unheard.
void sayfa_bildir(int sayfa, int toplam);

// Makes `dinleyici` the page callback of the calling thread while this lives, so that a
// converter reports its pages without a parameter of its own; the one before comes back after.
class SayfaDinleyicisi {
 public:
  explicit SayfaDinleyicisi(SayfaFn dinleyici);
  ~SayfaDinleyicisi();
  SayfaDinleyicisi(const SayfaDinleyicisi&) = delete;
  SayfaDinleyicisi& operator=(const SayfaDinleyicisi&) = delete;

 private:
  SayfaFn dinleyici_;
  const SayfaFn* onceki_;
};

}  // namespace donusum
