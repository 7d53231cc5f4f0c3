// The command line without the window library: the same batch, without loading Qt, to tell
// the converters' own time from the program's start-up in word_bench.sh.
#include "program/komut_satiri.hpp"

int main(int argc, char** argv) {
  return donusum::komut_satiri(donusum::argumanlar(argc, argv), [] {});
}
