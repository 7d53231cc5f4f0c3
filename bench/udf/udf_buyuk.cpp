// Large and hostile UDF files for measuring the reader's peak memory and time, and a reader
// that reports them. Run by bench/udf/udf_buyuk.sh; each measurement is its own process.
//   udf_buyuk uret KIND MB FILE   writes a UDF whose content.xml is about MB megabytes:
//     belge   an ordinary court document (the benchmark document, pages scaled to the size)
//     metin   one paragraph of spaced text in one CDATA section (the text bomb)
//     bolunmus  the same text in two CDATA sections, as a "]]>" in the text makes them
//     oznitelik one picture whose Base64 lies in one attribute
//     cogaltma  1 MB of text that MB elements each claim whole (MB MB of model text)
//     agac    MB megabytes of empty elements "<a/>" (the tree bomb: a node for every 4 bytes)
//     sisme   content.xml of MB megabytes of spaces (past the content bound: the ZIP bomb)
//   udf_buyuk oku FILE            reads the file and prints the blocks and characters read
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

#include "bench/udf/belge_uret.hpp"
#include "core/hatalar.hpp"
#include "core/utf8.hpp"
#include "core/zip_arsivi.hpp"
#include "udf/base64.hpp"
#include "udf/udf_oku.hpp"
#include "udf/udf_yaz.hpp"

namespace {

namespace fs = std::filesystem;
using namespace donusum;

constexpr std::size_t MB = 1u << 20;

const std::string BAS = "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\n<template format_id=\"1.8\">";

// 1 MB of spaced Turkish text with no "]]>".
std::string metin_mb() {
  static const char* const sozler[] = {"mahkeme ", "karar ", "davacı ", "vekili ", "şirket "};
  std::string s;
  for (std::size_t i = 0; s.size() < MB; ++i) s += sozler[i % 5];
  s.resize(MB);
  while (devam_bayti(s.back()) || static_cast<unsigned char>(s.back()) >= 0xC0) s.pop_back();
  return s;
}

// The archive of a content.xml given as pieces, which may repeat one buffer.
void yaz(const fs::path& yol, const std::vector<std::string_view>& parcalar) {
  zip_yaz(yol, {ZipGirdisi{"content.xml", {}, true, parcalar}});
}

void uret(std::string_view tur, std::size_t mb, const fs::path& yol) {
  const std::string mb_metin = metin_mb();
  std::vector<std::string_view> p;
  std::deque<std::string> tutulan;  // pieces the views point into; a deque never moves them
  const auto tut = [&](std::string s) -> std::string_view {
    return tutulan.emplace_back(std::move(s));
  };
  if (tur == "belge") {
    // The benchmark document's content.xml is some 11 KB a page.
    udf_yaz(bench::belge_uret(static_cast<int>(mb * 1000 / 11)), yol);
    return;
  } else if (tur == "metin" || tur == "bolunmus") {
    p.push_back(tut(BAS + "<content><![CDATA["));
    for (std::size_t i = 0; i < mb; ++i) {
      if (tur == "bolunmus" && i == mb / 2) p.push_back(tut("]]><![CDATA["));
      p.push_back(mb_metin);
    }
    p.push_back(tut("]]></content><elements><paragraph><content startOffset=\"0\" length=\"" +
                    std::to_string(mb * MB) + "\" /></paragraph></elements></template>"));
  } else if (tur == "oznitelik") {
    const std::string_view kod = tut(base64_kodla(std::string(MB / 4 * 3, 'x')));
    p.push_back(tut(BAS + "<content><![CDATA[ ]]></content><elements><paragraph>"
                          "<image imageData=\""));
    for (std::size_t i = 0; i < mb; ++i) p.push_back(kod);
    p.push_back(tut("\" /></paragraph></elements></template>"));
  } else if (tur == "cogaltma") {
    p.push_back(tut(BAS + "<content><![CDATA["));
    p.push_back(mb_metin);
    p.push_back(tut("]]></content><elements><paragraph>"));
    const std::string_view oge =
        tut("<content startOffset=\"0\" length=\"" + std::to_string(mb_metin.size()) + "\" />");
    for (std::size_t i = 0; i < mb; ++i) p.push_back(oge);
    p.push_back(tut("</paragraph></elements></template>"));
  } else if (tur == "agac") {
    const std::string_view bos = tut([] {
      std::string s;
      while (s.size() < MB) s += "<a/>";
      return s;
    }());
    p.push_back(tut(BAS + "<content><![CDATA[x]]></content><elements>"));
    for (std::size_t i = 0; i < mb; ++i) p.push_back(bos);
    p.push_back(tut("</elements></template>"));
  } else if (tur == "sisme") {
    const std::string_view bosluk = tut(std::string(MB, ' '));
    p.push_back(tut(BAS));
    for (std::size_t i = 0; i < mb; ++i) p.push_back(bosluk);
    p.push_back(tut("</template>"));
  } else {
    throw std::invalid_argument("bilinmeyen tür");
  }
  yaz(yol, p);
}

std::size_t karakter(const std::vector<Block>& bloklar) {
  std::size_t n = 0;
  for (const Block& b : bloklar) {
    if (const auto* par = std::get_if<Paragraph>(&b)) {
      for (const Segment& s : par->segs) n += s.text.size();
    } else if (const auto* t = std::get_if<Table>(&b)) {
      for (const TableRow& r : t->rows)
        for (const Cell& c : r.cells) n += karakter(c);
    }
  }
  return n;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> a(argv + 1, argv + argc);
  try {
    if (a.size() == 4 && a[0] == "uret") {
      uret(a[1], std::stoul(a[2]), a[3]);
      std::cout << a[3] << ": " << fs::file_size(a[3]) << " bayt\n";
      return 0;
    }
    if (a.size() == 2 && a[0] == "oku") {
      const Document belge = udf_oku(a[1]);
      std::cout << "bloklar " << belge.blocks.size() << " metin baytı " << karakter(belge.blocks)
                << "\n";
      return 0;
    }
  } catch (const std::exception& e) {
    std::cout << "hata: " << e.what() << "\n";
    return 2;
  }
  std::cerr << "kullanım: udf_buyuk uret TÜR MB DOSYA | udf_buyuk oku DOSYA\n";
  return 1;
}
