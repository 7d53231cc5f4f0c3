/*
 * Builds a DOCX package from a document model held in memory. Callers fill the body, headers and
 * footers with paragraphs, runs and tables and add pictures through the document, which stores
 * each distinct picture once and leaves its relationship id in the run. Saving turns the model
 * into XML strings, with one writer class for the body and the bands, and packs them as zip
 * entries. Ids and part names are repeated across content types, relationships and section
 * settings, so a change to one has to reach the others. An unknown style or a length that is not
 * finite throws before the target file is written.
 */
#include "word/yazma/docx_belgesi.hpp"

#include <cmath>
#include <functional>

#include "core/guvenli_yaz.hpp"
#include "core/hatalar.hpp"
#include "core/resim.hpp"
#include "core/utf8.hpp"
#include "core/xml_kacis.hpp"
#include "core/yollar.hpp"
#include "core/zip_arsivi.hpp"

namespace donusum {
namespace {

constexpr std::string_view XML_BASI =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n";
constexpr std::string_view W_NS = "http://schemas.openxmlformats.org/wordprocessingml/2006/main";
constexpr std::string_view R_NS =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
constexpr std::string_view ILISKI_TURU =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships/";

struct StilKimligi {
  std::string_view ad;
  std::string_view kimlik;
};
// Style names as callers write them and their ids in the file. Each id also needs its w:style in
// the styles part that paket writes.
constexpr StilKimligi STILLER[] = {{"Normal", "Normal"}, {"Table Grid", "TableGrid"}};

// Text as XML character data (an attribute value when `nitelik`): escaped, with the characters
// XML 1.0 forbids left out, since Word refuses a part that holds one.
void kacir(std::string& cikti, std::string_view metin, bool nitelik = false) {
  xml_kacir(cikti, utf8_onar(metin), nitelik ? XmlKacis::nitelik : XmlKacis::metin);
}

// Lengths end up as whole numbers in the XML. The check comes first because llround gives no
// defined result for infinity or NaN.
long long yuvarla(double deger, double carpan) {
  if (!std::isfinite(deger)) throw DocxHatasi("uzunluk sayı değil");
  return std::llround(deger * carpan);
}
// Points to twentieths of a point: 72 becomes "1440".
std::string yirmide(double nokta) { return std::to_string(yuvarla(nokta, 20.0)); }
// Points to half points, the unit of font sizes: 10.5 becomes "21".
std::string yarim_punto(double punto) { return std::to_string(yuvarla(punto, 2.0)); }
// Points to EMU, the unit of DrawingML, 12700 to the point: 72 becomes "914400".
std::string emu(double nokta) { return std::to_string(yuvarla(nokta, 12700.0)); }

// The view returned points into the constant table, so it stays valid. An unknown name throws, so
// no table refers to a style that the file lacks.
std::string_view stil_kimligi(std::string_view ad) {
  for (const auto& stil : STILLER)
    if (stil.ad == ad) return stil.kimlik;
  throw DocxHatasi("belgede böyle bir biçem yok: " + std::string(ad));
}

std::string_view hiza_degeri(DocxHiza hiza) {
  switch (hiza) {
    case DocxHiza::orta:
      return "center";
    case DocxHiza::sag:
      return "right";
    case DocxHiza::iki_yana:
      return "both";
    case DocxHiza::sol:
      break;
  }
  return "left";
}

// Goes by the first bytes of the data, not by a file name. The result becomes the media file's
// extension, so each value needs its Default entry in the content types; empty means a format that
// is not taken.
std::string_view medya_uzantisi(const Bytes& veri) {
  if (veri.starts_with("\x89PNG")) return "png";
  if (veri.starts_with("\xFF\xD8")) return "jpeg";
  if (veri.starts_with("GIF8")) return "gif";
  if (veri.starts_with("BM")) return "bmp";
  return {};
}

// Sets the same font for ASCII, other Latin and complex-script characters. The name is escaped as
// an attribute, since a quote or ampersand in it would break the XML.
void font_yaz(std::string& x, const std::string& font) {
  x += "<w:rFonts w:ascii=\"";
  kacir(x, font, true);
  x += "\" w:hAnsi=\"";
  kacir(x, font, true);
  x += "\" w:cs=\"";
  kacir(x, font, true);
  x += "\"/>";
}

// Word keeps a separate size for complex scripts, so both get the same value.
void punto_yaz(std::string& x, double punto) {
  const std::string yp = yarim_punto(punto);
  x += "<w:sz w:val=\"" + yp + "\"/><w:szCs w:val=\"" + yp + "\"/>";
}

// Writes the body, header and footer parts; counts drawings for their unique ids.
class Yazici {
 public:
  // The XML so far, only ever appended to here. The caller puts the root's start tag in before the
  // first call and the end tag after the last.
  std::string x;

