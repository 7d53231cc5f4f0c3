#include "udf/belge_metni.hpp"

#include <cstring>
#include <limits>

#include "core/hatalar.hpp"
#include "core/utf8.hpp"

namespace donusum {

namespace {

constexpr std::size_t ISARET_ARALIGI = 64;

// How many code points start among the eight bytes at `p` (bytes other than 10xxxxxx).
std::size_t baslangic_sayisi(const char* p) {
  std::uint64_t x;
  std::memcpy(&x, p, 8);
  // One bit per continuation byte, summed by a multiplication into the top byte.
  const std::uint64_t devam = (x & ~(x << 1) & 0x8080808080808080ULL) >> 7;
  return 8 - static_cast<std::size_t>((devam * 0x0101010101010101ULL) >> 56);
}

}  // namespace

BelgeMetni::BelgeMetni(std::string_view utf8) : utf8_(utf8) {
  if (utf8_.size() > std::numeric_limits<std::uint32_t>::max())
    throw UdfHatasi("belge metni çok büyük (" +
                    std::to_string(std::numeric_limits<std::uint32_t>::max() >> 20) + " MB üstü)");
  dizinle();
}

void BelgeMetni::dizinle() {
  isaretler_.reserve(utf8_.size() / ISARET_ARALIGI + 1);
  for (std::size_t i = 0; i < utf8_.size(); ++i) {
    // Eight bytes at once when no mark falls among the code points that start in them.
    const std::size_t yer = uzunluk_ % ISARET_ARALIGI;
    if (yer != 0 && i + 8 <= utf8_.size()) {
      const std::size_t n = baslangic_sayisi(utf8_.data() + i);
      if (yer + n <= ISARET_ARALIGI) {
        uzunluk_ += n;
        i += 7;
        continue;
      }
    }
    if (devam_bayti(utf8_[i])) continue;
    if (yer == 0) isaretler_.push_back(static_cast<std::uint32_t>(i));
    ++uzunluk_;
  }
}

std::size_t BelgeMetni::bayt_konumu(std::size_t k) const {
  if (k >= uzunluk_) return utf8_.size();
  std::size_t i = isaretler_[k / ISARET_ARALIGI];
  for (std::size_t kalan = k % ISARET_ARALIGI; kalan > 0; --kalan) do
      ++i;
    while (devam_bayti(utf8_[i]));
  return i;
}

std::string_view BelgeMetni::dilim(std::size_t bas, std::size_t uzunluk) const {
  bas = std::min(bas, uzunluk_);
  uzunluk = std::min(uzunluk, uzunluk_ - bas);
  // Ranges usually follow one another: the end of the last one is remembered.
  const std::size_t b = bas == son_kod_ ? son_bayt_ : bayt_konumu(bas);
  // The end is found by walking from the start, eight bytes at a time while the range goes
  // on past them: the cost follows the range's length.
  std::size_t e = b, kalan = uzunluk;
  while (e + 8 <= utf8_.size()) {
    const std::size_t n = baslangic_sayisi(utf8_.data() + e);
    if (n >= kalan) break;
    kalan -= n;
    e += 8;
  }
  // Bytes that continue a code point already counted.
  while (e < utf8_.size() && devam_bayti(utf8_[e])) ++e;
  for (; kalan > 0 && e < utf8_.size(); --kalan) {
    ++e;
    while (e < utf8_.size() && devam_bayti(utf8_[e])) ++e;
  }
  son_kod_ = bas + uzunluk;
  son_bayt_ = e;
  return utf8_.substr(b, e - b);
}

}  // namespace donusum
