#include "word/docx_bolum.hpp"

#include <cmath>
#include <optional>
#include <string>
#include <string_view>

#include "core/metin.hpp"
#include "word/docx_paketi.hpp"

namespace donusum {
namespace {

constexpr double TWIP = 1.0 / 20.0;
// Any non-empty value asks for the page number; this is the one the system writes.
constexpr std::string_view SAYFA_NUMARASI_DEGERI = "BSP";
// A PAGE field's place in a footer while it is converted: its last shown value stands
// between the two marks, private-use characters that no document text holds there.
constexpr std::string_view ALAN_BASI = "\xEE\x80\x80";  // U+E000
constexpr std::string_view ALAN_SONU = "\xEE\x80\x81";  // U+E001

bool acik(pugi::xml_node oge) {
  if (!oge) return false;
  const std::string_view v = oge.attribute("w:val").value();
  return !(v == "0" || v == "false" || v == "off");
}

// Whether a field instruction is PAGE (not PAGEREF or NUMPAGES), switches allowed.
bool sayfa_alani_mi(std::string_view komut) {
  komut = kirp(komut);
  const std::size_t son = komut.find_first_of(" \t\\");
  const std::string_view ad = komut.substr(0, son);
  return ad.size() == 4 && (ad[0] | 0x20) == 'p' && (ad[1] | 0x20) == 'a' &&
         (ad[2] | 0x20) == 'g' && (ad[3] | 0x20) == 'e';
}

std::string isaretli(std::string_view deger) {
  return std::string(ALAN_BASI) + std::string(deger) + std::string(ALAN_SONU);
}

pugi::xml_node isaret_koy(pugi::xml_node run, pugi::xml_node yer, bool once,
                          std::string_view deger) {
  pugi::xml_node t = !yer  ? run.append_child("w:t")
                     : once ? run.insert_child_before("w:t", yer)
                            : run.insert_child_after("w:t", yer);
  t.append_attribute("xml:space") = "preserve";
  t.text().set(isaretli(deger).c_str());
  return t;
}

// Puts marks around every PAGE field of a footer part, its shown value replaced by one text
// between them: simple fields, and complex fields within one paragraph.
void sayfa_alanlarini_isaretle(pugi::xml_node kok) {
  for (pugi::xml_node alan : torunlar(kok, "w:fldSimple")) {
    if (!sayfa_alani_mi(alan.attribute("w:instr").value())) continue;
    std::string deger;
    for (const pugi::xml_node t : torunlar(alan, "w:t")) deger += t.text().get();
    while (alan.first_child()) alan.remove_child(alan.first_child());
    isaret_koy(alan.append_child("w:r"), {}, false, deger);
  }
  for (const pugi::xml_node p : torunlar(kok, "w:p")) {
    int derinlik = 0;
    std::string komut;
    bool ayrildi = false;
    pugi::xml_node isaret;  // the mark's text while the shown value is collected
    std::string deger;
    for (pugi::xml_node run : paragraf_runlari(p)) {
      for (pugi::xml_node c = run.first_child(); c;) {
        const pugi::xml_node sonraki = c.next_sibling();
        const std::string_view ad = c.name();
        if (ad == "w:fldChar") {
          const std::string_view tur = c.attribute("w:fldCharType").value();
          if (tur == "begin") {
            if (++derinlik == 1) {
              komut.clear();
              ayrildi = false;
            }
          } else if (tur == "separate" && derinlik == 1) {
            ayrildi = true;
            if (sayfa_alani_mi(komut)) {
              deger.clear();
              isaret = isaret_koy(run, c, false, "");
            }
          } else if (tur == "end" && derinlik > 0) {
            if (--derinlik == 0) {
              if (!ayrildi && sayfa_alani_mi(komut)) isaret_koy(run, c, true, "");
              if (isaret) isaret.text().set(isaretli(deger).c_str());
              isaret = {};
            }
          }
        } else if (ad == "w:instrText" && derinlik == 1) {
          komut += c.text().get();
        } else if (isaret && c != isaret && (ad == "w:t" || ad == "w:tab")) {
          deger += ad == "w:t" ? c.text().get() : "\t";
          run.remove_child(c);
        }
        c = sonraki;
      }
    }
  }
}

void isaretleri_kaldir(std::string& metin, bool deger_kalsin) {
  for (std::size_t bas = metin.find(ALAN_BASI); bas != std::string::npos;
       bas = metin.find(ALAN_BASI, bas)) {
    const std::size_t son = metin.find(ALAN_SONU, bas);
    if (son == std::string::npos) {
      metin.erase(bas, ALAN_BASI.size());
      continue;
    }
    if (deger_kalsin) {
      metin.erase(son, ALAN_SONU.size());
      metin.erase(bas, ALAN_BASI.size());
    } else {
      metin.erase(bas, son + ALAN_SONU.size() - bas);
    }
  }
}

// Band flows hold text only: pictures (whose relationships belong to the band's part) and
// page breaks go; a PAGE field still marked shows its last value.
void bant_temizle(std::vector<Block>& bloklar) {
  std::erase_if(bloklar, [](const Block& b) {
    return std::holds_alternative<Image>(b) || std::holds_alternative<PageBreak>(b);
  });
  for (Block& b : bloklar) {
    if (auto* p = std::get_if<Paragraph>(&b)) {
      for (Segment& s : p->segs) isaretleri_kaldir(s.text, true);
      std::erase_if(p->segs, [](const Segment& s) { return s.text.empty(); });
    } else if (auto* t = std::get_if<Table>(&b)) {
      for (TableRow& r : t->rows)
        for (Cell& c : r.cells) bant_temizle(c);
    }
  }
}

bool metin_var(const std::vector<Block>& bloklar) {
  for (const Block& b : bloklar) {
    if (const auto* p = std::get_if<Paragraph>(&b)) {
      for (const Segment& s : p->segs)
        if (!kirp(s.text).empty()) return true;
    } else if (const auto* t = std::get_if<Table>(&b)) {
      for (const TableRow& r : t->rows)
        for (const Cell& c : r.cells)
          if (metin_var(c)) return true;
    }
  }
  return false;
}

// The page number of a footer: the first marked PAGE field in a top-level paragraph after
// which the footer holds no more text. Its paragraph goes; the text before the field is the
// number's prefix.
void sayfa_numarasi_al(Band& bant) {
  for (std::size_t i = 0; i < bant.blocks.size(); ++i) {
    auto* p = std::get_if<Paragraph>(&bant.blocks[i]);
    if (!p) continue;
    std::string metin;
    for (const Segment& s : p->segs) metin += s.text;
    const std::size_t bas = metin.find(ALAN_BASI);
    if (bas == std::string::npos) continue;
    const std::size_t son = metin.find(ALAN_SONU, bas);
    if (son == std::string::npos) return;
    std::string kalan = metin.substr(son + ALAN_SONU.size());
    isaretleri_kaldir(kalan, true);
    if (!kirp(kalan).empty() ||
        metin_var({bant.blocks.begin() + static_cast<std::ptrdiff_t>(i) + 1, bant.blocks.end()}))
      return;
    std::string on = metin.substr(0, bas);
    isaretleri_kaldir(on, true);
    const std::size_t ilk = on.find_first_not_of(" \t\n");
    on.erase(0, ilk == std::string::npos ? on.size() : ilk);
    bant.blocks.erase(bant.blocks.begin() + static_cast<std::ptrdiff_t>(i));
    bant.attrs.emplace_back("pageNumber-spec", std::string(SAYFA_NUMARASI_DEGERI));
    if (!on.empty()) bant.attrs.emplace_back("pageNumber-foreStr", std::move(on));
    return;
  }
}

// The relationship id of the band of that kind and type, inherited from earlier sections
// when the last one names none.
std::string bant_kimligi(const std::vector<pugi::xml_node>& bolumler, const char* oge,
                         std::string_view tur) {
  for (auto it = bolumler.rbegin(); it != bolumler.rend(); ++it)
    for (const pugi::xml_node ref : it->children(oge)) {
      std::string_view t = ref.attribute("w:type").value();
      if (t.empty()) t = "default";
      if (t == tur) return ref.attribute("r:id").value();
    }
  return {};
}

void sayfa_duzeni(pugi::xml_node sect, Document& belge) {
  const pugi::xml_node mar = sect.child("w:pgMar");
  for (auto [ad, alan] : {std::pair{"w:left", &belge.margins.left},
                          std::pair{"w:right", &belge.margins.right},
                          std::pair{"w:top", &belge.margins.top},
                          std::pair{"w:bottom", &belge.margins.bottom}})
    // A negative top or bottom margin only keeps the text from moving with the band.
    if (const auto deger = docx_olcusu(mar.attribute(ad), TWIP)) *alan = std::fabs(*deger);
  const pugi::xml_node boy = sect.child("w:pgSz");
  const auto w = docx_olcusu(boy.attribute("w:w"), TWIP);
  const auto h = docx_olcusu(boy.attribute("w:h"), TWIP);
  const std::string_view yon = boy.attribute("w:orient").value();
  belge.orientation = yon == "landscape" || (yon.empty() && w && h && *w > *h) ? 2 : 1;
}

}  // namespace

std::vector<pugi::xml_node> bolumler(pugi::xml_node govde) {
  std::vector<pugi::xml_node> sonuc;
  for (const pugi::xml_node s : torunlar(govde, "w:sectPr"))
    if (std::string_view(s.parent().name()) == "w:pPr" &&
        std::string_view(s.parent().parent().name()) == "w:p")
      sonuc.push_back(s);
  if (const pugi::xml_node son = govde.child("w:sectPr")) sonuc.push_back(son);
  return sonuc;
}

bool yeni_sayfada_baslar(pugi::xml_node sect) {
  const std::string_view tur = sect.child("w:type").attribute("w:val").value();
  return tur != "continuous" && tur != "nextColumn";
}

void bolum_oku(const DocxPaketi& paket, const DocxKapCevirici& cevir, Document& belge) {
  const pugi::xml_node sect = paket.govde().child("w:sectPr");
  if (!sect) return;
  const std::vector<pugi::xml_node> hepsi = bolumler(paket.govde());
  sayfa_duzeni(sect, belge);
  const bool ilk_sayfa = acik(sect.child("w:titlePg"));
  for (const bool ust : {true, false}) {
    const char* oge = ust ? "w:headerReference" : "w:footerReference";
    std::vector<Band>& bantlar = ust ? belge.headers : belge.footers;
    const auto bant = [&](std::string_view tur) -> std::optional<Band> {
      const std::string kimlik = bant_kimligi(hepsi, oge, tur);
      if (kimlik.empty()) return std::nullopt;
      const pugi::xml_document parca = paket.iliskili_xml(kimlik);
      const pugi::xml_node kok = parca.document_element();
      if (!kok) return std::nullopt;
      if (!ust) sayfa_alanlarini_isaretle(kok);
      Band b;
      b.blocks = cevir(kok);
      if (!ust) sayfa_numarasi_al(b);
      bant_temizle(b.blocks);
      if (!metin_var(b.blocks) && b.attrs.empty()) return std::nullopt;
      return b;
    };
    if (ilk_sayfa) {
      if (auto b = bant("first")) {
        b->attrs.insert(b->attrs.begin(), {{"startPage", "1"}, {"stopPage", "1"}});
        bantlar.push_back(std::move(*b));
      }
    }
    if (auto b = bant("default")) {
      if (ilk_sayfa) b->attrs.insert(b->attrs.begin(), {"startPage", "2"});
      bantlar.push_back(std::move(*b));
    }
  }
}

}  // namespace donusum
