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

const std::string W =
    "xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\" "
    "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\"";

std::string p(const std::string& runlar, const std::string& ppr = "") {
  return "<w:p>" + (ppr.empty() ? "" : "<w:pPr>" + ppr + "</w:pPr>") + runlar + "</w:p>";
}
std::string r(const std::string& metin, const std::string& rpr = "") {
  return "<w:r>" + (rpr.empty() ? "" : "<w:rPr>" + rpr + "</w:rPr>") +
         "<w:t xml:space=\"preserve\">" + metin + "</w:t></w:r>";
}
std::string hucre(const std::string& icerik, int twip, const std::string& ek = "") {
  return "<w:tc><w:tcPr><w:tcW w:w=\"" + std::to_string(twip) + "\" w:type=\"dxa\"/>" + ek +
         "</w:tcPr>" + icerik + "</w:tc>";
}

// Every border of a table, of the given kind.
std::string kenarlar(const std::string& tur) {
  std::string x = "<w:tblBorders>";
  for (const char* yan : {"top", "left", "bottom", "right", "insideH", "insideV"})
    x += std::string("<w:") + yan + " w:val=\"" + tur + "\" w:sz=\"4\" w:space=\"0\" w:color=\"auto\"/>";
  return x + "</w:tblBorders>";
}

// A petition's party block as a layout table: "Table Grid" with every border switched off
// (Word's "No Border"), two columns of 2.5 and 13.5 cm, the title row spanning both, the
// label cell merged downwards over two rows; then text enough for two pages. Page 1 has the
// court's header, later pages the file number; every page's footer shows "Sayfa N".
std::string bantli_tablo() {
  const std::string kenarsiz = kenarlar("none");
  const std::string kalin = "<w:b/>";
  std::string govde =
      p(r("DAVA DİLEKÇESİ", kalin), "<w:jc w:val=\"center\"/>") +
      "<w:tbl><w:tblPr><w:tblStyle w:val=\"TableGrid\"/><w:tblW w:w=\"9072\" w:type=\"dxa\"/>" +
      kenarsiz + "<w:tblLook w:val=\"04A0\"/></w:tblPr><w:tblGrid><w:gridCol w:w=\"1418\"/>"
      "<w:gridCol w:w=\"7654\"/></w:tblGrid>"
      "<w:tr>" + hucre(p(r("TARAFLAR", kalin)), 9072, "<w:gridSpan w:val=\"2\"/>") + "</w:tr>"
      "<w:tr>" + hucre(p(r("DAVACI", kalin)), 1418, "<w:vMerge w:val=\"restart\"/>") +
      hucre(p(r(": Ayşe Yılmaz (T.C. 12345678901)")), 7654) + "</w:tr>"
      "<w:tr>" + hucre(p(""), 1418, "<w:vMerge/>") +
      hucre(p(r(": Kızılay Mah. Atatürk Cad. No: 5 Çankaya / ANKARA")), 7654) + "</w:tr>"
      "<w:tr>" + hucre(p(r("DAVALI", kalin)), 1418) +
      hucre(p(r(": Demir İnşaat A.Ş.")), 7654) + "</w:tr></w:tbl>";
  for (int i = 1; i <= 70; ++i)
    govde += p(r(std::to_string(i) + ". Müvekkil ile davalı arasında imzalanan sözleşme "
                                     "gereğince ödenmesi gereken bedel bugüne dek ödenmemiştir."),
               "<w:spacing w:after=\"120\"/><w:jc w:val=\"both\"/>");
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
  return p(r("Sayfa ") + "<w:r><w:fldChar w:fldCharType=\"begin\"/></w:r><w:r>"
           "<w:instrText xml:space=\"preserve\"> PAGE   \\* MERGEFORMAT </w:instrText></w:r>"
           "<w:r><w:fldChar w:fldCharType=\"separate\"/></w:r>" + r("1") +
           "<w:r><w:fldChar w:fldCharType=\"end\"/></w:r>",
           "<w:jc w:val=\"center\"/>");
}

std::string paket(const std::string& govde, const std::vector<std::pair<std::string, std::string>>& bantlar) {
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
      "<Relationship Id=\"rId1\" Type=\"" + rel + "styles\" Target=\"styles.xml\"/>";
  std::vector<donusum::ZipGirdisi> girdiler;
  int no = 11;
  for (const auto& [ad, icerik] : bantlar) {
    const bool ust = ad.starts_with("header");
    turler += "<Override PartName=\"/word/" + ad + "\" ContentType=\"application/vnd.openxmlformats-"
              "officedocument.wordprocessingml." + (ust ? "header" : "footer") + "+xml\"/>";
    iliskiler += "<Relationship Id=\"rId" + std::to_string(no++) + "\" Type=\"" + rel +
                 (ust ? "header" : "footer") + "\" Target=\"" + ad + "\"/>";
    const std::string kok = ust ? "w:hdr" : "w:ftr";
    girdiler.push_back({"word/" + ad, "<" + kok + " " + W + ">" + icerik + "</" + kok + ">"});
  }
  turler += "</Types>";
  iliskiler += "</Relationships>";
  girdiler.push_back({"[Content_Types].xml", turler});
  girdiler.push_back(
      {"_rels/.rels",
       "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
       "<Relationship Id=\"rId1\" Type=\"" + rel + "officeDocument\" Target=\"word/document.xml\"/>"
       "</Relationships>"});
  girdiler.push_back({"word/_rels/document.xml.rels", iliskiler});
  girdiler.push_back({"word/document.xml", "<w:document " + W + "><w:body>" + govde + "</w:body></w:document>"});
  girdiler.push_back(
      {"word/styles.xml",
       "<w:styles " + W + "><w:docDefaults><w:rPrDefault><w:rPr><w:rFonts w:ascii=\"Times New Roman\" "
       "w:hAnsi=\"Times New Roman\"/><w:sz w:val=\"24\"/></w:rPr></w:rPrDefault></w:docDefaults>"
       "<w:style w:type=\"paragraph\" w:default=\"1\" w:styleId=\"Normal\"><w:name w:val=\"Normal\"/>"
       "</w:style><w:style w:type=\"table\" w:default=\"1\" w:styleId=\"TableNormal\">"
       "<w:name w:val=\"Normal Table\"/><w:tblPr><w:tblCellMar><w:left w:w=\"108\" w:type=\"dxa\"/>"
       "<w:right w:w=\"108\" w:type=\"dxa\"/></w:tblCellMar></w:tblPr></w:style>"
       "<w:style w:type=\"table\" w:styleId=\"TableGrid\"><w:name w:val=\"Table Grid\"/>"
       "<w:basedOn w:val=\"TableNormal\"/><w:tblPr>" + kenarlar("single") +
       "</w:tblPr></w:style></w:styles>"});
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
  const std::string veri =
      paket(bantli_tablo(), {{"header1.xml", ust},
                             {"footer1.xml", sayfa_altligi()},
                             {"header2.xml", ilk_ust},
                             {"footer2.xml", sayfa_altligi()}});
  std::ofstream(klasor / "bantli_tablo.docx", std::ios::binary) << veri;
  return 0;
}
