#include "pdf_in/pdf_metin_oku.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <iostream>

#include "core/hatalar.hpp"
#include "pdf_out/pdf_yaz.hpp"
#include "tests/ortak/gecici_klasor.hpp"
#include "tests/pdf_in/pdf_bombalari.hpp"

namespace donusum {
namespace {

using test::GeciciKlasor;

std::string dokum(const UdfList& b) {
  std::string s;
  s += "margins " + std::to_string(b.margins.left) + " " + std::to_string(b.margins.right) + " " +
       std::to_string(b.margins.top) + " " + std::to_string(b.margins.bottom) + "\n";
  for (const Block& k : b.blocks) {
    if (const auto* p = std::get_if<Paragraph>(&k)) {
      s += "P a=" + std::to_string(p->align) + " l=" + std::to_string(p->left) +
           " r=" + std::to_string(p->right) + " f=" + std::to_string(p->first) +
           " sa=" + std::to_string(p->space_above) + ": ";
      for (const Segment& g : p->segs)
        s += "[" + std::string(g.bold ? "B" : "") + (g.italic ? "I" : "") +
             std::to_string(g.size) + "|" + g.text + "]";
      s += "\n";
    } else if (std::holds_alternative<Image>(k)) {
      s += "IMG\n";
    } else if (std::holds_alternative<PageBreak>(k)) {
      s += "PB\n";
    }
  }
  return s;
}

const std::string UZUN =
    "Davacı vekili dava dilekçesinde özetle; müvekkilinin davalı şirkette uzun yıllar çalıştığını, "
    "iş sözleşmesinin haklı bir neden olmaksızın feshedildiğini, kıdem ve ihbar tazminatlarının "
    "ödenmediğini ileri sürerek fazlaya ilişkin hakları saklı kalmak kaydıyla alacakların faiziyle "
    "birlikte davalıdan tahsiline karar verilmesini talep etmiştir.";

TEST(PdfMetinOku, Kesif) {
  GeciciKlasor k;
  UdfList m;
  m.blocks.push_back(_p({_seg("T.C. ANKARA 1. İŞ MAHKEMESİ", true)}, 1));
  m.blocks.push_back(_p({_seg(UZUN)}, 3, 0, 0, 30));
  m.blocks.push_back(_p({_seg(UZUN)}, 0, 40, 0, -40));
  m.blocks.push_back(_p({_seg("Normal "), _seg("kalın", true), _seg(" ve "), _seg("eğik", false, true), _seg(" yazı.")}));
  m.blocks.push_back(_p({_seg("Hakim Ali VELİ")}, 2, 0, 0, 0, 20));
  for (int i = 0; i < 12; ++i) m.blocks.push_back(_p({_seg(UZUN)}, 3, 0, 0, 30));
  pdf_yaz(m, k / "a.pdf");
  std::vector<std::string> log;
  const UdfList b = pdf_metin_oku(k / "a.pdf", [&](const std::string& s) { log.push_back(s); });
  std::cout << dokum(b);
  for (auto& s : log) std::cout << s << "\n";
}

}  // namespace
}  // namespace donusum
