// word/document.xml in a minimal package; inputs that start like a ZIP archive are the whole
// file instead.
#include <cstdint>

#include "core/hatalar.hpp"
#include "tests/fuzz/fuzz_ortak.hpp"
#include "core/zip_arsivi.hpp"
#include "word/docx_oku.hpp"

namespace {
constexpr const char* TURLER =
    R"(<?xml version="1.0" encoding="UTF-8"?><Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types"><Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/><Default Extension="xml" ContentType="application/xml"/><Override PartName="/word/document.xml" ContentType="application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml"/></Types>)";
constexpr const char* ILISKILER =
    R"(<?xml version="1.0" encoding="UTF-8"?><Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships"><Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument" Target="word/document.xml"/></Relationships>)";
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* veri, std::size_t boyut) {
  using namespace donusum;
  const std::string_view girdi(reinterpret_cast<const char*>(veri), boyut);
  const std::string paket =
      girdi.starts_with("PK")
          ? std::string(girdi)
          : zip_olustur({{"[Content_Types].xml", TURLER},
                         {"_rels/.rels", ILISKILER},
                         {"word/document.xml", std::string(girdi)}});
  try {
    (void)docx_oku(fuzz::girdi_dosyasi(paket, ".docx"));
  } catch (const DonusumHatasi&) {
  }
  return 0;
}
