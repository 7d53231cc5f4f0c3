#pragma once
#include <string_view>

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

}  // namespace donusum
