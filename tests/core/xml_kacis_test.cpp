/*
 * Runs one text through the four escaping modes and compares the whole result, so an unwanted
 * change shows as well as a missing one.
 */
#include "core/xml_kacis.hpp"

#include <gtest/gtest.h>

#include <string>

namespace donusum {
namespace {

// Each place gets what its parser needs, and nothing else changes.
TEST(XmlKacir, HerYereKendiKurali) {
  // The last ampersand already starts a reference and is still escaped. The control character 0x01
  // is what separates the modes most: kept, dropped, dropped, and replaced by U+FFFD.
  const std::string girdi = "a&b <i> \"'\t\n\r\x01 çŞ &lt;";
  const struct {
    XmlKacis kacis;
    std::string beklenen;
  } durumlar[] = {
      {XmlKacis::yalin, "a&amp;b &lt;i&gt; \"'\t\n\r\x01 çŞ &amp;lt;"},
      {XmlKacis::metin, "a&amp;b &lt;i&gt; \"'\t\n\r çŞ &amp;lt;"},
      {XmlKacis::nitelik, "a&amp;b &lt;i&gt; &quot;'\t\n\r çŞ &amp;lt;"},
      {XmlKacis::nitelik_aynen, "a&amp;b &lt;i> &quot;'&#9;&#10;&#13;\uFFFD çŞ &amp;lt;"},
  };
  for (const auto& d : durumlar) {
    SCOPED_TRACE(static_cast<int>(d.kacis));
    EXPECT_EQ(xml_kacir(girdi, d.kacis), d.beklenen);
  }
}

}  // namespace
}  // namespace donusum
