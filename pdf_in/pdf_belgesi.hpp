#pragma once
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/hatalar.hpp"
#include "core/model.hpp"

namespace donusum {

// A page that takes longer than this to render or to read is given up.
inline constexpr std::chrono::seconds SAYFA_SURE_SINIRI{20};

// Page size in points, as the page is shown (its rotation applied).
struct SayfaBoyutu {
  double genislik = 0.0;
  double yukseklik = 0.0;
};

enum class PikselBicimi { rgb, rgba, bgra, gri };

// A rendered page: rows of `satir_adimi` bytes, the first `genislik` × channels of each used.
struct SayfaResmi {
  int genislik = 0;
  int yukseklik = 0;
  PikselBicimi bicim = PikselBicimi::rgb;
  std::size_t satir_adimi = 0;
  std::vector<std::uint8_t> pikseller;
};

// One word of a page's text. Lengths in points from the page's top-left corner.
struct MetinKutusu {
  std::string metin;  // UTF-8
  double x0 = 0.0, x1 = 0.0, ust = 0.0, alt = 0.0;
  double boyut = 0.0;  // font size; 0 when unknown
  // One per character, or one for all its characters when they share the font; empty when
  // unknown.
  std::vector<std::string> font_adlari;
  bool bosluk_sonra = false;         // the text puts a blank after this word
  bool kalin = false, egik = false;  // the font's flags of its first character
  bool alti_cizili = false;          // a drawn rule runs just under it
  int satir = -1;  // the renderer's line of it, counted in reading order; -1 when unknown
  int blok = -1;   // the renderer's block (a column's piece) of it, likewise
  // Quarter turns of its writing direction clockwise from left to right; its box is then the
  // one it has on the page turned back by as many (the page's width and height swapped when odd).
  int yon = 0;
};

// The font name of the word's character `i` (counted in code points), or none.
const std::string* karakter_fontu(const MetinKutusu& k, std::size_t i);

// A straight horizontal or vertical rule drawn on a page, in points from its top-left corner:
// from (x0, y0) to (x1, y1), x0 <= x1 and y0 <= y1, one pair equal.
struct Cizgi {
  double x0 = 0.0, y0 = 0.0, x1 = 0.0, y1 = 0.0;
};

// A raster picture drawn on a page: its box in points from the page's top-left corner, and
// either the JPEG bytes of its stream as they are or its pixels; neither for a background
// (arka_plan_mi).
struct CizilenResim {
  double x0 = 0.0, ust = 0.0, x1 = 0.0, alt = 0.0;
  Bytes jpeg;
  SayfaResmi pikseller;  // empty when `jpeg` holds it
};

// A picture larger than this share of its page lies under the text (a background), no block.
inline constexpr double ARKA_PLAN_ORANI = 0.8;

// Whether a picture drawn over this box of a page of this size is its background; one rule for
// the reader, which leaves such pictures undecoded, and for the road that places pictures.
inline bool arka_plan_mi(double x0, double ust, double x1, double alt, const SayfaBoyutu& boyut) {
  return (x1 - x0) * (alt - ust) > ARKA_PLAN_ORANI * boyut.genislik * boyut.yukseklik;
}

// A page's words with counts of its characters that the words alone do not tell.
struct SayfaMetni {
  std::vector<MetinKutusu> kutular;
  std::size_t gorunur = 0;     // characters drawn visibly
  std::size_t gorunmez = 0;    // characters drawn invisible (text render mode 3), as OCR layers are
  std::size_t okunamayan = 0;  // characters without a Unicode value, given as U+FFFD
  std::vector<Cizgi> cizgiler;         // the rules drawn on it (stroked lines, thin filled boxes)
  std::vector<CizilenResim> resimler;  // its pictures in the order they are drawn
};

// A page stopped when its time bound (its own or the document's) ran out; `sayfa` from 0.
class SayfaSuresiDoldu : public PdfHatasi {
 public:
  SayfaSuresiDoldu(int sayfa_, const std::string& mesaj) : PdfHatasi(mesaj), sayfa(sayfa_) {}
  int sayfa;
};

// An open PDF document of some renderer; closed when destroyed. Every call may throw
// PdfHatasi; page indices count from 0.
class PdfBelgesi {
 public:
  virtual ~PdfBelgesi() = default;
  virtual int sayfa_sayisi() const = 0;
  // Pages shown from now on stop at `son` at the latest, throwing SayfaSuresiDoldu.
  virtual void sure_sonu_koy(std::chrono::steady_clock::time_point son) = 0;
  virtual SayfaBoyutu sayfa_boyutu(int sayfa) const = 0;
  // Renders at `olcek` pixels per point on white paper.
  virtual SayfaResmi ciz(int sayfa, double olcek) const = 0;
  // The page's words in the renderer's reading order.
  virtual std::vector<MetinKutusu> metin_kutulari(int sayfa) const = 0;
  // The page's words with its character counts; a renderer that counts nothing gives zeros.
  virtual SayfaMetni sayfa_metni(int sayfa) const {
    SayfaMetni m;
    m.kutular = metin_kutulari(sayfa);
    return m;
  }
  // Whether sayfa_metni gives the pages' pictures too (off at first: they cost decoding).
  virtual void resimleri_topla(bool evet) { (void)evet; }
  // Called by sayfa_metni with the bytes of a picture's pixels before it decodes them (it may
  // wait there); none when empty.
  virtual void resim_bekcisi_koy(std::function<void(std::int64_t bayt)> bekci) { (void)bekci; }
};

// Makes the renderer's shared state ready (its settings, its silent error reporting, the
// colour profiles every page shares), once for all threads; pdf_ac calls it too.
void pdf_okuyucuyu_hazirla();

// Opens the document held in `veri` (which must outlive it). Throws PdfHatasi for no PDF, a
// damaged one that cannot be repaired, or one that needs a password.
// Defined twice, and the link chooses: by poppler_belgesi.cpp in the tests and in the reader
// module, by program/pdf_okuyucu_yukleyici.cpp (which loads that module) in the program.
std::unique_ptr<PdfBelgesi> pdf_ac(std::shared_ptr<const Bytes> veri);

// Reads the file at `yol` whole and opens it.
std::unique_ptr<PdfBelgesi> pdf_ac(const std::filesystem::path& yol);

// The whole file; throws PdfHatasi when it cannot be read.
Bytes dosya_oku(const std::filesystem::path& yol);

}  // namespace donusum
