// zlib's plain initialisation, taken by the program in place of the library's on ELF systems.
// cairo 1.16 compresses every stream of a PDF (the pages' text above all) at zlib's default
// level and lets nobody choose another; at level 6 that is a fifth of a dense page's cost.
// Level 3 writes those streams in less than half the time for an eighth more bytes. Only a
// caller that asks for the default level gets it; the program's own archives and pictures go
// through libdeflate and are no concern of this. Elsewhere the library keeps its own.
#include <zlib.h>

#if defined(__ELF__) && !defined(_WIN32)

namespace {
// The level the default stands for here.
constexpr int VARSAYILAN_DUZEY = 3;
// What zlib's own deflateInit_ passes for the memory level (its DEF_MEM_LEVEL).
constexpr int BELLEK_DUZEYI = 8;
}  // namespace

extern "C" int deflateInit_(z_streamp akis, int duzey, const char* surum, int boy) {
  return deflateInit2_(akis, duzey == Z_DEFAULT_COMPRESSION ? VARSAYILAN_DUZEY : duzey, Z_DEFLATED,
                       MAX_WBITS, BELLEK_DUZEYI, Z_DEFAULT_STRATEGY, surum, boy);
}

#endif
