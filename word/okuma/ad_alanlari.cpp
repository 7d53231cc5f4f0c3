#include "word/okuma/ad_alanlari.hpp"

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace donusum {
namespace {

struct AdAlani {
  std::string_view uri;
  std::string_view onek;
};
constexpr AdAlani BILINEN_AD_ALANLARI[] = {
    {"http://schemas.openxmlformats.org/wordprocessingml/2006/main", "w"},
    {"http://purl.oclc.org/ooxml/wordprocessingml/main", "w"},
    {"http://schemas.openxmlformats.org/officeDocument/2006/relationships", "r"},
    {"http://purl.oclc.org/ooxml/officeDocument/relationships", "r"},
    {"http://schemas.openxmlformats.org/drawingml/2006/main", "a"},
    {"http://purl.oclc.org/ooxml/drawingml/main", "a"},
    {"http://schemas.openxmlformats.org/markup-compatibility/2006", "mc"},
    {"http://schemas.openxmlformats.org/drawingml/2006/wordprocessingDrawing", "wp"},
    {"http://purl.oclc.org/ooxml/drawingml/wordprocessingDrawing", "wp"},
    {"urn:schemas-microsoft-com:vml", "v"},
    {"urn:schemas-microsoft-com:office:office", "o"},
};

std::string_view kanonik_onek(std::string_view uri) {
  for (const auto& ad_alani : BILINEN_AD_ALANLARI)
    if (ad_alani.uri == uri) return ad_alani.onek;
  return "_";
}

bool kanonik_onek_mi(std::string_view onek) {
  for (const auto& ad_alani : BILINEN_AD_ALANLARI)
    if (ad_alani.onek == onek) return true;
  return false;
}

struct Kapsam {
  int derinlik;
  std::string onek;
  std::string uri;
  bool kirli;  // names under this binding must be renamed
};

// A binding needs renaming when it gives a known namespace another prefix, or one of the
// known prefixes (or none) to another namespace. Other namespaces keep their prefixes, which
// the reader never looks for.
Kapsam baglama(int derinlik, std::string_view onek, std::string_view uri) {
  const std::string_view kanonik = kanonik_onek(uri);
  const bool kirli = kanonik == "_" ? (kanonik_onek_mi(onek) || onek.empty()) : kanonik != onek;
  return {derinlik, std::string(onek), std::string(uri), kirli};
}

// The name with the canonical prefix of its namespace, or empty when it already has it.
std::string kanonik_ad(std::string_view ad, const std::vector<Kapsam>& kapsam, bool nitelik) {
  const std::size_t iki_nokta = ad.find(':');
  const std::string_view onek = iki_nokta == std::string_view::npos ? "" : ad.substr(0, iki_nokta);
  // Unprefixed attributes have no namespace; "xml:" is bound by definition.
  if ((nitelik && onek.empty()) || onek == "xml" || onek == "xmlns" || ad == "xmlns") return {};
  for (auto it = kapsam.rbegin(); it != kapsam.rend(); ++it) {
    if (it->onek != onek) continue;
    const std::string_view yeni = kanonik_onek(it->uri);
    if (yeni == onek) return {};
    const std::string_view yerel =
        iki_nokta == std::string_view::npos ? ad : ad.substr(iki_nokta + 1);
    return std::string(yeni) + ":" + std::string(yerel);
  }
  return {};
}

bool bildirim_mi(std::string_view ad) { return ad == "xmlns" || ad.starts_with("xmlns:"); }

// The binding written at `yer` of the text, where the word "xmlns" stands, when it reads as
// a binding in its plain form: xmlns:p="uri" or xmlns="uri", in either quotes, the URI with
// no reference or white space that the parser would turn into something else.
std::optional<std::pair<std::string_view, std::string_view>> yazili_baglama(std::string_view metin,
                                                                            std::size_t yer) {
  std::size_t i = yer + 5;
  std::string_view onek;
  if (i < metin.size() && metin[i] == ':') {
    const std::size_t bas = ++i;
    while (i < metin.size() && metin[i] != '=') {
      const unsigned char c = static_cast<unsigned char>(metin[i]);
      if (c <= ' ' || c == '"' || c == '\'' || c == '<' || c == '>' || c == '/')
        return std::nullopt;
      ++i;
    }
    onek = metin.substr(bas, i - bas);
    if (onek.empty()) return std::nullopt;
  }
  if (i + 1 >= metin.size() || metin[i] != '=' || (metin[i + 1] != '"' && metin[i + 1] != '\''))
    return std::nullopt;
  const char tirnak = metin[i + 1];
  const std::size_t bas = i + 2;
  const std::size_t son = metin.find(tirnak, bas);
  if (son == std::string_view::npos) return std::nullopt;
  const std::string_view uri = metin.substr(bas, son - bas);
  for (const char c : uri)
    if (static_cast<unsigned char>(c) < '!' || c == '&' || c == '<') return std::nullopt;
  return std::pair{onek, uri};
}

// Whether no binding of the part needs renaming, as in nearly every file: then no name needs
// it. Each binding is an attribute whose name stands as such in a text whose ASCII letters
// are single bytes (UTF-8, Latin-1), so reading every place where the word stands finds them
// all; a place that does not read as a plain binding, or a binding that needs renaming, leaves
// the answer to the full walk, and so does a text in UTF-16 or UTF-32 (XML has no NUL
// character, those have many). Words that only look like bindings (in a text, say) cannot
// make a clean part look otherwise, as the real ones are among them.
bool onekler_yerinde(std::string_view metin) {
  if (metin.find('\0') != std::string_view::npos) return false;
  for (std::size_t yer = metin.find("xmlns"); yer != std::string_view::npos;
       yer = metin.find("xmlns", yer + 5)) {
    const auto yazili = yazili_baglama(metin, yer);
    if (!yazili || baglama(1, yazili->first, yazili->second).kirli) return false;
  }
  return true;
}

}  // namespace

void onekleri_duzelt(pugi::xml_node kok, std::string_view metin) {
  if (onekler_yerinde(metin)) return;
  std::vector<Kapsam> kapsam;
  int kirli = 0;  // bindings in scope that need renaming; none in the usual file
  pugi::xml_node dugum = kok.first_child();
  int derinlik = 1;
  while (dugum) {
    if (dugum.type() == pugi::node_element) {
      while (!kapsam.empty() && kapsam.back().derinlik >= derinlik) {
        kirli -= kapsam.back().kirli;
        kapsam.pop_back();
      }
      for (const pugi::xml_attribute nitelik : dugum.attributes()) {
        const std::string_view ad = nitelik.name();
        if (!bildirim_mi(ad)) continue;
        kapsam.push_back(baglama(derinlik, ad == "xmlns" ? "" : ad.substr(6), nitelik.value()));
        kirli += kapsam.back().kirli;
      }
    }
    if (dugum.type() == pugi::node_element && kirli > 0) {
      if (std::string yeni = kanonik_ad(dugum.name(), kapsam, false); !yeni.empty())
        dugum.set_name(yeni.c_str());
      for (pugi::xml_attribute nitelik : dugum.attributes())
        if (std::string yeni = kanonik_ad(nitelik.name(), kapsam, true); !yeni.empty())
          nitelik.set_name(yeni.c_str());
    }
    if (dugum.first_child()) {
      dugum = dugum.first_child();
      ++derinlik;
      continue;
    }
    while (dugum && !dugum.next_sibling() && derinlik > 0) {
      dugum = dugum.parent();
      --derinlik;
    }
    if (dugum && derinlik > 0)
      dugum = dugum.next_sibling();
    else
      break;
  }
}

}  // namespace donusum
