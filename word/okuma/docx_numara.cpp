/*
 * Reads the list definitions of numbering.xml once, in the constructor, and then produces the
 * label of one paragraph at a time. A list id leads to a level element, the list's own override
 * first and the abstract definition second; the level's counter moves on, and its text template is
 * filled with formatted counters. Counters belong to the abstract definition, so etiket has to be
 * called once per paragraph, in document order. The maps keep pugixml nodes, which are mere
 * handles: the XML document must outlive this object.
 */
#include "word/okuma/docx_numara.hpp"

#include <charconv>
#include <cstdint>

#include "core/utf8.hpp"
#include "word/okuma/docx_sembol.hpp"

namespace donusum {
namespace {

constexpr int SEVIYE_SAYISI = 9;
// Links between lists through numbering styles are one or two steps in real files.
constexpr int EN_UZUN_BAGLANTI = 16;

// The whole attribute must be a number: "3a" stops before its end and a leading blank or plus sign
// is not taken. A missing element or attribute reads as empty text and gives no value either.
std::optional<long long> tam_sayi(pugi::xml_node oge, const char* nitelik = "w:val") {
  const std::string_view v = oge.attribute(nitelik).value();
  long long sayi = 0;
  if (v.empty() || std::from_chars(v.data(), v.data() + v.size(), sayi).ptr != v.data() + v.size())
    return std::nullopt;
  return sayi;
}

// Ids and levels end up as map keys and array indexes, so a value beyond 32 bits is dropped
// instead of being cut down to some other id.
std::optional<int> kucuk_sayi(pugi::xml_node oge, const char* nitelik = "w:val") {
  const auto s = tam_sayi(oge, nitelik);
  if (!s || *s < INT32_MIN || *s > INT32_MAX) return std::nullopt;
  return static_cast<int>(*s);
}

bool gecerli_seviye(int ilvl) { return ilvl >= 0 && ilvl < SEVIYE_SAYISI; }

// The levels of an abstract definition or override by their w:ilvl.
void seviyeleri_al(pugi::xml_node kap, std::array<pugi::xml_node, 9>& seviyeler) {
  // The first element for a level wins; a repeated or out-of-range w:ilvl is passed over.
  for (const pugi::xml_node lvl : kap.children("w:lvl"))
    if (const auto i = kucuk_sayi(lvl, "w:ilvl"); i && gecerli_seviye(*i) && !seviyeler[*i])
      seviyeler[*i] = lvl;
}

// The number format of a level; Word 2010 writes its own formats as alternative content with
// a plain fallback.
std::string_view bicim(pugi::xml_node lvl) {
  pugi::xml_node f = lvl.child("w:numFmt");
  if (!f) f = lvl.child("mc:AlternateContent").child("mc:Fallback").child("w:numFmt");
  return f ? f.attribute("w:val").value() : "decimal";
}

std::string roma(long long n, bool buyuk) {
  // Subtractive pairs stand in the table in falling order, so taking the largest value that fits
  // is enough: 1994 gives m, cm, xc, iv.
  static constexpr std::pair<int, const char*> DEGERLER[] = {
      {1000, "m"}, {900, "cm"}, {500, "d"}, {400, "cd"}, {100, "c"}, {90, "xc"}, {50, "l"},
      {40, "xl"},  {10, "x"},   {9, "ix"},  {5, "v"},    {4, "iv"},  {1, "i"}};
  std::string s;
  for (const auto& [deger, harf] : DEGERLER)
    for (; n >= deger; n -= deger) s += harf;
  if (buyuk)
    for (char& c : s) c = static_cast<char>(c - 'a' + 'A');
  return s;
}

}  // namespace

std::string numara_yaz(long long n, std::string_view fmt) {
  if (fmt == "none" || fmt == "bullet") return {};
  if (fmt == "decimalZero" && n >= 0 && n < 10) return "0" + std::to_string(n);
  // *, †, ‡, §, then each doubled, tripled and so on.
  if (fmt == "chicago" && n >= 1 && n <= 4 * 20) {
    static constexpr std::string_view ISARETLER[] = {"*", "\u2020", "\u2021", "\u00A7"};
    std::string s;
    // For 6, (6 - 1) % 4 picks the second mark and (6 - 1) / 4 = 1 adds one repeat: "††".
    for (long long i = 0; i <= (n - 1) / 4; ++i) s += ISARETLER[(n - 1) % 4];
    return s;
  }
  // Letters repeat after z (aa, bb, ...); beyond a few rounds and for roman numerals past
  // their range the number is written in digits.
  if ((fmt == "lowerLetter" || fmt == "upperLetter") && n >= 1 && n <= 26 * 20) {
    // For 28, 27 % 26 = 1 picks "b" and 27 / 26 + 1 = 2 writes it twice: "bb".
    const char harf = static_cast<char>((fmt == "lowerLetter" ? 'a' : 'A') + (n - 1) % 26);
    return std::string(static_cast<std::size_t>((n - 1) / 26 + 1), harf);
  }
  if ((fmt == "lowerRoman" || fmt == "upperRoman") && n >= 1 && n < 4000)
    return roma(n, fmt == "upperRoman");
  return std::to_string(n);
}

namespace {

// A bullet as the character it shows: symbol fonts' codes mapped, Word's "o" bullet of
// Courier New a white bullet, an unknown symbol a plain bullet.
std::string madde_isareti(std::string_view metin, std::string_view font) {
  std::string sonuc;
  for (std::size_t i = 0; i < metin.size();) {
    const auto [kod, uzunluk] = utf8_coz(metin, i);
    const std::string_view harf = metin.substr(i, uzunluk);
    i += uzunluk;
    // Codes in this range count as symbols whatever the font; ordinary codes from 0x20 to 0xFF do
    // so only in a symbol font.
    const bool ozel = kod >= 0xF000 && kod <= 0xF0FF;
    if (kod == 'o' && metin.size() == 1) {
      sonuc += "◦";
    } else if (ozel || (sembol_fontu_mu(font) && kod >= 0x20 && kod <= 0xFF)) {
      // Three bytes starting with EF 80 to EF 83 are U+F000 to U+F0FF in UTF-8, which is what the
      // test below looks for.
      std::string karakter = sembol_karakteri(font, kod);
      // Still private use: no font the reader has would draw it.
      if (karakter.size() == 3 && static_cast<unsigned char>(karakter[0]) == 0xEF &&
          static_cast<unsigned char>(karakter[1]) <= 0x83)
        karakter = "•";
      sonuc += karakter;
    } else {
      sonuc += harf;
    }
  }
  return sonuc;
}

}  // namespace

DocxNumaralama::DocxNumaralama(pugi::xml_node numaralama, const DocxStilleri& stiller) {
  struct Soyut {
    std::array<pugi::xml_node, 9> seviyeler{};
    std::string_view stil_baglantisi;
  };
  // Definitions and lists are both collected before links are followed, since a link may lead to a
  // list that stands later in the XML.
  std::unordered_map<int, Soyut> soyut;
  for (const pugi::xml_node a : numaralama.children("w:abstractNum")) {
    const auto id = kucuk_sayi(a, "w:abstractNumId");
    if (!id || soyut.contains(*id)) continue;
    Soyut& s = soyut[*id];
    seviyeleri_al(a, s.seviyeler);
    s.stil_baglantisi = a.child("w:numStyleLink").attribute("w:val").value();
  }
  std::unordered_map<int, int> ilk_soyut;  // num → its own abstract id, before links
  for (const pugi::xml_node n : numaralama.children("w:num")) {
    const auto id = kucuk_sayi(n, "w:numId");
    const auto a = kucuk_sayi(n.child("w:abstractNumId"));
    if (!id || !a || listeler_.contains(*id)) continue;
    Liste& liste = listeler_[*id];
    ilk_soyut[*id] = *a;
    for (const pugi::xml_node o : n.children("w:lvlOverride")) {
      const auto i = kucuk_sayi(o, "w:ilvl");
      if (!i || !gecerli_seviye(*i)) continue;
      // An explicit w:startOverride takes precedence over the w:start of a replacement level,
      // whose value is used only while none is set.
      if (const auto b = tam_sayi(o.child("w:startOverride"))) {
        liste.baslangic[*i] = *b;
        liste.yeniden_baslar = true;
      }
      if (const pugi::xml_node lvl = o.child("w:lvl")) {
        liste.yeni_seviye[*i] = lvl;
        if (const auto b = tam_sayi(lvl.child("w:start")); b && !liste.baslangic[*i])
          liste.baslangic[*i] = *b;
        liste.yeniden_baslar = true;
      }
    }
  }
  // A definition that only points to a numbering style takes the levels of the list that
  // style names.
  for (auto& [id, liste] : listeler_) {
    int a = ilk_soyut[id];
    // If list 5 uses definition 2, which links to a style naming list 7 of definition 3, list 5
    // ends with definition 3 and shares its counters. The step limit ends longer cycles that the
    // comparison with the current definition does not catch.
    for (int adim = 0; adim < EN_UZUN_BAGLANTI; ++adim) {
      const auto s = soyut.find(a);
      if (s == soyut.end() || s->second.stil_baglantisi.empty()) break;
      const auto hedef = stiller.stil_numarasi(s->second.stil_baglantisi);
      if (!hedef || !ilk_soyut.contains(*hedef) || ilk_soyut[*hedef] == a) break;
      a = ilk_soyut[*hedef];
    }
    liste.soyut = a;
  }
  for (auto& [id, s] : soyut) soyutlar_[id] = s.seviyeler;
}

pugi::xml_node DocxNumaralama::seviye(int num_id, int ilvl) const {
  if (!gecerli_seviye(ilvl)) return {};
  const auto l = listeler_.find(num_id);
  if (l == listeler_.end()) return {};
  // An override's level replaces the defined one as a whole; nothing is merged from the
  // definition.
  if (l->second.yeni_seviye[ilvl]) return l->second.yeni_seviye[ilvl];
  const auto a = soyutlar_.find(l->second.soyut);
  return a == soyutlar_.end() ? pugi::xml_node() : a->second[ilvl];
}

std::optional<int> DocxNumaralama::stil_seviyesi(int num_id, std::string_view stil) const {
  // A level without w:pStyle reads as an empty name, so an empty style would match it by mistake.
  if (stil.empty()) return std::nullopt;
  for (int i = 0; i < SEVIYE_SAYISI; ++i)
    if (const pugi::xml_node lvl = seviye(num_id, i);
        lvl && stil == lvl.child("w:pStyle").attribute("w:val").value())
      return i;
  return std::nullopt;
}

long long DocxNumaralama::baslangic(const Liste& liste, int num_id, int ilvl) const {
  if (liste.baslangic[ilvl]) return *liste.baslangic[ilvl];
  // A level without w:start begins at 0, not 1.
  return tam_sayi(seviye(num_id, ilvl).child("w:start")).value_or(0);
}

std::optional<std::string> DocxNumaralama::etiket(int num_id, int ilvl, std::string_view font) {
  const pugi::xml_node lvl = seviye(num_id, ilvl);
  if (!lvl) return std::nullopt;
  Liste& liste = listeler_.at(num_id);
  Sayac& sayac = sayaclar_[liste.soyut];
  // Only the list's first label restarts the shared counters, and only at levels with a start of
  // their own. If another list of the definition has reached 3, this one begins at its override's
  // start, or goes on with 4 when it has none.
  if (liste.yeniden_baslar && !liste.kullanildi)
    for (int i = 0; i < SEVIYE_SAYISI; ++i)
      if (liste.baslangic[i]) sayac.basladi[i] = false;
  liste.kullanildi = true;
  // The first paragraph shows the start value itself; only later ones add 1.
  if (!sayac.basladi[ilvl]) {
    sayac.deger[ilvl] = baslangic(liste, num_id, ilvl);
    sayac.basladi[ilvl] = true;
  } else if (sayac.deger[ilvl] < (static_cast<long long>(1) << 62)) {
    // The bound keeps a huge start value from overflowing: from 2^62 on the counter stands still.
    ++sayac.deger[ilvl];
  }
  for (int d = ilvl + 1; d < SEVIYE_SAYISI; ++d) {
    // Restarts after a level up to this one-based index; 0 never; by default the level above.
    const long long sinir = tam_sayi(seviye(num_id, d).child("w:lvlRestart")).value_or(d);
    if (sinir != 0 && ilvl < sinir) sayac.basladi[d] = false;
  }

  const std::string_view sablon = lvl.child("w:lvlText").attribute("w:val").value();
  const pugi::xml_node lgl = lvl.child("w:isLgl");
  const std::string_view lgl_degeri = lgl.attribute("w:val").value();
  const bool yasal = lgl && lgl_degeri != "0" && lgl_degeri != "false" && lgl_degeri != "off";
  std::string metin;
  if (bicim(lvl) == "bullet") {
    metin = madde_isareti(sablon, font);
  } else {
    for (std::size_t i = 0; i < sablon.size(); ++i) {
      // "%1" to "%9" stand for levels 0 to 8; any other percent sign is kept as text.
      if (sablon[i] == '%' && i + 1 < sablon.size() && sablon[i + 1] >= '1' &&
          sablon[i + 1] <= '9') {
        const int seviye_no = sablon[i + 1] - '1';
        // A level not yet counted shows its start value without being marked as started. A list
        // that opens at level 1 with "%1.%2" and starts of 1 reads "1.1", and the next level 0
        // paragraph is still 1.
        const long long deger =
            sayac.basladi[seviye_no] ? sayac.deger[seviye_no] : baslangic(liste, num_id, seviye_no);
        metin += numara_metni(num_id, seviye_no, deger, yasal);
        ++i;
      } else {
        metin += sablon[i];
      }
    }
    if (sembol_fontu_mu(font)) metin = madde_isareti(metin, font);
  }
  // The suffix comes after the symbol mapping, because a space lies in the range of codes that
  // would be mapped. A missing w:suff means a tab.
  const std::string_view sonek = lvl.child("w:suff").attribute("w:val").value();
  if (sonek == "space")
    metin += ' ';
  else if (sonek != "nothing")
    metin += '\t';
  return metin;
}

std::string DocxNumaralama::numara_metni(int num_id, int ilvl, long long deger, bool yasal) const {
  const std::string_view fmt = bicim(seviye(num_id, ilvl));
  // Legal numbering turns every counter in the label to digits, so "II.1" reads "2.1"; "none" and
  // "bullet" are left alone so that they still give empty text.
  return numara_yaz(deger, yasal && fmt != "none" && fmt != "bullet" ? "decimal" : fmt);
}

}  // namespace donusum
