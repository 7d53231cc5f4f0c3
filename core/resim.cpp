#include "core/resim.hpp"

#include "core/hatalar.hpp"

namespace donusum {

Bitmap resim_coz(const Baytlar&) { throw DonusumHatasi("resim çözme henüz kullanılamıyor"); }

std::optional<PikselBoyutu> resim_boyutu(const Baytlar&) { return std::nullopt; }

}  // namespace donusum
