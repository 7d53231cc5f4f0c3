/*
 * Checks how UDF files are read into a Document, what errors they give and how the data section
 * supplies field values. Small helpers build XML whose elements point into one shared text by
 * offset and length. That XML is zipped into a file, read, and compared with an expected model
 * through test::dokum. Most reads go through ayni_okunur, which also reads the file as a stream,
 * whole and in groups, and demands the same outcome, so a body case covers these ways at once.
 */
#include "udf/udf_oku.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "core/hatalar.hpp"
#include "core/toplu_donustur.hpp"
#include "program/modlar.hpp"
#include "tests/udf/udf_ortak.hpp"
#include "udf/base64.hpp"
#include "udf/udf_xml.hpp"
#include "udf/veri_haritasi.hpp"

namespace donusum {
namespace {

using ::testing::AllOf;
using ::testing::HasSubstr;
using ::testing::ThrowsMessage;

// A text-bearing element of the given kind over a range.
std::string oge(std::string_view ad, int bas, int uzun, std::string_view ek = "") {
  // Offsets and lengths count code points, not bytes, and a closing line feed counts too. In
  // "Mahkeme kararı\n" the range 11,4 is "arı" with its line feed, although ı takes two bytes.
  return "<" + std::string(ad) + " startOffset=\"" + std::to_string(bas) + "\" length=\"" +
         std::to_string(uzun) + "\"" + std::string(ek) + "/>";
}
std::string icerik(int bas, int uzun, std::string_view ek = "") {
  return oge("content", bas, uzun, ek);
}
std::string alan(std::string_view ad, int bas, int uzun) {
  return oge("field", bas, uzun, " fieldName=\"" + std::string(ad) + "\"");
}
std::string p(std::string_view ic, std::string_view oz = "") {
  return "<paragraph" + std::string(oz) + ">" + std::string(ic) + "</paragraph>";
}
std::string tablo(std::string_view hucre1, std::string_view hucre2) {
  return "<table><row><cell>" + std::string(hucre1) + "</cell><cell>" + std::string(hucre2) +
         "</cell></row></table>";
}

// The model of what tablo() writes: a single row with no widths of its own.
Block tablo_blok(std::vector<Cell> hucreler) {
  Table t;
  t.rows.push_back(TableRow{std::move(hucreler), {}});
  return t;
}

// udf_oku's document or error. Every case is also read as a large file is, as its content.xml
// is inflated, whole and with its body in groups: the same document or error, or none where
// that stream gives up and udf_oku reads the file whole.
Document ayni_okunur(const std::filesystem::path& yol,
                     std::size_t sinir = std::numeric_limits<std::size_t>::max()) {
  // The streamed reading comes first and its error is kept as text, not thrown, so that the
  // readings after it can be held against it.
  std::optional<Document> akarak;
  std::string akis_hatasi;
  try {
    akarak = udf_akarak_oku(yol, sinir);
  } catch (const std::exception& e) {
    akis_hatasi = e.what();
  }
  // The body given in groups, on the first reading and on a pass after it.
  std::unique_ptr<AkanUdf> akan;
  std::vector<Block> gruplar, gecis;
  const auto ekle = [](std::vector<Block>& hepsi, const std::vector<Block>& grup) {
    EXPECT_FALSE(grup.empty());
    hepsi.insert(hepsi.end(), grup.begin(), grup.end());
  };
  try {
    // The second callback empties gruplar, so that only the groups delivered after it count
    // towards the body.
    akan = AkanUdf::ac(
        yol, sinir, [&](const std::vector<Block>& g) { ekle(gruplar, g); },
        [&] { gruplar.clear(); }, 0);
    if (akan) {
      // The second pass hands out a pointer to each group and null at its end. The blocks are
      // copied into gecis, so nothing here relies on a group outliving the next call.
      const auto sonraki = akan->govde();
      while (const std::vector<Block>* g = sonraki()) ekle(gecis, *g);
    }
  } catch (const std::exception& e) {
    // If the streamed reading raised no error, akis_hatasi is empty and this comparison fails, so
    // an error in the grouped reading alone is noticed.
    EXPECT_EQ(akis_hatasi, e.what());
  }
  // Both streamed readings must take or leave the same files; an empty result without an error
  // means that the file has to be read whole.
  EXPECT_EQ(akan != nullptr, akarak.has_value());
  try {
    Document l = udf_oku(yol, sinir);
    EXPECT_EQ(akis_hatasi, "");
    if (akarak) EXPECT_EQ(test::dokum(*akarak), test::dokum(l));
    if (akan) {
      Document parcali = akan->belge();
      // The body went out through the callback, so belge() carries only the rest, such as bands
      // and margins. The gathered groups are put in before the documents are compared.
      EXPECT_TRUE(parcali.blocks.empty());
      parcali.blocks = std::move(gruplar);
      EXPECT_EQ(test::dokum(parcali), test::dokum(l));
      EXPECT_EQ(test::dokum(gecis), test::dokum(l.blocks));
    }
    return l;
  } catch (const std::exception& e) {
    // When the whole file cannot be read, the stream must not have produced a document. It may
    // have given up without an error, so messages are compared only if it has one. The rethrow
    // lets callers check the type and text.
    EXPECT_FALSE(akarak) << "akarak okundu, bütünü okunamadı: " << e.what();
    if (!akis_hatasi.empty()) EXPECT_EQ(akis_hatasi, e.what());
    throw;
  }
}

class UdfOkuTest : public ::testing::Test {
 protected:
  Document oku(std::string_view xml) { return ayni_okunur(test::udf_dosyasi(klasor_, xml)); }
  test::GeciciKlasor klasor_;
};

// One body case: a title for the failure trace, the complete content.xml and the blocks expected
// from its body. Margins and bands are not compared.
struct Durum {
  const char* ad;
  std::string xml;
  std::vector<Block> beklenen;
};

TEST_F(UdfOkuTest, GovdeDurumlari) {
  using test::icerik_xml;
  // The three taraf values are handed out in order and the last one repeats, so four fields give
  // A, B, C, C. The field taraf12 finds its value under tarafXbXc, with Xb for 1 and Xc for 2.
  const std::string veri_abc =
      "<data><taraf>A</taraf><taraf>B</taraf><taraf>C</taraf><ad>Ali</ad>"
      "<tarafXbXc>Veli</tarafXbXc></data>";
  // Many cases rest on one rule: a paragraph whose text does not end in a line feed runs on into
  // the next. In "ab\nc\n" the cell's range 0,1 is "a" without a line feed, so it takes in "b"
  // from 1,2 even past the table and the page break. The range 5,1 starts at the end of the text
  // and is empty, so it neither joins nor leaves a block. A paragraph holding an image does not
  // run on.
  const Durum durumlar[] = {
      {"alan degeri yer tutucunun yerine",
       icerik_xml("$AD$\n", p(alan("ad", 0, 5)), veri_abc),
       {make_paragraph({make_segment("Ali")})}},
      {"ayni adli alanlar sirayla, sonuncusu tekrar",
       icerik_xml(
           "xxxx",
           p(alan("taraf", 0, 1) + alan("taraf", 1, 1) + alan("taraf", 2, 1) + alan("taraf", 3, 1)),
           veri_abc),
       {make_paragraph(
           {make_segment("A"), make_segment("B"), make_segment("C"), make_segment("C")})}},
      {"rakamli ad harflerle de aranir",
       icerik_xml("x\n", p(alan("taraf12", 0, 2)), veri_abc),
       {make_paragraph({make_segment("Veli")})}},
      {"degersiz yer tutucu veri varken silinir",
       icerik_xml("yok\nx\n", p(alan("yok", 0, 4)) + p(icerik(4, 2)), veri_abc),
       {make_paragraph({make_segment("x")})}},
      {"degersiz yer tutucu veri yokken kalir",
       icerik_xml(" yok \n", p(alan("yok", 0, 6))),
       {make_paragraph({make_segment(" yok ")})}},
      {"deger vermeyen veri bolumunde yer tutucu kalir",
       icerik_xml("yok\n", p(alan("yok", 0, 4)), "<data></data>"),
       {make_paragraph({make_segment("yok")})}},
      {"cedilla yalniz e-imza sozunden once silinir",
       icerik_xml("a\xC2\xB8"
                  "e-imzal\xC4\xB1"
                  "d\xC4\xB1r \xC2\xB8"
                  "e-imzalanm\xC4\xB1\xC5\x9F"
                  "t\xC4\xB1r \xC2\xB8x\n",
                  p(icerik(0, 36))),
       {make_paragraph(
           {make_segment("ae-imzal\xC4\xB1"
                         "d\xC4\xB1r e-imzalanm\xC4\xB1\xC5\x9Ft\xC4\xB1r \xC2\xB8x")})}},
      {"bolunmus paragraf birlesir, ilkinin oznitelikleri kalir",
       icerik_xml("Mahkeme karar\xC4\xB1\n",
                  p(icerik(0, 11), " Alignment=\"3\" LeftIndent=\"5\"") +
                      p(icerik(11, 4, " bold=\"true\""), " Alignment=\"1\"")),
       {make_paragraph({make_segment("Mahkeme kar"), make_segment("ar\xC4\xB1", true)}, 3, 5)}},
      {"birlesme tablo hucresine girer",
       icerik_xml("Mahkeme karar\xC4\xB1\nb\n",
                  p(icerik(0, 11)) + tablo(p(icerik(11, 4)) + p(icerik(15, 2)), "")),
       {make_paragraph({make_segment("Mahkeme kar"), make_segment("ar\xC4\xB1")}),
        tablo_blok({{make_paragraph({make_segment("b")})}, {}})}},
      {"hucre sonundaki paragraf tablodan sonrakini alir; sayfa sonu yerinde kalir",
       icerik_xml("ab\nc\n", tablo(p(icerik(0, 1)), "") + "<page-break>" + p(icerik(5, 1)) +
                                 "</page-break>" + p(icerik(1, 2)) + p(icerik(3, 2))),
       {tablo_blok({{make_paragraph({make_segment("a"), make_segment("b")})}, {}}), PageBreak{},
        make_paragraph({make_segment("c")})}},
      {"uc devam eden paragraf ve bir sonuncu",
       icerik_xml("abcd\n", p(icerik(0, 1)) + p(icerik(1, 1)) + p(icerik(2, 1)) + p(icerik(3, 2))),
       {make_paragraph(
           {make_segment("a"), make_segment("b"), make_segment("c"), make_segment("d")})}},
      {"resim tutan paragraf devam etmez",
       icerik_xml("ab\n", p(icerik(0, 1) + "<image imageData=\"YWJj\"/>") + p(icerik(1, 2))),
       {make_paragraph({make_segment("a")}), Image{"abc", false, {}, {}},
        make_paragraph({make_segment("b")})}},
      {"oge yoksa her satir bir paragraf",
       icerik_xml("A\n\nB\n", ""),
       {make_paragraph({make_segment("A")}), make_paragraph({make_segment("")}),
        make_paragraph({make_segment("B")}), make_paragraph({make_segment("")})}},
      {"yalniz bosluk metin paragraf vermez", icerik_xml(" \n\t", ""), {}},
      {"bos paragraflarin govdesine bant metni girmez",
       icerik_xml("\nBa\xC5\x9Fl\xC4\xB1k\n",
                  "<header>" + p(icerik(1, 7)) + "</header>" + p(icerik(0, 1))),
       {}},
      {"blok vermeyen govde satirlara duser, bantlarin metni disarida kalir",
       icerik_xml("A\nust\nB\nalt\n", "<header>" + p(icerik(2, 4)) + "</header>" +
                                          p(icerik(99, 1)) +
                                          p("<content startOffset=\"0.0\" length=\"2\"/>") +
                                          "<foo/>" + "<footer><table><row><cell>" +
                                          p(icerik(8, 4)) + "</cell></row></table></footer>"),
       {make_paragraph({make_segment("A")}), make_paragraph({make_segment("B")}),
        make_paragraph({make_segment("")})}},
      {"64 bite sigmayan uzunluk metnin sonuna uzanir",
       icerik_xml("abc\nd", p("<content startOffset=\"1\" length=\"+99999999999999999999\"/>")),
       {make_paragraph({make_segment("bc\nd")})}},
      {"64 bite sigmayan aralik bantta metnin sonuna dek sahiplenir",
       icerik_xml("A\nust\n",
                  "<header>" +
                      p("<content startOffset=\"2\" length=\"99999999999999999999\"/>"
                        "<content startOffset=\"99999999999999999999\" length=\"1\"/>") +
                      "</header>"),
       {make_paragraph({make_segment("A")}), make_paragraph({make_segment("")})}},
      // A blank line the author typed stays, in the body and in cells, with its own fields;
      // blank lines ending the body or a cell do not.
      {"bos satirlar kalir, sondakiler atilir",
       icerik_xml("a\n\nb\n\nc\n\n\nd\n\n\n",
                  p(icerik(0, 2)) + p(icerik(2, 1), " SpaceAbove=\"3\"") + p(icerik(3, 2)) +
                      tablo(p(icerik(5, 1)) + p(icerik(6, 2)) + p(icerik(8, 1)), p(icerik(9, 1))) +
                      p(icerik(10, 2)) + p(icerik(12, 1)) + p(icerik(13, 1))),
       {make_paragraph({make_segment("a")}), make_paragraph({}, 0, 0, 0, 0, 3),
        make_paragraph({make_segment("b")}),
        tablo_blok({{make_paragraph(), make_paragraph({make_segment("c")})}, {}}),
        make_paragraph({make_segment("d")})}},
      {"sayfa sonundaki bos paragraf iz birakmaz",
       icerik_xml("\n", "<page-break>" + p(icerik(0, 1)) + "</page-break>"),
       {PageBreak{}}},
      {"harf buyuklugu onemsiz ogeler, bilinmeyenler atlanir",
       icerik_xml("ab\n", "<PARAGRAPH>" + icerik(0, 1) + "</PARAGRAPH><foo>" + p(icerik(1, 2)) +
                              "</foo><Page-Break/>"),
       {make_paragraph({make_segment("a")}), PageBreak{}}},
      {"aralik metnin sonunda kesilir, eksik ya da bozuk aralik metinsizdir",
       icerik_xml("abc", p(icerik(1, 99) + "<content startOffset=\"0\" length=\"x\"/>" +
                           "<content startOffset=\"0\"/>" + icerik(-1, 2))),
       {make_paragraph({make_segment("bc")})}},
      {"metnin CDATA ve duz parcalari sirayla tek metindir",
       icerik_xml("ab]]>c&amp;d<![CDATA[]]><![CDATA[ef\n", p(icerik(1, 5)) + p(icerik(6, 2))),
       {make_paragraph({make_segment("bc&de"), make_segment("f")})}},
      {"alan degeri ve resim verisi de parcali olabilir",
       icerik_xml("x\n", p(alan("ad", 0, 2)) + "<image> YW<![CDATA[Jj]]>\n</image>",
                  "<data><ad><![CDATA[Al]]> <![CDATA[i]]></ad></data>"),
       {make_paragraph({make_segment("Al i")}), Image{"abc", false, {}, {}}}},
      {"emoji tek kod noktasi sayilir",
       icerik_xml("\xF0\x9F\x98\x80x\n", p(icerik(0, 1) + icerik(1, 2))),
       {make_paragraph({make_segment("\xF0\x9F\x98\x80"), make_segment("x")})}},
  };
  for (const Durum& d : durumlar) {
    SCOPED_TRACE(d.ad);
    EXPECT_EQ(test::dokum(oku(d.xml).blocks), test::dokum(d.beklenen));
  }
}

TEST_F(UdfOkuTest, OznitelikKurallari) {
  using test::icerik_xml;
  // Only "true" in any letter case switches a style on, so "1" and "yes" leave italic and
  // underline off. A size of 0 becomes 12, while -3 further down is kept.
  const std::string seg_oz = " bold=\"TRUE\" italic=\"1\" underline=\"yes\" size=\"0\"";
  // Alignment is cut towards zero, 2.9 to 2 and -1.5 to -1, and text that is no number gives 0.
  // Indents accept blanks and exponents: " 1e1 " is 10.
  const Document l = oku(icerik_xml(
      "a\nbc\nde\nf\n",
      p(icerik(0, 2, seg_oz), " Alignment=\"2.9\" LeftIndent=\"x\" RightIndent=\" 1e1 \"") +
          p(icerik(2, 3, " size=\"\""), " Alignment=\"-1.5\"") +
          p(icerik(5, 3, " size=\"-3\" italic=\"True\""), " Alignment=\"söz\"") +
          p(icerik(8, 2, " underline=\"true\" size=\"9.5\""), " Alignment=\"\"") +
          "<table columnCount=\"2.0\" columnSpans=\"100, ,200\" border=\"BORDERNONE\"><row "
          "columnSpans=\" 7 \"><cell/></row><row/></table>"
          "<table columnCount=\"3\" border=\"borderCell\"><row><cell/></row></table>",
      "", "leftMargin=\"0\" rightMargin=\"abc\" topMargin=\"1.5\" paperOrientation=\"2.0\""));
  std::vector<Block> beklenen = {
      make_paragraph({make_segment("a", true, false, false, 12)}, 2, 0, 10),
      make_paragraph({make_segment("bc")}, -1),
      make_paragraph({make_segment("de", false, true, false, -3)}, 0),
      make_paragraph({make_segment("f", false, false, true, 9.5)}, 0),
  };
  // The blank entry in "100, ,200" is skipped and the row without cells leaves no row. A
  // columnCount of "2.0" is not taken as 2, so declared_columns keeps its default here, unlike "3"
  // in the second table.
  Table t1;
  t1.rows.push_back(TableRow{{{}}, {7}});
  t1.spans = {100, 200};
  t1.borderless = true;
  Table t2;
  t2.rows.push_back(TableRow{{{}}, {}});
  t2.declared_columns = 3;
  beklenen.push_back(t1);
  beklenen.push_back(t2);
  EXPECT_EQ(test::dokum(l.blocks), test::dokum(beklenen));
  EXPECT_EQ(l.margins.left, 0.0);
  // A margin that is no number falls back to the default just as a missing one does, while a
  // written 0 stays 0.
  EXPECT_EQ(l.margins.right, DEFAULT_MARGIN);
  EXPECT_EQ(l.margins.top, 1.5);
  EXPECT_EQ(l.margins.bottom, DEFAULT_MARGIN);
  // "2.0" does not count as 2 here; the last line shows that the plain "2" does.
  EXPECT_EQ(l.orientation, 1);
  EXPECT_EQ(oku(icerik_xml("", "", "", "paperOrientation=\"2\"")).orientation, 2);
}

TEST_F(UdfOkuTest, Resimler) {
  using test::icerik_xml;
  const std::string png = "\x89PNG\r\n\x1a\n-resim-verisi";
  const std::string b64 = base64_kodla(png);
  // Blanks and line breaks cut the data inside its groups of four, at 5 and 12 characters, so
  // decoding has to skip them before grouping.
  const std::string bolunmus =
      b64.substr(0, 5) + "\n  " + b64.substr(5, 7) + "\r\n" + b64.substr(12);
  // Nine images go in and five come out. Broken base64 and a page width that is no number each
  // lose the image. Empty data still gives an image, an empty page height counts as none, and a
  // page height of 0 is left unset.
  const Document l = oku(icerik_xml(
      "",
      "<image imageData=\"" + bolunmus + "\"/>" + "<image>" + b64 + "</image>" +
          "<image imageData=\"\"/>" + "<image imageData=\"YWJ\"/>" +  // incomplete last group
          "<image imageData=\"YWI\"/>" +                              // last group without "="
          "<image imageData=\"YW\xC3\xA7=\"/>" +                      // beyond ASCII
          "<image imageData=\"YQ==\" data-page-image=\"TRUE\" data-page-width=\"595.5\" "
          "data-page-height=\"0\"/>" +
          "<image imageData=\"YQ==\" data-page-width=\"abc\"/>" +  // lost
          "<image imageData=\"YQ==\" data-page-height=\"\"/>"));
  const std::vector<Block> beklenen = {
      Image{png, false, {}, {}}, Image{png, false, {}, {}}, Image{"", false, {}, {}},
      Image{"a", true, 595.5, std::nullopt}, Image{"a", false, {}, {}}};
  EXPECT_EQ(test::dokum(l.blocks), test::dokum(beklenen));

  // The drawn size, when a positive number, and the alignment of the paragraph that names one.
  const auto resim = [](const std::string& p_oz, const std::string& oz) {
    return "<paragraph" + p_oz + "><image imageData=\"YQ==\"" + oz + "/></paragraph>";
  };
  // The first image keeps its size and alignment. In the second, -3 and "abc" are dropped and no
  // alignment is set. In the third, "inf" is dropped too, but the written Alignment 0 is stored,
  // which differs from having none.
  const Document boyutlu =
      oku(icerik_xml("", resim(" Alignment=\"2\"", " data-width=\"113.4\" data-height=\"56.7\"") +
                             resim("", " data-width=\"-3\" data-height=\"abc\"") +
                             resim(" Alignment=\"0\"", " data-width=\"inf\"")));
  EXPECT_EQ(test::dokum(boyutlu.blocks),
            test::dokum({Image{"a", false, {}, {}, 113.4, 56.7, 2}, Image{"a", false, {}, {}},
                         Image{"a", false, {}, {}, {}, {}, 0}}));
}

TEST_F(UdfOkuTest, BantlarAyriBirlesir) {
  using test::icerik_xml;
  // The text divides into "govde\n" at 0, "ust1" at 6, "ust2\n" at 10 and "alt\n" at 15. The
  // header's first paragraph lacks a line feed, so it joins the second within the band.
  const Document l = oku(icerik_xml(
      "govde\nust1ust2\nalt\n", "<Header startPage=\"2\" pageNumber-foreStr=\"Sayfa &amp; &lt;\">" +
                                    p(icerik(6, 4)) + p(icerik(10, 5)) + "</Header>" +
                                    p(icerik(0, 5)) + "<footer>" + p(icerik(15, 4)) + "</footer>" +
                                    "<cell><header>" + p(icerik(6, 4)) + "</header></cell>"));
  // A second header stands inside a stray cell and is not taken as a band, so one is expected.
  // ASSERT stops the test before the indexing below could go past the end.
  ASSERT_EQ(l.headers.size(), 1u);
  ASSERT_EQ(l.footers.size(), 1u);
  EXPECT_EQ(l.headers[0].attrs, (std::vector<std::pair<std::string, std::string>>{
                                    {"startPage", "2"}, {"pageNumber-foreStr", "Sayfa & <"}}));
  EXPECT_EQ(test::dokum(l.headers[0].blocks),
            test::dokum({make_paragraph({make_segment("ust1"), make_segment("ust2")})}));
  // The body's last paragraph runs on, but no join crosses into a band.
  EXPECT_EQ(test::dokum(l.blocks), test::dokum({make_paragraph({make_segment("govde")})}));
  EXPECT_EQ(test::dokum(l.footers[0].blocks), test::dokum({make_paragraph({make_segment("alt")})}));
}

TEST_F(UdfOkuTest, IcerikUtf8OlarakCozulur) {
  // The declaration is ignored; a broken byte becomes one U+FFFD, which counts as one code point.
  std::string xml = test::icerik_xml("\xC4\xB1\xFFz\n", p(icerik(0, 2) + icerik(2, 2)));
  // Only the encoding name changes, the bytes stay UTF-8. The text is ı, the broken byte, z and a
  // line feed, so the range 0,2 ends after the U+FFFD and 2,2 starts at z.
  xml.replace(xml.find("UTF-8"), 5, "ISO-8859-9");
  EXPECT_EQ(
      test::dokum(oku(xml).blocks),
      test::dokum({make_paragraph({make_segment("\xC4\xB1\xEF\xBF\xBD"), make_segment("z")})}));
}

TEST_F(UdfOkuTest, OkunamayanDosyalar) {
  const auto zipsiz = klasor_.yaz("a.udf", "PK bu bir zip değil");
  const auto bos = klasor_.yaz("b.udf", "");
  // The entry name must match in letter case as well, unlike element names such as PARAGRAPH.
  const auto icerıksiz = klasor_.yaz("c.udf", zip_olustur({{"Content.xml", "<a/>"}}));
  const auto bozuk = test::udf_dosyasi(klasor_, "<template>\n  <content>x</contnt>", "d.udf");
  // A width that is no number fails the whole file, whereas a blank one is merely skipped in
  // OznitelikKurallari. The table needs no cells for this.
  const auto genislik =
      test::udf_dosyasi(klasor_, test::icerik_xml("", "<table columnSpans=\"1,abc\"/>"), "e.udf");
  const auto satir_genislik = test::udf_dosyasi(
      klasor_, test::icerik_xml("", "<table><row columnSpans=\"x\"><cell/></row></table>"),
      "f.udf");
  const auto ic_ice = [&](const std::string& ac, const std::string& kapa, int n,
                          const std::string& ad) {
    // Collecting opening and closing tags side by side keeps the XML well-formed at any depth, so
    // the depth is what gets refused.
    std::string a, k;
    for (int i = 0; i < n; ++i) a += ac, k += kapa;
    return test::udf_dosyasi(klasor_, test::icerik_xml("x\n", a + k), ad);
  };
  const auto derin_sayfa = ic_ice("<page-break>", "</page-break>", 100000, "g.udf");
  // 101 nested tables are refused, while YuzDuzeyIcIceTabloOkunur reads EN_DERIN_ICICE of them.
  const auto derin_tablo = ic_ice("<table><row><cell>", "</cell></row></table>", 101, "h.udf");
  const auto derin_veri = test::udf_dosyasi(klasor_,
                                            test::icerik_xml("", "",
                                                             [] {
                                                               std::string a, k;
                                                               for (int i = 0; i < 5000; ++i)
                                                                 a += "<v>", k += "</v>";
                                                               return "<data>" + a + k + "</data>";
                                                             }()),
                                            "i.udf");
  // Each listed piece must occur in the message. The one for the mismatched tag stops before the
  // column number, so only the line is fixed.
  const std::pair<std::filesystem::path, std::vector<std::string>> durumlar[] = {
      {klasor_ / "yok.udf", {"kaynak dosya bulunamadı"}},
      {zipsiz, {"ZIP"}},
      {bos, {"ZIP"}},
      {icerıksiz, {"content.xml bulunamadı"}},
      {bozuk, {"content.xml bozuk: etiketler eşleşmiyor (satır 2, sütun "}},
      {genislik, {"sütun genişliği sayı değil: 'abc'"}},
      {satir_genislik, {"sütun genişliği sayı değil: 'x'"}},
      {derin_sayfa, {"iç içe öğeler çok derin"}},
      {derin_tablo, {"iç içe öğeler çok derin"}},
      {derin_veri, {"iç içe öğeler çok derin"}},
  };
  for (const auto& [yol, parcalar] : durumlar) {
    SCOPED_TRACE(yol.filename().string());
    try {
      ayni_okunur(yol);
      // Reached only when nothing was thrown. An exception of another type is not caught here and
      // fails the test as well.
      ADD_FAILURE() << "hata bekleniyordu";
    } catch (const UdfHatasi& e) {
      for (const auto& parca : parcalar) EXPECT_THAT(e.what(), HasSubstr(parca));
    }
  }
}

// Entities of a document type are never loaded or expanded: no file is read, nothing grows.
// The batch driver logs a file that cannot be read with its name and the reader's message,
// and goes on with the next file.
TEST_F(UdfOkuTest, HataSurucuyeUlasir) {
  klasor_.yaz("bozuk.udf", "zip değil");
  test::udf_dosyasi(klasor_, test::icerik_xml("", ""), "icsiz.udf");
  // This archive opens but has no content.xml, so it fails beside bozuk.udf, which is no ZIP. The
  // empty icsiz.udf is the one that converts, which gives the counts 2 and 1.
  klasor_.yaz("iyi.udf", zip_olustur({{"x.xml", "<a/>"}}));
  std::vector<std::string> satirlar;
  const Sonuc sonuc =
      toplu_donustur(*mod_bul("udf2docx"), {klasor_.yol()}, Secenekler{.yanina = true},
                     [&](const std::string& s) { satirlar.push_back(s); });
  EXPECT_EQ(sonuc.hatali, 2);
  EXPECT_EQ(sonuc.donusturulen, 1);
  EXPECT_THAT(satirlar, ::testing::Contains(::testing::StartsWith(
                            "  ⚠ bozuk.udf: UDF dosyası açılamadı: ZIP arşivi değil")));
  EXPECT_THAT(satirlar, ::testing::Contains("  ⚠ iyi.udf: content.xml bulunamadı"));
}

TEST_F(UdfOkuTest, YuzDuzeyIcIceTabloOkunur) {
  std::string a, k;
  for (int i = 0; i < EN_DERIN_ICICE; ++i) a += "<table><row><cell>", k += "</cell></row></table>";
  const Document l = oku(test::icerik_xml("x\n", a + p(icerik(0, 2)) + k));
  const std::vector<Block>* akis = &l.blocks;
  // Each step goes down one table into its first cell; at(0) or std::get throws if a level is
  // missing.
  for (int i = 0; i < EN_DERIN_ICICE; ++i) akis = &std::get<Table>(akis->at(0)).rows[0].cells[0];
  EXPECT_EQ(test::dokum(*akis), test::dokum({make_paragraph({make_segment("x")})}));
}

// Past the character budget the reader counts text where it lies instead of copying it; the
// count it fails with is that of the whole model, and a document within the budget reads as
// without one, also when its bytes pass the budget.
TEST_F(UdfOkuTest, KarakterButcesiTumMetniSayar) {
  using test::icerik_xml;
  // The literal is split where a letter after an escape would be read as another hex digit, as
  // with the e after \xB8.
  const std::string imza =
      "\xC2\xB8"
      "e-imzal\xC4\xB1"
      "d\xC4\xB1r \xC2\xB8"
      "e-imzalanm\xC4\xB1\xC5\x9F"
      "t\xC4\xB1r";
  // In the first document the range 0,34 stops just before the last r of imza, so its paragraph
  // runs on into the next, and 42,99 is cut at the end of the text.
  const std::string belgeler[] = {
      // cedillas, a line end, a paragraph that runs on, a cell, an emoji, a cut range
      icerik_xml(
          "Karar " + imza + "\n\xC3\xA7\xC4\x9F\xF0\x9F\x98\x80 son\nab\n",
          p(icerik(0, 34)) + p(icerik(34, 3)) + tablo(p(icerik(37, 5)), "") + p(icerik(42, 99))),
      // field values in place of their text, a placeholder blanked, bands
      icerik_xml("$AD$\nyok\n\xC3\xBCst\nalt\n",
                 "<header>" + p(icerik(9, 4)) + "</header>" + p(alan("ad", 0, 5)) +
                     p(alan("yok", 5, 4) + icerik(0, 2)) + "<footer>" + p(icerik(13, 4)) +
                     "</footer>",
                 "<data><ad>\xC5\x9E\xC3\xBCkr\xC3\xBC</ad><x>1</x></data>"),
      // no element: one paragraph per line
      icerik_xml("\xC4\xB0lk sat\xC4\xB1r\n\nson", ""),
      // the body's one paragraph, a range closed by a line feed, keeps the line fallback away
      icerik_xml("Merhaba\n", p(icerik(2, 7))),
  };
  for (const std::string& xml : belgeler) {
    const auto yol = test::udf_dosyasi(klasor_, xml);
    const Document tam = ayni_okunur(yol);
    const std::size_t n = text_length(tam);
    SCOPED_TRACE(test::dokum(tam));
    // With n above 4 the budgets 0, 1, n / 2 and n - 1 are all different and below n, and n - 1
    // cannot wrap around.
    ASSERT_GT(n, 4u);
    // The message must name the full count n whatever the budget, so even with a budget of 0 the
    // reader has to go on counting to the end.
    for (const std::size_t sinir : {std::size_t{0}, std::size_t{1}, n / 2, n - 1})
      EXPECT_THAT([&] { ayni_okunur(yol, sinir); },
                  ThrowsMessage<ButceHatasi>(karakter_butcesi_hatasi(n, sinir).what()));
    // The limit is inclusive: a text of exactly n characters passes a budget of n.
    EXPECT_EQ(test::dokum(ayni_okunur(yol, n)), test::dokum(tam));
  }
}

// A large file's elements are let go once read; one nested far deeper than anything read is
// skipped and kept to the end, as freeing it alone would recurse through every level.
TEST_F(UdfOkuTest, DerinBilinmeyenOgeAtlanir) {
  std::string a, k;
  for (int i = 0; i < 200000; ++i) a += "<foo>", k += "</foo>";
  const std::string metin = "x\n" + std::string(20 << 20, ' ');  // a file large enough
  // The deep element stands once inside a paragraph and once between two. The last paragraph holds
  // only the line feed at offset 1 and closes the "x" across the skipped element, leaving one
  // paragraph. Depth in an unknown element is no error, unlike the nested page breaks in
  // OkunamayanDosyalar.
  const Document l =
      oku(test::icerik_xml(metin, p(icerik(0, 1) + a + k) + a + k + p(icerik(1, 1))));
  EXPECT_EQ(test::dokum(l.blocks), test::dokum({make_paragraph({make_segment("x")})}));
}

TEST_F(UdfOkuTest, VarliklarGenisletilmez) {
  const std::string xml =
      "<?xml version=\"1.0\"?>\n<!DOCTYPE template [<!ENTITY dis SYSTEM \"file:///etc/hostname\">"
      "<!ENTITY a \"aaaaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;\">]>"
      "<template><content>x\n</content><elements><paragraph><content startOffset=\"0\" "
      "length=\"2\"/></paragraph></elements><data><ad>&dis;&b;</ad></data></template>";
  const Document l = oku(xml);
  EXPECT_EQ(test::dokum(l.blocks), test::dokum({make_paragraph({make_segment("x")})}));
  pugi::xml_document belge;
  std::string tampon = xml;
  udf_xml_coz(tampon, belge);
  // Data values do not show in the Document unless a field uses them, so the map is built
  // directly. Expanded, b alone would give 100 letters; instead both references stay as written.
  const VeriHaritasi veri = veri_haritasi(belge.document_element());
  EXPECT_EQ(veri.adlar.at("ad").liste, (std::vector<std::string>{"&dis;&b;"}));
}

// A file read as its content.xml is inflated gives what the whole file's tree gives, whatever
// the order of the root's children and however its character data is written; what the
// stream does not take (a DOCTYPE, XML that is not well-formed, broken UTF-8) is read whole.
TEST_F(UdfOkuTest, AkarakOkumaAyniBelgeyiVerir) {
  // XML turns the \r\n into one line feed, even in CDATA, so the range 0,3 is "ab\n" and 3,3 is
  // "cd\n". A reader that kept the \r would shift every later range.
  const std::string metin = "<content><![CDATA[ab\r\ncd\n]]></content>";
  const std::string ogeler = "<elements>" + p(icerik(0, 3)) + p(alan("ad", 3, 3)) + "</elements>";
  const std::string veri = "<data><ad> &lt;A&amp;B&gt;&#13;</ad></data>";
  const std::string ozellik = "<properties><pageFormat leftMargin=\"10\"/></properties>";
  const auto kok = [](const std::string& ic) { return "<template>" + ic + "</template>"; };
  const std::pair<const char*, std::string> akanlar[] = {
      {"veri ogelerden once", kok(metin + ozellik + veri + ogeler)},
      {"veri ogelerden sonra", kok(metin + ogeler + ozellik + veri)},
      {"metin ogelerden sonra", kok(ogeler + veri + metin)},
      {"metin yok", kok(ogeler)},
      {"oge yok", kok(metin + veri)},
      {"ilkleri sayilir", kok(metin + "<content>x</content>" + ogeler + veri + "<elements>" +
                              p(icerik(0, 1)) + "</elements><data><ad>2</ad></data>")},
      {"bom ve bildirim",
       "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"ISO-8859-9\"?>" + kok(metin + ogeler)},
      {"parcali cdata, yorum, alt oge",
       kok("<content>a<![CDATA[b]]><!-- x --><![CDATA[c\n]]>d<i>e</i>f</content>" + ogeler)},
      {"oznitelik bosluklari",
       kok(metin +
           "<elements><table columnSpans=\"1,\t2,\r\n3\" border=\"&#98;orderNone\">"
           "<row><cell>" +
           p(icerik(0, 2)) + "</cell></row></table></elements>")},
      {"bos ve bosluklu degerler",
       kok(metin + "<data><ad>  </ad><ic><![CDATA[]]></ic></data>" + ogeler + "<elements/>")},
      {"bos cdatali resim", kok(metin + "<elements><image><![CDATA[]]></image></elements>")},
  };
  for (const auto& [ad, xml] : akanlar) {
    SCOPED_TRACE(ad);
    const auto yol = test::udf_dosyasi(klasor_, xml);
    // ayni_okunur accepts a stream that gives up, so this check is what proves that the file was
    // really read as a stream. The call to oku then compares the results; its return value is not
    // needed.
    EXPECT_TRUE(udf_akarak_oku(yol).has_value());
    oku(xml);
  }
  const std::pair<const char*, std::string> butun_okunanlar[] = {
      {"doctype", "<!DOCTYPE template>" + kok(metin + ogeler)},
      {"tanimsiz varlik", kok(metin + ogeler + "<data><ad>&yok;</ad></data>")},
      {"ayni oznitelik iki kez",
       kok(metin + "<elements><paragraph><content startOffset=\"0\" startOffset=\"1\" "
                   "length=\"1\"/></paragraph></elements>")},
      {"bozuk utf-8", kok("<content>\xFF\n</content>" + ogeler)},
      {"kokten sonra metin", kok(metin + ogeler) + "x"},
  };
  for (const auto& [ad, xml] : butun_okunanlar) {
    SCOPED_TRACE(ad);
    // Giving up has to show as an empty result; an exception from the stream would fail the test.
    EXPECT_FALSE(udf_akarak_oku(test::udf_dosyasi(klasor_, xml)).has_value());
  }
}

TEST(VeriHaritasi, DegerlerBelgeSirasiyla) {
  pugi::xml_document belge;
  // pugixml drops text made only of blanks by default. parse_ws_pcdata keeps it, and without it
  // the value of bos would not be two blanks.
  ASSERT_TRUE(belge.load_string(
      "<template><data><dis>  <ic>1</ic><ic/><bos>  </bos> sonra </dis><dis2> <a>x</a> </dis2>"
      "<dis3>metin<a>y</a></dis3>"
      "<html>&lt;b&gt;Kal&#305;n&lt;/b&gt; &amp;amp</html></data></template>",
      pugi::parse_default | pugi::parse_ws_pcdata));
  VeriHaritasi veri = veri_haritasi(belge.document_element());
  const auto liste = [&](const char* ad) { return veri.adlar.at(ad).liste; };
  EXPECT_EQ(liste("ic"), (std::vector<std::string>{"1", ""}));
  EXPECT_EQ(liste("bos"), (std::vector<std::string>{"  "}));
  // An element with children gives its own leading text only when that is not blank.
  EXPECT_EQ(veri.adlar.count("dis"), 0u);
  EXPECT_EQ(veri.adlar.count("dis2"), 0u);
  EXPECT_EQ(liste("a"), (std::vector<std::string>{"x", "y"}));
  EXPECT_EQ(liste("dis3"), (std::vector<std::string>{"metin"}));
  // Values are decoded twice: XML turns "&amp;amp" into "&amp", and the HTML step turns that into
  // "&" and removes the b tags.
  EXPECT_EQ(liste("html"), (std::vector<std::string>{"Kal\xC4\xB1n &"}));
  // Each call moves on to the name's next value, so the order of these calls matters: "1", then
  // the empty value, which repeats as the last one. A name without values gives nullopt, which
  // differs from an empty value.
  EXPECT_EQ(alan_degeri(veri, "ic"), "1");
  EXPECT_EQ(alan_degeri(veri, "ic"), "");
  EXPECT_EQ(alan_degeri(veri, "ic"), "");
  EXPECT_EQ(alan_degeri(veri, "yok"), std::nullopt);
}

}  // namespace
}  // namespace donusum
