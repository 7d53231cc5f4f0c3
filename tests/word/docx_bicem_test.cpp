// Formatting from styles and list labels from numbering.xml, read through docx_oku.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <tuple>

#include "tests/word/docx_ornekleri.hpp"
#include "word/okuma/docx_oku.hpp"

namespace donusum {
namespace {

// Each part repeats this declaration on its root element; without it the prefix in the fragments
// would not be bound to a namespace.
constexpr std::string_view W =
    "xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\"";

// Wraps fragments in the root element, so the tests can list just the styles that matter to them.
std::string stiller(std::string_view ic) {
  return "<w:styles " + std::string(W) + ">" + std::string(ic) + "</w:styles>";
}
std::string numaralar(std::string_view ic) {
  return "<w:numbering " + std::string(W) + ">" + std::string(ic) + "</w:numbering>";
}

// A paragraph of list `num` at level `ilvl`, optionally of a style, with the text `metin`.
std::string madde(int num, int ilvl, std::string_view metin, std::string_view stil = {}) {
  // The opening w:p is left to the caller, while the closing one is added at the end. The callers
  // put it in front themselves.
  std::string ppr = "<w:pPr>";
  if (!stil.empty()) ppr += "<w:pStyle w:val=\"" + std::string(stil) + "\"/>";
  // A negative number writes no list reference, so one from the style applies. Zero is written
  // out, because it takes the paragraph out of its style's list.
  if (num >= 0)
    ppr += "<w:numPr><w:ilvl w:val=\"" + std::to_string(ilvl) + "\"/><w:numId w:val=\"" +
           std::to_string(num) + "\"/></w:numPr>";
  return ppr + "</w:pPr><w:r><w:t>" + std::string(metin) + "</w:t></w:r></w:p>";
}

// Packs a body with its style and numbering parts into a DOCX file and hands back the blocks that
// the reader makes of it. Each test gets its own fixture and so its own folder.
class DocxBicim : public ::testing::Test {
 protected:
  test::GeciciKlasor klasor;
  std::vector<Block> oku(std::string_view govde, std::string_view stil_xml,
                         std::string_view numara_xml = {}) {
    std::vector<std::pair<std::string, std::string>> parcalar = {
        {"word/styles.xml", std::string(stil_xml)}};
    // An empty text leaves the numbering part out of the package altogether, which is a different
    // case from a part without lists.
    if (!numara_xml.empty()) parcalar.emplace_back("word/numbering.xml", std::string(numara_xml));
    return docx_oku(test::docx_paketle(klasor, govde, {}, parcalar)).blocks;
  }
};

// Sizes are in half points and lengths in twentieths of a point, so 22 is 11 points and 160 is 8.
// Heading2 builds on Heading1 and that on Normal. A and B name each other as base, and neither
// reaches Normal.
const std::string STILLER = stiller(
    "<w:docDefaults><w:rPrDefault><w:rPr><w:sz w:val=\"22\"/></w:rPr></w:rPrDefault>"
    "<w:pPrDefault><w:pPr><w:spacing w:after=\"160\" w:line=\"259\" w:lineRule=\"auto\"/></w:pPr>"
    "</w:pPrDefault></w:docDefaults>"
    "<w:style w:type=\"paragraph\" w:default=\"1\" w:styleId=\"Normal\"><w:pPr><w:jc "
    "w:val=\"both\"/>"
    "</w:pPr></w:style>"
    "<w:style w:type=\"paragraph\" w:styleId=\"Heading1\"><w:basedOn w:val=\"Normal\"/><w:pPr>"
    "<w:spacing w:before=\"240\" w:line=\"360\" w:lineRule=\"exact\"/><w:jc w:val=\"center\"/>"
    "</w:pPr><w:rPr><w:b/><w:sz w:val=\"32\"/></w:rPr></w:style>"
    "<w:style w:type=\"paragraph\" w:styleId=\"Heading2\"><w:basedOn w:val=\"Heading1\"/>"
    "<w:pPr><w:ind w:left=\"400\"/></w:pPr><w:rPr><w:i/><w:u w:val=\"single\"/></w:rPr></w:style>"
    "<w:style w:type=\"paragraph\" w:styleId=\"A\"><w:basedOn "
    "w:val=\"B\"/><w:rPr><w:i/></w:rPr></w:style>"
    "<w:style w:type=\"paragraph\" w:styleId=\"B\"><w:basedOn w:val=\"A\"/><w:rPr><w:sz "
    "w:val=\"40\"/>"
    "</w:rPr></w:style>"
    "<w:style w:type=\"character\" w:styleId=\"Strong\"><w:rPr><w:b/></w:rPr></w:style>"
    "<w:style w:type=\"character\" w:styleId=\"Emphasis\"><w:basedOn "
    "w:val=\"Strong\"/><w:rPr><w:i/>"
    "<w:sz w:val=\"18\"/></w:rPr></w:style>");

TEST_F(DocxBicim, StilZinciriVeDogrudanBicim) {
  // One case: the paragraph style, the run's direct formatting, then the expected bold, italic,
  // underline, size and alignment.
  struct Durum {
    std::string stil, rpr;
    bool kalin, italik, alti;
    double punto;
    int hiza;
  };
  // The alignments are 0 left, 1 centred, 2 right, 3 justified. Bold from the paragraph style and
  // bold from the character style cancel out, hence the plain Heading1 with Strong. Emphasis
  // inherits bold from Strong within one chain, where nothing is toggled. A takes its size from B,
  // 40 half points or 20, and stays at alignment 0 because the justified Normal is not in its
  // chain.
  const Durum durumlar[] = {
      {"", "", false, false, false, 11.0, 3},     // defaults and default style
      {"Yok", "", false, false, false, 11.0, 3},  // unknown style: the default one
      {"Heading1", "", true, false, false, 16.0, 1},
      {"Heading2", "", true, true, true, 16.0, 1},  // through basedOn
      {"Heading1", "<w:rStyle w:val=\"Strong\"/>", false, false, false, 16.0, 1},  // toggled off
      {"Heading1", "<w:b w:val=\"1\"/>", true, false, false, 16.0, 1},  // direct is absolute
      {"Heading1", "<w:b w:val=\"0\"/><w:sz w:val=\"20\"/>", false, false, false, 10.0, 1},
      {"", "<w:rStyle w:val=\"Emphasis\"/>", true, true, false, 9.0, 3},
      {"", "<w:rStyle w:val=\"Emphasis\"/><w:i w:val=\"0\"/>", true, false, false, 9.0, 3},
      {"A", "", false, true, false, 20.0, 0},  // looping chain, cut
  };
  for (const Durum& d : durumlar) {
    SCOPED_TRACE(d.stil + " " + d.rpr);
    const std::string ppr =
        d.stil.empty() ? "" : "<w:pPr><w:pStyle w:val=\"" + d.stil + "\"/></w:pPr>";
    const auto bloklar =
        oku("<w:p>" + ppr + "<w:r><w:rPr>" + d.rpr + "</w:rPr><w:t>x</w:t></w:r></w:p>", STILLER);
    const Paragraph& p = std::get<Paragraph>(bloklar.at(0));
    ASSERT_EQ(p.segs.size(), 1u);
    EXPECT_EQ(p.segs[0].bold, d.kalin);
    EXPECT_EQ(p.segs[0].italic, d.italik);
    EXPECT_EQ(p.segs[0].under, d.alti);
    EXPECT_EQ(p.segs[0].size, d.punto);
    EXPECT_EQ(p.align, d.hiza);
    // The same for all rows: 160 twentieths from the defaults. Heading1 has a spacing element too,
    // but it gives no space after, so spacing is merged attribute by attribute and not replaced as
    // a whole.
    EXPECT_EQ(p.space_below, 8.0);
  }
  // Paragraph properties: the heading's spacing and exact line; Heading2 adds an indent, and a
  // paragraph's own values win.
  const auto bloklar = oku(
      "<w:p><w:pPr><w:pStyle w:val=\"Heading2\"/></w:pPr></w:p>"
      "<w:p><w:pPr><w:pStyle w:val=\"Heading2\"/><w:spacing w:before=\"0\"/><w:jc w:val=\"left\"/>"
      "<w:ind w:left=\"100\"/></w:pPr></w:p>",
      STILLER);
  const Paragraph& h2 = std::get<Paragraph>(bloklar.at(0));
  EXPECT_EQ(std::tie(h2.space_above, h2.line_spacing, h2.left, h2.align),
            std::make_tuple(12.0, 6.0, 20.0, 1));
  // The paragraph's own spacing names the space before and nothing else, so the line spacing of
  // the heading still holds. An explicit 0 counts as a value and beats the inherited 240.
  const Paragraph& kendi = std::get<Paragraph>(bloklar.at(1));
  EXPECT_EQ(std::tie(kendi.space_above, kendi.line_spacing, kendi.left, kendi.align),
            std::make_tuple(0.0, 6.0, 5.0, 0));
}

// A table's style sits between the document defaults and the paragraph style of the
// paragraphs in its cells; a table without one takes the default table style.
TEST_F(DocxBicim, TabloStili) {
  // Each style sets something different, so the result shows which layer won: italic comes from
  // the default table style, the size from TableGrid, and the space after from three places.
  const std::string stil_xml = stiller(
      "<w:docDefaults><w:pPrDefault><w:pPr><w:spacing w:after=\"160\"/></w:pPr></w:pPrDefault>"
      "</w:docDefaults>"
      "<w:style w:type=\"paragraph\" w:default=\"1\" w:styleId=\"Normal\"/>"
      "<w:style w:type=\"paragraph\" w:styleId=\"Aralikli\"><w:pPr><w:spacing w:after=\"40\"/>"
      "</w:pPr></w:style>"
      "<w:style w:type=\"table\" w:default=\"1\" w:styleId=\"TableNormal\"><w:rPr><w:i/></w:rPr>"
      "</w:style>"
      "<w:style w:type=\"table\" w:styleId=\"TableGrid\"><w:basedOn w:val=\"TableNormal\"/><w:pPr>"
      "<w:spacing w:after=\"0\"/></w:pPr><w:rPr><w:sz w:val=\"18\"/></w:rPr></w:style>");
  const auto hucre = [](std::string_view ppr) {
    return "<w:tc><w:p><w:pPr>" + std::string(ppr) + "</w:pPr><w:r><w:t>x</w:t></w:r></w:p></w:tc>";
  };
  const auto bloklar = oku("<w:tbl><w:tblPr><w:tblStyle w:val=\"TableGrid\"/></w:tblPr><w:tr>" +
                               hucre("") + hucre("<w:pStyle w:val=\"Aralikli\"/>") +
                               "</w:tr></w:tbl>"
                               "<w:tbl><w:tr>" +
                               hucre("") + "</w:tr></w:tbl><w:p><w:r><w:t>dış</w:t></w:r></w:p>",
                           stil_xml);
  ASSERT_EQ(bloklar.size(), 3u);
  // Returns a copy of the first paragraph in a cell of the first row.
  const auto ilk = [](const Block& t, std::size_t i) {
    return std::get<Paragraph>(std::get<Table>(t).rows.at(0).cells.at(i).at(0));
  };
  const Paragraph a = ilk(bloklar[0], 0), b = ilk(bloklar[0], 1), c = ilk(bloklar[1], 0);
  const Paragraph& dis = std::get<Paragraph>(bloklar[2]);
  // The table style's 0 beats the 160 of the defaults, 18 half points give 9, and italic comes
  // down from the style that TableGrid is based on.
  EXPECT_EQ(std::make_tuple(a.space_below, a.segs[0].size, a.segs[0].italic),
            std::make_tuple(0.0, 9.0, true));
  // The paragraph style lies over the table style: 40 twentieths are 2 points.
  EXPECT_EQ(b.space_below, 2.0);
  // This table names no style and gets the italic of the default one. Nothing there sets a space
  // after, so the 160 of the defaults shows through as 8 points, and 12 is the size when no layer
  // gives one.
  EXPECT_EQ(std::make_tuple(c.space_below, c.segs[0].size, c.segs[0].italic),
            std::make_tuple(8.0, 12.0, true));
  // The paragraph after the tables stays upright: a table style ends with its table.
  EXPECT_EQ(std::make_tuple(dis.space_below, dis.segs[0].italic), std::make_tuple(8.0, false));
}

// The conditional parts of a table style, as w:tblLook switches them on: each region over the
// style's own properties and over the regions before it (a corner over its row and column),
// the paragraph style and direct formatting over them all.
TEST_F(DocxBicim, KosulluTabloStili) {
  const auto kosul = [](std::string_view tur, std::string_view ppr, std::string_view rpr) {
    return "<w:tblStylePr w:type=\"" + std::string(tur) + "\"><w:pPr>" + std::string(ppr) +
           "</w:pPr><w:rPr>" + std::string(rpr) + "</w:rPr></w:tblStylePr>";
  };
  // Each region changes a property that can be told apart in the result: the first row centres,
  // enlarges and bolds, the last row slants, the first column bolds, the band underlines, and the
  // corner takes bold away again.
  const std::string stil_xml = stiller(
      "<w:style w:type=\"paragraph\" w:default=\"1\" w:styleId=\"Normal\"/>"
      "<w:style w:type=\"paragraph\" w:styleId=\"Sola\"><w:pPr><w:jc "
      "w:val=\"left\"/></w:pPr></w:style>"
      "<w:style w:type=\"table\" w:styleId=\"Liste\"><w:pPr><w:spacing w:after=\"0\"/></w:pPr>"
      "<w:rPr><w:sz w:val=\"20\"/></w:rPr>" +
      kosul("firstRow", "<w:jc w:val=\"center\"/>", "<w:b/><w:sz w:val=\"24\"/>") +
      kosul("lastRow", "", "<w:i/>") + kosul("firstCol", "", "<w:b/>") +
      kosul("band1Horz", "", "<w:u w:val=\"single\"/>") +
      kosul("nwCell", "", "<w:b w:val=\"0\"/>") +
      "</w:style>"
      // A style based on it inherits its regions and overrides some of them.
      "<w:style w:type=\"table\" w:styleId=\"Koyu\"><w:basedOn w:val=\"Liste\"/>" +
      kosul("lastRow", "<w:jc w:val=\"right\"/>", "") + "</w:style>");
  const auto h = [](std::string_view ppr, std::string_view rpr = "") {
    return "<w:tc><w:p><w:pPr>" + std::string(ppr) + "</w:pPr><w:r><w:rPr>" + std::string(rpr) +
           "</w:rPr><w:t>x</w:t></w:r></w:p></w:tc>";
  };
  // The first row is passed in and three plain rows of three cells follow, so there are four rows,
  // two of them between the first and the last.
  const auto tablo = [&](std::string_view tblpr, const std::string& ilk_satir) {
    std::string x =
        "<w:tbl><w:tblPr>" + std::string(tblpr) + "</w:tblPr><w:tr>" + ilk_satir + "</w:tr>";
    for (int i = 0; i < 3; ++i) x += "<w:tr>" + h("") + h("") + h("") + "</w:tr>";
    return x + "</w:tbl>";
  };
  // One cell in short: b bold, i italic, u underlined, the size, then the alignment.
  const auto harita = [](const Block& blok) {
    std::string s;
    for (const TableRow& r : std::get<Table>(blok).rows) {
      if (!s.empty()) s += "|";
      for (const Cell& c : r.cells) {
        const Paragraph& p = std::get<Paragraph>(c.at(0));
        const Segment& seg = p.segs.at(0);
        // Compares addresses to recognise the row's first cell, which gets no space before it.
        // This works because both are references into the same vector.
        if (&c != &r.cells[0]) s += " ";
        s += std::string(seg.bold ? "b" : "") + (seg.italic ? "i" : "") + (seg.under ? "u" : "") +
             std::to_string(static_cast<int>(seg.size)) + "@" + std::to_string(p.align);
        // The style sets the space after to 0, so a plus sign in the result would mean that a cell
        // had lost that property. None is expected.
        if (p.space_below != 0.0) s += "+";
      }
    }
    return s;
  };
  // The first cell is left to the regions, the second has a left-aligned paragraph style, and the
  // third turns bold off directly.
  const std::string ilk = h("") + h("<w:pStyle w:val=\"Sola\"/>") + h("", "<w:b w:val=\"0\"/>");
  // The first table switches its last row on by attribute although the number beside it leaves it
  // off, so the attribute has to win. The other two tables give the number alone.
  const auto bloklar = oku(
      tablo(
          "<w:tblStyle w:val=\"Liste\"/><w:tblLook w:val=\"04A0\" w:firstRow=\"1\" w:lastRow=\"1\" "
          "w:firstColumn=\"1\" w:noVBand=\"1\"/>",
          ilk) +
          tablo("<w:tblStyle w:val=\"Koyu\"/><w:tblLook w:val=\"06E0\"/>", h("") + h("") + h("")) +
          tablo("<w:tblStyle w:val=\"Liste\"/><w:tblLook w:val=\"0600\"/>", h("") + h("") + h("")),
      stil_xml);
  ASSERT_EQ(bloklar.size(), 3u);
  // In the first row the corner is not bold, the second cell is left-aligned by its style, and the
  // third is plain by its run. The second row is underlined as the first band and the third is
  // not. The last row would start the next band but shows no underline, so it is kept out of the
  // banding.
  EXPECT_EQ(harita(bloklar[0]),
            "12@1 b12@0 12@1|bu10@0 u10@0 u10@0|b10@0 10@0 10@0|bi10@0 i10@0 i10@0");
  // 06E0: first and last row and first column, no bands; the derived style's last row.
  EXPECT_EQ(harita(bloklar[1]),
            "12@1 b12@1 b12@1|b10@0 10@0 10@0|b10@0 10@0 10@0|bi10@2 i10@2 i10@2");
  // No regions switched on: the style's own properties only.
  EXPECT_EQ(harita(bloklar[2]), "10@0 10@0 10@0|10@0 10@0 10@0|10@0 10@0 10@0|10@0 10@0 10@0");
}

// A two-level petition list that restarts, a list reached through a numbering style, a
// restarting instance of a shared definition, bullets of a symbol font, and links that
// point nowhere or in a circle.
TEST_F(DocxBicim, ListeNumaralari) {
  // Madde names a list and a level. Baslik names just the list, so its level has to be found in
  // the definition that points back to the style. ListeStili and Dongu are numbering styles,
  // reached from definitions that hold a link instead of levels.
  const std::string stil_xml = stiller(
      "<w:style w:type=\"paragraph\" w:default=\"1\" w:styleId=\"Normal\"/>"
      "<w:style w:type=\"paragraph\" w:styleId=\"Madde\"><w:pPr><w:numPr><w:ilvl w:val=\"2\"/>"
      "<w:numId w:val=\"1\"/></w:numPr></w:pPr></w:style>"
      "<w:style w:type=\"paragraph\" w:styleId=\"Baslik\"><w:pPr><w:numPr><w:numId w:val=\"6\"/>"
      "</w:numPr></w:pPr></w:style>"
      "<w:style w:type=\"numbering\" w:styleId=\"ListeStili\"><w:pPr><w:numPr><w:numId "
      "w:val=\"3\"/>"
      "</w:numPr></w:pPr></w:style>"
      "<w:style w:type=\"numbering\" w:styleId=\"Dongu\"><w:pPr><w:numPr><w:numId w:val=\"5\"/>"
      "</w:numPr></w:pPr></w:style>");
  // Definition 0 has four levels and is shared by lists 1 and 2. Definition 1 holds a link that
  // leads through ListeStili to list 3 and so to definition 2. Definition 3 links to a style whose
  // list leads back to definition 3. List 7 points to a definition that does not exist.
  const std::string numara_xml = numaralar(
      "<w:abstractNum w:abstractNumId=\"0\">"
      "<w:lvl w:ilvl=\"0\"><w:start w:val=\"1\"/><w:numFmt w:val=\"decimal\"/><w:lvlText "
      "w:val=\"%1.\"/>"
      "<w:pPr><w:ind w:left=\"720\" w:hanging=\"360\"/></w:pPr></w:lvl>"
      "<w:lvl w:ilvl=\"1\"><w:start w:val=\"1\"/><w:numFmt w:val=\"lowerLetter\"/>"
      "<w:lvlText w:val=\"%1.%2)\"/><w:suff w:val=\"space\"/><w:rPr><w:b/></w:rPr></w:lvl>"
      "<w:lvl w:ilvl=\"2\"><w:numFmt w:val=\"bullet\"/><w:lvlText w:val=\"\xEF\x82\xB7\"/>"
      "<w:rPr><w:rFonts w:ascii=\"Symbol\" w:hAnsi=\"Symbol\"/></w:rPr></w:lvl>"
      "<w:lvl w:ilvl=\"3\"><w:start w:val=\"4\"/><w:numFmt w:val=\"upperRoman\"/>"
      "<w:lvlText w:val=\"%4\"/><w:suff w:val=\"nothing\"/><w:lvlRestart w:val=\"0\"/></w:lvl>"
      "</w:abstractNum>"
      "<w:abstractNum w:abstractNumId=\"1\"><w:numStyleLink w:val=\"ListeStili\"/></w:abstractNum>"
      "<w:abstractNum w:abstractNumId=\"2\"><w:styleLink w:val=\"ListeStili\"/>"
      "<w:lvl w:ilvl=\"0\"><w:start w:val=\"7\"/><w:numFmt w:val=\"decimalZero\"/>"
      "<w:lvlText w:val=\"%1\"/></w:lvl></w:abstractNum>"
      "<w:abstractNum w:abstractNumId=\"3\"><w:numStyleLink w:val=\"Dongu\"/></w:abstractNum>"
      "<w:abstractNum w:abstractNumId=\"4\"><w:lvl w:ilvl=\"0\"><w:start w:val=\"28\"/>"
      "<w:numFmt w:val=\"upperLetter\"/><w:lvlText w:val=\"Madde %1:\"/><w:pStyle "
      "w:val=\"Baslik\"/>"
      "</w:lvl><w:lvl w:ilvl=\"1\"><w:start w:val=\"1\"/><w:numFmt "
      "w:val=\"ordinalText\"/><w:lvlText w:val=\"%2\"/></w:lvl>"
      "</w:abstractNum>"
      "<w:num w:numId=\"1\"><w:abstractNumId w:val=\"0\"/></w:num>"
      "<w:num w:numId=\"2\"><w:abstractNumId w:val=\"0\"/><w:lvlOverride w:ilvl=\"0\">"
      "<w:startOverride w:val=\"5\"/></w:lvlOverride></w:num>"
      "<w:num w:numId=\"3\"><w:abstractNumId w:val=\"2\"/></w:num>"
      "<w:num w:numId=\"4\"><w:abstractNumId w:val=\"1\"/></w:num>"
      "<w:num w:numId=\"5\"><w:abstractNumId w:val=\"3\"/></w:num>"
      "<w:num w:numId=\"6\"><w:abstractNumId w:val=\"4\"/></w:num>"
      "<w:num w:numId=\"7\"><w:abstractNumId w:val=\"99\"/></w:num>");
  // The order of the rows matters, because the counters run on from one to the next. Lists 1 and 2
  // share one counter: 3 is followed by the 5 of the second list and then by 6 in the first. The
  // text after a label follows the level's suffix: a tab by default, a space, or nothing. Starting
  // at 28, letters are doubled: 27 would be AA and 28 is BB. Labels that cannot be resolved are
  // left out, and the text stays.
  const std::pair<std::string, std::string> durumlar[] = {
      {madde(1, 0, "Olaylar"), "1.\t"},
      {madde(1, 1, "ilk"), "1.a) "},
      {madde(1, 1, "ikinci"), "1.b) "},
      {madde(1, 0, "Hukuki sebepler"), "2.\t"},
      {madde(1, 1, "yeniden"), "2.a) "},  // the deeper level restarts
      {madde(-1, 0, "stilden", "Madde"), "•\t"},
      {madde(1, 3, "roma"), "IV"},
      {madde(1, 0, "üç"), "3.\t"},
      {madde(1, 3, "sürer"), "V"},      // lvlRestart 0: never restarts
      {madde(2, 0, "beşten"), "5.\t"},  // an instance that restarts the shared list
      {madde(1, 0, "altı"), "6.\t"},    // ... which the first instance continues
      {madde(4, 0, "bağlı"), "07\t"},   // through the numbering style
      {madde(-1, 0, "başlık", "Baslik"), "Madde BB:\t"},  // level found by its style
      {madde(6, 1, "sıra"), "1\t"},                       // an unknown format counts in digits
      {madde(5, 0, "döngü"), ""},
      {madde(7, 0, "tanımsız"), ""},
      {madde(99, 0, "yok"), ""},
      {madde(1, 200, "derin"), ""},
      {madde(0, 0, "kaldırılmış", "Madde"), ""},
  };
  std::string govde;
  // Each entry lacks its opening paragraph tag, which is added here.
  for (const auto& [p, _] : durumlar) govde += "<w:p>" + p;
  const auto bloklar = oku(govde, stil_xml, numara_xml);
  ASSERT_EQ(bloklar.size(), std::size(durumlar));
  for (std::size_t i = 0; i < bloklar.size(); ++i) {
    SCOPED_TRACE(durumlar[i].first);
    const Paragraph& p = std::get<Paragraph>(bloklar[i]);
    // A label is a segment of its own in front of the text, so a labelled paragraph has two
    // segments and any other has one.
    const bool etiketli = !durumlar[i].second.empty();
    ASSERT_EQ(p.segs.size(), etiketli ? 2u : 1u);
    if (etiketli) {
      EXPECT_EQ(p.segs[0].text, durumlar[i].second);
    }
  }
  // The level's indents where the paragraph sets none; the label takes the level's bold.
  const Paragraph& ilk = std::get<Paragraph>(bloklar[0]);
  // 720 twentieths give 36 points, and the hanging 360 becomes a first line of -18.
  EXPECT_EQ(std::tie(ilk.left, ilk.first), std::make_tuple(36.0, -18.0));
  EXPECT_TRUE(std::get<Paragraph>(bloklar[1]).segs[0].bold);
  EXPECT_FALSE(std::get<Paragraph>(bloklar[1]).segs[1].bold);
}

// The blocks in short: paragraph texts, "[t]" for a table, "[s]" for a page break, joined
// by "|".
std::string ozet(const std::vector<Block>& bloklar) {
  // The bar is put in when something is already there, so an empty first paragraph would leave no
  // mark in the result. A list to be compared should start with visible text.
  std::string s;
  for (const Block& b : bloklar) {
    if (!s.empty()) s += "|";
    if (const auto* p = std::get_if<Paragraph>(&b))
      s += paragraph_text(*p);
    else
      s += std::holds_alternative<Table>(b)       ? "[t]"
           : std::holds_alternative<PageBreak>(b) ? "[s]"
                                                  : "[i]";
  }
  return s;
}

// Hidden text (direct, from a paragraph or character style, toggled like bold) is left out;
// text hidden only from web views stays. A paragraph whose mark is hidden runs on into the
// next paragraph, or stands alone before a table and at the end; one that shows nothing
// leaves nothing, and its hidden label still counts in the list.
TEST_F(DocxBicim, GizliMetin) {
  // FormBasi hides text through the paragraph style and Sakli through a character style, so using
  // both on one run shows it again.
  const std::string stil_xml = stiller(
      "<w:style w:type=\"paragraph\" w:default=\"1\" w:styleId=\"Normal\"/>"
      "<w:style w:type=\"paragraph\" w:styleId=\"FormBasi\"><w:rPr><w:vanish/><w:sz w:val=\"16\"/>"
      "</w:rPr></w:style>"
      "<w:style w:type=\"character\" w:styleId=\"Sakli\"><w:rPr><w:vanish/></w:rPr></w:style>");
  const std::string numara_xml = numaralar(
      "<w:abstractNum w:abstractNumId=\"0\"><w:lvl w:ilvl=\"0\"><w:start w:val=\"1\"/>"
      "<w:numFmt w:val=\"decimal\"/><w:lvlText w:val=\"%1.\"/></w:lvl></w:abstractNum>"
      "<w:num w:numId=\"1\"><w:abstractNumId w:val=\"0\"/></w:num>");
  // The content is passed as finished XML, not as text, so that a run can also hold a page break.
  const auto r = [](std::string_view rpr, std::string_view ic) {
    return "<w:r><w:rPr>" + std::string(rpr) + "</w:rPr>" + std::string(ic) + "</w:r>";
  };
  const auto t = [](std::string_view metin) {
    return "<w:t xml:space=\"preserve\">" + std::string(metin) + "</w:t>";
  };
  // Hides the paragraph mark and not the text: the paragraph no longer ends there.
  const std::string gizli_isaret = "<w:pPr><w:rPr><w:vanish/></w:rPr></w:pPr>";
  const std::string govde =
      "<w:p>" + r("", t("görünür")) + r("<w:vanish/>", t(" gizli")) +
      r("<w:vanish w:val=\"0\"/>", t(" açık")) + r("<w:webHidden/>", t(" web")) +
      r("<w:specVanish/>", t(" özel")) + r("<w:vanish/>", "<w:br w:type=\"page\"/>") +
      "</w:p>"
      "<w:p><w:pPr><w:pStyle w:val=\"FormBasi\"/></w:pPr>" +
      r("", t("Top of Form")) +
      "</w:p>"
      "<w:p>" +
      r("<w:rStyle w:val=\"Sakli\"/>", t("saklı")) +
      r("<w:rStyle w:val=\"Sakli\"/><w:vanish w:val=\"0\"/>", t("çıkan")) +
      "</w:p>"
      "<w:p><w:pPr><w:pStyle w:val=\"FormBasi\"/><w:rPr><w:vanish w:val=\"0\"/></w:rPr></w:pPr>" +
      r("<w:rStyle w:val=\"Sakli\"/>", t("iki kez")) +
      "</w:p>"
      "<w:p>" +
      r("<w:vanish/>", t("x")) +
      "</w:p>"
      "<w:p>" +
      gizli_isaret + r("<w:b/>", t("Başlık. ")) +
      "</w:p>"
      "<w:p><w:pPr><w:jc w:val=\"center\"/></w:pPr>" +
      r("", t("Gövde")) +
      "</w:p>"
      "<w:p>" +
      gizli_isaret + r("", t("tablodan önce")) +
      "</w:p>"
      "<w:tbl><w:tr><w:tc><w:p>" +
      gizli_isaret + r("", t("hücrede")) +
      "</w:p></w:tc></w:tr></w:tbl>"
      "<w:p><w:pPr><w:pStyle w:val=\"FormBasi\"/><w:numPr><w:ilvl w:val=\"0\"/><w:numId "
      "w:val=\"1\"/>"
      "</w:numPr></w:pPr>" +
      r("", t("gizli madde")) +
      "</w:p>"
      "<w:p><w:pPr><w:numPr><w:ilvl w:val=\"0\"/><w:numId w:val=\"1\"/></w:numPr></w:pPr>" +
      r("", t("madde")) +
      "</w:p>"
      "<w:p>" +
      gizli_isaret + r("", t("son")) + "</w:p>";
  const auto bloklar = oku(govde, stil_xml, numara_xml);
  // The hidden page break gives no break, and the paragraph hidden by its style disappears. The
  // one whose single run is hidden stays as an empty entry, since its mark still shows. The hidden
  // list item is gone too, but it was counted, so the next item is number 2.
  EXPECT_EQ(ozet(bloklar),
            "görünür açık web|çıkan|iki kez||Başlık. Gövde|tablodan önce|[t]|2.\tmadde|son");
  // The joined paragraph has the formatting of the one whose mark shows; its runs keep theirs.
  const Paragraph& birlesik = std::get<Paragraph>(bloklar.at(4));
  // The first half had a hidden mark and no alignment; the centring comes from the second half.
  EXPECT_EQ(birlesik.align, 1);
  EXPECT_THAT(birlesik.segs, ::testing::SizeIs(2));
  EXPECT_TRUE(birlesik.segs[0].bold);
  EXPECT_FALSE(birlesik.segs[1].bold);
  // Inside the cell a hidden mark has no next paragraph to run on into, so the text stays on its
  // own.
  const Table& tablo = std::get<Table>(bloklar.at(6));
  EXPECT_EQ(ozet(tablo.rows.at(0).cells.at(0)), "hücrede");
  // Nor does the text run on past the end of its section, which here starts a new page.
  EXPECT_EQ(
      ozet(oku("<w:p><w:pPr><w:rPr><w:vanish/></w:rPr><w:sectPr/></w:pPr>" + r("", t("bölüm")) +
                   "</w:p><w:p>" + r("", t("sonraki")) + "</w:p><w:sectPr/>",
               stil_xml)),
      "bölüm|[s]|sonraki");
}

// Broken parts give what can be read: a malformed styles part keeps what parsed before the
// fault, and a million list items are counted without slowing down.
TEST_F(DocxBicim, BozukParcalar) {
  // The styles part is cut off just before Heading2 and ends in half a tag, so Heading1 is the
  // last style that can be read whole. The numbering part never closes its root, and its list
  // points to something that is not a number.
  const auto bloklar = oku(
      madde(-1, 0, "x", "Heading1").insert(0, "<w:p>") + "<w:p>" + madde(1, 0, "y"),
      STILLER.substr(0, STILLER.find("<w:style w:type=\"paragraph\" w:styleId=\"Heading2\"")) +
          "<w:st",
      "<w:numbering " + std::string(W) + "><w:num w:numId=\"1\"><w:abstractNumId w:val=\"x\"/>");
  ASSERT_EQ(bloklar.size(), 2u);
  EXPECT_TRUE(std::get<Paragraph>(bloklar[0]).segs.at(0).bold);
  // One segment means that the text came through without a label.
  EXPECT_EQ(std::get<Paragraph>(bloklar[1]).segs.size(), 1u);
}

// A petition as Word writes one: heading styles, a two-level numbered list whose second
// level restarts under each ground, white-space runs between formatted words and a page break
// before the closing heading. With DORVELIN_DOCX_CIKTI set the file stays in that folder, to
// be converted and laid beside LibreOffice's rendering.
TEST_F(DocxBicim, DilekceFiksturu) {
  // ListParagraph asks for contextual spacing and sets an indent of 720, which the list's levels
  // override below. The space after is 120 by default, or 6 points.
  const std::string stil_xml = stiller(
      "<w:docDefaults><w:rPrDefault><w:rPr><w:rFonts w:ascii=\"Times New Roman\" "
      "w:hAnsi=\"Times New Roman\"/><w:sz "
      "w:val=\"24\"/></w:rPr></w:rPrDefault><w:pPrDefault><w:pPr>"
      "<w:spacing w:after=\"120\"/></w:pPr></w:pPrDefault></w:docDefaults>"
      "<w:style w:type=\"paragraph\" w:default=\"1\" w:styleId=\"Normal\"><w:name "
      "w:val=\"Normal\"/>"
      "<w:pPr><w:jc w:val=\"both\"/></w:pPr></w:style>"
      "<w:style w:type=\"paragraph\" w:styleId=\"Heading1\"><w:name w:val=\"heading 1\"/>"
      "<w:basedOn w:val=\"Normal\"/><w:next w:val=\"Normal\"/><w:pPr><w:spacing w:before=\"240\" "
      "w:after=\"240\"/><w:jc w:val=\"center\"/></w:pPr><w:rPr><w:b/><w:sz w:val=\"28\"/></w:rPr>"
      "</w:style>"
      "<w:style w:type=\"paragraph\" w:styleId=\"Heading2\"><w:name w:val=\"heading 2\"/>"
      "<w:basedOn w:val=\"Heading1\"/><w:pPr><w:jc w:val=\"left\"/></w:pPr><w:rPr><w:sz "
      "w:val=\"24\"/>"
      "<w:u w:val=\"single\"/></w:rPr></w:style>"
      "<w:style w:type=\"paragraph\" w:styleId=\"ListParagraph\"><w:name w:val=\"List Paragraph\"/>"
      "<w:basedOn w:val=\"Normal\"/><w:pPr><w:ind w:left=\"720\"/><w:contextualSpacing/></w:pPr>"
      "</w:style>"
      "<w:style w:type=\"character\" w:styleId=\"Strong\"><w:name w:val=\"Strong\"/><w:rPr><w:b/>"
      "</w:rPr></w:style>");
  // The second level shows its own letter without the number of the first. The first level's bold
  // is meant for the number and must not spread to the item's text.
  const std::string numara_xml = numaralar(
      "<w:abstractNum w:abstractNumId=\"0\"><w:multiLevelType w:val=\"hybridMultilevel\"/>"
      "<w:lvl w:ilvl=\"0\"><w:start w:val=\"1\"/><w:numFmt w:val=\"decimal\"/><w:lvlText "
      "w:val=\"%1.\"/>"
      "<w:lvlJc w:val=\"left\"/><w:pPr><w:ind w:left=\"720\" "
      "w:hanging=\"360\"/></w:pPr><w:rPr><w:b/>"
      "</w:rPr></w:lvl>"
      "<w:lvl w:ilvl=\"1\"><w:start w:val=\"1\"/><w:numFmt w:val=\"lowerLetter\"/><w:lvlText "
      "w:val=\"%2)\"/><w:lvlJc w:val=\"left\"/><w:pPr><w:ind w:left=\"1440\" w:hanging=\"360\"/>"
      "</w:pPr></w:lvl></w:abstractNum>"
      "<w:num w:numId=\"1\"><w:abstractNumId w:val=\"0\"/></w:num>");
  const auto paragraf = [](std::string_view ppr, std::string_view runlar) {
    return "<w:p><w:pPr>" + std::string(ppr) + "</w:pPr>" + std::string(runlar) + "</w:p>";
  };
  // Writes no property element when there are none, and keeps white space, since some runs here
  // consist of a single space between two formatted words.
  const auto run = [](std::string_view metin, std::string_view rpr = {}) {
    return "<w:r>" + (rpr.empty() ? "" : "<w:rPr>" + std::string(rpr) + "</w:rPr>") +
           "<w:t xml:space=\"preserve\">" + std::string(metin) + "</w:t></w:r>";
  };
  // The style and the list reference are both given directly, so the level's indent applies on top
  // of the style's.
  const auto liste = [&](int ilvl, std::string_view runlar) {
    return paragraf("<w:pStyle w:val=\"ListParagraph\"/><w:numPr><w:ilvl w:val=\"" +
                        std::to_string(ilvl) + "\"/><w:numId w:val=\"1\"/></w:numPr>",
                    runlar);
  };
  // The first item is split into five runs, one of them a lone space, to show that words do not
  // grow together. The lawyer's line is separated by a line break, not by a new paragraph.
  const std::string govde =
      paragraf("<w:pStyle w:val=\"Heading1\"/>",
               run("İSTANBUL ANADOLU 5. ASLİYE HUKUK MAHKEMESİ'NE")) +
      paragraf("", run("DAVACI", "<w:rStyle w:val=\"Strong\"/>") + run("\t: Ayşe Yılmaz")) +
      paragraf("", run("DAVALI", "<w:rStyle w:val=\"Strong\"/>") + run("\t: Mehmet Demir")) +
      paragraf("", run("KONU", "<w:rStyle w:val=\"Strong\"/>") +
                       run("\t: Kira bedelinin tahsili ve tahliye istemidir.")) +
      paragraf("<w:pStyle w:val=\"Heading2\"/>", run("AÇIKLAMALAR")) +
      liste(0, run("Taraflar arasında ") + run("01.03.2021", "<w:b/>") + run(" ") +
                   run("tarihli", "<w:i/>") + run(" kira sözleşmesi imzalanmıştır.")) +
      liste(1, run("Aylık kira bedeli 12.500,00 TL'dir.")) +
      liste(1, run("Kira her ayın beşinci günü ödenecektir.")) +
      liste(0, run("Davalı, ödeme emrine rağmen borcunu ödememiştir.")) +
      liste(1, run("İhtarname 15.09.2023 tarihinde tebliğ edilmiştir.")) +
      liste(1, run("Süre sonuçsuz geçmiştir.")) +
      paragraf("<w:pStyle w:val=\"Heading2\"/>", run("HUKUKİ SEBEPLER")) +
      paragraf("", run("TBK m. 315 ve ilgili mevzuat.")) +
      paragraf("<w:pStyle w:val=\"Heading1\"/><w:pageBreakBefore/>", run("SONUÇ VE İSTEM")) +
      paragraf("<w:ind w:firstLine=\"567\"/>",
               run("Yukarıda açıklanan nedenlerle davanın ") + run("kabulüne", "<w:b/>") +
                   run(", yargılama giderlerinin davalıya yükletilmesine karar verilmesini "
                       "saygılarımızla arz ve talep ederiz.")) +
      paragraf("<w:jc w:val=\"right\"/>",
               run("Davacı Vekili") + "<w:r><w:br/></w:r>" + run("Av. Zeynep Kaya"));
  const char* ortam = std::getenv("DORVELIN_DOCX_CIKTI");
  // Packs by hand instead of through oku, because this file needs a name of its own and passes
  // relationship ids for its two parts.
  const auto yol = test::docx_paketle(
      klasor, govde, {{"rIdS", "styles.xml"}, {"rIdN", "numbering.xml"}},
      {{"word/styles.xml", stil_xml}, {"word/numbering.xml", numara_xml}}, "dilekce_listeli.docx");
  // Copied before anything is checked, so the file can be looked at even when a check below fails.
  // Overwriting is needed for a second run, which would otherwise stop at the existing file.
  if (ortam)
    std::filesystem::copy_file(yol, std::filesystem::path(ortam) / yol.filename(),
                               std::filesystem::copy_options::overwrite_existing);
  const auto bloklar = docx_oku(yol).blocks;

  // One line of text for each block, with three dashes for a page break. Any other kind of block
  // makes std::get throw, so an unexpected table or picture ends the test.
  std::vector<std::string> satirlar;
  for (const Block& b : bloklar) {
    if (std::holds_alternative<PageBreak>(b)) {
      satirlar.push_back("---");
      continue;
    }
    satirlar.push_back(paragraph_text(std::get<Paragraph>(b)));
  }
  // The letters start again at a) under the second number. The page break appears as a block
  // before the closing heading, although it is a property of that heading's paragraph, and the
  // line break inside the signature becomes a line feed.
  EXPECT_THAT(
      satirlar,
      ::testing::ElementsAre(
          "İSTANBUL ANADOLU 5. ASLİYE HUKUK MAHKEMESİ'NE", "DAVACI\t: Ayşe Yılmaz",
          "DAVALI\t: Mehmet Demir", "KONU\t: Kira bedelinin tahsili ve tahliye istemidir.",
          "AÇIKLAMALAR", "1.\tTaraflar arasında 01.03.2021 tarihli kira sözleşmesi imzalanmıştır.",
          "a)\tAylık kira bedeli 12.500,00 TL'dir.", "b)\tKira her ayın beşinci günü ödenecektir.",
          "2.\tDavalı, ödeme emrine rağmen borcunu ödememiştir.",
          "a)\tİhtarname 15.09.2023 tarihinde tebliğ edilmiştir.", "b)\tSüre sonuçsuz geçmiştir.",
          "HUKUKİ SEBEPLER", "TBK m. 315 ve ilgili mevzuat.", "---", "SONUÇ VE İSTEM",
          ::testing::StartsWith("Yukarıda"), "Davacı Vekili\nAv. Zeynep Kaya"));
  const Paragraph& baslik = std::get<Paragraph>(bloklar[0]);
  // 240 twentieths above give 12 points, and the size of 28 half points below gives 14.
  EXPECT_EQ(std::tie(baslik.align, baslik.space_above), std::make_tuple(1, 12.0));
  EXPECT_TRUE(baslik.segs[0].bold);
  EXPECT_EQ(baslik.segs[0].size, 14.0);
  const Paragraph& alt = std::get<Paragraph>(bloklar[6]);
  // The level's 1440 gives 72 points and beats the 720 of the paragraph style; hanging 360 gives
  // -18.
  EXPECT_EQ(std::tie(alt.left, alt.first), std::make_tuple(72.0, -18.0));
  EXPECT_TRUE(std::get<Paragraph>(bloklar[5]).segs[0].bold);  // the level's bold number
  // Contextual spacing: none between the list's items, the usual after its last one.
  EXPECT_EQ(std::get<Paragraph>(bloklar[5]).space_below, 0.0);
  // Block 10 is the last item and a heading of another style follows it, so the default 120 counts
  // again and gives 6 points.
  EXPECT_EQ(std::get<Paragraph>(bloklar[10]).space_below, 6.0);
}

#ifndef DORVELIN_TEMIZLEYICI
// Built only where DORVELIN_TEMIZLEYICI is not defined. A counter that walked back over earlier
// items would make a list of this length take far too long.
TEST_F(DocxBicim, MilyonMadde) {
  constexpr int SAYI = 1000000;
  std::string govde;
  // One item is 84 characters long, so 90 for each is enough to build the text without moving it
  // in memory.
  govde.reserve(static_cast<std::size_t>(SAYI) * 90);
  for (int i = 0; i < SAYI; ++i)
    govde +=
        "<w:p><w:pPr><w:numPr><w:ilvl w:val=\"0\"/><w:numId w:val=\"1\"/></w:numPr></w:pPr></w:p>";
  const auto bloklar =
      oku(govde, STILLER,
          numaralar("<w:abstractNum w:abstractNumId=\"0\"><w:lvl w:ilvl=\"0\">"
                    "<w:start w:val=\"1\"/><w:numFmt w:val=\"lowerLetter\"/>"
                    "<w:lvlText w:val=\"%1.\"/></w:lvl></w:abstractNum>"
                    "<w:num w:numId=\"1\"><w:abstractNumId w:val=\"0\"/></w:num>"));
  ASSERT_EQ(bloklar.size(), static_cast<std::size_t>(SAYI));
  // Index 27 is the 28th item, one past aa, so its letter is doubled as bb. The paragraphs have no
  // text, which leaves the label as their one segment.
  EXPECT_EQ(std::get<Paragraph>(bloklar[27]).segs.at(0).text, "bb.\t");
  // Letters that would repeat beyond reason are written in digits.
  EXPECT_EQ(std::get<Paragraph>(bloklar.back()).segs.at(0).text, "1000000.\t");
}
#endif

}  // namespace
}  // namespace donusum
