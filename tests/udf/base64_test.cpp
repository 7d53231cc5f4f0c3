
/*
 * Checks the base64 pair base64_kodla and base64_coz: five values must convert in both directions,
 * and ten further texts fix what the decoder skips and what it refuses.
 */
#include "udf/base64.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <utility>

namespace donusum {
namespace {

TEST(Base64, KodlaVeCoz) {
  const std::pair<std::string, std::string> kodlar[] = {{"", ""},
                                                        {"a", "YQ=="},
                                                        {"ab", "YWI="},
                                                        {"abc", "YWJj"},
                                                        {std::string("\xFF\xFE\x00", 3), "//4A"}};
  for (const auto& [veri, metin] : kodlar) {
    EXPECT_EQ(base64_kodla(veri), metin);
    EXPECT_EQ(base64_coz(metin), veri);
  }
  // Line breaks, blanks, "!" and a leading "=" are skipped, and text after complete padding is
  // ignored. An unfinished last group or a byte beyond ASCII gives nullopt.
  const std::pair<std::string, std::optional<std::string>> cozumler[] = {
      {"YW\nJj\r\n", "abc"},
      {" Y Q = = ", "a"},
      {"YQ==ignored", "a"},
      {"=YWJj", "abc"},
      {"YWI=", "ab"},
      {"YWJ", std::nullopt},
      {"YQ", std::nullopt},
      {"Y", std::nullopt},
      {"YWJj\xC3\xA7", std::nullopt},
      {"!!!", ""}};
  for (const auto& [metin, veri] : cozumler) {
    SCOPED_TRACE(metin);
    EXPECT_EQ(base64_coz(metin), veri);
  }
}

}  // namespace
}  // namespace donusum
