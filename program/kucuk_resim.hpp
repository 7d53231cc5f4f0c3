#pragma once
#include <chrono>
#include <cstdint>
#include <string>

namespace donusum {

// What a thumbnail may take: a file manager waits for it and makes many at once.
inline constexpr std::chrono::seconds KUCUK_RESIM_SURESI{1};
inline constexpr std::uint64_t KUCUK_RESIM_BELLEGI = std::uint64_t{100} << 20;

// `dorvelin --kucuk-resim BOYUT GİRDİ ÇIKTI`, the thumbnailer's "%s %i %o": the first page of
// the UDF file GİRDİ as a PNG at ÇIKTI, BOYUT pixels on its longer side, within
// KUCUK_RESIM_SURESI and KUCUK_RESIM_BELLEGI of data. Status 0, or 1 and no file for a file it
// cannot read in time; never waits longer.
int kucuk_resim_komutu(const std::string& boyut, const std::string& girdi,
                       const std::string& cikti);

}  // namespace donusum
