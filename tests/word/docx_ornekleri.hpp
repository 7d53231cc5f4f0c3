/*
 * Builds the input that Word tests need from code: a PNG encoded chunk by chunk and a DOCX package
 * put together from strings. docx_paketle wraps the caller's markup in a document element that
 * declares the W_AD_ALANLARI prefixes, turns the id and target pairs into the relationship part,
 * appends the caller's parts and has the given folder write the zip. It does not check that a
 * relationship has a part behind it, so a caller passes both: the target relative to word/, the
 * part by its full package name.
 */
#pragma once
#include <zlib.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/model.hpp"
#include "core/zip_arsivi.hpp"
#include "tests/ortak/gecici_klasor.hpp"

namespace donusum::test {

// An RGB PNG of the given size: black, or a colour gradient.
inline Bytes png(int genislik, int yukseklik, bool renkli = false) {
  // PNG stores integers with the highest byte first, whatever the machine's own order: 400 is
  // 0x190 and becomes 00 00 01 90.
  const auto be32 = [](std::string& s, std::uint32_t v) {
    for (int i = 3; i >= 0; --i) s += static_cast<char>((v >> (8 * i)) & 0xFF);
  };
  const auto parca = [&](std::string& s, std::string_view tur, const std::string& veri) {
    // The length counts the data alone, but the checksum below covers the four type letters too,
    // which is why the two are joined before crc32 runs.
    be32(s, static_cast<std::uint32_t>(veri.size()));
    std::string govde = std::string(tur) + veri;
    s += govde;
    be32(s, static_cast<std::uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(govde.data()),
                                             static_cast<uInt>(govde.size()))));
  };
  std::string ihdr;
  be32(ihdr, static_cast<std::uint32_t>(genislik));
  be32(ihdr, static_cast<std::uint32_t>(yukseklik));
  // The explicit count of 5 keeps the zero bytes; built from the bare literal, the string would
  // end after two bytes.
  ihdr += std::string("\x08\x02\x00\x00\x00", 5);
  // A row is one filter byte followed by three bytes per pixel, so a 2 x 1 picture takes 7 bytes.
  // The zero fill means no filter and black pixels.
  std::string ham(
      static_cast<std::size_t>(yukseklik) * (1 + 3 * static_cast<std::size_t>(genislik)), '\0');
  if (renkli)
    for (int y = 0; y < yukseklik; ++y)
      for (int x = 0; x < genislik; ++x) {
        const std::size_t i =
            static_cast<std::size_t>(y) * (1 + 3 * static_cast<std::size_t>(genislik)) + 1 +
            3 * static_cast<std::size_t>(x);
        // The three ramps stay within a byte: with a width of 4, red runs 40, 85, 130, 175.
        ham[i] = static_cast<char>(40 + 180 * x / genislik);
        ham[i + 1] = static_cast<char>(90 + 120 * y / yukseklik);
        ham[i + 2] = static_cast<char>(200 - 100 * x / genislik);
      }
  uLongf boy = compressBound(static_cast<uLong>(ham.size()));
  std::string sikisik(boy, '\0');
  compress(reinterpret_cast<Bytef*>(sikisik.data()), &boy,
           reinterpret_cast<const Bytef*>(ham.data()), static_cast<uLong>(ham.size()));
  // compress has replaced the upper bound in boy with the real length; without the cut, the unused
  // zeros would end up in IDAT.
  sikisik.resize(boy);
  std::string s = "\x89PNG\r\n\x1a\n";
  parca(s, "IHDR", ihdr);
  parca(s, "IDAT", sikisik);
  parca(s, "IEND", "");
  return s;
}

inline constexpr std::string_view W_AD_ALANLARI =
    "xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\" "
    "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\" "
    "xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\" "
    "xmlns:wp=\"http://schemas.openxmlformats.org/drawingml/2006/wordprocessingDrawing\" "
    "xmlns:v=\"urn:schemas-microsoft-com:vml\" xmlns:o=\"urn:schemas-microsoft-com:office:office\"";

// A DOCX package whose body is `govde` (or whose bodies, when it starts with "<w:body");
// `iliskiler` are (id, target) relationships of the main part (pictures, or headers, footers,
// styles, numbering, footnotes, endnotes and settings by their part names) and `parcalar`
// further entries (name, bytes).
inline std::filesystem::path docx_paketle(
    const GeciciKlasor& klasor, std::string_view govde,
    const std::vector<std::pair<std::string, std::string>>& iliskiler = {},
    const std::vector<std::pair<std::string, std::string>>& parcalar = {},
    std::string_view ad = "belge.docx") {
  std::vector<ZipGirdisi> girdiler;
  girdiler.push_back(
      {"[Content_Types].xml",
       "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
       "<Default Extension=\"rels\" "
       "ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
       "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
       "<Override PartName=\"/word/document.xml\" ContentType=\"application/"
       "vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml\"/></Types>"});
  girdiler.push_back(
      {"_rels/.rels",
       "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
       "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/"
       "relationships/officeDocument\" Target=\"word/document.xml\"/></Relationships>"});
  // Markup that brings its own body elements is left unwrapped, or they would be nested in another
  // w:body.
  const bool govdeli = govde.starts_with("<w:body");
  girdiler.push_back({"word/document.xml", "<w:document " + std::string(W_AD_ALANLARI) + ">" +
                                               (govdeli ? "" : "<w:body>") + std::string(govde) +
                                               (govdeli ? "" : "</w:body>") + "</w:document>"});
  std::string rels =
      "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">";
  for (const auto& [kimlik, hedef] : iliskiler) {
    // Headers, footers, styles and numbering are told by their part names, everything else is
    // a picture.
    std::string tur = "image";
    // No word here is the start of another, so at most one matches: "footnotes.xml" is not taken
    // for a footer, and "media/r.png" stays an image.
    for (const char* t :
         {"header", "footer", "styles", "numbering", "footnotes", "endnotes", "settings"})
      if (hedef.starts_with(t)) tur = t;
    rels += "<Relationship Id=\"" + kimlik +
            "\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/" + tur +
            "\" Target=\"" + hedef + "\"/>";
  }
  rels += "</Relationships>";
  girdiler.push_back({"word/_rels/document.xml.rels", rels});
  for (const auto& [parca_adi, veri] : parcalar) girdiler.push_back({parca_adi, veri});
  return klasor.yaz(ad, zip_olustur(girdiler));
}

}  // namespace donusum::test
