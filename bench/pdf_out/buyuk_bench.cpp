// udf2pdf (reading and writing a file, program start-up left out) on one paragraph of 10^3 to
// 10^7 characters: spaced words, and one unbreakable word. The figure is the time per
// character, which must stay flat; a file of 100 characters gives what a file costs however
// long its text. bench/pdf_out/buyuk_bench.sh runs each case in a process of its own for its peak
// memory and prints the table.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "core/model.hpp"
#include "pdf_out/pdf_yaz.hpp"
#include "udf/udf_yaz.hpp"

namespace {

namespace fs = std::filesystem;
using namespace donusum;

std::string metin(const std::string& tur, std::size_t n) {
  static const std::string kelimeler[] = {"mahkeme ", "karar ",        "davacı ", "vekili ",
                                          "ile ",     "dilekçesinde ", "özetle ", "şirket "};
  std::string m;
  m.reserve(n + 16);
  for (std::size_t i = 0; m.size() < n; ++i)
    m += tur == "kelime" ? std::string(1, static_cast<char>('a' + i % 26)) : kelimeler[i % 8];
  m.resize(n);
  return m;
}

void udf2pdf(benchmark::State& st, const std::string& tur, std::size_t n) {
  const fs::path klasor = fs::temp_directory_path() / "dorvelin-buyuk-bench";
  fs::create_directories(klasor);
  const fs::path kaynak = klasor / (tur + std::to_string(n) + ".udf");
  const fs::path hedef = klasor / (tur + std::to_string(n) + ".pdf");
  Document belge;
  belge.blocks = {make_paragraph({make_segment(metin(tur, n))})};
  udf_yaz(belge, kaynak);
  for (auto _ : st) udf2pdf_cevir(kaynak, hedef, [](const std::string&) {});
  st.counters["us_karakter"] = benchmark::Counter(
      static_cast<double>(n) * 1e-6,
      benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  st.counters["pdf_bayt"] = static_cast<double>(fs::file_size(hedef));
  fs::remove(kaynak);
  fs::remove(hedef);
}

}  // namespace

int main(int argc, char** argv) {
  for (const char* tur : {"bosluklu", "kelime"})
    for (std::size_t n = 100; n <= 10'000'000; n *= 10)
      benchmark::RegisterBenchmark(
          ("udf2pdf/" + std::string(tur) + "/" + std::to_string(n)).c_str(), udf2pdf,
          std::string(tur), n)
          ->Unit(benchmark::kMillisecond);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
}