  // Runs recursively for tables: tablo calls it for each cell, so a table within a cell is written
  // by the same code.
  void kap(const DocxKap& kap) {
    for (const DocxOge& oge : kap.ogeler) {
      if (const auto* p = std::get_if<DocxParagraf>(&oge))
        paragraf(*p);
      else
        tablo(std::get<DocxTablo>(oge));
    }
  }

 private:
  int cizim_no_ = 0;

  // Child elements in the order the schema prescribes: tabs, spacing, ind, jc; rFonts, b, i,
  // sz, u.
  void paragraf(const DocxParagraf& p) {
    x += "<w:p>";
    // These tests ask whether a value is set, not whether it is zero: a spacing of 0 is written
    // and overrides the style, an unset one leaves the style's value.
    const bool aralik = p.once || p.sonra || p.tam_satir_araligi;
    const bool girinti = p.sol_girinti || p.sag_girinti || p.ilk_satir_girintisi;
    if (aralik || girinti || p.hiza || !p.sekmeler.empty()) {
      x += "<w:pPr>";
      // The tab's kind goes into the XML as it stands, so it must be a WordprocessingML name such
      // as "left" or "right".
      if (!p.sekmeler.empty()) {
        x += "<w:tabs>";
        for (const auto& [tur, konum] : p.sekmeler)
          x += "<w:tab w:val=\"" + tur + "\" w:pos=\"" + yirmide(konum) + "\"/>";
        x += "</w:tabs>";
      }
      if (aralik) {
        x += "<w:spacing";
        if (p.once) x += " w:before=\"" + yirmide(*p.once) + "\"";
        if (p.sonra) x += " w:after=\"" + yirmide(*p.sonra) + "\"";
        if (p.tam_satir_araligi)
          x += " w:line=\"" + yirmide(*p.tam_satir_araligi) + "\" w:lineRule=\"exact\"";
        x += "/>";
      }
      if (girinti) {
        x += "<w:ind";
        if (p.sol_girinti) x += " w:left=\"" + yirmide(*p.sol_girinti) + "\"";
        if (p.sag_girinti) x += " w:right=\"" + yirmide(*p.sag_girinti) + "\"";
        // The schema has no negative first-line indent; a hanging indent takes its place with the
        // sign turned. -18 points gives w:hanging="360".
        if (p.ilk_satir_girintisi) {
          if (*p.ilk_satir_girintisi < 0)
            x += " w:hanging=\"" + yirmide(-*p.ilk_satir_girintisi) + "\"";
          else
            x += " w:firstLine=\"" + yirmide(*p.ilk_satir_girintisi) + "\"";
        }
        x += "/>";
      }
      if (p.hiza) {
        x += "<w:jc w:val=\"";
        x += hiza_degeri(*p.hiza);
        x += "\"/>";
      }
      x += "</w:pPr>";
    }
    for (const DocxRun& r : p.runlar) run(r);
    x += "</w:p>";
  }

  // Three states: unset writes nothing and leaves the choice to the style, while false writes an
  // explicit 0 that switches off what the style sets.
  static void acik_kapali(std::string& x, std::string_view ad, const std::optional<bool>& deger) {
    if (!deger) return;
    x += "<w:";
    x += ad;
    x += *deger ? " w:val=\"1\"/>" : " w:val=\"0\"/>";
  }

