// The editable road of pdf2udf. The first byte chooses: odd, the rest is a PDF read whole by
// pdf_metin_oku; even, the rest describes pages of words and rules (positions, sizes, the
// renderer's line and block numbers, text) that go through the layout steps (lines, tables,
// bands, paragraphs) without Poppler, many per second.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "core/hatalar.hpp"
#include "pdf_in/metin_bantlari.hpp"
#include "pdf_in/metin_paragraflari.hpp"
#include "pdf_in/metin_satirlari.hpp"
#include "pdf_in/metin_tablolari.hpp"
#include "pdf_in/pdf_metin_oku.hpp"
#include "tests/fuzz/fuzz_ortak.hpp"

namespace {

using namespace donusum;

// Hands out the input byte by byte. Once it is used up each read gives 0, so a word or rule begun
// near the end is still completed, with zeros.
struct Okuyucu {
  const std::uint8_t* p;
  std::size_t n;
  std::uint8_t bayt() { return n ? (--n, *p++) : 0; }
  // Ten bits in steps of 0.75: a high byte of 100 and low bits of 2 give 402, which is 301.5
  // points.
  double konum() { return (bayt() << 2 | (bayt() & 3)) * 0.75; }  // 0 .. 767 points
};

// Pieces that words are put together from, among them a soft hyphen, blanks, Arabic and Hebrew
// letters and a byte that is not UTF-8.
const char* const PARCALAR[] = {"a",  "Ş",  "-", "\xC2\xAD", " ", "12",
                                "\t", "ﺔﻴ", "א", "\xFF",     ".", "ör"};

// Builds one to four pages, fewer if the input runs out, and takes each through lines and tables
// before bands and paragraphs see them all together. The lists of lines and sizes grow in step,
// one entry a page, while nesneler is shared by the pages.
void duzen(Okuyucu& o) {
  const int sayfa_sayisi = 1 + o.bayt() % 4;
  std::vector<std::vector<PdfSatiri>> sayfalar;
  std::vector<SayfaBoyutu> boyutlar;
  std::vector<Block> nesneler;
  for (int s = 0; s < sayfa_sayisi && o.n; ++s) {
    std::vector<MetinKutusu> kutular;
    const int kelime = o.bayt() % 64;
    int satir = 0, blok = 0;
    for (int k = 0; k < kelime && o.n; ++k) {
      MetinKutusu m;
      const int parca = 1 + o.bayt() % 3;
      for (int i = 0; i < parca; ++i) m.metin += PARCALAR[o.bayt() % std::size(PARCALAR)];
      m.x0 = o.konum();
      m.x1 = m.x0 + o.bayt() % 80;
      m.ust = o.konum();
      m.alt = m.ust + o.bayt() % 20;
      m.boyut = o.bayt() % 24;
      m.bosluk_sonra = o.bayt() & 1;
      m.kalin = o.bayt() & 1;
      const std::uint8_t b = o.bayt();
      // The counters stay or rise by one, so line and block numbers do not fall from word to word,
      // except where the top bit gives -1. With b = 0x83 both counters rise and this word's line
      // is -1; the next word counts on from the raised values.
      satir += b & 1, blok += (b >> 1) & 1;
      m.satir = (b & 0x80) ? -1 : satir;
      m.blok = blok;
      // One font name for each byte of the text, or none at all when bit 2 is clear.
      for (std::size_t c = 0; c < m.metin.size() && (b & 4); ++c) m.font_adlari.push_back("F-Bold");
      kutular.push_back(std::move(m));
    }
    std::vector<Cizgi> cizgiler;
    const int cizgi = o.bayt() % 32;
    for (int c = 0; c < cizgi && o.n; ++c) {
      // Two ends and the coordinate they share: an odd byte next makes a horizontal rule, an even
      // one a vertical rule, with the smaller end first.
      const double a = o.konum(), b = o.konum(), u = o.konum();
      cizgiler.push_back(o.bayt() & 1 ? Cizgi{std::min(a, b), u, std::max(a, b), u}
                                      : Cizgi{u, std::min(a, b), u, std::max(a, b)});
    }
    std::vector<PdfSatiri> satirlar = metin_satirlari(std::move(kutular));
    metin_tablolari(satirlar, cizgiler, nesneler);
    sayfalar.push_back(std::move(satirlar));
    boyutlar.push_back({595.0, 842.0});
  }
  (void)metin_bantlari(sayfalar, boyutlar);
  const auto bloklar = metin_paragraflari(sayfalar, boyutlar, std::move(nesneler));
  // Each page must come back as one list of blocks, even when it holds no words.
  if (bloklar.size() != sayfalar.size()) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* veri, std::size_t boyut) {
  if (boyut == 0) return 0;
  if (veri[0] & 1) {
    const std::string_view pdf(reinterpret_cast<const char*>(veri) + 1, boyut - 1);
    try {
      (void)pdf_metin_oku(fuzz::girdi_dosyasi(pdf, ".pdf"), {}, {}, std::chrono::seconds(10));
    } catch (const DonusumHatasi&) {
    }
    return 0;
  }
  Okuyucu o{veri + 1, boyut - 1};
  duzen(o);
  return 0;
}
