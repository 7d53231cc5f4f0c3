#include "udf/udf_dugumu.hpp"

#include <cstring>
#include <functional>
#include <utility>
#include <vector>

#include "core/hatalar.hpp"
#include "core/metin.hpp"
#include "core/sayi.hpp"
#include "udf/udf_sinirlari.hpp"

namespace donusum {

bool ad_mi(const pugi::xml_node& n, std::string_view ad) {
  return n.type() == pugi::node_element && esit_harf_duyarsiz(n.name(), ad);
}

// The first direct child of exactly this name.
pugi::xml_node cocuk(const pugi::xml_node& n, const char* ad) {
  for (pugi::xml_node c = n.first_child(); c; c = c.next_sibling())
    if (c.type() == pugi::node_element && std::string_view(c.name()) == ad) return c;
  return {};
}

bool cocugu_var(const pugi::xml_node& n) {
  for (pugi::xml_node c = n.first_child(); c; c = c.next_sibling())
    if (c.type() == pugi::node_element) return true;
  return false;
}

// All character data before the first child element, CDATA sections joined; none when there
// is no character data at all. A view into the parsed buffer, without a copy: the pieces after
// the first are moved down over the mark-up that separates them ("]]><![CDATA[", which no node
// needs once the tree is built), so the node's own character data must not be read again.
// Pieces that do not lie in document order in one buffer, never seen from pugixml, are joined
// into `yedek`.
std::optional<std::string_view> bas_metin(const pugi::xml_node& n, std::string& yedek) {
  std::vector<std::pair<char*, std::size_t>> parcalar;
  bool var = false;
  for (pugi::xml_node c = n.first_child(); c; c = c.next_sibling()) {
    if (c.type() == pugi::node_element) break;
    if (c.type() != pugi::node_pcdata && c.type() != pugi::node_cdata) continue;
    var = true;
    // Values parsed in place are writable parts of the buffer.
    char* deger = const_cast<char*>(c.value());
    if (const std::size_t boy = std::strlen(deger); boy > 0) parcalar.emplace_back(deger, boy);
  }
  if (!var) return std::nullopt;
  if (parcalar.empty()) return std::string_view();
  const std::less<const char*> once;
  for (std::size_t i = 1; i < parcalar.size(); ++i) {
    if (once(parcalar[i].first, parcalar[i - 1].first + parcalar[i - 1].second)) {
      yedek.clear();
      for (const auto& [p, boy] : parcalar) yedek.append(p, boy);
      return std::string_view(yedek);
    }
  }
  char* const bas = parcalar[0].first;
  std::size_t boy = parcalar[0].second;
  for (std::size_t i = 1; i < parcalar.size(); ++i) {
    std::memmove(bas + boy, parcalar[i].first, parcalar[i].second);
    boy += parcalar[i].second;
  }
  return std::string_view(bas, boy);
}

std::optional<std::string_view> oznitelik(const pugi::xml_node& n, const char* ad) {
  const pugi::xml_attribute a = n.attribute(ad);
  if (!a) return std::nullopt;
  return std::string_view(a.value());
}

double sayi_ya_da(const pugi::xml_node& n, const char* ad, double varsayilan) {
  const auto m = oznitelik(n, ad);
  if (!m) return varsayilan;
  return sayi_oku(*m).value_or(varsayilan);
}

bool dogru_mu(const pugi::xml_node& n, const char* ad) {
  const auto m = oznitelik(n, ad);
  return m && esit_harf_duyarsiz(*m, "true");
}

// ASCII letters of the element's name equal `ad` in any letter case; no copy is made.
bool ad_esit(const pugi::xml_node& n, std::string_view ad) {
  return esit_harf_duyarsiz(n.name(), ad);
}

bool dogru_mu(const char* deger) { return deger && esit_harf_duyarsiz(deger, "true"); }

void derinligi_denetle(int derinlik) {
  if (derinlik > EN_DERIN_ICICE)
    throw UdfHatasi("iç içe öğeler çok derin (en çok " + std::to_string(EN_DERIN_ICICE) +
                    " düzey okunur)");
}

}  // namespace donusum
