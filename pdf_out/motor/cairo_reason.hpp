#pragma once
#include <cairo.h>

#include <string>

namespace donusum {

// cairo's status as a short Turkish reason that follows "…: " in a log line, like the
// reasons of core/hata_nedeni.hpp; a status not known here gives its number.
std::string cairo_reason(cairo_status_t status);

}  // namespace donusum
