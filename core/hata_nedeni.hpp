#pragma once
#include <exception>
#include <string>
#include <string_view>
#include <system_error>

struct zip_error;

namespace donusum {

// Short Turkish reasons for the faults a user meets, in words a clerk understands: each is
// lower-case, without a final period, and follows "…: " in a log line. No library's English
// text ever takes their place; a code not known here gives a generic reason with its number.

// What the program was doing when the platform refused: it decides "okuma izni yok" against
// "yazma izni yok".
enum class Islem { genel, okuma, yazma };

// The platform's error: errno values and std::errc, and on Windows the system's own codes.
std::string sistem_nedeni(const std::error_code& kod, Islem islem = Islem::genel);
// errno as the C library and the standard streams leave it.
std::string errno_nedeni(int kod, Islem islem = Islem::genel);

// libzip's error (ZIP_ER_*), with the errno or zlib code that comes with it.
std::string zip_nedeni(const zip_error* hata);
// zlib's return code (Z_DATA_ERROR …).
std::string zlib_nedeni(int kod);
// pugixml's parse status (pugi::xml_parse_status), without the place of the fault.
std::string xml_nedeni(int durum);
// libpng keeps only a message, so its known wordings are matched; `yazarken` for the encoder.
std::string png_nedeni(std::string_view mesaj, bool yazarken = false);
// libjpeg's message code (J_MESSAGE_CODE).
std::string jpeg_nedeni(int kod);
// giflib's error code (D_GIF_ERR_*, E_GIF_ERR_*).
std::string gif_nedeni(int kod);
// Poppler's document error code (errOpenFile …) of a PDF that did not open.
std::string pdf_acma_nedeni(int kod);

// The text of any error caught: a conversion error's own text, a system error's reason,
// "bellek yetmedi" for an allocation that failed.
std::string istisna_nedeni(std::exception_ptr hata);

}  // namespace donusum
