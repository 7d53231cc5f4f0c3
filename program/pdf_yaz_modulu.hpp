#pragma once

namespace donusum {

// Registers the PDF fonts through the PDF writer's module, before the window opens; silent,
// like the registration itself, when the module cannot be loaded.
void pdf_fontlarini_yukle();

}  // namespace donusum
