#pragma once
#include <filesystem>
#include <string>

namespace donusum {

// Registers the PDF fonts through the PDF writer's module, before the window opens; silent,
// like the registration itself, when the module cannot be loaded.
void pdf_fontlarini_yukle();

// Loads the PDF writer's module now rather than at the first PDF: before worker processes are
// forked from this one, so that none of them loads it again.
void pdf_yaz_modulunu_yukle();

// The thumbnail of a UDF file through the PDF writer's module (kucuk_resim): PNG bytes, `boyut`
// pixels on the longer side. Throws what the writer throws, PdfHatasi without the module.
std::string udf_kucuk_resim(const std::filesystem::path& kaynak, int boyut);

}  // namespace donusum
