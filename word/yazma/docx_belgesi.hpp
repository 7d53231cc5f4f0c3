#pragma once
#include <deque>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <variant>
#include <vector>

#include "core/model.hpp"

// A WordprocessingML document under construction and its package. Lengths are points; they
// are rounded to the file's twentieths of a point, half-points and EMU only when saved.
namespace donusum {

enum class DocxHiza { sol, orta, sag, iki_yana };

struct DocxSatirSonu {};
struct DocxSayfaSonu {};
struct DocxSekme {};
// An inline picture of a media part; sizes in points.
struct DocxResim {
  std::string iliski;
  double genislik = 0.0;
  double yukseklik = 0.0;
};
// A field with its instruction (" PAGE ") and the value shown until the field is updated.
struct DocxAlan {
  std::string komut;
  std::string deger;
};
using DocxRunOgesi =
    std::variant<std::string, DocxSatirSonu, DocxSayfaSonu, DocxSekme, DocxResim, DocxAlan>;

// A run; unset properties are not written and come from the paragraph style.
struct DocxRun {
  std::vector<DocxRunOgesi> ogeler;
  std::optional<std::string> font;
  std::optional<double> punto;
  std::optional<bool> kalin;
  std::optional<bool> italik;
  std::optional<bool> alti_cizili;

  // Text; tabs become tab items and carriage returns or line feeds line breaks.
  void metin_ekle(std::string_view metin);
  void satir_sonu_ekle() { ogeler.emplace_back(DocxSatirSonu{}); }
  void sayfa_sonu_ekle() { ogeler.emplace_back(DocxSayfaSonu{}); }
};

struct DocxParagraf {
  std::optional<DocxHiza> hiza;
  std::optional<double> sol_girinti;
  std::optional<double> sag_girinti;
  std::optional<double> ilk_satir_girintisi;  // negative: hanging indent
  std::optional<double> once;
  std::optional<double> sonra;
  std::optional<double> tam_satir_araligi;  // fixed line pitch
  // Tab stops: the kind as Word names it ("center", "right") and the position in points.
  std::vector<std::pair<std::string, double>> sekmeler;
  std::vector<DocxRun> runlar;

  DocxRun& run_ekle(std::string_view metin = {});
};

struct DocxHucre;

// A table of fixed grid; a merged cell stands once in its row and covers `kapsam` columns.
struct DocxTablo {
  bool sabit_duzen = false;
  std::vector<double> sutun_genislikleri;
  std::optional<std::string> stil;  // style name, e.g. "Table Grid"
  bool kenarsiz = false;            // every border of the table itself set to none
  std::vector<std::vector<DocxHucre>> satirlar;

  // The cell covering grid column `sutun` of row `satir`. Throws DocxHatasi out of range.
  DocxHucre& hucre(int satir, int sutun);
  // Merges grid columns `ilk` to `son` of one row into the cell of `ilk`.
  void birlestir(int satir, int ilk, int son);
};

using DocxOge = std::variant<DocxParagraf, DocxTablo>;

// Body, header, footer or cell: paragraphs and tables in order. References stay valid while
// items are appended.
struct DocxKap {
  std::deque<DocxOge> ogeler;

  DocxParagraf& paragraf_ekle();
  // A table of empty cells, each holding one empty paragraph.
  DocxTablo& tablo_ekle(int satir, int sutun);
};

struct DocxHucre : DocxKap {
  std::optional<double> genislik;
  int kapsam = 1;

  // The first paragraph; a cell always has one.
  DocxParagraf& ilk_paragraf();
};

struct DocxStil {
  std::optional<std::string> font;
  std::optional<double> punto;
};

struct DocxBolum {
  double sayfa_genisligi = 595.3;  // A4
  double sayfa_yuksekligi = 841.9;
  double sol = 72.0;
  double sag = 72.0;
  double ust = 72.0;
  double alt = 72.0;
  bool yatay = false;
  bool ilk_sayfa_farkli = false;  // page 1 has a header and footer of its own
};

// A blank document: one section (A4 portrait) with a header and a footer (and, when asked, a
// header and footer of the first page), the default
// paragraph style "Normal" and the table style "Table Grid".
class DocxBelge {
 public:
  DocxBelge();

  DocxKap govde;
  DocxKap baslik;
  DocxKap altlik;
  // The first page's header and footer, written only when bolum.ilk_sayfa_farkli is set.
  DocxKap ilk_baslik;
  DocxKap ilk_altlik;
  DocxBolum bolum;

  // The style of that name. Throws DocxHatasi for a style the document does not have.
  DocxStil& stil(std::string_view ad);

  // Adds the picture to the run, `genislik` points wide and `yukseklik` high, a side not
  // given following the aspect, or at one point per pixel. Throws DocxHatasi for bytes that
  // are no PNG, JPEG, GIF or BMP image.
  void resim_ekle(DocxRun& run, const Bytes& veri, std::optional<double> genislik = {},
                  std::optional<double> yukseklik = {});

  // The package bytes. Throws DocxHatasi for a length that is no finite number.
  std::string paket() const;
  // Writes the package through guvenli_yaz.
  void kaydet(const std::filesystem::path& yol) const;

 private:
  struct Medya {
    std::string ad;  // "image3.png"
    Bytes veri;
  };
  std::map<std::string, DocxStil, std::less<>> stiller_;
  std::vector<Medya> medya_;
  std::unordered_map<std::size_t, std::vector<std::size_t>> medya_ozeti_;  // hash → media
};

}  // namespace donusum
