/*
 * Checks the text that the UDF writer produces and the files it saves. Small documents go in, and
 * the XML that comes out is compared in full or by telling fragments. The expected strings are put
 * together by helpers whose offsets must follow the writer's own count of characters. A writer
 * object carries a running offset and a table number from call to call, so in the tests that reuse
 * one the order of the calls is part of the expectation. The last tests write to a temporary
 * folder and read the result back as a document or as an archive.
 */
#include "udf/udf_yaz.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>

#include "core/hatalar.hpp"
#include "tests/udf/udf_ortak.hpp"
#include "udf/udf_oku.hpp"

namespace donusum {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;
using ::testing::ThrowsMessage;

// Ends right after the opening content tag, because the character data follows with no line break
// in between; the strings are compared byte for byte.
constexpr std::string_view BAS =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\n<template format_id=\"1.8\">\n<content>";
// The page set-up of a Document whose margins and orientation were never set. A test that changes
// either cannot use beklenen and looks for fragments instead.
constexpr std::string_view SAYFA =
    "</content><properties><pageFormat mediaSizeName=\"1\" leftMargin=\"42.5197\" "
    "rightMargin=\"42.5197\" topMargin=\"42.5197\" bottomMargin=\"42.5197\" "
    "paperOrientation=\"1\" headerFOffset=\"20.0\" footerFOffset=\"20.0\" /></properties>\n"
    "<elements resolver=\"hvl-default\">";
// The closing end carries no final line feed, so one added by the writer would fail the full
// comparisons.
constexpr std::string_view SON = "</elements>\n</template>";

// Puts metin into a single CDATA section as it stands, so it must not contain the end mark of such
// a section, which the writer would split. ogeler has to list headers before the body, in the
// order in which the writer emits them.
std::string beklenen(std::string_view metin, std::string_view ogeler) {
  return std::string(BAS) + "<![CDATA[" + std::string(metin) + "]]>" + std::string(SAYFA) +
         std::string(ogeler) + std::string(SON);
}

// bas and uzun count characters, not bytes: "Gövde" is 5 long, and an emoji with "ab" and a tab is
// 4, where UTF-8 needs 7 bytes. Attributes such as bold go into ek with their own leading space.
std::string seg(int bas, int uzun, std::string_view boyut = "12", std::string_view ek = "") {
  return "<content startOffset=\"" + std::to_string(bas) + "\" length=\"" + std::to_string(uzun) +
         "\" family=\"Times New Roman\" size=\"" + std::string(boyut) + "\"" + std::string(ek) +
         " />";
}

// A paragraph without text still owns one character, its line feed, so it moves the offset on by
// 1. The cells that fill up a short row look like this.
std::string bos_p(int bas) { return "<paragraph Alignment=\"0\">" + seg(bas, 1) + "</paragraph>"; }

// Rows get no widths of their own, so they take the table's. The result is a Block; a caller that
// needs the table's fields unwraps it with std::get.
Block tablo(std::vector<std::vector<Cell>> satirlar, std::vector<double> spans = {}) {
  Table t;
  for (auto& s : satirlar) t.rows.push_back(TableRow{std::move(s), {}});
  t.spans = std::move(spans);
  return t;
}

TEST(UdfIcerikXml, KucukBelgelerinTamMetni) {
  // An empty document is written as one paragraph with a single space, so its text is a space and
  // a line feed rather than nothing.
  Document bos;

  Document merhaba;
  merhaba.blocks.push_back(make_paragraph({make_segment("Merhaba")}));

  // The second row has one cell under three columns, so two empty cells are added. Their line
  // feeds sit at 8 and 9, after "d" at 6 and its own feed at 7. Without widths the 450 are shared
  // out as 150 for each column.
  Document tablolu;
  tablolu.blocks.push_back(tablo({{{make_paragraph({make_segment("a")})},
                                   {make_paragraph({make_segment("b")})},
                                   {make_paragraph({make_segment("c")})}},
                                  {{make_paragraph({make_segment("d")})}}}));

  // The band's element stands before the body, but its text comes after the body's text: "Gövde"
  // and its feed take 0 to 5, so "Başlık" starts at 6 and its feed is at 12.
  Document bantli;
  bantli.headers.push_back(Band{{make_paragraph({make_segment("Başlık")})}, {{"startPage", "2"}}});
  bantli.blocks.push_back(make_paragraph({make_segment("Gövde")}));

  const std::string p = "<paragraph Alignment=\"0\">";
  const std::string cell = "<cell>", cell_son = "</cell>";
  const std::string satir = "<row rowType=\"dataRow\" columnSpans=\"150,150,150\">";
  const std::pair<const Document*, std::string> durumlar[] = {
      {&bos, beklenen(" \n", p + seg(0, 1) + seg(1, 1) + "</paragraph>")},
      {&merhaba, beklenen("Merhaba\n", p + seg(0, 7) + seg(7, 1) + "</paragraph>")},
      {&tablolu,
       beklenen("a\nb\nc\nd\n\n\n",
                "<table tableName=\"Tablo1\" columnCount=\"3\" columnSpans=\"150,150,150\" "
                "border=\"borderCell\">" +
                    satir + cell + p + seg(0, 1) + seg(1, 1) + "</paragraph>" + cell_son + cell +
                    p + seg(2, 1) + seg(3, 1) + "</paragraph>" + cell_son + cell + p + seg(4, 1) +
                    seg(5, 1) + "</paragraph>" + cell_son + "</row>" + satir + cell + p +
                    seg(6, 1) + seg(7, 1) + "</paragraph>" + cell_son + cell + bos_p(8) + cell_son +
                    cell + bos_p(9) + cell_son + "</row></table>")},
      {&bantli, beklenen("Gövde\nBaşlık\n", "<header startPage=\"2\">" + p + seg(6, 6) +
                                                seg(12, 1) + "</paragraph></header>" + p +
                                                seg(0, 5) + seg(5, 1) + "</paragraph>")},
  };
  for (const auto& [belge, metin] : durumlar) {
    SCOPED_TRACE(metin);
    EXPECT_EQ(udf_icerik_xml(*belge), metin);
  }
}

// Compared as a whole because this is the XML form of Java properties, where the document type
// line belongs to the format.
TEST(UdfOzellikXml, JavaOzellikBicimi) {
  EXPECT_EQ(udf_ozellik_xml(),
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
            "<!DOCTYPE properties SYSTEM \"http://java.sun.com/dtd/properties.dtd\">\n"
            "<properties>\n<entry key=\"olusturan\">Kiptora</entry>\n</properties>");
}

// Lengths of zero are left out while the alignment is written even when 0. Numbers keep six
// significant digits, so 11.666666 becomes 11.6667 and 1234567 becomes 1.23457e+06. The line
// feed's run repeats the size but not bold, italic or underline.
TEST(UdfYazici, ParagrafOznitelikleriVeBoyutlar) {
  // The fields are given by position: alignment, left, right, first line, space above, space
  // below, line spacing, then the segments.
  const std::pair<Paragraph, std::string> durumlar[] = {
      {Paragraph{0, 0, 0, -10, 0, 0, 0, {make_segment("x")}},
       "<paragraph Alignment=\"0\" FirstLineIndent=\"-10\">" + seg(0, 1) + seg(1, 1) +
           "</paragraph>"},
      {Paragraph{7, 11.666666, 1234567, 0, 0.5, 0, 2, {make_segment("x", true, true, true, 10.5)}},
       "<paragraph Alignment=\"7\" LeftIndent=\"11.6667\" RightIndent=\"1.23457e+06\" "
       "SpaceAbove=\"0.5\" LineSpacing=\"2\">" +
           seg(0, 1, "10.5", " bold=\"true\" italic=\"true\" underline=\"true\"") +
           seg(1, 1, "10.5") + "</paragraph>"},
      // The line feed takes the last segment's size, also from an empty one; 0 becomes 12.
      {Paragraph{0, 0, 0, 0, 0, 0, 0, {make_segment("x"), Segment{"", false, false, false, 14}}},
       "<paragraph Alignment=\"0\">" + seg(0, 1) + seg(1, 1, "14") + "</paragraph>"},
      {Paragraph{0, 0, 0, 0, 0, 0, 0, {Segment{"x", false, false, false, 0}}},
       "<paragraph Alignment=\"0\">" + seg(0, 1, "0") + seg(1, 1) + "</paragraph>"},
      {Paragraph{1, 0, 0, 0, 0, 0, 0, {make_segment("😀ab\t")}},
       "<paragraph Alignment=\"1\">" + seg(0, 4) + seg(4, 1) + "</paragraph>"},
  };
  for (const auto& [p, xml] : durumlar) {
    SCOPED_TRACE(xml);
    // A new writer for each case, since its offset runs on and the expected strings start at 0.
    UdfYazici y;
    EXPECT_EQ(y.paragraf_xml(p), xml);
  }
}

// One writer serves all the calls. Each picture takes one character of text, its line feed, which
// is why the expected offsets go 0, 1, 2, 3.
TEST(UdfYazici, Resimler) {
  UdfYazici y;
  EXPECT_EQ(y.resim_xml(Image{"abc", true, 595.28, 841.89}),
            "<paragraph Alignment=\"1\"><image imageData=\"YWJj\" data-page-image=\"true\" "
            "data-page-width=\"595.28\" data-page-height=\"841.89\" />" +
                seg(0, 1) + "</paragraph>");
  // Without the page flag the page's width and height are not written, although both are given
  // here.
  EXPECT_EQ(y.resim_xml(Image{"ab", false, 595.28, 841.89}),
            "<paragraph Alignment=\"1\"><image imageData=\"YWI=\" />" + seg(1, 1) + "</paragraph>");
  // The page size is written as a pair: with the height unknown the width is dropped too, and just
  // the flag remains.
  EXPECT_EQ(y.resim_xml(Image{"", true, 595.28, std::nullopt}),
            "<paragraph Alignment=\"1\"><image imageData=\"\" data-page-image=\"true\" />" +
                seg(2, 1) + "</paragraph>");
  // A drawn size travels only when known; the alignment is the paragraph's.
  EXPECT_EQ(y.resim_xml(Image{"a", false, {}, {}, 113.4, std::nullopt, 2}),
            "<paragraph Alignment=\"2\"><image imageData=\"YQ==\" data-width=\"113.4\" />" +
                seg(3, 1) + "</paragraph>");
  // NaN counts as a size that was given, so it is refused instead of being written as text or
  // treated as unknown.
  EXPECT_THROW(y.resim_xml(Image{"a", false, {}, {}, NAN, 5.0}), UdfHatasi);
}

// The number is taken when a table is begun, before its cells are written. The table without rows
// writes nothing yet uses up number 1, so the outer table is 2 and the one inside its first cell
// is 3.
TEST(UdfYazici, TabloNumaralariVeGenislikler) {
  Table ic = std::get<Table>(tablo({{{make_paragraph({make_segment("i")})}}}));
  Table dis;
  dis.rows.push_back(TableRow{{{Block(ic)}, {}}, {}});
  // Widths lose their fraction instead of being rounded: 100.9 becomes 100.
  dis.spans = {100.9, 200.2};
  dis.borderless = true;
  Table satirsiz;

  UdfYazici y;
  EXPECT_EQ(y.tablo_xml(satirsiz), "");
  const std::string xml = y.tablo_xml(dis);
  EXPECT_THAT(xml, HasSubstr("<table tableName=\"Tablo2\" columnCount=\"2\" "
                             "columnSpans=\"100,200\" border=\"borderNone\">"));
  EXPECT_THAT(xml, HasSubstr("<row rowType=\"dataRow\" columnSpans=\"100,200\">"));
  EXPECT_THAT(xml, HasSubstr("tableName=\"Tablo3\" columnCount=\"1\" columnSpans=\"450\""));

  // Without widths each column gets the whole part of 450 divided by the count, and the remainder
  // is dropped: four columns get 112 each, 448 together.
  const std::pair<int, std::string> paylar[] = {
      {2, "225,225"}, {4, "112,112,112,112"}, {7, "64,64,64,64,64,64,64"}};
  for (const auto& [n, beklenen_pay] : paylar) {
    Table t = std::get<Table>(tablo({std::vector<Cell>(static_cast<std::size_t>(n))}));
    // The search includes the start of the border attribute so that it matches the table's own tag
    // and not the row's, which repeats the same widths.
    EXPECT_THAT(y.tablo_xml(t), HasSubstr("columnSpans=\"" + beklenen_pay + "\" border"));
  }
  // Spans are written in their own number; a row's own spans win over the table's.
  Table kendi = std::get<Table>(tablo({{{}, {}}}, {-0.5, 7, 9}));
  // 1e7 must come out in plain digits, unlike a paragraph's lengths, which may use an exponent. In
  // the table's list -0.5 becomes 0 without a sign, and the third width stays although there are
  // two columns.
  kendi.rows[0].spans = {1e7};
  const std::string k = y.tablo_xml(kendi);
  EXPECT_THAT(k, HasSubstr("columnCount=\"2\" columnSpans=\"0,7,9\""));
  EXPECT_THAT(k, HasSubstr("<row rowType=\"dataRow\" columnSpans=\"10000000\">"));
}

TEST(UdfYazici, KendiGenislikleriOlanKisaSatiraDolguYok) {
  // A row of one cell as wide as both columns stays one cell; a short row without widths of
  // its own is filled.
  Table t = std::get<Table>(tablo({{{}}, {{}, {}}, {{}}}, {100, 200}));
  // 300 is the sum of the two columns. Having a width list at all is what keeps this row from
  // being filled.
  t.rows[0].spans = {300};
  UdfYazici y;
  const std::string xml = y.tablo_xml(t);
  EXPECT_THAT(xml, HasSubstr("<row rowType=\"dataRow\" columnSpans=\"300\"><cell>"));
  // Counts the cells of one row by stepping to its opening tag and cutting at the next closing
  // one. A nested table would end the cut too early, so this suits flat tables only.
  const auto hucreler = [&](std::size_t satir) {
    std::size_t bas = 0;
    for (std::size_t i = 0; i <= satir; ++i) bas = xml.find("<row ", bas + 1);
    const std::string_view r = std::string_view(xml).substr(bas, xml.find("</row>", bas) - bas);
    std::size_t n = 0;
    for (std::size_t i = r.find("<cell>"); i != std::string_view::npos; i = r.find("<cell>", i + 1))
      ++n;
    return n;
  };
  EXPECT_EQ(hucreler(0), 1u);
  EXPECT_EQ(hucreler(1), 2u);
  EXPECT_EQ(hucreler(2), 2u);
}

TEST(UdfYazici, BantOznitelikleriKacirilir) {
  Document belge;
  // A band without blocks is still written, with nothing inside it. Tab, line feed and carriage
  // return in a value become character references, because an XML parser turns the bare characters
  // into spaces.
  belge.footers.push_back(
      Band{{}, {{"a&b", "x<\"y\">&"}, {"pageNumber-spec", "{P}"}, {"foreStr", "a\tb\nc\r"}}});
  EXPECT_THAT(udf_icerik_xml(belge),
              HasSubstr("<footer a&amp;b=\"x&lt;&quot;y&quot;>&amp;\" pageNumber-spec=\"{P}\" "
                        "foreStr=\"a&#9;b&#10;c&#13;\"></footer></elements>"));
}

// The end mark is cut between its second bracket and the closing sign, so neither half ends the
// section early. Two marks give three sections, which a parser joins back into the same text.
TEST(UdfCdata, BitisIsaretiBolunur) {
  EXPECT_EQ(cdata_bolumu("a]]>b]]>"), "<![CDATA[a]]]]><![CDATA[>b]]]]><![CDATA[>]]>");
  EXPECT_EQ(cdata_bolumu(""), "<![CDATA[]]>");
}

TEST(UdfIcerikXml, KenarlarVeYon) {
  Document belge;
  // The order is left, right, top, bottom. NaN falls back to the default margin, while 0 is a real
  // value and stays.
  belge.margins = {0, std::nan(""), 10.25, 1e-5};
  belge.orientation = 2;
  EXPECT_THAT(udf_icerik_xml(belge),
              HasSubstr("leftMargin=\"0\" rightMargin=\"42.5197\" topMargin=\"10.25\" "
                        "bottomMargin=\"1e-05\" paperOrientation=\"2\""));
  // 1 and 2 are the orientations written as given; 3 falls back to 1.
  belge.orientation = 3;
  EXPECT_THAT(udf_icerik_xml(belge), HasSubstr("paperOrientation=\"1\""));
}

// Characters that XML cannot carry would make the file unreadable; a carriage return would be
// folded away by the parser and shift every later offset.
TEST(UdfYaz, XmlTasiyamayacagiKarakterler) {
  // The literal below is split after its hex escapes, since the d and e that follow are hex digits
  // and would be read as part of them.
  test::GeciciKlasor klasor;
  Document belge;
  belge.blocks.push_back(make_paragraph({make_segment("a\r\nb\rc\x01"
                                                      "d\xFF"
                                                      "e"),
                                         make_segment("son", true)}));
  udf_yaz(belge, klasor / "k.udf");
  const Document geri = udf_oku(klasor / "k.udf");
  ASSERT_EQ(geri.blocks.size(), 1u);
  const auto& segs = std::get<Paragraph>(geri.blocks[0]).segs;
  // The bold "son" comes back whole only if the writer counted the first segment as it is read:
  // nine characters, with the carriage return and line feed pair as one and each replaced byte as
  // one.
  ASSERT_EQ(segs.size(), 2u);
  EXPECT_EQ(segs[0].text,
            "a\nb\nc\xEF\xBF\xBD"
            "d\xEF\xBF\xBD"
            "e");
  EXPECT_EQ(segs[1].text, "son");
}

TEST(UdfYaz, HataVarOlanDosyayaDokunmaz) {
  test::GeciciKlasor klasor;
  const auto yol = klasor.yaz("eski.udf", "eski içerik");
  Document belge;
  // A NaN column width makes the write fail after the target already exists, which is the case
  // that could destroy it.
  belge.blocks.push_back(tablo({{{}}}, {std::nan("")}));
  EXPECT_THAT([&] { udf_yaz(belge, yol); }, ThrowsMessage<UdfHatasi>(HasSubstr("sütun")));
  Image sayfa{"x", true, std::numeric_limits<double>::infinity(), 5.0};
  // Replaces the table, so the second failure comes from the picture's infinite width and not from
  // the column again.
  belge.blocks = {sayfa};
  EXPECT_THAT([&] { udf_yaz(belge, yol); }, ThrowsMessage<UdfHatasi>(HasSubstr("boyut")));
  EXPECT_EQ(test::dosyayi_oku(yol), "eski içerik");
  // One entry in the folder means that the failed writes left no temporary file beside the old
  // one.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(klasor.yol()), {}), 1);
}

TEST(UdfYaz, ArsivGirdileriSirali) {
  test::GeciciKlasor klasor;
  Document belge;
  belge.blocks.push_back(make_paragraph({make_segment("Merhaba")}));
  udf_yaz(belge, klasor / "m.udf");
  udf_yaz(belge, klasor / "m.udf");  // replaces the file
  const ZipArsivi arsiv(test::dosyayi_oku(klasor / "m.udf"));
  // The entry equals the XML built directly, so packing changes nothing. The second argument is
  // the largest size accepted, here 1 MB.
  EXPECT_EQ(arsiv.oku("content.xml", 1 << 20), udf_icerik_xml(belge));
  EXPECT_EQ(arsiv.oku("documentproperties.xml", 1 << 20), udf_ozellik_xml());
  // An entry that inflates beyond the limit is refused while it is being inflated.
  const ZipArsivi buyuk(zip_olustur({{"content.xml", std::string(3 << 20, 'a')}}));
  // The entry holds 3 MB against a limit of 2 MB, and the message names the limit, not the real
  // size.
  EXPECT_THAT([&] { buyuk.oku("content.xml", 2 << 20); },
              ThrowsMessage<ZipHatasi>(HasSubstr("content.xml çok büyük (2 MB üstü)")));
}

}  // namespace
}  // namespace donusum
