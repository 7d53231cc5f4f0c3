#pragma once

namespace donusum {

// Registers the PDF fonts through the PDF writer's module, before the window opens; silent,
// like the registration itself, when the module cannot be loaded.
void pdf_fontlarini_yukle();

// Loads the PDF writer's module now rather than at the first PDF: before worker processes are
// forked from this one, so that none of them loads it again.
void pdf_yaz_modulunu_yukle();

}  // namespace donusum
