// Writes Word documents built from WordprocessingML as Word itself writes it, for looking at
// what docx2udf and then udf2pdf make of them next to LibreOffice's rendering
// (scripts/word_fiksturleri.sh).
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "core/zip_arsivi.hpp"

namespace {

// Builds two .docx packages out of XML fragments and writes them into the folder named on the
// command line. Small helpers wrap text in runs, runs in paragraphs and paragraphs in cells; two
// body builders join these into tables and text, and paket adds styles, relationships and content
// types and zips the parts. The helpers do not escape, so text must already be valid in XML. The
// first body's relationship ids depend on the order in which main lists the bands, and the second
// body's style names on the extra styles passed to paket.
const std::string W =
    "xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\" "
    "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\"";

// runlar must be finished runs, not bare text. With an empty ppr the property element is left out,
// and p("") gives an empty paragraph, which a table cell needs even when it shows nothing.
std::string p(const std::string& runlar, const std::string& ppr = "") {
  return "<w:p>" + (ppr.empty() ? "" : "<w:pPr>" + ppr + "</w:pPr>") + runlar + "</w:p>";
}
// The preserve attribute keeps spaces at the ends of the text; without it Word drops them, and
// pieces such as "GEREKÇE: " would stick to what follows.
std::string r(const std::string& metin, const std::string& rpr = "") {
  return "<w:r>" + (rpr.empty() ? "" : "<w:rPr>" + rpr + "</w:rPr>") +
         "<w:t xml:space=\"preserve\">" + metin + "</w:t></w:r>";
}
// twip is the width in twentieths of a point, 567 to the centimetre. ek follows the width because
// the schema fixes the order of cell properties: w:tcW, then w:gridSpan, then w:vMerge.
std::string hucre(const std::string& icerik, int twip, const std::string& ek = "") {
  return "<w:tc><w:tcPr><w:tcW w:w=\"" + std::to_string(twip) + "\" w:type=\"dxa\"/>" + ek +
         "</w:tcPr>" + icerik + "</w:tc>";
}

// Every border of a table, of the given kind.
std::string kenarlar(const std::string& tur) {
  std::string x = "<w:tblBorders>";
  // All six edges are written even for "none": an edge left out would fall back to the table
  // style, and Table Grid would draw it as a single line. The size is in eighths of a point, so 4
  // is half a point.
  for (const char* yan : {"top", "left", "bottom", "right", "insideH", "insideV"})
    x += std::string("<w:") + yan + " w:val=\"" + tur +
         "\" w:sz=\"4\" w:space=\"0\" w:color=\"auto\"/>";
  return x + "</w:tblBorders>";
}

// A petition's party block as a layout table: "Table Grid" with every border switched off
// (Word's "No Border"), two columns of 2.5 and 13.5 cm, the title row spanning both, the
// label cell merged downwards over two rows; then text enough for two pages. Page 1 has the
// court's header, later pages the file number; every page's footer shows "Sayfa N".
std::string bantli_tablo() {
  const std::string kenarsiz = kenarlar("none");
  const std::string kalin = "<w:b/>";
  // The title cell's width is the sum of both grid columns, 1418 + 7654 = 9072. In the merged
  // label, "restart" opens the merge and the bare w:vMerge in the next row continues it; that
  // covered cell must still be present, with a paragraph of its own, or the address would slide
  // into the first column.
  std::string govde =
      p(r("DAVA DİLEKÇESİ", kalin), "<w:jc w:val=\"center\"/>") +
      "<w:tbl><w:tblPr><w:tblStyle w:val=\"TableGrid\"/><w:tblW w:w=\"9072\" w:type=\"dxa\"/>" +
      kenarsiz +
      "<w:tblLook w:val=\"04A0\"/></w:tblPr><w:tblGrid><w:gridCol w:w=\"1418\"/>"
      "<w:gridCol w:w=\"7654\"/></w:tblGrid>"
      "<w:tr>" +
      hucre(p(r("TARAFLAR", kalin)), 9072, "<w:gridSpan w:val=\"2\"/>") +
      "</w:tr>"
      "<w:tr>" +
      hucre(p(r("DAVACI", kalin)), 1418, "<w:vMerge w:val=\"restart\"/>") +
      hucre(p(r(": Ayşe Yılmaz (T.C. 12345678901)")), 7654) +
      "</w:tr>"
      "<w:tr>" +
      hucre(p(""), 1418, "<w:vMerge/>") +
      hucre(p(r(": Kızılay Mah. Atatürk Cad. No: 5 Çankaya / ANKARA")), 7654) +
      "</w:tr>"
      "<w:tr>" +
      hucre(p(r("DAVALI", kalin)), 1418) + hucre(p(r(": Demir İnşaat A.Ş.")), 7654) +
      "</w:tr></w:tbl>";
  // The spacing of 120 is in twentieths of a point, so 6 points follow each paragraph; "both"
  // means justified.
  for (int i = 1; i <= 70; ++i)
    govde += p(r(std::to_string(i) + ". Müvekkil ile davalı arasında imzalanan sözleşme "
                                     "gereğince ödenmesi gereken bedel bugüne dek ödenmemiştir."),
               "<w:spacing w:after=\"120\"/><w:jc w:val=\"both\"/>");
  // The section properties must be the last element of the body. w:titlePg switches on the "first"
  // header and footer; without it page 1 would show the default ones. The ids rId11 to rId14 are
  // those paket gives to the first four bands. The margins leave 11906 - 1701 - 1134 = 9071 for
  // text, one less than the table's width.
  govde +=
      "<w:sectPr><w:headerReference w:type=\"default\" r:id=\"rId11\"/>"
      "<w:footerReference w:type=\"default\" r:id=\"rId12\"/>"
      "<w:headerReference w:type=\"first\" r:id=\"rId13\"/>"
      "<w:footerReference w:type=\"first\" r:id=\"rId14\"/>"
      "<w:pgSz w:w=\"11906\" w:h=\"16838\"/><w:pgMar w:top=\"1418\" w:right=\"1134\" "
      "w:bottom=\"1418\" w:left=\"1701\" w:header=\"709\" w:footer=\"709\" w:gutter=\"0\"/>"
      "<w:titlePg/></w:sectPr>";
  return govde;
}

std::string sayfa_altligi() {
  // A page number is a field made of several runs: begin, the PAGE instruction, separate, the
  // stored result and end. The "1" is only that stored result, which a program that evaluates the
  // field replaces on each page. Dropping one of the markers would leave the field unclosed or
  // without a result.
  return p(r("Sayfa ") +
               "<w:r><w:fldChar w:fldCharType=\"begin\"/></w:r><w:r>"
               "<w:instrText xml:space=\"preserve\"> PAGE   \\* MERGEFORMAT </w:instrText></w:r>"
               "<w:r><w:fldChar w:fldCharType=\"separate\"/></w:r>" +
               r("1") + "<w:r><w:fldChar w:fldCharType=\"end\"/></w:r>",
           "<w:jc w:val=\"center\"/>");
}

// A petition's list of evidence in Word's "Light List Accent 1" (header row white on blue and
// bold, first column bold, row bands framed) and its claims in a style of its own whose header
// row is bold and centred and whose total row is bold and italic, switched on by the old
// hexadecimal w:tblLook only. Around them hidden text: a note hidden directly, a hidden word in
// mid-sentence, a form mark in the "HTML Top of Form" style, and a run-in heading whose
// paragraph mark is hidden, so that it joins the paragraph after it.
std::string kosullu_tablo() {
  // Gives cell text no formatting of its own, so any bold, colour or alignment seen in the tables
  // comes from their styles' conditional parts.
  const auto kucuk = [](const std::string& s) { return p(r(s)); };
  const std::string gizli = "<w:vanish/>";
  // The mask 04A0 says the same as the attributes beside it: 0020 for the first row, 0080 for the
  // first column, 0400 for no column bands. Change both together. The three grid columns add up to
  // the table width: 851 + 3402 + 4819 = 9072.
  std::string govde =
      p(r("DELİLLER VE ALACAK KALEMLERİ", "<w:b/>"), "<w:jc w:val=\"center\"/>") +
      p(r("Bu not yalnızca yazarın kendisi içindir ve yazdırılmaz.", gizli)) +
      p(r("Davacı, aşağıdaki delillere ") + r("(gizli: eksik belge var) ", gizli) +
        r("dayanmaktadır.")) +
      p(r("Top of Form"), "<w:pStyle w:val=\"z-TopofForm\"/>") +
      "<w:tbl><w:tblPr><w:tblStyle w:val=\"LightList-Accent1\"/><w:tblW w:w=\"9072\" "
      "w:type=\"dxa\"/><w:tblLook w:val=\"04A0\" w:firstRow=\"1\" w:lastRow=\"0\" "
      "w:firstColumn=\"1\" w:lastColumn=\"0\" w:noHBand=\"0\" w:noVBand=\"1\"/></w:tblPr>"
      "<w:tblGrid><w:gridCol w:w=\"851\"/><w:gridCol w:w=\"3402\"/><w:gridCol w:w=\"4819\"/>"
      "</w:tblGrid>"
      "<w:tr>" +
      hucre(kucuk("Sıra"), 851) + hucre(kucuk("Delil"), 3402) + hucre(kucuk("Açıklama"), 4819) +
      "</w:tr>";
  const char* deliller[][2] = {{"Kira sözleşmesi", "01.01.2024 tarihli, iki nüsha"},
                               {"İhtarname", "Beyoğlu 5. Noterliği, 12.03.2025"},
                               {"Banka kayıtları", "Ödenmeyen aylar için"},
                               {"Tanık beyanları", "İsimleri ayrıca bildirilecektir"}};
  int sira = 0;
  // Row bands are one row high and are counted after the header, so rows 1 and 3 take the
  // band1Horz frame.
  for (const auto& d : deliller)
    govde += "<w:tr>" + hucre(kucuk(std::to_string(++sira)), 851) + hucre(kucuk(d[0]), 3402) +
             hucre(kucuk(d[1]), 4819) + "</w:tr>";
  // The w:vanish of the run-in heading sits in the paragraph properties, where it formats the
  // paragraph mark; placed in the run it would hide the words instead. The second table's 0460 is
  // 0020 for the first row, 0040 for the last row and 0400 for no column bands, so its header and
  // total rows are styled but not its first column.
  govde += "</w:tbl>" + p("") + p(r("GEREKÇE: ", "<w:b/>"), "<w:rPr><w:vanish/></w:rPr>") +
           p(r("Kiracı, sözleşmede kararlaştırılan kira bedellerini ödememiştir; alacak kalemleri "
               "aşağıdadır."),
             "<w:jc w:val=\"both\"/>") +
           "<w:tbl><w:tblPr><w:tblStyle w:val=\"DilekceTablosu\"/><w:tblW w:w=\"6000\" "
           "w:type=\"dxa\"/><w:tblLook w:val=\"0460\"/></w:tblPr>"
           "<w:tblGrid><w:gridCol w:w=\"4000\"/><w:gridCol w:w=\"2000\"/></w:tblGrid>"
           "<w:tr>" +
           hucre(kucuk("Alacak kalemi"), 4000) + hucre(kucuk("Tutar"), 2000) +
           "</w:tr>"
           "<w:tr>" +
           hucre(kucuk("Ödenmeyen kira (6 ay)"), 4000) + hucre(kucuk("90.000 TL"), 2000) +
           "</w:tr>"
           "<w:tr>" +
           hucre(kucuk("İşlemiş faiz"), 4000) + hucre(kucuk("4.250 TL"), 2000) +
           "</w:tr>"
           "<w:tr>" +
           hucre(kucuk("TOPLAM"), 4000) + hucre(kucuk("94.250 TL"), 2000) + "</w:tr></w:tbl>" +
           p(r("Saygılarımızla arz ederiz."), "<w:jc w:val=\"right\"/>");
  return govde;
}

// The table and paragraph styles kosullu_tablo needs, as Word defines them.
std::string kosullu_stiller() {
  // Turns letters into border elements in the order given: "tlbr" yields top, left, bottom, right,
  // the order the schema asks for. A letter other than t, b or l becomes the right edge. The size
  // 8 is one point.
  const auto kenar = [](const std::string& yanlar, const std::string& tur) {
    std::string x;
    for (std::size_t i = 0; i < yanlar.size(); ++i) {
      const char* ad = yanlar[i] == 't'   ? "top"
                       : yanlar[i] == 'b' ? "bottom"
                       : yanlar[i] == 'l' ? "left"
                                          : "right";
      x += std::string("<w:") + ad + " w:val=\"" + tur +
           "\" w:sz=\"8\" w:space=\"0\" w:color=\"4F81BD\"/>";
    }
    return x;
  };
  // The base styles named here, Normal, TableNormal and TableGrid, are defined in paket. The light
  // list sets no inner borders of its own, so the lines between rows come from band1Horz. Its
  // lastRow, lastCol and band1Vert parts stay unused in kosullu_tablo, whose table look turns them
  // off.
  return "<w:style w:type=\"paragraph\" w:styleId=\"z-TopofForm\"><w:name w:val=\"HTML Top of "
         "Form\"/>"
         "<w:basedOn w:val=\"Normal\"/><w:next w:val=\"Normal\"/><w:hidden/><w:pPr><w:pBdr>"
         "<w:bottom w:val=\"single\" w:sz=\"6\" w:space=\"1\" w:color=\"auto\"/></w:pBdr>"
         "<w:jc w:val=\"center\"/></w:pPr><w:rPr><w:rFonts w:ascii=\"Arial\" w:hAnsi=\"Arial\"/>"
         "<w:vanish/><w:sz w:val=\"16\"/></w:rPr></w:style>"
         "<w:style w:type=\"table\" w:styleId=\"LightList-Accent1\"><w:name w:val=\"Light List "
         "Accent 1\"/>"
         "<w:basedOn w:val=\"TableNormal\"/><w:uiPriority w:val=\"61\"/><w:pPr><w:spacing "
         "w:after=\"0\" "
         "w:line=\"240\" w:lineRule=\"auto\"/></w:pPr><w:tblPr><w:tblStyleRowBandSize w:val=\"1\"/>"
         "<w:tblStyleColBandSize w:val=\"1\"/><w:tblBorders>" +
         kenar("tlbr", "single") +
         "</w:tblBorders></w:tblPr>"
         "<w:tblStylePr w:type=\"firstRow\"><w:pPr><w:spacing w:before=\"0\" w:after=\"0\" "
         "w:line=\"240\" w:lineRule=\"auto\"/></w:pPr><w:rPr><w:b/><w:bCs/><w:color "
         "w:val=\"FFFFFF\"/>"
         "</w:rPr><w:tblPr/><w:tcPr><w:shd w:val=\"clear\" w:color=\"auto\" "
         "w:fill=\"4F81BD\"/></w:tcPr>"
         "</w:tblStylePr>"
         "<w:tblStylePr "
         "w:type=\"lastRow\"><w:rPr><w:b/><w:bCs/></w:rPr><w:tblPr/><w:tcPr><w:tcBorders>" +
         kenar("t", "double") +
         "</w:tcBorders></w:tcPr></w:tblStylePr>"
         "<w:tblStylePr w:type=\"firstCol\"><w:rPr><w:b/><w:bCs/></w:rPr></w:tblStylePr>"
         "<w:tblStylePr w:type=\"lastCol\"><w:rPr><w:b/><w:bCs/></w:rPr></w:tblStylePr>"
         "<w:tblStylePr w:type=\"band1Vert\"><w:tblPr/><w:tcPr><w:tcBorders>" +
         kenar("tlbr", "single") +
         "</w:tcBorders></w:tcPr></w:tblStylePr>"
         "<w:tblStylePr w:type=\"band1Horz\"><w:tblPr/><w:tcPr><w:tcBorders>" +
         kenar("tlbr", "single") +
         "</w:tcBorders></w:tcPr></w:tblStylePr></w:style>"
         "<w:style w:type=\"table\" w:styleId=\"DilekceTablosu\"><w:name w:val=\"Dilekçe "
         "Tablosu\"/>"
         "<w:basedOn w:val=\"TableGrid\"/>"
         "<w:tblStylePr w:type=\"firstRow\"><w:pPr><w:jc "
         "w:val=\"center\"/></w:pPr><w:rPr><w:b/></w:rPr>"
         "</w:tblStylePr><w:tblStylePr "
         "w:type=\"lastRow\"><w:rPr><w:b/><w:i/></w:rPr></w:tblStylePr>"
         "</w:style>";
}

// Puts the body, the bands and the styles into one package. Each band is a pair of part name and
// inner XML, and has to be entered in three places: as a content type, as a relationship of the
// document and as a part of its own. ek_stiller is inserted as finished w:style elements after the
// built-in ones.
std::string paket(const std::string& govde,
                  const std::vector<std::pair<std::string, std::string>>& bantlar,
                  const std::string& ek_stiller = "") {
  const std::string rel = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/";
  std::string turler =
      "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
      "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package."
      "relationships+xml\"/><Default Extension=\"xml\" ContentType=\"application/xml\"/>"
      "<Override PartName=\"/word/document.xml\" ContentType=\"application/vnd.openxmlformats-"
      "officedocument.wordprocessingml.document.main+xml\"/>"
      "<Override PartName=\"/word/styles.xml\" ContentType=\"application/vnd.openxmlformats-"
      "officedocument.wordprocessingml.styles+xml\"/>";
  std::string iliskiler =
      "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
      "<Relationship Id=\"rId1\" Type=\"" +
      rel + "styles\" Target=\"styles.xml\"/>";
  std::vector<donusum::ZipGirdisi> girdiler;
  // Band ids are handed out in list order from rId11, which keeps them clear of the styles' rId1.
  // The order is therefore part of the contract with a body that refers to them: swapping two
  // bands would show a header where another belongs.
  int no = 11;
  for (const auto& [ad, icerik] : bantlar) {
    // The part name alone decides the kind: "header2.xml" becomes a w:hdr part with the header
    // type, and a name that does not start with "header" is treated as a footer.
    const bool ust = ad.starts_with("header");
    turler += "<Override PartName=\"/word/" + ad +
              "\" ContentType=\"application/vnd.openxmlformats-"
              "officedocument.wordprocessingml." +
              (ust ? "header" : "footer") + "+xml\"/>";
    iliskiler += "<Relationship Id=\"rId" + std::to_string(no++) + "\" Type=\"" + rel +
                 (ust ? "header" : "footer") + "\" Target=\"" + ad + "\"/>";
    const std::string kok = ust ? "w:hdr" : "w:ftr";
    girdiler.push_back({"word/" + ad, "<" + kok + " " + W + ">" + icerik + "</" + kok + ">"});
  }
  turler += "</Types>";
  iliskiler += "</Relationships>";
  girdiler.push_back({"[Content_Types].xml", turler});
  // This rId1 does not clash with the one for the styles: ids only have to be unique within one
  // relationships file, and this file belongs to the package as a whole. It is how a reader finds
  // the main document.
  girdiler.push_back(
      {"_rels/.rels",
       "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
       "<Relationship Id=\"rId1\" Type=\"" +
           rel +
           "officeDocument\" Target=\"word/document.xml\"/>"
           "</Relationships>"});
  girdiler.push_back({"word/_rels/document.xml.rels", iliskiler});
  // W declares the w and r prefixes on the root element. The body needs both, the second for the
  // r:id of its header and footer references.
  girdiler.push_back(
      {"word/document.xml", "<w:document " + W + "><w:body>" + govde + "</w:body></w:document>"});
  // Font sizes are in half-points, so the default of 24 is 12 points. The cell margins of 108 are
  // in twentieths of a point, 5.4 points on either side.
  girdiler.push_back(
      {"word/styles.xml",
       "<w:styles " + W +
           "><w:docDefaults><w:rPrDefault><w:rPr><w:rFonts w:ascii=\"Times New Roman\" "
           "w:hAnsi=\"Times New Roman\"/><w:sz "
           "w:val=\"24\"/></w:rPr></w:rPrDefault></w:docDefaults>"
           "<w:style w:type=\"paragraph\" w:default=\"1\" w:styleId=\"Normal\"><w:name "
           "w:val=\"Normal\"/>"
           "</w:style><w:style w:type=\"table\" w:default=\"1\" w:styleId=\"TableNormal\">"
           "<w:name w:val=\"Normal Table\"/><w:tblPr><w:tblCellMar><w:left w:w=\"108\" "
           "w:type=\"dxa\"/>"
           "<w:right w:w=\"108\" w:type=\"dxa\"/></w:tblCellMar></w:tblPr></w:style>"
           "<w:style w:type=\"table\" w:styleId=\"TableGrid\"><w:name w:val=\"Table Grid\"/>"
           "<w:basedOn w:val=\"TableNormal\"/><w:tblPr>" +
           kenarlar("single") + "</w:tblPr></w:style>" + ek_stiller + "</w:styles>"});
  return donusum::zip_olustur(girdiler);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "kullanım: word_fiksturleri KLASÖR\n";
    return 2;
  }
  const std::filesystem::path klasor = argv[1];
  std::filesystem::create_directories(klasor);
  const std::string ilk_ust =
      p(r("T.C.", "<w:b/>"), "<w:jc w:val=\"center\"/>") +
      p(r("ANKARA 3. ASLİYE HUKUK MAHKEMESİ HÂKİMLİĞİNE", "<w:b/>"), "<w:jc w:val=\"center\"/>");
  const std::string ust = p(r("Esas No: 2026/123"), "<w:jc w:val=\"right\"/>");
  // The list order fixes the ids: header1 is rId11, footer1 rId12, header2 rId13 and footer2
  // rId14. The court's header is thus header2, which the section uses for the first page. Both
  // footers have the same content, since page 1 would otherwise have none.
  const std::string veri = paket(bantli_tablo(), {{"header1.xml", ust},
                                                  {"footer1.xml", sayfa_altligi()},
                                                  {"header2.xml", ilk_ust},
                                                  {"footer2.xml", sayfa_altligi()}});
  std::ofstream(klasor / "bantli_tablo.docx", std::ios::binary) << veri;
  // This body has no section properties and so refers to no bands; the empty list leaves the
  // styles as the document's only relationship.
  std::ofstream(klasor / "kosullu_tablo.docx", std::ios::binary)
      << paket(kosullu_tablo(), {}, kosullu_stiller());
  return 0;
}
