#pragma once
#include <optional>
#include <pugixml.hpp>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "word/okuma/docx_paketi.hpp"
#include "word/okuma/docx_tablo.hpp"

// Formatting as Word shows it: the document defaults, the paragraph style chain (w:basedOn,
// the default paragraph style when a paragraph names none), a numbering level, the character
// style chain and direct formatting.
namespace donusum {

// A paragraph's line spacing: a length in points (rule exact or at least) or a multiple of
// single lines.
struct DocxSatirAraligi {
  bool uzunluk = false;
  double deger = 0.0;
};

// The paragraph properties one w:pPr sets; absent where it sets none.
struct DocxParagrafBicimi {
  std::optional<std::string> hiza;  // w:jc value
  std::optional<bool> once_sayfa_sonu;
  std::optional<double> sol, sag, ilk_satir;  // points; hanging indent negative
  std::optional<double> once, sonra;
  // w:beforeAutospacing, w:afterAutospacing: the spacing of web pages, which overrides the
  // lengths.
  std::optional<bool> once_otomatik, sonra_otomatik;
  std::optional<DocxSatirAraligi> satir_araligi;
  std::optional<int> num_id, ilvl;       // w:numPr; a numId of 0 removes numbering
  std::optional<bool> baglamsal_aralik;  // w:contextualSpacing
};
DocxParagrafBicimi ppr_bicimi(pugi::xml_node ppr);
// The properties a paragraph sets itself; its style and the document defaults do not count.
inline DocxParagrafBicimi paragraf_bicimi(pugi::xml_node p) { return ppr_bicimi(p.child("w:pPr")); }

// The run properties one w:rPr sets; any underline kind but "none" counts as underlined.
struct DocxRunBicimi {
  std::optional<bool> kalin;
  std::optional<bool> italik;
  std::optional<bool> alti_cizili;
  std::optional<double> punto;
  std::optional<std::string> font;  // w:rFonts; empty when only a theme font is named
  std::optional<bool> gizli;        // w:vanish: hidden text, a toggle like bold
  std::optional<bool> hep_gizli;    // w:specVanish: hidden whatever the other layers say
  std::optional<bool> buyuk_harf;   // w:caps or w:smallCaps, a toggle like bold
  std::optional<std::string> dil;   // w:lang, e.g. "tr-TR"
};
DocxRunBicimi rpr_bicimi(pugi::xml_node rpr);
// A run's own properties.
inline DocxRunBicimi run_bicimi(pugi::xml_node r) { return rpr_bicimi(r.child("w:rPr")); }

// A measure in points from an attribute: a plain number in `birim` points, or a number with a
// unit (pt, in, cm, mm, pc); none when missing or no finite number.
std::optional<double> docx_olcusu(pugi::xml_attribute nitelik, double birim);
// The same from a text (a value of a VML style, say).
std::optional<double> docx_olcusu(std::string_view metin, double birim);

// A paragraph's list membership: its list (w:numId, 0 for none) and level, from the
// paragraph or its style.
struct ParagrafNumarasi {
  int num_id = 0;
  std::optional<int> ilvl;
  std::string stil;  // the paragraph's style id
};

// A run's formatting after every layer.
struct EtkinRun {
  bool kalin = false;
  bool italik = false;
  bool alti_cizili = false;
  std::optional<double> punto;  // none when no layer sets a size
  std::string font;
  bool gizli = false;       // hidden text: Word neither shows nor prints it
  bool buyuk_harf = false;  // shown in capitals
  bool turkce = false;      // the run's language is Turkish or Azerbaijani (dotted capital İ)
};

// What a table style gives the paragraphs of one cell: its own properties with those of the
// cell's regions (w:tblStylePr) over them.
struct TabloKatmani {
  DocxParagrafBicimi paragraf;
  DocxRunBicimi run;
};

class DocxStilleri {
 public:
  // From the w:styles element, which must outlive the object; an empty node gives a
  // document without styles. Chains of w:basedOn that loop or run longer than any real file
  // are cut.
  explicit DocxStilleri(pugi::xml_node stiller);

  ParagrafNumarasi numara(pugi::xml_node p) const;
  // The table style's layer for a cell of the regions `bolgeler`, of the table style
  // `tablo_stili` (the default table style where it is empty or unknown).
  TabloKatmani tablo_katmani(std::string_view tablo_stili, TabloBolgeleri bolgeler) const;
  // The paragraph's properties: its own, then those of `seviye_ppr` (the pPr of its
  // numbering level, may be empty), then its style chain, then the layer of the table cell
  // it stands in (none outside tables), then the defaults.
  DocxParagrafBicimi paragraf(pugi::xml_node p, pugi::xml_node seviye_ppr = {},
                              const TabloKatmani* tablo = nullptr) const;
  // A run of a paragraph of style `paragraf_stili`. Bold, italic and hidden are toggles: set
  // in a style they switch what the layers below give; set on the run they are absolute.
  EtkinRun run(pugi::xml_node r, std::string_view paragraf_stili,
               const TabloKatmani* tablo = nullptr) const;
  // The formatting of the paragraph mark, which a list label takes: the mark's own
  // properties, then the level's `seviye_rpr` (may be empty), then the paragraph style
  // chain, the table cell's layer and the defaults.
  EtkinRun etiket(pugi::xml_node p, std::string_view paragraf_stili, pugi::xml_node seviye_rpr,
                  const TabloKatmani* tablo = nullptr) const;
  // The list (w:numId) that a numbering style names, following its chain.
  std::optional<int> stil_numarasi(std::string_view stil) const;

 private:
  struct Stil {
    DocxParagrafBicimi paragraf;  // the chain's properties merged, nearest first
    DocxRunBicimi run;
    std::vector<TabloKatmani> bolgeler;  // per TabloBolgesi; empty when the chain has none
  };
  struct Ham {
    std::string_view temel;  // w:basedOn
    pugi::xml_node stil, ppr, rpr;
  };
  // The style's chain merged; nullptr for an id the file does not define.
  const Stil* bul(std::string_view id) const;
  Stil zincir(std::string_view id) const;
  const Stil* tablo(std::string_view id) const;

  // The styles as the file gives them, by id (views into the styles part, which outlives the
  // object); a chain is merged when first asked for, as a document uses few of its styles.
  std::unordered_map<std::string_view, Ham> ham_;
  mutable std::unordered_map<std::string_view, Stil> stiller_;
  std::string varsayilan_paragraf_;
  std::string varsayilan_karakter_;
  std::string varsayilan_tablo_;
  DocxParagrafBicimi varsayilan_ppr_;
  DocxRunBicimi varsayilan_rpr_;
};

}  // namespace donusum
