// word/document.xml in a minimal package, followed after a NUL byte by word/styles.xml and
// after another by word/numbering.xml; inputs that start like a ZIP archive are the whole
// file instead.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "core/hatalar.hpp"
#include "core/zip_arsivi.hpp"
#include "tests/fuzz/fuzz_ortak.hpp"
#include "word/okuma/docx_oku.hpp"

namespace {
// These two parts are the same for each built package: the content types, and the relationship
// that points to word/document.xml as the main document. Only the parts under word/ come from the
// input.
constexpr const char* TURLER =
    R"(<?xml version="1.0" encoding="UTF-8"?><Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types"><Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/><Default Extension="xml" ContentType="application/xml"/><Override PartName="/word/document.xml" ContentType="application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml"/></Types>)";
constexpr const char* ILISKILER =
    R"(<?xml version="1.0" encoding="UTF-8"?><Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships"><Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument" Target="word/document.xml"/></Relationships>)";
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* veri, std::size_t boyut) {
  using namespace donusum;
  std::string_view girdi(reinterpret_cast<const char*>(veri), boyut);
  std::string paket(girdi);
  if (!girdi.starts_with("PK")) {
    std::vector<ZipGirdisi> girdiler = {{"[Content_Types].xml", TURLER},
                                        {"_rels/.rels", ILISKILER}};
    for (const char* ad : {"word/document.xml", "word/styles.xml", "word/numbering.xml"}) {
      // Without a NUL, find gives npos and min turns it into the length, so the part takes all
      // that is left. "A", NUL, "B" makes a document A and styles B, with no numbering part; an
      // empty input still makes an empty document.
      const std::size_t son = std::min(girdi.find('\0'), girdi.size());
      girdiler.push_back({ad, std::string(girdi.substr(0, son))});
      // Must come before the cut below, which would otherwise remove one byte more than there is.
      if (son == girdi.size()) break;
      girdi.remove_prefix(son + 1);
    }
    paket = zip_olustur(girdiler);
  }
  // A refusal by DonusumHatasi is a normal outcome; an exception of another type leaves the
  // function and ends the run as a finding.
  try {
    (void)docx_oku(fuzz::girdi_dosyasi(paket, ".docx"));
  } catch (const DonusumHatasi&) {
  }
  return 0;
}
