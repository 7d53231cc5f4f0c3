/*
 * Turns the bytes of content.xml into a pugixml tree in three steps: repair the UTF-8, refuse a
 * tree estimated too large before any of it is built, then parse, turning a parser offset into a
 * line and column on failure.
 */
#include "udf/udf_xml.hpp"

#include <algorithm>
#include <cstring>
#include <string_view>

#include "core/hata_nedeni.hpp"
#include "core/hatalar.hpp"
#include "core/utf8.hpp"

namespace donusum {

namespace {

void satir_sutun(std::string_view metin, std::size_t konum, std::size_t& satir,
                 std::size_t& sutun) {
  satir = 1;
  sutun = 1;
  for (std::size_t i = 0; i < konum && i < metin.size(); ++i) {
    if (metin[i] == '\n') {
      ++satir;
      sutun = 1;
    } else if (!devam_bayti(metin[i])) {
      ++sutun;
    }
  }
}

}  // namespace

// The counts add up over calls, and single-byte marks cannot be cut between two pieces.
void AgacTahmini::ekle(std::string_view bayt) {
  const auto say = [&](char c) {
    std::size_t n = 0;
    for (const char *p = bayt.data(), *son = p + bayt.size();
         (p = static_cast<const char*>(std::memchr(p, c, static_cast<std::size_t>(son - p)))); ++p)
      ++n;
    return n;
  };
  kucuk_isaret += say('<');
  esittir += say('=');
}

void udf_xml_coz(std::string& bayt, pugi::xml_document& belge,
                 const std::function<std::string()>& yeniden) {
  if (!gecerli_utf8(bayt)) bayt = utf8_onar(bayt);
  AgacTahmini tahmin;
  // When skipped, the counts stay zero and the estimate is 64 bytes, which passes the check below;
  // otherwise 16777216 "<" already exceed it.
  if (bayt.size() > KUCUK_ICERIK) tahmin.ekle(bayt);
  if (tahmin.bayt() > EN_BUYUK_AGAC)
    throw UdfHatasi("content.xml çok fazla öğe tutuyor (ağacı " +
                    std::to_string(EN_BUYUK_AGAC >> 20) + " MB üstü olur)");
  // Whitespace-only character data is kept: it belongs to an element's text. No external
  // entity is ever loaded by pugixml.
  const unsigned secenekler = pugi::parse_default | pugi::parse_ws_pcdata;
  const pugi::xml_parse_result sonuc =
      belge.load_buffer_inplace(bayt.data(), bayt.size(), secenekler, pugi::encoding_utf8);
  if (!sonuc) {
    std::string ilk = yeniden ? yeniden() : bayt;
    // The offset refers to the repaired bytes, whose length may differ, so these need the same
    // repair.
    if (!gecerli_utf8(ilk)) ilk = utf8_onar(ilk);
    std::size_t satir = 0, sutun = 0;
    satir_sutun(ilk, static_cast<std::size_t>(std::max<std::ptrdiff_t>(sonuc.offset, 0)), satir,
                sutun);
    throw UdfHatasi("content.xml bozuk: " + xml_nedeni(sonuc.status) + " (satır " +
                    std::to_string(satir) + ", sütun " + std::to_string(sutun) + ")");
  }
}

}  // namespace donusum
