#pragma once
#include <chrono>
#include <filesystem>
#include <string_view>

#include "core/mod.hpp"
#include "core/model.hpp"
#include "pdf_in/pdf_oku.hpp"

namespace donusum {

// The log lines of the editable road.
inline constexpr std::string_view METIN_YOLU_SATIRI =
    "  ℹ PDF metni düzenlenebilir paragraflar olarak aktarıldı.";

// Reads a PDF into the model as editable text: the lines of the text pages joined into
// paragraphs that flow across page ends, with alignment, indents and bold, italic, underline and
// size per segment; the lines repeated at the top or bottom of the pages as header and footer
// bands, a repeated page number as a live one; a page without text, or whose text is invisible
// (an OCR layer), as its page picture between page breaks. A document of only such pages, or an
// image file under a .pdf name, is what pdf_oku makes of it. Notes the road, the pictures and the
// characters without Unicode through `log`. Throws DonusumHatasi when the file cannot be read, a
// picture page cannot be rendered, or BELGE_SURE_SINIRI runs out.
Document pdf_metin_oku(const std::filesystem::path& yol, const LogFn& log = {});

// The converter of the pdf2udf mode with editable text.
void pdf2udf_metin_cevir(const std::filesystem::path& kaynak, const std::filesystem::path& hedef,
                         const LogFn& log);

// internal, used by tests

// pdf_metin_oku with its own opener and time budget.
Document pdf_metin_oku(const std::filesystem::path& yol, const LogFn& log, const PdfAcici& acici,
                       std::chrono::steady_clock::duration butce = BELGE_SURE_SINIRI);

}  // namespace donusum
