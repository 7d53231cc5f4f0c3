#pragma once
// The PDF writer's module face: the program loads PDF output (Pango, cairo, fontconfig) as a
// module on its first PDF, and before the window, whose toolkit reads the fonts it registers.
// The module takes the rest of the converters from the program, so it must be of the
// program's version.
#include <exception>
#include <filesystem>
#include <string>

#include "core/mod.hpp"
#include "core/modul_girisi.hpp"

namespace donusum {

inline constexpr const char* PDF_YAZ_GIRISI = "dorvelin_udf2pdf";
inline constexpr const char* FONT_GIRISI = "dorvelin_fontlari_yukle";
inline constexpr const char* KUCUK_RESIM_GIRISI = "dorvelin_kucuk_resim";

// `udf2pdf_cevir` across the module's edge: returns 0, or 1 with what it threw in `hata`;
// 2 when `surum` is not the module's version.
using Udf2PdfGirisi = int (*)(const char* surum, const std::filesystem::path* kaynak,
                              const std::filesystem::path* hedef, const LogFn* log,
                              std::exception_ptr* hata);
// `fontlari_yukle`: returns 0, or 2 when `surum` is not the module's version.
using FontGirisi = int (*)(const char* surum);
// The thumbnail of the UDF file `kaynak` (udf_oku, then kucuk_resim) into `png`: returns 0,
// or 1 with what it threw in `hata`; 2 when `surum` is not the module's version.
using KucukResimGirisi = int (*)(const char* surum, const std::filesystem::path* kaynak, int boyut,
                                 std::string* png, std::exception_ptr* hata);

}  // namespace donusum

DORVELIN_MODUL_GIRISI int dorvelin_udf2pdf(const char* surum, const std::filesystem::path* kaynak,
                                           const std::filesystem::path* hedef,
                                           const donusum::LogFn* log, std::exception_ptr* hata);
DORVELIN_MODUL_GIRISI int dorvelin_fontlari_yukle(const char* surum);
DORVELIN_MODUL_GIRISI int dorvelin_kucuk_resim(const char* surum,
                                               const std::filesystem::path* kaynak, int boyut,
                                               std::string* png, std::exception_ptr* hata);
