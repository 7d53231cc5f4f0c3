#include "word/okuma/docx_bolum.hpp"

#include <cmath>
#include <optional>
#include <string>
#include <string_view>

#include "core/metin.hpp"
#include "word/okuma/docx_bicem.hpp"
#include "word/okuma/docx_paketi.hpp"

namespace donusum {
namespace {

constexpr double TWIP = 1.0 / 20.0;
// Any non-empty value asks for the page number; this is the one the system writes.
constexpr std::string_view SAYFA_NUMARASI_DEGERI = "BSP";

// The kinds of fields a band's text marks while it is converted: the page number, the number
// of pages (NUMPAGES, SECTIONPAGES) and any other. Each field's shown value stands between the
// two marks of its kind, private-use characters that no document text holds there.
enum AlanTuru { SAYFA, TOPLAM, DIGER };
constexpr std::string_view ISARETLER[3][2] = {
    {"\uE000", "\uE001"}, {"\uE002", "\uE003"}, {"\uE004", "\uE005"}};
constexpr std::size_t ISARET_BOYU = 3;  // bytes of each mark in UTF-8

// The mark at byte `i` as 2 × kind + (1 for an end mark), or -1.
int isaret(std::string_view s, std::size_t i) {
  if (i + ISARET_BOYU > s.size() || s[i] != '\xEE' || s[i + 1] != '\x80') return -1;
  const int k = static_cast<unsigned char>(s[i + 2]) - 0x80;
  return k >= 0 && k < 6 ? k : -1;
}

bool bosluk_mu(char c) { return c == ' ' || c == '\t' || c == '\n'; }

bool isaretli_mi(std::string_view s) {
  for (std::size_t i = 0; i < s.size(); ++i)
    if (isaret(s, i) >= 0) return true;
  return false;
}

bool acik(pugi::xml_node oge) {
  if (!oge) return false;
  const std::string_view v = oge.attribute("w:val").value();
  return !(v == "0" || v == "false" || v == "off");
}

bool ayni_ad(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if ((a[i] | 0x20) != (b[i] | 0x20)) return false;
  return true;
}

// The kind of a field by the first word of its instruction (PAGEREF is no page number).
AlanTuru alan_turu(std::string_view komut) {
  komut = kirp(komut);
  const std::string_view ad = komut.substr(0, komut.find_first_of(" \t\\"));
  if (ayni_ad(ad, "page")) return SAYFA;
  if (ayni_ad(ad, "numpages") || ayni_ad(ad, "sectionpages")) return TOPLAM;
  return DIGER;
}

pugi::xml_node isaret_koy(pugi::xml_node run, pugi::xml_node yer, bool once, AlanTuru tur,
                          bool son) {
  pugi::xml_node t =
      once ? run.insert_child_before("w:t", yer) : run.insert_child_after("w:t", yer);
  t.append_attribute("xml:space") = "preserve";
  t.text().set(std::string(ISARETLER[tur][son ? 1 : 0]).c_str());
  return t;
}

// Puts marks around the shown value of every field of a band part: simple fields, and complex
// fields within one paragraph. The value's runs stay as they are, formatting and all.
void alanlari_isaretle(pugi::xml_node kok) {
  for (pugi::xml_node alan : torunlar(kok, "w:fldSimple")) {
    const AlanTuru tur = alan_turu(alan.attribute("w:instr").value());
    for (const bool son : {false, true}) {
      pugi::xml_node run = son ? alan.append_child("w:r") : alan.prepend_child("w:r");
      pugi::xml_node t = run.append_child("w:t");
      t.append_attribute("xml:space") = "preserve";
      t.text().set(std::string(ISARETLER[tur][son ? 1 : 0]).c_str());
    }
  }
  for (const pugi::xml_node p : torunlar(kok, "w:p")) {
    int derinlik = 0;
    std::string komut;
    bool ayrildi = false;
    for (pugi::xml_node run : paragraf_runlari(p)) {
      for (pugi::xml_node c = run.first_child(); c; c = c.next_sibling()) {
        const std::string_view ad = c.name();
        if (ad == "w:instrText" && derinlik == 1) komut += c.text().get();
        if (ad != "w:fldChar") continue;
        const std::string_view tur = c.attribute("w:fldCharType").value();
        if (tur == "begin") {
          if (++derinlik == 1) {
            komut.clear();
            ayrildi = false;
          }
        } else if (tur == "separate" && derinlik == 1) {
          ayrildi = true;
          c = isaret_koy(run, c, false, alan_turu(komut), false);
        } else if (tur == "end" && derinlik > 0 && --derinlik == 0) {
          if (!ayrildi) isaret_koy(run, c, true, alan_turu(komut), false);
          isaret_koy(run, c, true, alan_turu(komut), true);
        }
      }
    }
  }
}

// Takes the marks out of text: the values of page and page-count fields with them (a number
// that would be frozen), those of other fields stay as the text Word last showed. `atla`
// carries an open value on to the next segment.
void alanlari_coz(std::string& metin, bool& atla) {
  std::string yeni;
  for (std::size_t i = 0; i < metin.size();) {
    const int m = isaret(metin, i);
    if (m < 0) {
      if (!atla) yeni += metin[i];
      ++i;
      continue;
    }
    if (m / 2 != DIGER) atla = m % 2 == 0;
    i += ISARET_BOYU;
  }
  metin = std::move(yeni);
}

void alanlari_coz(std::vector<Block>& bloklar) {
  for (Block& b : bloklar) {
    if (auto* p = std::get_if<Paragraph>(&b)) {
      bool atla = false;
      for (Segment& s : p->segs) alanlari_coz(s.text, atla);
      std::erase_if(p->segs, [](const Segment& s) { return s.text.empty(); });
    } else if (auto* t = std::get_if<Table>(&b)) {
      for (TableRow& r : t->rows)
        for (Cell& c : r.cells) alanlari_coz(c);
    }
  }
}

bool sayfa_alani_var(const Paragraph& p) {
  for (const Segment& s : p.segs)
    if (s.text.find(ISARETLER[SAYFA][0]) != std::string::npos) return true;
  return false;
}

// Takes out the first paragraph that holds a page field, in reading order and table cells
// included; a cell left without blocks keeps an empty paragraph.
std::optional<Paragraph> sayfa_paragrafini_al(std::vector<Block>& bloklar, bool hucre) {
  for (auto it = bloklar.begin(); it != bloklar.end(); ++it) {
    if (auto* p = std::get_if<Paragraph>(&*it); p && sayfa_alani_var(*p)) {
      Paragraph bulunan = std::move(*p);
      bloklar.erase(it);
      if (hucre && bloklar.empty()) bloklar.emplace_back(Paragraph{});
      return bulunan;
    }
    if (auto* t = std::get_if<Table>(&*it))
      for (TableRow& r : t->rows)
        for (Cell& c : r.cells)
          if (auto p = sayfa_paragrafini_al(c, true)) return p;
  }
  return std::nullopt;
}

// The text after a page number up to a page count, which goes with its separator ("Sayfa 3 /
// 12", "Page 3 of 12"); none when another field follows the number.
std::string sonraki_metin(std::string sonra) {
  const std::size_t toplam = sonra.find(ISARETLER[TOPLAM][0]);
  std::string_view kalan = std::string_view(sonra).substr(0, std::min(toplam, sonra.size()));
  if (isaretli_mi(kalan)) return {};
  // A count typed as text ("Page 3 of 14") is as frozen as a field's value.
  const bool yazili_toplam = [&] {
    std::string_view k = kirp(kalan);
    const std::size_t rakamlar = k.find_last_not_of("0123456789") + 1;
    if (rakamlar == k.size()) return false;
    k = kirp(k.substr(0, rakamlar));
    return k == "/" || ayni_ad(k, "of");
  }();
  if (yazili_toplam) return {};
  if (toplam != std::string::npos) {
    while (!kalan.empty() && bosluk_mu(kalan.back())) kalan.remove_suffix(1);
    if (kalan.ends_with("/"))
      kalan.remove_suffix(1);
    else if (kalan.size() >= 2 && ayni_ad(kalan.substr(kalan.size() - 2), "of") &&
             (kalan.size() == 2 || bosluk_mu(kalan[kalan.size() - 3])))
      kalan.remove_suffix(2);
  }
  while (!kalan.empty() && bosluk_mu(kalan.back())) kalan.remove_suffix(1);
  return std::string(kalan);
}

// Makes the paragraph's first page field the band's live page number: the text before it
// becomes the number's prefix, the text after it (see sonraki_metin) what follows the number.
// The paragraph keeps a blank in the formatting of the number: a paragraph without text would
// not come back from UDF, and with it its alignment.
void sayfa_numarasi_kur(Paragraph& p, Band& bant) {
  std::string metin;
  std::vector<std::size_t> sinirlar;  // where each segment ends in `metin`
  for (const Segment& s : p.segs) sinirlar.push_back((metin += s.text).size());
  const std::size_t bas = metin.find(ISARETLER[SAYFA][0]);
  std::size_t son = metin.find(ISARETLER[SAYFA][1], bas);
  if (son == std::string::npos) son = bas;
  // The number takes the formatting of its shown value, or of its mark when it shows none.
  std::size_t bicim = 0;
  while (bicim + 1 < sinirlar.size() && sinirlar[bicim] <= bas + ISARET_BOYU) ++bicim;
  Segment numara = p.segs.empty() ? make_segment("") : p.segs[std::min(bicim, p.segs.size() - 1)];
  numara.text = " ";

  std::string on = metin.substr(0, bas);
  bool atla = false;
  alanlari_coz(on, atla);
  on.erase(0, std::min(on.find_first_not_of(" \t\n"), on.size()));
  std::string sonra = sonraki_metin(metin.substr(son + ISARET_BOYU));
  p.segs = {std::move(numara)};
  bant.attrs.emplace_back("pageNumber-spec", std::string(SAYFA_NUMARASI_DEGERI));
  if (!on.empty()) bant.attrs.emplace_back("pageNumber-foreStr", std::move(on));
  if (!kirp(sonra).empty()) bant.attrs.emplace_back("pageNumber-afterStr", std::move(sonra));
}

bool icerik_var(const std::vector<Block>& bloklar) {
  for (const Block& b : bloklar) {
    if (const auto* p = std::get_if<Paragraph>(&b)) {
      for (const Segment& s : p->segs)
        if (!kirp(s.text).empty()) return true;
    } else if (const auto* t = std::get_if<Table>(&b)) {
      for (const TableRow& r : t->rows)
        for (const Cell& c : r.cells)
          if (icerik_var(c)) return true;
    } else if (std::holds_alternative<Image>(b)) {
      return true;
    }
  }
  return false;
}

// The band's fields as UDF keeps them: the first page field becomes the live page number, its
// paragraph last in the band; other page and page-count fields go, other fields keep their
// shown text. Page breaks go too.
void bant_alanlari(Band& bant) {
  std::optional<Paragraph> numarali = sayfa_paragrafini_al(bant.blocks, false);
  alanlari_coz(bant.blocks);
  if (numarali) {
    // Blank paragraphs that close a part (Word ends every part with one) would only push the
    // number a line further away from the rest.
    while (!bant.blocks.empty() && std::holds_alternative<Paragraph>(bant.blocks.back()) &&
           !icerik_var({bant.blocks.back()}))
      bant.blocks.pop_back();
    sayfa_numarasi_kur(*numarali, bant);
    bant.blocks.emplace_back(std::move(*numarali));
  }
  std::erase_if(bant.blocks, [](const Block& b) { return std::holds_alternative<PageBreak>(b); });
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
  for (auto [ad, alan] :
       {std::pair{"w:left", &belge.margins.left}, std::pair{"w:right", &belge.margins.right},
        std::pair{"w:top", &belge.margins.top}, std::pair{"w:bottom", &belge.margins.bottom}})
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
      const DocxParcasi parca = paket.iliskili_parcasi(kimlik);
      const pugi::xml_node kok = parca.xml.document_element();
      if (!kok) return std::nullopt;
      alanlari_isaretle(kok);
      Band b;
      b.blocks = cevir(kok, parca.iliskiler);
      bant_alanlari(b);
      if (!icerik_var(b.blocks) && b.attrs.empty()) return std::nullopt;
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
