#pragma once
#include <cstddef>
#include <filesystem>

#include "core/mod.hpp"
#include "core/model.hpp"
#include "word/yazma/docx_belgesi.hpp"

namespace donusum {

// Writes the document as a DOCX file at `yol`, replacing a file there only once complete.
// Throws DonusumHatasi when it cannot; an image that cannot be opened is left out as an empty
// centred paragraph. Returns the number of pictures left out.
std::size_t docx_yaz(const Document& belge, const std::filesystem::path& yol);

// The converter of the udf2docx mode; the pictures left out are named in one note line
// through `log`.
void udf2docx_cevir(const std::filesystem::path& kaynak, const std::filesystem::path& hedef,
                    const LogFn& log);

// internal, used by tests: the Word document docx_yaz saves; `aktarilamayan` receives the
// pictures left out.
DocxBelge docx_belgesi(const Document& belge, std::size_t* aktarilamayan = nullptr);

}  // namespace donusum
