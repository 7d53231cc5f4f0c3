// The floor of the program's start-up: a program that links what the converters' core links
// (Pango, cairo, libzip) and does nothing else, against which an empty run is compared.
#include <cairo.h>
#include <pango/pango.h>
#include <zip.h>

int main() {
  return (pango_version() > 0 && cairo_version() > 0 && zip_libzip_version() != nullptr) ? 0 : 1;
}
