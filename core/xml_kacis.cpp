/*
 * Escapes text for XML byte by byte in one loop; the overload that returns a string reserves room
 * and calls the appending one. Inside the switch, continue means the byte is dealt with, while
 * break passes it on to be copied unchanged.
 */
#include "core/xml_kacis.hpp"

namespace donusum {

void xml_kacir(std::string& cikti, std::string_view metin, XmlKacis kacis) {
  const bool denetimsiz = kacis != XmlKacis::yalin;
  for (const char c : metin) {
    switch (c) {
      case '&':
        cikti += "&amp;";
        continue;
      case '<':
        cikti += "&lt;";
        continue;
      case '>':
        if (kacis == XmlKacis::nitelik_aynen) break;
        cikti += "&gt;";
        continue;
      case '"':
        if (kacis != XmlKacis::nitelik && kacis != XmlKacis::nitelik_aynen) break;
        cikti += "&quot;";
        continue;
      case '\t':
      case '\n':
      case '\r':
        if (kacis != XmlKacis::nitelik_aynen) break;
        cikti += c == '\t' ? "&#9;" : c == '\n' ? "&#10;" : "&#13;";
        continue;
      default:
        // Without the cast, bytes of multi-byte characters would be negative where char is signed
        // and count as controls.
        if (denetimsiz && static_cast<unsigned char>(c) < 0x20) {
          if (kacis == XmlKacis::nitelik_aynen) cikti += "\xEF\xBF\xBD";
          continue;
        }
    }
    cikti += c;
  }
}

std::string xml_kacir(std::string_view metin, XmlKacis kacis) {
  std::string cikti;
  cikti.reserve(metin.size());
  xml_kacir(cikti, metin, kacis);
  return cikti;
}

}  // namespace donusum
