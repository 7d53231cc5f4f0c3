/*
 * Checks with tables of input and expected output how html_cozumle decodes character references
 * and how html_metne turns markup into plain text. The second also decodes references, and does so
 * before it looks for tags, so escaped tags are removed like written ones.
 */
#include "udf/html_metne.hpp"

#include <gtest/gtest.h>

#include <utility>

namespace donusum {
namespace {

TEST(HtmlCozumle, Html5Kurallari) {
  // The longest known name wins: "&notit;" gives the sign for "not" and leaves "it;", while
  // "&notin;" is a name of its own. Zero, surrogates and numbers past 10FFFF become U+FFFD.
  const std::pair<std::string, std::string> durumlar[] = {
      {"&amp;", "&"},
      {"&amp", "&"},  // allowed without ";"
      {"&AMP", "&"},
      {"&ampx", "&x"},  // longest name allowed without ";"
      {"&notit;",
       "\xC2\xAC"
       "it;"},
      {"&notin;", "\xE2\x88\x89"},
      {"&copy2024",
       "\xC2\xA9"
       "2024"},
      {"&ltx;", "<x;"},
      {"&foo;", "&foo;"},
      {"& amp;", "& amp;"},
      {"&;", "&;"},
      {"&" + std::string(40, 'a') + ";", "&" + std::string(40, 'a') + ";"},
      {"&amp;amp;", "&amp;"},  // decoded once
      {"&nbsp;x", "\xC2\xA0x"},
      {"&Kappa;", "\xCE\x9A"},
      {"&#305;", "\xC4\xB1"},
      {"&#x131;", "\xC4\xB1"},
      {"&#X131", "\xC4\xB1"},
      {"&#65&#66;", "AB"},
      {"&#x41g", "Ag"},
      {"&#x1F600;", "\xF0\x9F\x98\x80"},
      {"&#0;", "\xEF\xBF\xBD"},
      {"&#128;", "\xE2\x82\xAC"},  // Windows-1252 mapping
      {"&#159;", "\xC5\xB8"},
      {"&#13;", "\r"},
      {"&#xD800;", "\xEF\xBF\xBD"},
      {"&#x110000;", "\xEF\xBF\xBD"},
      {"&#99999999999999999999;", "\xEF\xBF\xBD"},
      {"&#1;", ""},  // forbidden code points are dropped
      {"&#xFFFF;", ""},
      {"&#", "&#"},
      {"&#x;", "&#x;"},
      {"ğüş &", "ğüş &"},
  };
  for (const auto& [girdi, beklenen] : durumlar) {
    SCOPED_TRACE(girdi);
    EXPECT_EQ(html_cozumle(girdi), beklenen);
  }
}

TEST(HtmlMetne, EtiketKurallari) {
  // Once a tag is present, line feeds at both ends go and four in a row shrink to two. A tag runs
  // from its first "<" to the next ">", so "a<<b>>c" keeps the second ">".
  const std::pair<std::string, std::string> durumlar[] = {
      {"Ali &amp; Veli", "Ali & Veli"},
      {"\n\nsatır\n\n\n\n", "\n\nsatır\n\n\n\n"},  // no tag: only references are decoded
      {"a<br>b< BR/>c<br class=\"x\">d", "a\nb\nc\nd"},
      {"<p>x</p><brx>y", "x\ny"},
      {"a</td ><td>b</TD></tr>", "a\tb\t"},
      {"<b></b>x\n\n\n\ny", "x\n\ny"},
      {"\n\n<b>x</b>\n\t", "x\n\t"},
      {"a<>b<c", "a<>b<c"},
      {"a<<b>>c", "a>c"},
      {"&lt;b&gt;Kal&#305;n&lt;/b&gt;", "Kal\xC4\xB1n"},
      {"&lt;table&gt;&lt;tr&gt;&lt;td&gt;A&lt;/td&gt;&lt;td&gt;B&lt;/td&gt;&lt;/tr&gt;"
       "&lt;tr&gt;&lt;td&gt;C&lt;/td&gt;&lt;td&gt;D&lt;/td&gt;&lt;/tr&gt;&lt;/table&gt;",
       "A\tB\t\nC\tD\t"},
  };
  for (const auto& [girdi, beklenen] : durumlar) {
    SCOPED_TRACE(girdi);
    EXPECT_EQ(html_metne(girdi), beklenen);
  }
}

}  // namespace
}  // namespace donusum
