/*
 * Checks number formatting and parsing through tables of inputs and expected results. One test
 * turns doubles into short text; the other reads decimals and whole numbers back from text.
 * Unreadable input must give an empty optional, so it stays distinct from a real 0.
 */
#include "core/sayi.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>

namespace donusum {
namespace {

TEST(GenelSayi, Bicim) {
  // Six significant digits are kept and trailing zeros dropped: 123456 stays plain, but the seven
  // digits of 1234567 round to 1.23457e+06. Small values turn to exponent form below 0.0001.
  const std::pair<double, std::string> durumlar[] = {{12.0, "12"},
                                                     {10.5, "10.5"},
                                                     {11.666666, "11.6667"},
                                                     {42.51968479156494, "42.5197"},
                                                     {1234567, "1.23457e+06"},
                                                     {0.0001, "0.0001"},
                                                     {0.00001, "1e-05"},
                                                     {-10, "-10"},
                                                     {123456, "123456"},
                                                     {0, "0"}};
  for (const auto& [sayi, metin] : durumlar) EXPECT_EQ(genel_sayi(sayi), metin);
}

TEST(SayiOku, SayiVeTamSayi) {
  // Surrounding blanks and one sign are accepted, but a decimal comma, "nan" and "inf" are not.
  // The last input is a UTF-8 no-break space before 7; its literal is split because "\xA07" would
  // read as one hex escape.
  const std::pair<std::string, std::optional<double>> sayilar[] = {{"2.9", 2.9},
                                                                   {" 1e1 ", 10},
                                                                   {"+3", 3},
                                                                   {"-1.5", -1.5},
                                                                   {"", std::nullopt},
                                                                   {"abc", std::nullopt},
                                                                   {"1,5", std::nullopt},
                                                                   {"nan", std::nullopt},
                                                                   {"inf", std::nullopt},
                                                                   {"++1", std::nullopt},
                                                                   {"\xC2\xA0"
                                                                    "7",
                                                                    7}};
  for (const auto& [metin, deger] : sayilar) {
    SCOPED_TRACE(metin);
    EXPECT_EQ(sayi_oku(metin), deger);
  }
  // Whole-valued text such as "2.0" or "1e3" is still refused, and twenty nines exceed long long,
  // which must give nullopt rather than a clamped value.
  const std::pair<std::string, std::optional<long long>> tamlar[] = {
      {"2", 2},
      {" -4 ", -4},
      {"2.0", std::nullopt},
      {"", std::nullopt},
      {"99999999999999999999", std::nullopt},
      {"1e3", std::nullopt}};
  for (const auto& [metin, deger] : tamlar) {
    SCOPED_TRACE(metin);
    EXPECT_EQ(tam_sayi_oku(metin), deger);
  }
}

}  // namespace
}  // namespace donusum
