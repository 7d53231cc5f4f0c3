#include "pdf_in/metin_paragraflari.hpp"
