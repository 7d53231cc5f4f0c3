#pragma once
#include <cstddef>

// The bounds of reading one UDF file: what a crafted file may make us inflate, build or copy.
namespace donusum {

// Largest content.xml that is inflated: a crafted archive must not fill the memory.
inline constexpr std::size_t EN_BUYUK_ICERIK = std::size_t{1} << 30;

// Largest tree of content.xml that is built, estimated before parsing: a content.xml of empty
// elements makes a 64-byte node of every four bytes, sixteen times its size. An ordinary
// document's tree is about twice its content.xml.
inline constexpr std::size_t EN_BUYUK_AGAC = std::size_t{2} << 30;

// Deepest nesting of page breaks and tables, and of the data section's elements, that is read;
// a deeper file fails rather than exhausting the stack.
inline constexpr int EN_DERIN_ICICE = 100;

// Most bytes of text that reading one file copies into its model. Ranges may claim one text
// many times over and a field value serves every later field of its name, so a file of a few
// kilobytes could otherwise ask for gigabytes; five times what the PDF's character budget lets
// through in the widest letters, and far beyond any real document.
inline constexpr std::size_t EN_BUYUK_METIN = std::size_t{256} << 20;

}  // namespace donusum
