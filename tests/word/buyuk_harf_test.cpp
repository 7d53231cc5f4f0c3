// Text that Word draws in capitals (w:caps, w:smallCaps).
#include "word/okuma/buyuk_harf.hpp"

#include <gtest/gtest.h>

#include <tuple>

#include "tests/word/docx_ornekleri.hpp"
#include "word/okuma/docx_oku.hpp"

namespace donusum {
namespace {

TEST(BuyukHarf, Harfler) {
  const std::tuple<const char*, bool, const char*> durumlar[] = {
      {"istanbul ılıca çağ öğüş", true, "İSTANBUL ILICA ÇAĞ ÖĞÜŞ"},
      {"istanbul ılıca", false, "ISTANBUL ILICA"},
      {"âîû éàÿ ß", false, "ÂÎÛ ÉÀŸ ß"},
      {"łńźžő ǯ", false, "ŁŃŹŽŐ Ǯ"},
      {"σοφός ά", false, "ΣΟΦΌΣ Ά"},
      {"договор ёж ґ", false, "ДОГОВОР ЁЖ Ґ"},
      // Capitals, digits, signs, emoji and broken bytes stay.
      {"ABC 12,5 TL — \xF0\x9F\x98\x80 \xC3", true, "ABC 12,5 TL — \xF0\x9F\x98\x80 \xC3"},
  };
  for (const auto& [metin, turkce, beklenen] : durumlar) {
    SCOPED_TRACE(metin);
    EXPECT_EQ(buyuk_harfle(metin, turkce), beklenen);
  }
}

// Caps from a style, switched off again by the run, small capitals, the language from the
// document defaults and from the run, and a list label of a level in capitals.
TEST(BuyukHarf, StillerdenVeRunlardan) {
  test::GeciciKlasor klasor;
  const std::string w = "xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\"";
  // Turkish is the language of the whole document through the defaults, so a run without a
  // language of its own gets İ for i.
  const std::string stiller =
      "<w:styles " + w +
      "><w:docDefaults><w:rPrDefault><w:rPr><w:lang w:val=\"tr-TR\"/>"
      "</w:rPr></w:rPrDefault></w:docDefaults>"
      "<w:style w:type=\"paragraph\" w:styleId=\"Baslik\"><w:rPr><w:caps/></w:rPr></w:style>"
      "</w:styles>";
  const std::string numaralar =
      "<w:numbering " + w +
      "><w:abstractNum w:abstractNumId=\"0\"><w:lvl w:ilvl=\"0\">"
      "<w:start w:val=\"1\"/><w:numFmt w:val=\"lowerRoman\"/><w:lvlText w:val=\"%1)\"/>"
      "<w:rPr><w:caps/></w:rPr></w:lvl></w:abstractNum>"
      "<w:num w:numId=\"1\"><w:abstractNumId w:val=\"0\"/></w:num></w:numbering>";
  const auto r = [](std::string_view metin, std::string_view rpr = {}) {
    return "<w:r><w:rPr>" + std::string(rpr) + "</w:rPr><w:t xml:space=\"preserve\">" +
           std::string(metin) + "</w:t></w:r>";
  };
  // Three paragraphs: the first mixes the style's capitals with a run that turns them off and an
  // English run, the second has one run in small capitals, the third is the list item.
  const std::string govde =
      "<w:p><w:pPr><w:pStyle w:val=\"Baslik\"/></w:pPr>" + r("dilekçe ") +
      r("ve ", "<w:caps w:val=\"0\"/>") + r("ilişik", "<w:lang w:val=\"en-US\"/>") +
      "</w:p>"
      "<w:p>" +
      r("küçük büyük", "<w:smallCaps/>") + r(" düz") +
      "</w:p>"
      "<w:p><w:pPr><w:numPr><w:ilvl w:val=\"0\"/><w:numId w:val=\"1\"/></w:numPr></w:pPr>" +
      r("madde") + "</w:p>";
  const auto bloklar = docx_oku(test::docx_paketle(klasor, govde, {},
                                                   {{"word/styles.xml", stiller},
                                                    {"word/numbering.xml", numaralar}}))
                           .blocks;
  // Uses at() and std::get, so a lost block or one of another kind throws instead of reading a
  // wrong paragraph.
  const auto metin = [&](std::size_t i) {
    return paragraph_text(std::get<Paragraph>(bloklar.at(i)));
  };
  EXPECT_EQ(metin(0), "DİLEKÇE ve ILIŞIK");
  // Small capitals come back as full capitals, and the run after them is untouched.
  EXPECT_EQ(metin(1), "KÜÇÜK BÜYÜK düz");
  EXPECT_EQ(metin(2), "I)\tmadde");
}

}  // namespace
}  // namespace donusum
