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
