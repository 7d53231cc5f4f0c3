// Reading and writing UDF files of 10, 100 and 1000 pages. The baseline of each size is
// inflating only content.xml from the same archive; the ratio udf_oku / inflate is the figure.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "bench/udf/belge_uret.hpp"
#include "core/dosya.hpp"
#include "core/zip_arsivi.hpp"
#include "udf/udf_oku.hpp"
#include "udf/udf_tahmini.hpp"
#include "udf/udf_yaz.hpp"

namespace {

namespace fs = std::filesystem;
using namespace donusum;

// Times inflating, reading and writing at three document sizes and reports each as time per page
// too. The two reading benchmarks share one input file per size, made here on first request and
// left in the temporary folder. A file from an earlier run is reused, so delete it after changing
// the generator or the writer.
fs::path ornek(int sayfa) {
  const fs::path yol =
      fs::temp_directory_path() / ("dorvelin-bench-" + std::to_string(sayfa) + ".udf");
  if (!fs::exists(yol)) udf_yaz(bench::belge_uret(sayfa), yol);
  return yol;
}

// The inverted rate gives seconds per page: 100 pages at 50 ms an iteration show as 0.5 ms.
void sayfa_basina(benchmark::State& st, int sayfa) {
  st.counters["sayfa_basina"] = benchmark::Counter(
      sayfa, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_inflate(benchmark::State& st) {
  const int sayfa = static_cast<int>(st.range(0));
  const fs::path yol = ornek(sayfa);
  // Loading the file from disk stays inside the timed loop, because udf_oku also starts from a
  // path.
  for (auto _ : st)
    benchmark::DoNotOptimize(ZipArsivi(dosyayi_oku(yol)).oku("content.xml", std::size_t{1} << 31));
  sayfa_basina(st, sayfa);
}

void BM_udf_oku(benchmark::State& st) {
  const int sayfa = static_cast<int>(st.range(0));
  const fs::path yol = ornek(sayfa);
  for (auto _ : st) benchmark::DoNotOptimize(udf_oku(yol));
  sayfa_basina(st, sayfa);
}

void BM_udf_yaz(benchmark::State& st) {
  const int sayfa = static_cast<int>(st.range(0));
  const Document belge = bench::belge_uret(sayfa);
  const fs::path yol = fs::temp_directory_path() / "dorvelin-bench-yaz.udf";
  for (auto _ : st) udf_yaz(belge, yol);
  sayfa_basina(st, sayfa);
  fs::remove(yol);
}

// The scheduler's estimate of the pictures' memory: it inflates content.xml in pieces and
// decodes only the start of each picture's Base64, so it should cost about BM_inflate.
void BM_udf_resim_bellegi(benchmark::State& st) {
  const int sayfa = static_cast<int>(st.range(0));
  const fs::path yol = ornek(sayfa);
  for (auto _ : st) benchmark::DoNotOptimize(udf_resim_bellegi(yol));
  sayfa_basina(st, sayfa);
}

BENCHMARK(BM_inflate)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_udf_oku)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_udf_yaz)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_udf_resim_bellegi)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
