#pragma once
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <pugixml.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "core/model.hpp"

namespace donusum {

class ZipArsivi;

// The relationships of one part: id → the name of the part it points to. External targets
// are left out.
using DocxIliskileri = std::map<std::string, std::string, std::less<>>;

// An XML part beside the main one, names with the usual prefixes, and its own relationships.
struct DocxParcasi {
  pugi::xml_document xml;
  DocxIliskileri iliskiler;
};

// An opened DOCX package: its main document part as an element tree whose names carry the
// usual prefixes whatever the file used ("w:" for WordprocessingML, transitional or strict,
// "r:" for relationships, "a:" for DrawingML; other namespaces never carry these), and the
// parts the main part's relationships point to.
class DocxPaketi {
 public:
  // Throws DocxHatasi when the file cannot be read, is no ZIP archive, has no main document
  // part, or that part is malformed XML or no WordprocessingML document.
  explicit DocxPaketi(const std::filesystem::path& yol);
  ~DocxPaketi();

  // The w:body element; an empty node when the document has no body.
  pugi::xml_node govde() const;
  // Every w:body element in order: a malformed document may hold several.
  std::vector<pugi::xml_node> govdeler() const;
  // The document elements of the styles and the numbering part (w:styles, w:numbering), with
  // the usual prefixes; empty nodes when the package has none. A malformed part gives what
  // parsed of it.
  pugi::xml_node stiller() const { return stiller_.document_element(); }
  pugi::xml_node numaralama() const { return numaralama_.document_element(); }

  // The bytes of the internal part that relationship `kimlik` of the main part points to, or
  // nullopt when there is no such relationship or part.
  std::optional<Bytes> iliskili_parca(std::string_view kimlik) const {
    return iliskili_parca(kimlik, iliskiler_);
  }
  // The same through the relationships of another part.
  std::optional<Bytes> iliskili_parca(std::string_view kimlik,
                                        const DocxIliskileri& iliskiler) const;
  // The main part's relationships.
  const DocxIliskileri& iliskiler() const { return iliskiler_; }
  // The XML part that relationship `kimlik` of the main part points to (a header or footer),
  // names with the usual prefixes; an empty document when there is none. A malformed part
  // gives what parsed of it.
  pugi::xml_document iliskili_xml(std::string_view kimlik) const;
  // The same part with its own relationships, which its pictures name.
  DocxParcasi iliskili_parcasi(std::string_view kimlik) const;
  // The footnotes (`dipnot`) or endnotes part the main part points to, with its
  // relationships; an empty document when there is none. A malformed part gives what parsed.
  DocxParcasi not_parcasi(bool dipnot) const;
  // The document settings part (w:settings), names with the usual prefixes; an empty
  // document when there is none. A malformed part gives what parsed of it.
  pugi::xml_document ayarlar() const;

 private:
  // The part of that name (matched in any letter case), or nullopt; throws DocxHatasi.
  std::optional<std::string> parca(std::string_view ad) const;
  // The part of that name with its relationships; what does not parse is left out.
  DocxParcasi yan_parca(const std::string& ad) const;

  std::unique_ptr<ZipArsivi> zip_;
  pugi::xml_document belge_;
  pugi::xml_document stiller_;
  pugi::xml_document numaralama_;
  DocxIliskileri iliskiler_;
  // Part names, empty when there are none.
  std::string dipnot_parcasi_, sonnot_parcasi_, ayar_parcasi_;
};

// The paragraphs (w:p) and tables (w:tbl) of a body or cell in order; content controls and
// custom XML around them count as their content.
std::vector<pugi::xml_node> blok_ogeleri(pugi::xml_node kap);
// Only the tables, or only the paragraphs, of blok_ogeleri.
std::vector<pugi::xml_node> alt_ogeler(pugi::xml_node kap, std::string_view ad);

// The runs a reader sees, in order: also those inside hyperlinks, smart tags, simple fields,
// content controls and inserted text; not those of deleted or moved-away text.
std::vector<pugi::xml_node> paragraf_runlari(pugi::xml_node p);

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

// The rows of a table and the cells of a row in order; a cell spanning several grid columns
// is given once.
std::vector<pugi::xml_node> tablo_satirlari(pugi::xml_node tbl);
std::vector<pugi::xml_node> satir_hucreleri(pugi::xml_node tr);

// Walks from `ilk` over its following siblings in document order, without recursion.
// `ziyaret(d)` returns the node to walk into (usually a child of d) before d's next sibling,
// or an empty node to go on with that sibling.
template <class Ziyaret>
void sirayla_gez(pugi::xml_node ilk, Ziyaret&& ziyaret) {
  std::vector<pugi::xml_node> yigin;  // where to go on at each level above
  for (pugi::xml_node d = ilk;;) {
    if (!d) {
      if (yigin.empty()) return;
      d = yigin.back();
      yigin.pop_back();
    } else if (const pugi::xml_node ic = ziyaret(d)) {
      yigin.push_back(d.next_sibling());
      d = ic;
    } else {
      d = d.next_sibling();
    }
  }
}

// The elements of that name anywhere below `kok`, in document order.
std::vector<pugi::xml_node> torunlar(pugi::xml_node kok, std::string_view ad);

// A measure in points from an attribute: a plain number in `birim` points, or a number with a
// unit (pt, in, cm, mm, pc); none when missing or no finite number.
std::optional<double> docx_olcusu(pugi::xml_attribute nitelik, double birim);
// The same from a text (a value of a VML style, say).
std::optional<double> docx_olcusu(std::string_view metin, double birim);

}  // namespace donusum
