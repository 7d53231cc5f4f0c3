#pragma once
#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "core/model.hpp"

namespace donusum {

// Writes the document as a UDF file, replacing any file there only once it is complete.
// A plain block sequence is a Document whose attributes keep their defaults. Throws UdfHatasi
// for a span or page size that is no number, DonusumHatasi when the file cannot be written.
void udf_yaz(const Document& belge, const std::filesystem::path& yol);

// internal, used by tests

// The state of one write: the document text is built while the elements are generated, so
// every element knows the offset at which its text lands.
class UdfYazici {
 public:
  std::string metin;    // the document text so far
  std::size_t off = 0;  // code points in `metin`
  int tablo_no = 0;     // tables numbered so far

  // Appends the text; returns the offset in code points at which it starts.
  std::size_t metne_ekle(std::string_view txt);
  // One segment as an empty `content` element.
  std::string seg_xml(const Segment& s);
  // One paragraph with its closing line feed.
  std::string paragraf_xml(const Paragraph& b);
  // One image block, as a centred paragraph of its own.
  std::string resim_xml(const Image& b);
  // One table; empty for a table without rows or cells (its number stays used).
  std::string tablo_xml(const Table& b);
  // One block of any kind.
  std::string blok_xml(const Block& b);
};

// The text wrapped as CDATA; "]]>" inside is split over two sections.
std::string cdata_bolumu(std::string_view s);

// The two entries of the archive, as written.
std::string udf_icerik_xml(const Document& belge);
std::string udf_ozellik_xml();

}  // namespace donusum
