#pragma once
#include <filesystem>

#include "core/model.hpp"
#include "core/mod.hpp"
#include "word/docx_belgesi.hpp"

namespace donusum {

// Writes the document as a DOCX file at `yol`, replacing a file there only once complete.
// Throws DonusumHatasi when it cannot; an image that cannot be opened is left out.
void docx_yaz(const UdfList& belge, const std::filesystem::path& yol);

// The converter of the udf2docx mode.
void _cevir_udf2docx(const std::filesystem::path& kaynak, const std::filesystem::path& hedef,
                     const LogFn& log);

// internal, used by tests: the Word document docx_yaz saves.
DocxBelge docx_belgesi(const UdfList& belge);

}  // namespace donusum
