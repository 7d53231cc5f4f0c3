/*
 * Checks that a UTF-8 name with Turkish letters survives the trip to a path and back.
 */
#include "core/yollar.hpp"

#include <gtest/gtest.h>

namespace donusum {
namespace {

TEST(Utf8Yol, TurkceAdlarGidipGelir) {
  const std::string ad = "Müvekkil Dosyaları/2024 Ocak/dava.udf";
  EXPECT_EQ(yol_metni(utf8_yol(ad)), ad);
  EXPECT_EQ(yol_metni(utf8_yol(ad).filename()), "dava.udf");
}

}  // namespace
}  // namespace donusum