  void run(const DocxRun& r) {
    // Kept apart from the output because a field repeats it in each of its runs.
    std::string ozellik;
    if (r.font || r.kalin || r.italik || r.punto || r.alti_cizili) {
      ozellik += "<w:rPr>";
      if (r.font) font_yaz(ozellik, *r.font);
      acik_kapali(ozellik, "b", r.kalin);
      acik_kapali(ozellik, "i", r.italik);
      if (r.punto) punto_yaz(ozellik, *r.punto);
      if (r.alti_cizili)
        ozellik += *r.alti_cizili ? "<w:u w:val=\"single\"/>" : "<w:u w:val=\"none\"/>";
      ozellik += "</w:rPr>";
    }
    x += "<w:r>" + ozellik;
    for (const DocxRunOgesi& oge : r.ogeler) {
      // Closes the open run, writes the field as five runs (begin, command, separator, value, end)
      // and opens a new run for what follows. A field at the start or end of the run leaves an
      // empty run beside it, which is valid.
      if (const auto* alan = std::get_if<DocxAlan>(&oge)) {
        // A complex field: each of its marks in a run of its own, formatted like the text.
        x += "</w:r>";
        const auto parca = [&](std::string_view ic) {
          x += "<w:r>" + ozellik + std::string(ic) + "</w:r>";
        };
        parca("<w:fldChar w:fldCharType=\"begin\"/>");
        std::string komut = "<w:instrText xml:space=\"preserve\">";
        kacir(komut, alan->komut);
        parca(komut + "</w:instrText>");
        parca("<w:fldChar w:fldCharType=\"separate\"/>");
        // The stored result, which a reader shows until it works out the field anew.
        std::string deger = "<w:t xml:space=\"preserve\">";
        kacir(deger, alan->deger);
        parca(deger + "</w:t>");
        parca("<w:fldChar w:fldCharType=\"end\"/>");
        // Without a new open run, the next items and the closing tag at the end would have no run
        // to belong to.
        x += "<w:r>" + ozellik;
        continue;
      }
      if (const auto* metin = std::get_if<std::string>(&oge)) {
        // Without xml:space="preserve", spaces at either end of the text would be lost, and words
        // split over two runs would close up.
        x += "<w:t xml:space=\"preserve\">";
        kacir(x, *metin);
        x += "</w:t>";
      } else if (std::holds_alternative<DocxSatirSonu>(oge)) {
        x += "<w:br/>";
      } else if (std::holds_alternative<DocxSayfaSonu>(oge)) {
        x += "<w:br w:type=\"page\"/>";
      } else if (std::holds_alternative<DocxSekme>(oge)) {
        x += "<w:tab/>";
      } else {
        // std::get throws for any other type, so a new kind of run item needs a branch of its own
        // above.
        resim(std::get<DocxResim>(oge));
      }
    }
    x += "</w:r>";
  }

  // The size goes in twice, as the space kept in the line and as the size of the picture's shape,
  // and the two have to agree. r:embed is looked up in the relationships of the part being
  // written, so that part must list the picture.
  void resim(const DocxResim& r) {
    const std::string no = std::to_string(++cizim_no_);
    const std::string cx = emu(r.genislik), cy = emu(r.yukseklik);
    x += "<w:drawing><wp:inline distT=\"0\" distB=\"0\" distL=\"0\" distR=\"0\">"
         "<wp:extent cx=\"" +
         cx + "\" cy=\"" + cy +
         "\"/>"
         "<wp:effectExtent l=\"0\" t=\"0\" r=\"0\" b=\"0\"/>"
         "<wp:docPr id=\"" +
         no + "\" name=\"Resim " + no +
         "\"/>"
         "<wp:cNvGraphicFramePr><a:graphicFrameLocks noChangeAspect=\"1\"/></wp:cNvGraphicFramePr>"
         "<a:graphic><a:graphicData "
         "uri=\"http://schemas.openxmlformats.org/drawingml/2006/picture\">"
         "<pic:pic><pic:nvPicPr><pic:cNvPr id=\"0\" name=\"Resim " +
         no +
         "\"/><pic:cNvPicPr/>"
         "</pic:nvPicPr><pic:blipFill><a:blip r:embed=\"" +
         r.iliski +
         "\"/>"
         "<a:stretch><a:fillRect/></a:stretch></pic:blipFill><pic:spPr>"
         "<a:xfrm><a:off x=\"0\" y=\"0\"/><a:ext cx=\"" +
         cx + "\" cy=\"" + cy +
         "\"/></a:xfrm>"
         "<a:prstGeom prst=\"rect\"><a:avLst/></a:prstGeom></pic:spPr></pic:pic>"
         "</a:graphicData></a:graphic></wp:inline></w:drawing>";
  }

