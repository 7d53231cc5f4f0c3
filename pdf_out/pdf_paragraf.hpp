#pragma once
#include <map>
#include <string>
#include <string_view>

#include "core/model.hpp"
#include "pdf_out/motor/layout.hpp"
#include "pdf_out/motor/paragraph.hpp"

namespace donusum {

// Paragraph alignment per model `align` code; codes not listed mean left.
inline const std::map<int, Alignment> HIZA = {
    {0, Alignment::left}, {1, Alignment::centre}, {2, Alignment::right}, {3, Alignment::justify}};

// A paragraph block as a paragraph item of the PDF font, or, when it has no visible text, as
// a spacer 1 pt wide and as high as one line of its size with its spacing above and below.
// Inside a table cell sizes are at least 11.25 pt.
FlowablePtr pdf_paragraf(const Paragraph& b, bool tablo_ici = false);

// internal, used by tests

// The text with &, < and > written as entities of the paragraph mark-up.
std::string isaretleme_kacir(std::string_view s);


}  // namespace donusum
