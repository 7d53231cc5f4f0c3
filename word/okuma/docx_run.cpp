#include "word/okuma/docx_run.hpp"

#include <charconv>

#include "word/okuma/docx_paketi.hpp"
#include "word/okuma/docx_sembol.hpp"

namespace donusum {
namespace {

bool bosluk(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// The text of a w:t: Word drops white space at both ends unless it is preserved, and shows a
// line end inside the text as a space.
std::string t_metni(pugi::xml_node t) {
  std::string s;
  for (const pugi::xml_node cocuk : t.children())
    if (cocuk.type() == pugi::node_pcdata || cocuk.type() == pugi::node_cdata) s += cocuk.value();
  if (!bosluk_korunur(t)) {
    std::size_t bas = 0, son = s.size();
    while (bas < son && bosluk(s[bas])) ++bas;
    while (son > bas && bosluk(s[son - 1])) --son;
    s = s.substr(bas, son - bas);
  }
  for (char& c : s)
    if (c == '\n' || c == '\r') c = ' ';
  return s;
}

std::string sembol(pugi::xml_node sym) {
  std::string_view kod = sym.attribute("w:char").value();
  unsigned deger = 0;
  if (kod.empty() ||
      std::from_chars(kod.data(), kod.data() + kod.size(), deger, 16).ptr !=
          kod.data() + kod.size() ||
      deger == 0 || deger > 0x10FFFF || (deger >= 0xD800 && deger <= 0xDFFF))
    return {};
  return sembol_karakteri(sym.attribute("w:font").value(), deger);
}

// The chosen branch of an mc:AlternateContent.
pugi::xml_node secenek(pugi::xml_node ac) {
  if (const pugi::xml_node c = ac.child("mc:Choice")) return c;
  return ac.child("mc:Fallback");
}

// Pictures and text boxes inside a drawing, picture or object of the run, in document order.
void gomulu_topla(pugi::xml_node kok, std::vector<RunParcasi>& sonuc) {
  const auto ic = [](pugi::xml_node d) {
    return std::string_view(d.name()) == "mc:AlternateContent" ? secenek(d).first_child()
                                                               : d.first_child();
  };
  sirayla_gez(ic(kok), [&](pugi::xml_node d) {
    const std::string_view ad = d.name();
    if (ad == "w:txbxContent") {
      sonuc.push_back({RunParcaTuru::metin_kutusu, {}, d});
    } else if (ad == "a:blip") {
      if (const std::string_view id = d.attribute("r:embed").value(); !id.empty())
        sonuc.push_back({RunParcaTuru::resim, std::string(id), d});
    } else if (ad == "v:imagedata") {
      std::string_view id = d.attribute("r:id").value();
      if (id.empty()) id = d.attribute("o:relid").value();
      if (!id.empty()) sonuc.push_back({RunParcaTuru::resim, std::string(id), d});
    } else {
      return ic(d);
    }
    return pugi::xml_node();
  });
}

void metin_ekle(std::vector<RunParcasi>& sonuc, std::string_view metin) {
  if (metin.empty()) return;
  if (sonuc.empty() || sonuc.back().tur != RunParcaTuru::metin)
    sonuc.push_back({RunParcaTuru::metin, {}, {}});
  sonuc.back().metin += metin;
}

}  // namespace

bool bosluk_korunur(pugi::xml_node oge) {
  // Real files set it on w:t; a hostile one may nest deeply, so look only a short way up,
  // then at the document element.
  int adim = 0;
  for (pugi::xml_node n = oge; n && n.type() == pugi::node_element; n = n.parent()) {
    if (const pugi::xml_attribute a = n.attribute("xml:space"))
      return std::string_view(a.value()) == "preserve";
    if (++adim == 32) break;
  }
  const pugi::xml_node kok = oge.root().first_child();
  if (const pugi::xml_attribute a = kok.attribute("xml:space"))
    return std::string_view(a.value()) == "preserve";
  return false;
}

std::vector<RunParcasi> run_parcalari(pugi::xml_node r, std::string_view font) {
  std::vector<RunParcasi> sonuc;
  const bool sembollu = sembol_fontu_mu(font);
  sirayla_gez(r.first_child(), [&](pugi::xml_node d) {
    const std::string_view ad = d.name();
    if (ad == "w:t") {
      const std::string metin = t_metni(d);
      metin_ekle(sonuc, sembollu ? sembol_metni(font, metin) : metin);
    } else if (ad == "w:tab" || ad == "w:ptab") {
      metin_ekle(sonuc, "\t");
    } else if (ad == "w:cr") {
      metin_ekle(sonuc, "\n");
    } else if (ad == "w:br") {
      if (std::string_view(d.attribute("w:type").value()) == "page")
        sonuc.push_back({RunParcaTuru::sayfa_sonu, {}, {}});
      else
        metin_ekle(sonuc, "\n");
    } else if (ad == "w:noBreakHyphen") {
      // A plain hyphen: U+2011 is missing from Liberation Sans, so it would print as a gap.
      metin_ekle(sonuc, "-");
    } else if (ad == "w:softHyphen") {
      // Shown only where the line breaks, as the soft hyphen character is.
      metin_ekle(sonuc, "\u00AD");
    } else if (ad == "w:footnoteReference" || ad == "w:endnoteReference") {
      // A mark of the author's own follows in the run's text instead of the number.
      const std::string_view ozel = d.attribute("w:customMarkFollows").value();
      RunParcasi atif{
          ad == "w:footnoteReference" ? RunParcaTuru::dipnot : RunParcaTuru::sonnot, {}, d};
      atif.ozel_isaret = ozel == "1" || ozel == "true" || ozel == "on";
      sonuc.push_back(std::move(atif));
    } else if (ad == "w:footnoteRef" || ad == "w:endnoteRef") {
      sonuc.push_back({RunParcaTuru::not_isareti, {}, {}});
    } else if (ad == "w:sym") {
      metin_ekle(sonuc, sembol(d));
    } else if (ad == "w:ruby") {
      // The base text shows; the phonetic guide above it is left out.
      return d.child("w:rubyBase").first_child();
    } else if (ad == "w:r" && d.parent().name() == std::string_view("w:rubyBase")) {
      return d.first_child();
    } else if (ad == "w:drawing" || ad == "w:pict" || ad == "w:object" ||
               ad == "mc:AlternateContent") {
      gomulu_topla(d, sonuc);
    }
    return pugi::xml_node();
  });
  return sonuc;
}

}  // namespace donusum
