// The program tests' own main: started as a worker process of a test's run, it converts with
// the test converter instead of running the tests.
#include <gmock/gmock.h>

#include <charconv>
#include <cstdint>
#include <string>
#include <string_view>

#include "program/alt_surec.hpp"
#include "tests/program/deneme_donusturucu.hpp"

int main(int argc, char** argv) {
  if (argc == 5 && std::string_view(argv[1]) == donusum::ALT_SUREC_ARGUMANI) {
    long long ust = 0;
    std::uint64_t bellek = 0;
    std::from_chars(argv[3], argv[3] + std::string_view(argv[3]).size(), ust);
    std::from_chars(argv[4], argv[4] + std::string_view(argv[4]).size(), bellek);
    return donusum::alt_surec_calis(donusum::test::dusen_mod(argv[2]), ust, bellek);
  }
  ::testing::InitGoogleMock(&argc, argv);
  return RUN_ALL_TESTS();
}