  // The children of w:tblPr have a fixed order in the schema: style, width, borders, layout, look.
  // New properties have to go in at their place.
  void tablo(const DocxTablo& t) {
    x += "<w:tbl><w:tblPr>";
    if (t.stil) {
      x += "<w:tblStyle w:val=\"";
      x += stil_kimligi(*t.stil);
      x += "\"/>";
    }
    // Width 0 of type auto leaves the table's total width to Word's layout.
    x += "<w:tblW w:w=\"0\" w:type=\"auto\"/>";
    // The sides are written as "none" and not left out, because a side left out would take its
    // line from the table style.
    if (t.kenarsiz) {
      x += "<w:tblBorders>";
      for (const char* yan : {"top", "left", "bottom", "right", "insideH", "insideV"})
        x += std::string("<w:") + yan +
             " w:val=\"none\" w:sz=\"0\" w:space=\"0\" w:color=\"auto\"/>";
      x += "</w:tblBorders>";
    }
    // A fixed layout keeps the column widths as given; otherwise Word may fit them to the content.
    if (t.sabit_duzen) x += "<w:tblLayout w:type=\"fixed\"/>";
    // The mask and the attributes say the same in the old and the new form: 0x0020 first row,
    // 0x0080 first column, 0x0400 no vertical bands. Change them together.
    x += "<w:tblLook w:val=\"04A0\" w:firstRow=\"1\" w:lastRow=\"0\" w:firstColumn=\"1\" "
         "w:lastColumn=\"0\" w:noHBand=\"0\" w:noVBand=\"1\"/></w:tblPr><w:tblGrid>";
    // Grid widths are unsigned in the schema.
    for (const double genislik : t.sutun_genislikleri)
      x += "<w:gridCol w:w=\"" + yirmide(std::max(0.0, genislik)) + "\"/>";
    x += "</w:tblGrid>";
    for (const auto& satir : t.satirlar) {
      x += "<w:tr>";
      for (const DocxHucre& h : satir) {
        x += "<w:tc>";
        // An empty w:tcPr is avoided. A cell over several grid columns is written once with its
        // span, so the spans of a row should add up to the grid's columns.
        if (h.genislik || h.kapsam > 1) {
          x += "<w:tcPr>";
          if (h.genislik) x += "<w:tcW w:w=\"" + yirmide(*h.genislik) + "\" w:type=\"dxa\"/>";
          if (h.kapsam > 1) x += "<w:gridSpan w:val=\"" + std::to_string(h.kapsam) + "\"/>";
          x += "</w:tcPr>";
        }
        kap(h);
        // A cell must end with a paragraph.
        if (h.ogeler.empty() || !std::holds_alternative<DocxParagraf>(h.ogeler.back()))
          x += "<w:p/>";
        x += "</w:tc>";
      }
      x += "</w:tr>";
    }
    x += "</w:tbl>";
  }
};

// Opens the root element and leaves it open; the caller writes the content and the end tag. The
// prefixes for drawings are declared in each part because any of them may hold a picture.
std::string ad_alani_basi(std::string_view kok) {
  std::string x(XML_BASI);
  x += "<w:";
  x += kok;
  x += " xmlns:w=\"";
  x += W_NS;
  x += "\" xmlns:r=\"";
  x += R_NS;
  x += "\" xmlns:wp=\"http://schemas.openxmlformats.org/drawingml/2006/wordprocessingDrawing\""
       " xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\""
       " xmlns:pic=\"http://schemas.openxmlformats.org/drawingml/2006/picture\">";
  return x;
}

// Builds a whole header ("hdr") or footer ("ftr") part with a writer of its own.
std::string ust_alt_parcasi(std::string_view kok, const DocxKap& kap) {
  Yazici y;
  y.x = ad_alani_basi(kok);
  y.kap(kap);
  // An empty band, or one that ends with a table, gets a closing empty paragraph, as cells do.
  if (kap.ogeler.empty() || !std::holds_alternative<DocxParagraf>(kap.ogeler.back()))
    y.x += "<w:p/>";
  y.x += "</w:";
  y.x += kok;
  y.x += ">";
  // A member is not moved on return by itself; the move saves a copy of the whole part.
  return std::move(y.x);
}

// `tur` is only the last piece of the type's address, after the common base. The core properties
// have another base, which is why paket writes that relationship by hand. `hedef` is relative to
// the folder of the part that owns the relationship.
std::string iliski(std::string_view kimlik, std::string_view tur, std::string_view hedef) {
  std::string x = "<Relationship Id=\"";
  x += kimlik;
  x += "\" Type=\"";
  x += ILISKI_TURU;
  x += tur;
  x += "\" Target=\"";
  x += hedef;
  x += "\"/>";
  return x;
}

constexpr std::string_view ILISKILER_BASI =
    "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">";

}  // namespace

// Cuts the text at tabs and line ends, which have elements of their own in WordprocessingML:
// "a\tb\n" becomes the text "a", a tab, the text "b" and a line break.
void DocxRun::metin_ekle(std::string_view metin) {
  std::size_t bas = 0;
  // The loop goes one step past the last character so that the final piece is added too; `son`
  // keeps that step from reading the text.
  for (std::size_t i = 0; i <= metin.size(); ++i) {
    const bool son = i == metin.size();
    if (!son && metin[i] != '\t' && metin[i] != '\n' && metin[i] != '\r') continue;
    // Nothing is added between two separators in a row or for an empty text.
    if (i > bas) ogeler.emplace_back(std::string(metin.substr(bas, i - bas)));
    if (!son) {
      if (metin[i] == '\t')
        ogeler.emplace_back(DocxSekme{});
      else
        ogeler.emplace_back(DocxSatirSonu{});
    }
    bas = i + 1;
  }
}

DocxRun& DocxParagraf::run_ekle(std::string_view metin) {
  DocxRun& run = runlar.emplace_back();
  run.metin_ekle(metin);
  return run;
}

// emplace_back without arguments makes the variant's first alternative, so DocxParagraf has to
// stay first in DocxOge or std::get throws.
DocxParagraf& DocxKap::paragraf_ekle() { return std::get<DocxParagraf>(ogeler.emplace_back()); }

// Negative counts are taken as 0. Widths start at 0 until the caller sets them, and every cell
// begins with an empty paragraph, so ilk_paragraf finds one there.
DocxTablo& DocxKap::tablo_ekle(int satir, int sutun) {
  DocxTablo& t = std::get<DocxTablo>(ogeler.emplace_back(std::in_place_type<DocxTablo>));
  t.sutun_genislikleri.assign(static_cast<std::size_t>(std::max(0, sutun)), 0.0);
  t.satirlar.resize(static_cast<std::size_t>(std::max(0, satir)));
  for (auto& s : t.satirlar) {
    s.resize(static_cast<std::size_t>(std::max(0, sutun)));
    for (DocxHucre& h : s) h.paragraf_ekle();
  }
  return t;
}

// If the cell is empty or starts with a table, a new paragraph is put in front, so the result is
// always the cell's first item.
DocxParagraf& DocxHucre::ilk_paragraf() {
  if (ogeler.empty() || !std::holds_alternative<DocxParagraf>(ogeler.front()))
    ogeler.emplace_front(DocxParagraf{});
  return std::get<DocxParagraf>(ogeler.front());
}

// `sutun` is a grid column, not an index into the row. In a row whose first cell spans two
// columns, columns 0 and 1 both give that cell and column 2 gives the next one.
DocxHucre& DocxTablo::hucre(int satir, int sutun) {
  if (satir < 0 || static_cast<std::size_t>(satir) >= satirlar.size() || sutun < 0)
    throw DocxHatasi("tabloda böyle bir hücre yok");
  int baslangic = 0;
  for (DocxHucre& h : satirlar[static_cast<std::size_t>(satir)]) {
    if (sutun < baslangic + h.kapsam) return h;
    baslangic += h.kapsam;
  }
  throw DocxHatasi("tabloda böyle bir hücre yok");
}

// Merges the cells of grid columns `ilk` to `son` in one row. In a row of four single cells,
// merging 1 to 2 starts with a span of 1 at column 1, takes in the next cell for a span of 2, and
// stops since 1 + 2 is past 2.
void DocxTablo::birlestir(int satir, int ilk, int son) {
  // A range of one column, or a reversed one, changes nothing and is not checked.
  if (son <= ilk) return;
  DocxHucre& bas = hucre(satir, ilk);
  // Throws before anything has been moved, so a bad range leaves the row as it was.
  hucre(satir, son);  // range check
  auto& hucreler = satirlar[static_cast<std::size_t>(satir)];
  // Cells wholly inside the range go; their paragraphs follow the first cell's, as in Word.
  int baslangic = 0;
  std::size_t i = 0;
  // Finds the first cell's index by its address and, along the way, the grid column where it
  // begins, which lies before `ilk` when that column is inside a span.
  for (; i < hucreler.size() && &hucreler[i] != &bas; ++i) baslangic += hucreler[i].kapsam;
  int kapsam = bas.kapsam;
  std::size_t j = i + 1;
  // Takes each cell that starts at or before `son`; afterwards `j` is one past the last cell
  // taken.
  for (; j < hucreler.size() && baslangic + kapsam <= son; ++j) {
    kapsam += hucreler[j].kapsam;
    for (auto& oge : hucreler[j].ogeler) {
      const auto* p = std::get_if<DocxParagraf>(&oge);
      // A cell that holds just an empty paragraph adds nothing, so merging blank cells does not
      // leave blank lines.
      if (p && p->runlar.empty() && hucreler[j].ogeler.size() == 1) continue;
      hucreler[i].ogeler.push_back(std::move(oge));
    }
  }
  hucreler[i].kapsam = kapsam;
  // Erased only after their contents have moved to the first cell.
  hucreler.erase(hucreler.begin() + static_cast<std::ptrdiff_t>(i) + 1,
                 hucreler.begin() + static_cast<std::ptrdiff_t>(j));
}

DocxBelge::DocxBelge() {
  // Makes an entry for each known style. No other method shown adds one, so stil can refuse
  // unknown names and paket can count on "Normal".
  for (const auto& stil : STILLER) stiller_[std::string(stil.ad)];
}

DocxStil& DocxBelge::stil(std::string_view ad) {
  const auto bulunan = stiller_.find(ad);
  // A lookup with find, since operator[] would quietly add a style that the file never defines.
  if (bulunan == stiller_.end())
    throw DocxHatasi("belgede böyle bir biçem yok: " + std::string(ad));
  return bulunan->second;
}

void DocxBelge::resim_ekle(DocxRun& run, const Bytes& veri, std::optional<double> genislik,
                           std::optional<double> yukseklik) {
  const std::string_view uzanti = medya_uzantisi(veri);
  const std::optional<PikselBoyutu> boyut = uzanti.empty() ? std::nullopt : resim_boyutu(veri);
  // Refuses data of unknown format or without a usable size before the document changes. It also
  // keeps zero out of the division below.
  if (!boyut || boyut->genislik <= 0 || boyut->yukseklik <= 0) throw DocxHatasi("resim açılamadı");
  const double oran = static_cast<double>(boyut->genislik) / boyut->yukseklik;
  // One given side sets the other by the picture's ratio; with neither, a pixel counts as a point.
  // For 400 by 200 pixels, a height of 50 gives a width of 100, a width of 300 gives a height of
  // 150. With both given, the ratio is not kept.
  const double g = genislik.value_or(yukseklik ? *yukseklik * oran : boyut->genislik);
  const double y = yukseklik.value_or(g / oran);

  // The hash only narrows the search. Different data can share a hash, so the bytes themselves are
  // compared before a picture is reused.
  const std::size_t ozet = std::hash<std::string>{}(veri);
  // The size of the list stands for "not found" and is also the index that a new picture will get.
  std::size_t sira = medya_.size();
  for (const std::size_t aday : medya_ozeti_[ozet])
    if (medya_[aday].veri == veri) sira = aday;
  if (sira == medya_.size()) {
    // File name and relationship id both come from the index, so entries must never be reordered
    // or removed once a run refers to them.
    medya_.push_back({"image" + std::to_string(sira + 1) + "." + std::string(uzanti), veri});
    medya_ozeti_[ozet].push_back(sira);
  }
  // The prefix "rIdm" keeps picture ids apart from the fixed rId1 to rId7 in the same relationship
  // parts.
  run.ogeler.emplace_back(DocxResim{"rIdm" + std::to_string(sira + 1), g, y});
}

// Builds every part anew from the model and does not change it, so it can be called again after
// further edits.
std::string DocxBelge::paket() const {
  std::vector<ZipGirdisi> parcalar;

  std::string turler(XML_BASI);
  turler +=
      "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
      "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package."
      "relationships+xml\"/><Default Extension=\"xml\" ContentType=\"application/xml\"/>"
      "<Default Extension=\"png\" ContentType=\"image/png\"/>"
      "<Default Extension=\"jpeg\" ContentType=\"image/jpeg\"/>"
      "<Default Extension=\"gif\" ContentType=\"image/gif\"/>"
      "<Default Extension=\"bmp\" ContentType=\"image/bmp\"/>";
  // The default for xml is just application/xml, so each XML part other than the relationships
  // needs its own type here.
  const auto ozel = [&](std::string_view parca, std::string_view tur) {
    turler += "<Override PartName=\"";
    turler += parca;
    turler += "\" ContentType=\"";
    turler += tur;
    turler += "\"/>";
  };
  constexpr std::string_view WML =
      "application/vnd.openxmlformats-officedocument.wordprocessingml.";
  ozel("/word/document.xml", std::string(WML) + "document.main+xml");
  ozel("/word/styles.xml", std::string(WML) + "styles+xml");
  ozel("/word/settings.xml", std::string(WML) + "settings+xml");
  ozel("/word/header1.xml", std::string(WML) + "header+xml");
  ozel("/word/footer1.xml", std::string(WML) + "footer+xml");
  // Decides on the second header and footer in five places: content types, section, body
  // relationships, band relationships and the parts themselves. All have to agree, or the package
  // names a part it does not hold.
  const bool ilk = bolum.ilk_sayfa_farkli;
  if (ilk) {
    ozel("/word/header2.xml", std::string(WML) + "header+xml");
    ozel("/word/footer2.xml", std::string(WML) + "footer+xml");
  }
  ozel("/docProps/core.xml", "application/vnd.openxmlformats-package.core-properties+xml");
  ozel("/docProps/app.xml",
       "application/vnd.openxmlformats-officedocument.extended-properties+xml");
  turler += "</Types>";
  parcalar.push_back({"[Content_Types].xml", std::move(turler)});

  std::string paket_iliskileri(XML_BASI);
  paket_iliskileri += ILISKILER_BASI;
  paket_iliskileri += iliski("rId1", "officeDocument", "word/document.xml");
  paket_iliskileri +=
      "<Relationship Id=\"rId2\" Type=\"http://schemas.openxmlformats.org/package/2006/"
      "relationships/metadata/core-properties\" Target=\"docProps/core.xml\"/>";
  paket_iliskileri += iliski("rId3", "extended-properties", "docProps/app.xml");
  paket_iliskileri += "</Relationships>";
  parcalar.push_back({"_rels/.rels", std::move(paket_iliskileri)});

  Yazici govde_yazici;
  govde_yazici.x = ad_alani_basi("document");
  govde_yazici.x += "<w:body>";
  govde_yazici.kap(govde);
  const DocxBolum& b = bolum;
  // Checked here because std::max(0.0, NaN) below gives 0.0, so a bad side margin would pass
  // yuvarla unnoticed.
  if (!std::isfinite(b.sol) || !std::isfinite(b.sag) || !std::isfinite(b.ust) ||
      !std::isfinite(b.alt))
    throw DocxHatasi("kenar boşluğu sayı değil");
  // Side margins are unsigned in the schema; top and bottom may be negative.
  govde_yazici.x +=
      std::string(
          "<w:sectPr><w:headerReference w:type=\"default\" r:id=\"rId4\"/>"
          "<w:footerReference w:type=\"default\" r:id=\"rId5\"/>") +
      (ilk ? "<w:headerReference w:type=\"first\" r:id=\"rId6\"/>"
             "<w:footerReference w:type=\"first\" r:id=\"rId7\"/>"
           : "") +
      "<w:pgSz w:w=\"" + yirmide(b.sayfa_genisligi) + "\" w:h=\"" + yirmide(b.sayfa_yuksekligi) +
      "\"" + (b.yatay ? " w:orient=\"landscape\"" : "") + "/><w:pgMar w:top=\"" + yirmide(b.ust) +
      "\" w:right=\"" + yirmide(std::max(0.0, b.sag)) + "\" w:bottom=\"" + yirmide(b.alt) +
      "\" w:left=\"" + yirmide(std::max(0.0, b.sol)) +
      "\" w:header=\"708\" w:footer=\"708\" w:gutter=\"0\"/>"
      "<w:cols w:space=\"708\"/>" +
      (ilk ? "<w:titlePg/>" : "") + "</w:sectPr></w:body></w:document>";
  parcalar.push_back({"word/document.xml", std::move(govde_yazici.x)});

  // The ids here are the ones the section's header and footer references use, so rId4 to rId7 must
  // stay the same in both.
  std::string belge_iliskileri(XML_BASI);
  belge_iliskileri += ILISKILER_BASI;
  belge_iliskileri += iliski("rId1", "styles", "styles.xml");
  belge_iliskileri += iliski("rId2", "settings", "settings.xml");
  belge_iliskileri += iliski("rId4", "header", "header1.xml");
  belge_iliskileri += iliski("rId5", "footer", "footer1.xml");
  if (ilk) {
    belge_iliskileri += iliski("rId6", "header", "header2.xml");
    belge_iliskileri += iliski("rId7", "footer", "footer2.xml");
  }
  // Counts from 1 in list order, just as resim_ekle forms its ids. The text is kept apart because
  // the band parts need it as well.
  std::string medya_iliskileri;
  for (std::size_t i = 0; i < medya_.size(); ++i)
    medya_iliskileri += iliski("rIdm" + std::to_string(i + 1), "image", "media/" + medya_[i].ad);
  belge_iliskileri += medya_iliskileri + "</Relationships>";
  parcalar.push_back({"word/_rels/document.xml.rels", std::move(belge_iliskileri)});
  // Pictures of headers and footers are named by their part's own relationships: each band
  // part gets the same ones as the body.
  if (!medya_.empty())
    for (const std::string_view bant : {"header1", "footer1", "header2", "footer2"}) {
      // The first-page parts exist only with a first page of its own.
      if (!ilk && bant.ends_with('2')) continue;
      std::string iliskiler(XML_BASI);
      iliskiler += ILISKILER_BASI;
      iliskiler += medya_iliskileri + "</Relationships>";
      parcalar.push_back({"word/_rels/" + std::string(bant) + ".xml.rels", std::move(iliskiler)});
    }

  std::string stiller(XML_BASI);
  stiller += "<w:styles xmlns:w=\"";
  stiller += W_NS;
  stiller +=
      "\"><w:docDefaults><w:rPrDefault><w:rPr><w:lang w:val=\"tr-TR\" w:eastAsia=\"en-US\" "
      "w:bidi=\"ar-SA\"/></w:rPr></w:rPrDefault><w:pPrDefault/></w:docDefaults>"
      "<w:style w:type=\"paragraph\" w:default=\"1\" w:styleId=\"Normal\">"
      "<w:name w:val=\"Normal\"/><w:qFormat/>";
  const DocxStil& normal = stiller_.at("Normal");
  // Without a font or size no w:rPr is written for Normal, and Word's own defaults apply.
  if (normal.font || normal.punto) {
    stiller += "<w:rPr>";
    if (normal.font) font_yaz(stiller, *normal.font);
    if (normal.punto) punto_yaz(stiller, *normal.punto);
    stiller += "</w:rPr>";
  }
  // TableNormal is the default table style, with side cell margins of 108 twips (5.4 points).
  // TableGrid builds on it and adds half-point lines, as w:sz counts eighths of a point.
  stiller +=
      "</w:style><w:style w:type=\"table\" w:default=\"1\" w:styleId=\"TableNormal\">"
      "<w:name w:val=\"Normal Table\"/><w:uiPriority w:val=\"99\"/><w:semiHidden/>"
      "<w:unhideWhenUsed/><w:tblPr><w:tblInd w:w=\"0\" w:type=\"dxa\"/><w:tblCellMar>"
      "<w:top w:w=\"0\" w:type=\"dxa\"/><w:left w:w=\"108\" w:type=\"dxa\"/>"
      "<w:bottom w:w=\"0\" w:type=\"dxa\"/><w:right w:w=\"108\" w:type=\"dxa\"/>"
      "</w:tblCellMar></w:tblPr></w:style>"
      "<w:style w:type=\"table\" w:styleId=\"TableGrid\"><w:name w:val=\"Table Grid\"/>"
      "<w:basedOn w:val=\"TableNormal\"/><w:uiPriority w:val=\"59\"/><w:pPr>"
      "<w:spacing w:after=\"0\" w:line=\"240\" w:lineRule=\"auto\"/></w:pPr><w:tblPr><w:tblBorders>"
      "<w:top w:val=\"single\" w:sz=\"4\" w:space=\"0\" w:color=\"auto\"/>"
      "<w:left w:val=\"single\" w:sz=\"4\" w:space=\"0\" w:color=\"auto\"/>"
      "<w:bottom w:val=\"single\" w:sz=\"4\" w:space=\"0\" w:color=\"auto\"/>"
      "<w:right w:val=\"single\" w:sz=\"4\" w:space=\"0\" w:color=\"auto\"/>"
      "<w:insideH w:val=\"single\" w:sz=\"4\" w:space=\"0\" w:color=\"auto\"/>"
      "<w:insideV w:val=\"single\" w:sz=\"4\" w:space=\"0\" w:color=\"auto\"/>"
      "</w:tblBorders></w:tblPr></w:style></w:styles>";
  parcalar.push_back({"word/styles.xml", std::move(stiller)});

  std::string ayarlar(XML_BASI);
  ayarlar += "<w:settings xmlns:w=\"";
  ayarlar += W_NS;
  // Compatibility mode 15 keeps current Word from opening the file in compatibility mode with
  // older layout rules.
  ayarlar +=
      "\"><w:defaultTabStop w:val=\"708\"/><w:characterSpacingControl "
      "w:val=\"doNotCompress\"/><w:compat><w:compatSetting w:name=\"compatibilityMode\" "
      "w:uri=\"http://schemas.microsoft.com/office/word\" w:val=\"15\"/></w:compat>"
      "</w:settings>";
  parcalar.push_back({"word/settings.xml", std::move(ayarlar)});
  // Written even when empty, because the content types and the section always refer to them.
  parcalar.push_back({"word/header1.xml", ust_alt_parcasi("hdr", baslik)});
  parcalar.push_back({"word/footer1.xml", ust_alt_parcasi("ftr", altlik)});
  if (ilk) {
    parcalar.push_back({"word/header2.xml", ust_alt_parcasi("hdr", ilk_baslik)});
    parcalar.push_back({"word/footer2.xml", ust_alt_parcasi("ftr", ilk_altlik)});
  }

  parcalar.push_back(
      {"docProps/core.xml",
       std::string(XML_BASI) +
           "<cp:coreProperties xmlns:cp=\"http://schemas.openxmlformats.org/package/2006/"
           "metadata/core-properties\" xmlns:dc=\"http://purl.org/dc/elements/1.1/\" "
           "xmlns:dcterms=\"http://purl.org/dc/terms/\" xmlns:xsi=\"http://www.w3.org/2001/"
           "XMLSchema-instance\"><dc:creator>Dorvelin</dc:creator></cp:coreProperties>"});
  parcalar.push_back(
      {"docProps/app.xml",
       std::string(XML_BASI) +
           "<Properties xmlns=\"http://schemas.openxmlformats.org/officeDocument/2006/"
           "extended-properties\"><Application>Dorvelin</Application></Properties>"});
  // Compressed pictures gain nothing from deflate.
  for (const Medya& m : medya_) parcalar.push_back({"word/media/" + m.ad, m.veri, false});
  return zip_olustur(parcalar);
}

// The package is complete before guvenli_yaz is called, so an error while building it leaves the
// file at `yol` untouched.
void DocxBelge::kaydet(const std::filesystem::path& yol) const { guvenli_yaz(yol, paket()); }

}  // namespace donusum
