#pragma once

namespace donusum {

// Loads the PDF reader's module now rather than at the first PDF: before worker processes are
// forked from this one, so that none of them loads it again.
void pdf_oku_modulunu_yukle();

}  // namespace donusum
