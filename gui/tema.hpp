#pragma once
#include <QFont>
#include <QString>

namespace donusum {

// The palette of the window.
inline constexpr const char* MARKA_SARI = "#F4C430";
inline constexpr const char* MARKA_SARI_KOYU = "#D7A900";
inline constexpr const char* GECE = "#17191D";
inline constexpr const char* YAZI = "#24262B";
inline constexpr const char* IKINCIL = "#686C75";
inline constexpr const char* ZEMIN = "#F4F4F0";
inline constexpr const char* KART = "#FFFFFF";
inline constexpr const char* KENAR = "#E4E4DE";
inline constexpr const char* BASARI = "#1F7A55";
inline constexpr const char* HATA = "#B54A3B";

inline constexpr const char* CUBUK_ZEMINI = "#E8E8E2";        // trough and border of the bar
inline constexpr const char* ROZET_ZEMINI = "#E8F3ED";        // the badge
inline constexpr const char* KARO_ZEMINI = "#F7F7F4";         // an unselected mode tile
inline constexpr const char* SECILI_KARO_ZEMINI = "#FFF7D8";  // the selected mode tile
inline constexpr const char* ALAN_ZEMINI = "#F8F8F5";         // list and log areas
inline constexpr const char* SECILI_OGE_ZEMINI = "#FFF0B5";   // selected list entries
inline constexpr const char* KAYDIRMA_TUTAMACI = "#C9CAC3";   // handle of the log's scroll bar
inline constexpr const char* ACIK_BUTON = "#F2F2EE";
inline constexpr const char* ACIK_BUTON_UZERI = "#E9E9E3";
inline constexpr const char* KOYU_BUTON_UZERI = "#30333A";
inline constexpr const char* BUTON_UZERI = "#2A2D33";
inline constexpr const char* PASIF_BUTON = "#B8BABD";
inline constexpr const char* BEYAZ = "white";
inline constexpr const char* ODAK = GECE;  // the mark of the control that has the keyboard

// Font faces the window names; missing ones fall back to look-alikes (see tema_hazirla).
enum class Yuz { Normal, Kalin, YariKalin, Sabit };

// A font of the window: "Segoe UI" regular or bold, "Segoe UI Semibold", or "Consolas".
QFont yazi_tipi(Yuz yuz, int punto);

// A control's text without its mnemonic marks: "&Dosya ekle" reads "Dosya ekle", "&&" reads "&".
QString kisayolsuz(const QString& metin);

// Gives the running application the flat light theme (Fusion, if present), look-alike
// replacements for the Windows fonts on systems that lack them, and Qt's own texts in
// Turkish. Call after QApplication.
void tema_hazirla();

}  // namespace donusum
