// Image bytes from documents go straight to the decoders.
#include <cstddef>
#include <cstdint>

#include "core/hatalar.hpp"
#include "core/resim.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* veri, std::size_t boyut) {
  const donusum::Bytes baytlar(reinterpret_cast<const char*>(veri), boyut);
  (void)donusum::resim_boyutu(baytlar);
  (void)donusum::jpeg_bilesen_sayisi(baytlar);
  // Whole, and reduced while decoding (PNG then takes libpng's row by row road).
  for (const donusum::PikselBoyutu azami : {donusum::PikselBoyutu{65535, 65535}, {7, 5}}) {
    try {
      const donusum::Bitmap b = donusum::resim_coz(baytlar, azami);
      if (b.rgba.size() != static_cast<std::size_t>(b.genislik) * b.yukseklik * 4) __builtin_trap();
      if (b.genislik > azami.genislik || b.yukseklik > azami.yukseklik) __builtin_trap();
    } catch (const donusum::DonusumHatasi&) {
    }
  }
  return 0;
}
