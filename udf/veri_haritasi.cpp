/*
 * Collects the field values below a root's data element and hands them out by field name.
 * veri_haritasi walks the tree once and lists the values per name; alan_degeri then moves a
 * position through each list, so lookups must follow the order of the fields.
 */
#include "udf/veri_haritasi.hpp"

#include <utility>

#include "core/metin.hpp"
#include "udf/html_metne.hpp"
#include "udf/udf_dugumu.hpp"

namespace donusum {

namespace {

void ekle_degerler(const pugi::xml_node& n, VeriHaritasi& veri, int derinlik = 1) {
  derinligi_denetle(derinlik);
  const auto ekle = [&](std::string ad, std::string_view deger) {
    veri.adlar[std::move(ad)].liste.push_back(html_metne(deger));
  };
  std::string yedek;
  // A leaf is recorded even when it is empty.
  if (!cocugu_var(n)) {
    ekle(n.name(), bas_metin(n, yedek).value_or(""));
    return;
  }
  for (pugi::xml_node c = n.first_child(); c; c = c.next_sibling())
    if (c.type() == pugi::node_element) ekle_degerler(c, veri, derinlik + 1);
  // An element with children counts only if its own text is not blank, so indentation is no value.
  if (const auto metin = bas_metin(n, yedek); metin && !kirp(*metin).empty())
    ekle(n.name(), *metin);
}

// The digit-encoded form of a field name: each digit d becomes "X" and the d-th letter.
std::string rakamsiz_ad(std::string_view ad) {
  std::string t;
  t.reserve(ad.size() * 2);
  for (const char c : ad) {
    if (c >= '0' && c <= '9') {
      t += 'X';
      // For example, "ad10" becomes "adXbXa".
      t += static_cast<char>('a' + (c - '0'));
    } else {
      t += c;
    }
  }
  return t;
}

}  // namespace

VeriHaritasi veri_haritasi(const pugi::xml_node& kok) {
  VeriHaritasi veri;
  const pugi::xml_node data = cocuk(kok, "data");
  if (!data) return veri;
  for (pugi::xml_node c = data.first_child(); c; c = c.next_sibling())
    if (c.type() == pugi::node_element) ekle_degerler(c, veri);
  return veri;
}

std::optional<std::string> alan_degeri(VeriHaritasi& veri, std::string_view ad) {
  auto it = veri.adlar.find(ad);
  // The name as given wins over its encoded form.
  if (it == veri.adlar.end()) it = veri.adlar.find(rakamsiz_ad(ad));
  if (it == veri.adlar.end()) return std::nullopt;
  auto& d = it->second;
  // The last value stays for every later field of the name.
  if (d.sonraki + 1 < d.liste.size()) return d.liste[d.sonraki++];
  return d.liste[d.sonraki];
}

}  // namespace donusum
