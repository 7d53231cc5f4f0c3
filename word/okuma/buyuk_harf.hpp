#pragma once
#include <string>
#include <string_view>

// Text shown in capitals (w:caps, w:smallCaps): Word stores it as typed and draws it upper-case.
namespace donusum {

// The UTF-8 text with the small letters of the Latin, Greek and Cyrillic alphabets in capitals;
// in Turkish (`turkce`) "i" becomes "İ" and "ı" becomes "I", elsewhere "i" becomes "I". Other
// characters, and bytes that are no UTF-8, stay as they are.
std::string buyuk_harfle(std::string_view metin, bool turkce);

}  // namespace donusum
