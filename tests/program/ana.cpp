// The program tests' own main: started as a worker process of a test's run, it converts with
// the test converter instead of running the tests.
#include <gmock/gmock.h>

#include <string>
#include <vector>

#include "program/alt_surec.hpp"
#include "tests/program/deneme_donusturucu.hpp"

int main(int argc, char** argv) {
  if (argc > 1 && std::string(argv[1]) == donusum::ALT_SUREC_ARGUMANI) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    static donusum::Mod mod;
    return donusum::alt_surec_komutu(args, [](const std::string& anahtar) {
      mod = donusum::test::dusen_mod(anahtar);
      return &mod;
    });
  }
  ::testing::InitGoogleMock(&argc, argv);
  return RUN_ALL_TESTS();
}
