#pragma once
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace donusum {

// The document text, indexed once so that any range of code points is cut in time
// proportional to its length: the byte offset of every 64th code point is kept, in 32 bits
// (the text lies in a content.xml of at most EN_BUYUK_ICERIK bytes).
class BelgeMetni {
 public:
  BelgeMetni() = default;
  // Over text that outlives it (the parsed content.xml), without a copy. Throws UdfHatasi for
  // a text beyond 32-bit offsets.
  explicit BelgeMetni(std::string_view utf8);
  // The range [bas, bas + uzunluk) in code points, cut at the end of the text.
  std::string_view dilim(std::size_t bas, std::size_t uzunluk) const;
  std::string_view metin() const { return utf8_; }

 private:
  std::size_t bayt_konumu(std::size_t kod_noktasi) const;
  void dizinle();
  std::string_view utf8_;
  std::vector<std::uint32_t> isaretler_;
  std::size_t uzunluk_ = 0;
  mutable std::size_t son_kod_ = 0, son_bayt_ = 0;  // where the last range ended
};

}  // namespace donusum
