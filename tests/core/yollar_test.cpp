#include "core/yollar.hpp"

#include <gtest/gtest.h>

namespace donusum {
namespace {

TEST(Utf8Onar, BozukDizilerYerineGecer) {
  const std::pair<std::string, std::string> durumlar[] = {
      {"Müvekkil ışık", "Müvekkil ışık"},
      {"a\xff" "b", "a\uFFFD" "b"},
      {"\xc3", "\uFFFD"},                    // cut at the end
      {"\xe2\x82" "x", "\uFFFD" "x"},        // one mark for a broken prefix
      {"\xed\xa0\x80", "\uFFFD\uFFFD\uFFFD"},  // surrogates are no UTF-8
      {"\xf0\x9f\x98\x80", "\xf0\x9f\x98\x80"},
      {"\xc0\xaf", "\uFFFD\uFFFD"},  // overlong
  };
  for (const auto& [girdi, beklenen] : durumlar) {
    SCOPED_TRACE(girdi);
    EXPECT_EQ(utf8_onar(girdi), beklenen);
  }
}

TEST(Utf8Yol, TurkceAdlarGidipGelir) {
  const std::string ad = "Müvekkil Dosyaları/2024 Ocak/dava.udf";
  EXPECT_EQ(yol_metni(utf8_yol(ad)), ad);
  EXPECT_EQ(yol_metni(utf8_yol(ad).filename()), "dava.udf");
}

}  // namespace
}  // namespace donusum
