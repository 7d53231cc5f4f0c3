/*
 * Builds the XML of a document and stores it with a properties entry in a ZIP archive. All text
 * lies in one CDATA block, and each text element refers to it by start offset and length in code
 * points. One UdfYazici serves a whole write: generating an element also appends its text, so
 * blocks must be generated exactly once and in the order their text is to have. Body, headers and
 * footers are generated in that order, and only then is the collected text wrapped, although it
 * stands first in the XML.
 */
#include "udf/udf_yaz.hpp"

#include <cmath>
#include <string>

#include "core/guvenli_yaz.hpp"
#include "core/hatalar.hpp"
#include "core/sayi.hpp"
#include "core/utf8.hpp"
#include "core/xml_kacis.hpp"
#include "core/yollar.hpp"
#include "core/zip_arsivi.hpp"
#include "udf/base64.hpp"
#include "udf/udf_bicimi.hpp"

namespace donusum {
namespace {

// The text as XML 1.0 may carry it. Invalid UTF-8 becomes U+FFFD here, so that the offsets
// counted now are those a reader counts. Carriage returns become line feeds: a parser folds
// them away, which would shift every later offset. Other control characters, which make the
// file unreadable for any XML parser, become U+FFFD.
std::string xml_metni(std::string_view ham) {
  std::string s = utf8_onar(ham);
  bool temiz = true;
  // A first pass only looks for something to replace, so text that needs no change is returned
  // without being rebuilt.
  for (std::size_t i = 0; i < s.size() && temiz; ++i) {
    const auto c = static_cast<unsigned char>(s[i]);
    // The bytes EF BF BE and EF BF BF are U+FFFE and U+FFFF, which XML 1.0 does not allow either.
    // A carriage return is below 0x20 and so also leads to the second pass.
    temiz = !((c < 0x20 && c != '\t' && c != '\n') ||
              (c == 0xEF && i + 2 < s.size() && s[i + 1] == '\xBF' &&
               (s[i + 2] == '\xBE' || s[i + 2] == '\xBF')));
  }
  if (temiz) return s;
  std::string t;
  t.reserve(s.size());
  for (std::size_t i = 0; i < s.size(); ++i) {
    const auto c = static_cast<unsigned char>(s[i]);
    if (c == '\r') {
      t += '\n';
      // A CR LF pair counts as one line feed, as it does for a parser: "a", CR, LF, "b" becomes
      // three code points.
      if (i + 1 < s.size() && s[i + 1] == '\n') ++i;
    } else if (c < 0x20 && c != '\t' && c != '\n') {
      t += "\xEF\xBF\xBD";
    } else if (c == 0xEF && i + 2 < s.size() && s[i + 1] == '\xBF' &&
               (s[i + 2] == '\xBE' || s[i + 2] == '\xBF')) {
      t += "\xEF\xBF\xBD";
      i += 2;
    } else {
      t += static_cast<char>(c);
    }
  }
  return t;
}

// The value is inserted as it is, so a caller must escape whatever could hold a quote or markup,
// as bant_xml does through kacir. The leading space lets results be appended to one another.
std::string oznitelik(std::string_view ad, std::string_view deger) {
  std::string s;
  s.reserve(ad.size() + deger.size() + 4);
  s += ' ';
  s += ad;
  s += "=\"";
  s += deger;
  s += '"';
  return s;
}

// An attribute value of a band, which must come back as it was.
std::string kacir(std::string_view ham) {
  return xml_kacir(utf8_onar(ham), XmlKacis::nitelik_aynen);
}

// Column widths truncated to whole numbers and joined by ",".
std::string genislikler(const std::vector<double>& spans) {
  std::string s;
  for (std::size_t i = 0; i < spans.size(); ++i) {
    if (!std::isfinite(spans[i]))
      throw UdfHatasi("sütun genişliği sayı değil: '" + genel_sayi(spans[i]) + "'");
    // The largest double has 309 digits before the point, so "%.0f" fits with sign and terminator,
    // and n is the full length. Widths 100.9 and -0.5 give "100,0".
    char tampon[400];
    // Adding 0.0 turns the -0 of a truncated -0.5 into 0.
    const double tam = std::trunc(spans[i]) + 0.0;
    const int n = std::snprintf(tampon, sizeof tampon, "%.0f", tam);
    if (i) s += ',';
    s.append(tampon, static_cast<std::size_t>(n));
  }
  return s;
}

// A size of 0 means that none was set. Only the line feed closing a paragraph goes through here;
// seg_xml writes the size it is given.
double bos_puntoysa_varsayilan(double size) { return size == 0.0 ? DEFAULT_POINT_SIZE : size; }

// A margin that is no finite number falls back to the default, whereas such a column width or
// image size stops the write.
double kenar(double deger) { return std::isfinite(deger) ? deger : DEFAULT_MARGIN; }

// The blocks go through the same writer as the body, so band text joins the shared text and its
// offsets continue from there. Attribute names are escaped as well as values.
std::string bant_xml(UdfYazici& y, std::string_view etiket, const Band& bant) {
  std::string s = "<";
  s += etiket;
  for (const auto& [ad, deger] : bant.attrs) s += oznitelik(kacir(ad), kacir(deger));
  s += '>';
  for (const Block& b : bant.blocks) s += y.blok_xml(b);
  s += "</";
  s += etiket;
  s += '>';
  return s;
}

}  // namespace

std::size_t UdfYazici::metne_ekle(std::string_view txt) {
  const std::size_t bas = off;
  metin += txt;
  // Offsets count code points, not bytes: a two-byte letter such as "ğ" moves off by 1.
  off += kod_noktasi_sayisi(txt);
  return bas;
}

std::string UdfYazici::seg_xml(const Segment& s) {
  // The text must be normalised before it is counted, because replacements can shorten it.
  const std::string txt = xml_metni(s.text);
  const std::size_t bas = metne_ekle(txt);
  std::string x = "<content";
  x += oznitelik("startOffset", std::to_string(bas));
  // metne_ekle has already moved off, so the difference is this segment's length: text "ab" added
  // at offset 5 gets start 5 and length 2.
  x += oznitelik("length", std::to_string(off - bas));
  x += oznitelik("family", DEFAULT_FONT);
  x += oznitelik("size", genel_sayi(s.size));
  if (s.bold) x += oznitelik("bold", "true");
  if (s.italic) x += oznitelik("italic", "true");
  if (s.under) x += oznitelik("underline", "true");
  x += " />";
  return x;
}

std::string UdfYazici::paragraf_xml(const Paragraph& b) {
  std::string x = "<paragraph";
  x += oznitelik("Alignment", std::to_string(b.align));
  const std::pair<std::string_view, double> alanlar[] = {
      {"LeftIndent", b.left},        {"RightIndent", b.right},
      {"FirstLineIndent", b.first},  {"SpaceAbove", b.space_above},
      {"SpaceBelow", b.space_below}, {"LineSpacing", b.line_spacing}};
  // An attribute that is 0 is left out, so 0 and "not given" look alike in the output.
  for (const auto& [ad, deger] : alanlar)
    if (deger != 0.0) x += oznitelik(ad, genel_sayi(deger));
  x += '>';
  // Empty segments get no element, but the last one still sets the size of the closing line feed
  // below.
  for (const Segment& s : b.segs)
    if (!s.text.empty()) x += seg_xml(s);
  const double son =
      b.segs.empty() ? DEFAULT_POINT_SIZE : bos_puntoysa_varsayilan(b.segs.back().size);
  // The line feed is generated last so that its offset follows the paragraph's text. Even a
  // paragraph without segments thus takes up one code point.
  x += seg_xml(Segment{"\n", false, false, false, son});
  x += "</paragraph>";
  return x;
}

std::string UdfYazici::resim_xml(const Image& b) {
  std::string x = "<paragraph";
  x += oznitelik("Alignment", std::to_string(b.align));
  x += "><image";
  x += oznitelik("imageData", base64_kodla(b.data));
  // Each size is optional by itself. One that is present is written even when it is 0.
  for (const auto& [ad, deger] :
       {std::pair{"data-width", b.width}, std::pair{"data-height", b.height}})
    if (deger) {
      if (!std::isfinite(*deger)) throw UdfHatasi("resmin boyutu sayı değil");
      x += oznitelik(ad, genel_sayi(*deger));
    }
  if (b.page_image) {
    x += oznitelik("data-page-image", "true");
    // The page size goes out only as a pair: if either side is missing or 0, both attributes are
    // left out.
    if (b.page_width && b.page_height && *b.page_width != 0.0 && *b.page_height != 0.0) {
      if (!std::isfinite(*b.page_width) || !std::isfinite(*b.page_height))
        throw UdfHatasi("sayfa resminin boyutu sayı değil");
      x += oznitelik("data-page-width", genel_sayi(*b.page_width));
      x += oznitelik("data-page-height", genel_sayi(*b.page_height));
    }
  }
  x += " />";
  // The image adds nothing to the text; this line feed is all that its paragraph occupies there.
  x += seg_xml(Segment{"\n", false, false, false, DEFAULT_POINT_SIZE});
  x += "</paragraph>";
  return x;
}

std::string UdfYazici::tablo_xml(const Table& b) {
  // The number is taken before the cells are generated, so an outer table has a lower number than
  // the tables nested in it.
  const int numara = ++tablo_no;
  std::size_t n = 0;
  // The widest row sets the column count.
  for (const TableRow& r : b.rows) n = std::max(n, r.cells.size());
  if (n == 0) return {};
  // A table without widths of its own gets n equal shares, in the same comma-joined form that
  // genislikler produces.
  const std::string tablo_genislikleri =
      b.spans.empty()
          ? [&] {
              const std::string pay = std::to_string(UDF_TABLO_GENISLIGI / static_cast<long long>(n));
              std::string s = pay;
              for (std::size_t i = 1; i < n; ++i) s += "," + pay;
              return s;
            }()
          : genislikler(b.spans);
  std::string satirlar;
  for (const TableRow& r : b.rows) {
    std::string hucreler;
    // Cells are generated row by row and left to right, because each call appends to the shared
    // text. Building the rows before the table's opening tag is harmless, as that tag adds no
    // text.
    for (const Cell& hucre : r.cells) {
      std::string ic;
      for (const Block& blok : hucre) ic += blok_xml(blok);
      // A cell always gets a paragraph, also when its only block is a table that produced no XML.
      if (ic.empty()) ic = paragraf_xml(Paragraph{});
      hucreler += "<cell>" + ic + "</cell>";
    }
    // A short row that gives each of its cells a width of its own holds cells spanning
    // several columns; fillers would undo them.
    if (r.cells.empty() || r.spans.size() != r.cells.size())
      for (std::size_t i = r.cells.size(); i < n; ++i)
        hucreler += "<cell>" + paragraf_xml(Paragraph{}) + "</cell>";
    satirlar += "<row";
    satirlar += oznitelik("rowType", UDF_SATIR_TURU);
    // A row without widths of its own repeats those of the table.
    satirlar +=
        oznitelik("columnSpans", r.spans.empty() ? tablo_genislikleri : genislikler(r.spans));
    satirlar += '>';
    satirlar += hucreler;
    satirlar += "</row>";
  }
  std::string x = "<table";
  x += oznitelik("tableName", std::string(UDF_TABLO_ADI) + std::to_string(numara));
  x += oznitelik("columnCount", std::to_string(n));
  x += oznitelik("columnSpans", tablo_genislikleri);
  x += oznitelik("border", b.borderless ? UDF_KENARSIZ : UDF_KENARLI);
  x += '>';
  x += satirlar;
  x += "</table>";
  return x;
}

// tablo_xml calls back here for the blocks in its cells, so nested tables recurse to the depth of
// the model. Each call appends text, so calling it twice for one block would duplicate that
// block's text.
std::string UdfYazici::blok_xml(const Block& b) {
  if (const auto* p = std::get_if<Paragraph>(&b)) return paragraf_xml(*p);
  if (const auto* t = std::get_if<Table>(&b)) return tablo_xml(*t);
  if (const auto* r = std::get_if<Image>(&b)) return resim_xml(*r);
  // The break wraps an empty paragraph and so adds one line feed to the text.
  if (std::holds_alternative<PageBreak>(b))
    return "<page-break>" + paragraf_xml(Paragraph{}) + "</page-break>";
  return {};
}

std::string cdata_bolumu(std::string_view s) {
  std::string x = "<![CDATA[";
  x.reserve(s.size() + 12);
  for (std::size_t i = 0;;) {
    const std::size_t j = s.find("]]>", i);
    if (j == std::string_view::npos) {
      x += s.substr(i);
      break;
    }
    x += s.substr(i, j - i);
    // The first section ends after "]]" and the next begins with ">", so neither holds the full
    // terminator. A parser joins both to the same text, and the offsets stay valid.
    x += "]]]]><![CDATA[>";
    i = j + 3;
  }
  x += "]]>";
  return x;
}

namespace {

// Room the XML of a flow will take, above all its images' Base64, so that it grows at once.
std::size_t xml_payi(const std::vector<Block>& bloklar) {
  std::size_t pay = 0;
  for (const Block& b : bloklar) {
    // A rough allowance per block. It only steers the reservation; if it is too low, the string
    // simply grows again.
    pay += 256;
    if (const auto* r = std::get_if<Image>(&b)) {
      // Base64 writes 4 characters for every 3 bytes begun: 4 bytes give (4 + 2) / 3 * 4 = 8.
      pay += (r->data.size() + 2) / 3 * 4;
    } else if (const auto* t = std::get_if<Table>(&b)) {
      for (const TableRow& satir : t->rows)
        for (const Cell& hucre : satir.cells) pay += xml_payi(hucre);
    }
  }
  return pay;
}

// content.xml in three pieces: what stands before the body, the body, and what follows it.
// The body, which holds the images, is thus never copied to be joined.
struct IcerikParcalari {
  std::string bas, govde, son;
};

IcerikParcalari icerik_parcalari(const Document& belge) {
  UdfYazici y;
  IcerikParcalari p;
  p.govde.reserve(xml_payi(belge.blocks));
  // The body comes first, so its text starts at offset 0.
  for (const Block& b : belge.blocks) p.govde += y.blok_xml(b);
  // If no block produced XML, a paragraph with a single space stands in, so the elements are never
  // empty.
  if (p.govde.empty())
    p.govde = y.paragraf_xml(Paragraph{0, 0, 0, 0, 0, 0, 0, {make_segment(" ")}});
  // Header elements are placed before the body, but their text follows the body's, and the
  // footers' text comes after that.
  std::string ustler;
  for (const Band& bant : belge.headers) ustler += bant_xml(y, "header", bant);
  for (const Band& bant : belge.footers) p.son += bant_xml(y, "footer", bant);

  std::string& x = p.bas;
  x.reserve(y.metin.size() + ustler.size() + 512);
  x += "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\n";
  x += "<template" + oznitelik("format_id", UDF_FORMAT_ID) + ">\n";
  x += "<content>";
  // The text is complete only now; generating a block after this point would leave its offsets
  // pointing past the CDATA.
  x += cdata_bolumu(y.metin);
  x += "</content><properties><pageFormat";
  x += oznitelik("mediaSizeName", UDF_MEDYA_BOYU);
  x += oznitelik("leftMargin", genel_sayi(kenar(belge.margins.left)));
  x += oznitelik("rightMargin", genel_sayi(kenar(belge.margins.right)));
  x += oznitelik("topMargin", genel_sayi(kenar(belge.margins.top)));
  x += oznitelik("bottomMargin", genel_sayi(kenar(belge.margins.bottom)));
  x += oznitelik("paperOrientation", belge.orientation == 2 ? "2" : "1");
  x += oznitelik("headerFOffset", UDF_BAND_OFSETI);
  x += oznitelik("footerFOffset", UDF_BAND_OFSETI);
  x += " /></properties>\n";
  x += "<elements" + oznitelik("resolver", UDF_RESOLVER) + ">";
  x += ustler;
  p.son += "</elements>\n";
  p.son += "</template>";
  return p;
}

}  // namespace

std::string udf_icerik_xml(const Document& belge) {
  const IcerikParcalari p = icerik_parcalari(belge);
  return p.bas + p.govde + p.son;
}

// The key and value are inserted unescaped, so both constants must be free of markup characters.
std::string udf_ozellik_xml() {
  std::string x = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
  x += "<!DOCTYPE properties SYSTEM \"http://java.sun.com/dtd/properties.dtd\">\n";
  x += "<properties>\n";
  x += "<entry key=\"" + std::string(UDF_OLUSTURAN_ANAHTARI) + "\">" + std::string(UDF_OLUSTURAN) +
       "</entry>\n";
  x += "</properties>";
  return x;
}

void udf_yaz(const Document& belge, const std::filesystem::path& yol) {
  // Everything is built in memory first: an error here leaves the target untouched.
  const IcerikParcalari icerik = icerik_parcalari(belge);
  const std::vector<ZipGirdisi> girdiler = {
      {std::string(ICERIK_GIRDISI), {}, true, {icerik.bas, icerik.govde, icerik.son}},
      {std::string(OZELLIK_GIRDISI), udf_ozellik_xml()}};
  // The archive is written to the path that guvenli_yaz passes in, not to yol directly.
  guvenli_yaz(yol, [&](const std::filesystem::path& gecici) { zip_yaz(gecici, girdiler); });
}

}  // namespace donusum
