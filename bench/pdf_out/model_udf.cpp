// Turns a benchmark model written by model_xml.py into a UDF file (bench/pdf_out/udf2pdf_bench.sh).
//   model_udf MODEL.xml OUT.udf
#include <iostream>
#include <pugixml.hpp>
#include <sstream>

#include "core/model.hpp"
#include "udf/base64.hpp"
#include "udf/udf_yaz.hpp"

namespace {
using namespace donusum;

// Reading stops at the first token that is not a number, so "150.5 150 x 20" gives {150.5, 150};
// an absent attribute arrives as an empty text and gives an empty list.
std::vector<double> sayilar(const char* metin) {
  std::vector<double> v;
  std::istringstream s(metin);
  for (double d; s >> d;) v.push_back(d);
  return v;
}

// Calls itself for table cells, so a cell may hold whatever a body or band may, nested tables
// included. Blocks keep document order, and elements with other names are skipped.
std::vector<Block> bloklar(const pugi::xml_node& kok) {
  std::vector<Block> cikti;
  for (const pugi::xml_node& e : kok.children()) {
    const std::string ad = e.name();
    if (ad == "p") {
      std::vector<Segment> segs;
      // Absent attributes read as 0, which leaves a style off. Flags must be written as numbers,
      // since as_int reads "true" as 0.
      for (const pugi::xml_node& s : e.children("s"))
        segs.push_back(make_segment(s.text().get(), s.attribute("b").as_int(),
                                    s.attribute("i").as_int(), s.attribute("u").as_int(),
                                    s.attribute("size").as_double()));
      cikti.push_back(
          make_paragraph(std::move(segs), e.attribute("align").as_int(),
                         e.attribute("left").as_double(), e.attribute("right").as_double(),
                         e.attribute("first").as_double(), e.attribute("above").as_double(),
                         e.attribute("below").as_double(), e.attribute("ls").as_double()));
    } else if (ad == "table") {
      Table t;
      t.spans = sayilar(e.attribute("spans").value());
      t.declared_columns = e.attribute("columns").as_int();
      t.borderless = e.attribute("borderless").as_int();
      for (const pugi::xml_node& r : e.children("row")) {
        TableRow satir;
        satir.spans = sayilar(r.attribute("spans").value());
        for (const pugi::xml_node& c : r.children("cell")) satir.cells.push_back(bloklar(c));
        t.rows.push_back(std::move(satir));
      }
      cikti.push_back(std::move(t));
    } else if (ad == "img") {
      Image img;
      // When base64_coz gives no value the image stays in the list with empty data, so the blocks
      // around it keep their positions.
      img.data = base64_coz(e.text().get()).value_or("");
      cikti.push_back(std::move(img));
    } else if (ad == "pagebreak") {
      cikti.push_back(PageBreak{});
    }
  }
  return cikti;
}
}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "kullanım: model_udf MODEL.xml ÇIKTI.udf\n";
    return 2;
  }
  pugi::xml_document belge;
  if (!belge.load_file(argv[1])) {
    std::cerr << "model okunamadı: " << argv[1] << "\n";
    return 1;
  }
  // Without a doc element this is a null node, which pugixml lets be queried: the orientation
  // falls back to 1, the margins to 0, and the lists stay empty.
  const pugi::xml_node kok = belge.child("doc");
  Document liste;
  liste.orientation = kok.attribute("orientation").as_int(1);
  liste.margins = {kok.attribute("left").as_double(), kok.attribute("right").as_double(),
                   kok.attribute("top").as_double(), kok.attribute("bottom").as_double()};
  // A band whose kind is anything but "headers", or absent, goes to the footers.
  for (const pugi::xml_node& b : kok.children("band")) {
    Band bant;
    for (const pugi::xml_node& a : b.children("attr"))
      bant.attrs.emplace_back(a.attribute("k").value(), a.attribute("v").value());
    // The attr children are met again here, but bloklar passes over them.
    bant.blocks = bloklar(b);
    (std::string(b.attribute("kind").value()) == "headers" ? liste.headers : liste.footers)
        .push_back(std::move(bant));
  }
  liste.blocks = bloklar(kok.child("body"));
  udf_yaz(liste, argv[2]);
}
