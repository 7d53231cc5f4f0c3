#pragma once
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "core/metin.hpp"  // genel_sayi, the number form of the written file

namespace donusum {

// Entries of a UDF archive, matched exactly.
inline constexpr std::string_view ICERIK_GIRDISI = "content.xml";
inline constexpr std::string_view OZELLIK_GIRDISI = "documentproperties.xml";

// Fixed values of the written form.
inline constexpr std::string_view UDF_FORMAT_ID = "1.8";
inline constexpr std::string_view UDF_RESOLVER = "hvl-default";
inline constexpr std::string_view UDF_MEDYA_BOYU = "1";
inline constexpr std::string_view UDF_BAND_OFSETI = "20.0";
inline constexpr std::string_view UDF_SATIR_TURU = "dataRow";
inline constexpr std::string_view UDF_TABLO_ADI = "Tablo";
inline constexpr std::string_view UDF_KENARLI = "borderCell";
inline constexpr std::string_view UDF_KENARSIZ = "borderNone";
inline constexpr std::string_view UDF_OLUSTURAN_ANAHTARI = "olusturan";
inline constexpr std::string_view UDF_OLUSTURAN = "Kiptora";
// Width shared out among the columns of a table that carries no widths.
inline constexpr int UDF_TABLO_GENISLIGI = 450;

// A finite number in decimal or exponent form, surrounding white space allowed; else none.
std::optional<double> sayi_oku(std::string_view metin);

// A whole number with an optional sign, surrounding white space allowed; none when it is no
// whole number or does not fit.
std::optional<long long> tam_sayi_oku(std::string_view metin);
// The same, but a whole number beyond the range keeps to its end instead of being none.
std::optional<long long> doyan_tam_sayi_oku(std::string_view metin);

// Appends one code point as UTF-8.
void utf8_ekle(std::string& s, char32_t c);

// ASCII letters compared without regard to case.
bool esit_harf_duyarsiz(std::string_view a, std::string_view b);

}  // namespace donusum
