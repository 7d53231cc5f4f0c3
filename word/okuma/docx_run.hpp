#pragma once
#include <pugixml.hpp>
#include <string>
#include <string_view>
#include <vector>

// What a run of WordprocessingML shows, in reading order.
namespace donusum {

// dipnot and sonnot: a footnote or endnote reference, whose mark the reader gives;
// not_isareti: the place of a note's own mark in its text (w:footnoteRef, w:endnoteRef).
enum class RunParcaTuru { metin, sayfa_sonu, resim, metin_kutusu, dipnot, sonnot, not_isareti };

struct RunParcasi {
  RunParcaTuru tur = RunParcaTuru::metin;
  std::string metin;  // metin: the text; resim: the picture's relationship id
  // metin_kutusu: the w:txbxContent element; resim: the a:blip or v:imagedata; dipnot,
  // sonnot: the reference element.
  pugi::xml_node kap;
  bool ozel_isaret = false;  // dipnot, sonnot: a mark of the author's own follows as text
};

// The run's items: text (tabs as "\t", line breaks as "\n", hyphens and symbols as the
// characters Word shows, white space as xml:space asks), page breaks, embedded pictures
// (DrawingML and VML) and text boxes. Of an mc:AlternateContent only the first choice is
// read, or the fallback when it has none. `font` is the run's font, which decides how
// private-use codes of symbol fonts read. Walks iteratively, so no nesting exhausts the stack.
std::vector<RunParcasi> run_parcalari(pugi::xml_node r, std::string_view font = {});

// Whether white space in this element's text is kept (xml:space="preserve" on it or the
// nearest ancestor that sets it).
bool bosluk_korunur(pugi::xml_node oge);

}  // namespace donusum
