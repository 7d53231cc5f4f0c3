/*
 * Checks the UTF-8 helpers against tables of whole and broken byte sequences. Repair is compared
 * with written answers, validity with the outcome of repair, and decoding with the code point and
 * the number of bytes taken. The literals hold raw Turkish letters and an emoji, so the tests rely
 * on the source being read as UTF-8.
 */
#include "core/utf8.hpp"

#include <gtest/gtest.h>

#include <string>
#include <utility>

namespace donusum {
namespace {

TEST(Utf8Onar, BozukDizilerYerineGecer) {
  // A hex escape takes in all hex digits that follow it, so \xff and b stand in separate literals:
  // joined, they would be the single escape \xffb, too large for a char.
  const std::pair<std::string, std::string> durumlar[] = {
      {"Müvekkil ışık", "Müvekkil ışık"},
      {"a\xff"
       "b",
       "a\uFFFD"
       "b"},
      {"\xc3", "\uFFFD"},  // cut at the end
      {"\xe2\x82"
       "x",
       "\uFFFD"
       "x"},                                   // one mark for a broken prefix
      {"\xed\xa0\x80", "\uFFFD\uFFFD\uFFFD"},  // surrogates are no UTF-8
      {"\xf0\x9f\x98\x80", "\xf0\x9f\x98\x80"},
      {"\xc0\xaf", "\uFFFD\uFFFD"},  // overlong
  };
  for (const auto& [girdi, beklenen] : durumlar) {
    SCOPED_TRACE(girdi);
    EXPECT_EQ(utf8_onar(girdi), beklenen);
  }
}

// Validity agrees with repair: a text is valid exactly when repairing leaves it as it is.
TEST(GecerliUtf8, OnarmaylaUyusur) {
  // The bad byte comes eighth in one text and ninth in another, on both sides of an eight-byte
  // step. F4 8F BF BF is U+10FFFF, the last code point, and F4 90 80 80 lies just past it. The
  // text with a NUL needs its length given, or it would end after the a.
  const std::string durumlar[] = {"",
                                  "düz ASCII metni, sekiz bayttan uzun",
                                  "Müvekkil ışık ğüşiöç İ",
                                  "\xf0\x9f\x98\x80 ve \xf4\x8f\xbf\xbf",
                                  "abcdefg\xff",
                                  "abcdefgh\xc3",
                                  "\xe0\x80\x80",
                                  "\xed\xa0\x80",
                                  "\xf4\x90\x80\x80",
                                  "\xc0\xaf",
                                  std::string("a\0b", 3)};
  for (const std::string& s : durumlar) {
    SCOPED_TRACE(s);
    EXPECT_EQ(gecerli_utf8(s), utf8_onar(s) == s);
  }
}

// Decoding walks code points; a broken sequence gives its first byte alone.
TEST(Utf8Coz, KodNoktalariVeBozukBaytlar) {
  const struct {
    std::string metin;
    char32_t kod;
    std::size_t boy;
  } durumlar[] = {{"a", U'a', 1},
                  {"ğ", U'ğ', 2},
                  {"€", U'€', 3},
                  {"😀", U'😀', 4},
                  {"\xc3", 0xC3, 1},
                  {"\xc3"
                   "a",
                   0xC3, 1},
                  {"\xe2\x82", 0xE2, 1},
                  {"\x80", 0x80, 1},
                  {"\xff\x80", 0xFF, 1}};
  for (const auto& d : durumlar) {
    SCOPED_TRACE(d.metin);
    EXPECT_EQ(utf8_coz(d.metin, 0), std::pair(d.kod, d.boy));
  }
  // Twelve bytes but seven code points: ğ and ı take two bytes each, the emoji four.
  EXPECT_EQ(kod_noktasi_sayisi("Iğdır 😀"), 7u);
  EXPECT_EQ(utf8_basi("Iğdır 😀", 3), "Iğd");
  // Asking for more code points than there are gives the whole text.
  EXPECT_EQ(utf8_basi("ğ😀", 9), "ğ😀");
  std::string s;
  for (const char32_t c : {U'a', U'ş', U'€', U'😀'}) utf8_ekle(s, c);
  EXPECT_EQ(s, "aş€😀");
}

}  // namespace
}  // namespace donusum
