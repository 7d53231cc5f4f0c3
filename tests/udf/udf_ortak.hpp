/*
 * Builds small UDF archives for tests and turns parsed models into text that can be compared. One
 * half wraps document text and element markup in a content.xml and zips it into a temporary
 * folder. The other half walks the blocks recursively, tables leading back into their cells'
 * blocks, and writes one indented entry per item, so two models can be compared as strings.
 */
#pragma once
#include <filesystem>
#include <sstream>
#include <string>
#include <string_view>

#include "core/model.hpp"
#include "core/sayi.hpp"
#include "core/zip_arsivi.hpp"
#include "tests/ortak/gecici_klasor.hpp"

namespace donusum::test {

// A UDF archive holding the given content.xml, written below the folder.
inline std::filesystem::path udf_dosyasi(const GeciciKlasor& klasor, std::string_view icerik,
                                         std::string_view ad = "belge.udf") {
  return klasor.yaz(ad, zip_olustur({{"content.xml", std::string(icerik)}}));
}

// A content.xml around the document text and the elements (and an optional data section).
inline std::string icerik_xml(std::string_view metin, std::string_view ogeler,
                              std::string_view veri = "", std::string_view sayfa = "") {
  // Arguments are pasted in unescaped: the text must not contain "]]>", which would end the CDATA
  // early, and the elements must already be valid XML.
  std::string x = "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\n<template format_id=\"1.8\">";
  x += "<content><![CDATA[" + std::string(metin) + "]]></content>";
  x += "<properties><pageFormat " + std::string(sayfa) + " /></properties>";
  x += "<elements>" + std::string(ogeler) + "</elements>";
  x += veri;
  x += "</template>";
  return x;
}

// A readable, complete dump of the model, for comparing documents with a useful diff.
inline void dok(std::ostream& o, const std::vector<Block>& bloklar, int girinti);

inline void dok(std::ostream& o, const Block& b, int g) {
  const std::string on(static_cast<std::size_t>(g) * 2, ' ');
  if (const auto* p = std::get_if<Paragraph>(&b)) {
    o << on << "p align=" << p->align << " left=" << p->left << " right=" << p->right
      << " first=" << p->first << " above=" << p->space_above << " below=" << p->space_below
      << " ls=" << p->line_spacing << "\n";
    for (const Segment& s : p->segs)
      o << on << "  seg '" << s.text << "' b=" << s.bold << " i=" << s.italic << " u=" << s.under
        << " size=" << s.size << "\n";
  } else if (const auto* t = std::get_if<Table>(&b)) {
    o << on << "table cols=" << t->declared_columns << " borderless=" << t->borderless << " spans=";
    for (double d : t->spans) o << d << ",";
    o << "\n";
    for (const TableRow& r : t->rows) {
      o << on << "  row spans=";
      for (double d : r.spans) o << d << ",";
      o << "\n";
      for (const Cell& c : r.cells) {
        o << on << "    cell\n";
        // Rows sit one level and cells two levels below the table, so cell contents start at
        // three: with g = 1 the table has 2 spaces, its rows 4, "cell" 6 and the contents 8.
        dok(o, c, g + 3);
      }
    }
  } else if (const auto* r = std::get_if<Image>(&b)) {
    // The hash stands in for the picture's bytes. std::hash need only be stable within one run, so
    // compare dumps made in the same process, not stored ones.
    o << on << "img bytes=" << r->data.size() << " hash=" << std::hash<std::string>{}(r->data)
      << " page=" << r->page_image << " w=" << (r->page_width ? genel_sayi(*r->page_width) : "-")
      << " h=" << (r->page_height ? genel_sayi(*r->page_height) : "-")
      << " size=" << (r->width ? genel_sayi(*r->width) : "-") << "x"
      << (r->height ? genel_sayi(*r->height) : "-") << " align=" << r->align << "\n";
  } else {
    // This branch takes whatever matched none above, so a new Block alternative would also print
    // as a page break until it gets its own case.
    o << on << "pagebreak\n";
  }
}

inline void dok(std::ostream& o, const std::vector<Block>& bloklar, int g) {
  for (const Block& b : bloklar) dok(o, b, g);
}

inline std::string dokum(const std::vector<Block>& bloklar) {
  std::ostringstream o;
  // Seventeen significant digits keep different doubles distinct; the default six would print
  // 1.0000001 and 1 alike.
  o.precision(17);
  dok(o, bloklar, 0);
  return o.str();
}

inline std::string dokum(const Document& l) {
  std::ostringstream o;
  o.precision(17);
  o << "margins " << l.margins.left << " " << l.margins.right << " " << l.margins.top << " "
    << l.margins.bottom << " orientation " << l.orientation << "\n";
  for (const auto& [ad, bantlar] : {std::pair{"header", &l.headers}, {"footer", &l.footers}}) {
    for (const Band& b : *bantlar) {
      o << ad;
      for (const auto& [k, v] : b.attrs) o << " " << k << "='" << v << "'";
      o << "\n";
      dok(o, b.blocks, 1);
    }
  }
  o << "body\n";
  dok(o, l.blocks, 1);
  return o.str();
}

}  // namespace donusum::test
