#include "program/ilerleme_satiri.hpp"

#ifdef _WIN32
#include <io.h>
#else
#include <unistd.h>
#endif

#include "core/utf8.hpp"

namespace donusum {

std::string IlerlemeSatiri::metin() const {
  std::string s;
  if (dosya_sayisi_ > 0)
    s = std::to_string(dosya_) + "/" + std::to_string(dosya_sayisi_) + " dosya";
  if (sayfa_ > 0)
    s += (s.empty() ? "" : " · ") + std::to_string(sayfa_) +
         (sayfa_sayisi_ > 0 ? "/" + std::to_string(sayfa_sayisi_) : std::string()) + " sayfa";
  return s;
}

void IlerlemeSatiri::dosya(int bitti, int toplam) {
  dosya_ = bitti;
  dosya_sayisi_ = toplam;
  sayfa_ = sayfa_sayisi_ = 0;
  goster();
}

void IlerlemeSatiri::sayfa(int bitti, int toplam) {
  sayfa_ = bitti;
  sayfa_sayisi_ = toplam;
  goster();
}

void IlerlemeSatiri::sil() {
  if (!cikis_ || ekrandaki_ == 0) return;
  // Blanks over the old text work on every terminal, escape sequences not on all.
  std::fprintf(cikis_, "\r%*s\r", static_cast<int>(ekrandaki_), "");
  std::fflush(cikis_);
  ekrandaki_ = 0;
}

void IlerlemeSatiri::goster() {
  if (!cikis_) return;
  const std::string s = metin();
  if (s.empty()) return;
  const std::size_t n = kod_noktasi_sayisi(s);  // the terminal erases characters
  // A shorter line leaves the tail of the longer one unless it is blanked.
  const int bos = ekrandaki_ > n ? static_cast<int>(ekrandaki_ - n) : 0;
  std::fprintf(cikis_, "\r%s%*s", s.c_str(), bos, "");
  if (bos > 0) std::fprintf(cikis_, "\r%s", s.c_str());
  std::fflush(cikis_);
  ekrandaki_ = n;
}

std::FILE* ilerleme_akisi() {
#ifdef _WIN32
  return _isatty(_fileno(stderr)) ? stderr : nullptr;
#else
  return isatty(fileno(stderr)) ? stderr : nullptr;
#endif
}

}  // namespace donusum
