// Word boxes as Poppler could give them, through the line and paragraph builders: no text may
// be lost or reordered (blanks and hyphens aside), whatever the positions, sizes and bytes.
#include <cstdint>
#include <string>
#include <vector>

#include "pdf_in/metin_paragraflari.hpp"
#include "pdf_in/metin_satirlari.hpp"

namespace {

class Okuyucu {
 public:
  Okuyucu(const std::uint8_t* veri, std::size_t boyut) : veri_(veri), boyut_(boyut) {}
  bool bitti() const { return konum_ >= boyut_; }
  unsigned bayt() { return konum_ < boyut_ ? veri_[konum_++] : 0u; }
  unsigned iki() { return bayt() << 8 | bayt(); }

 private:
  const std::uint8_t* veri_;
  std::size_t boyut_;
  std::size_t konum_ = 0;
};

// The text without the blanks, tabs and hyphens that joining lines may add or take away; soft
// hyphens cancel as pairs of bytes do, so that removing one never forms another.
std::string iz(const std::string& metin) {
  std::string sonuc;
  for (const char c : metin) {
    if (c == ' ' || c == '\t' || c == '-') continue;
    if (c == '\xAD' && !sonuc.empty() && sonuc.back() == '\xC2')
      sonuc.pop_back();
    else
      sonuc += c;
  }
  return sonuc;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* veri, std::size_t boyut) {
  using namespace donusum;
  Okuyucu o(veri, boyut);
  std::vector<std::vector<MetinKutusu>> kutular(1);
  while (!o.bitti() && kutular.size() < 8) {
    MetinKutusu k;
    k.x0 = o.iki() / 64.0;
    k.x1 = k.x0 + o.bayt() / 2.0;
    k.ust = o.iki() / 64.0;
    k.alt = k.ust + o.bayt() / 8.0;
    k.boyut = o.bayt() / 4.0;
    const unsigned bayraklar = o.bayt();
    k.bosluk_sonra = bayraklar & 1;
    k.kalin = bayraklar & 2;
    k.egik = bayraklar & 4;
    for (unsigned n = o.bayt() % 8; n > 0; --n) k.metin += static_cast<char>(o.bayt());
    for (unsigned n = bayraklar >> 5; n > 0; --n) k.font_adlari.push_back(n % 2 ? "F-Bold" : "F");
    kutular.back().push_back(std::move(k));
    if (bayraklar & 8) kutular.emplace_back();
  }
  std::vector<std::vector<PdfSatiri>> sayfalar;
  std::string girdi;
  for (std::vector<MetinKutusu>& sayfa : kutular) {
    sayfalar.push_back(metin_satirlari(std::move(sayfa)));
    for (const PdfSatiri& s : sayfalar.back())
      for (const MetinKutusu& k : s.kelimeler) girdi += k.metin;
  }
  std::string cikti;
  for (const std::vector<Block>& sayfa : metin_paragraflari(sayfalar))
    segment_texts(sayfa, [&](const std::string& metin) {
      if (metin.empty()) __builtin_trap();
      cikti += metin;
      return true;
    });
  if (iz(girdi) != iz(cikti)) __builtin_trap();
  return 0;
}
