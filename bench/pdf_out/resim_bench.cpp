// udf2pdf (reading and writing a file, program start-up left out) on documents of huge
// pictures: 1, 8 and 24 different 10000 × 10000 PNGs, one 1280 × 40000 picture, 20 different
// and 1000 equal 10000 × 10000 page images. The figures are the time per picture and, run one
// case per process by bench/pdf_out/resim_bench.sh, the peak memory, which must not grow with
// the number of pictures.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "core/model.hpp"
#include "pdf_out/pdf_yaz.hpp"
#include "tests/pdf_out/resim_uret.hpp"
#include "udf/udf_yaz.hpp"

namespace {

namespace fs = std::filesystem;
using namespace donusum;

Image resim(std::string veri, bool sayfa) {
  Image img;
  img.data = std::move(veri);
  img.page_image = sayfa;
  if (sayfa) img.page_width = A4_GENISLIK, img.page_height = A4_YUKSEKLIK;
  return img;
}

// `farkli` pictures of w × h pixels, repeated to `adet`.
void udf2pdf(benchmark::State& st, int w, int h, int adet, int farkli, bool sayfa) {
  const fs::path klasor = fs::temp_directory_path() / "dorvelin-resim-bench";
  fs::create_directories(klasor);
  const fs::path kaynak = klasor / "resimler.udf", hedef = klasor / "resimler.pdf";
  {
    Document belge;
    for (int i = 0; i < farkli; ++i)
      belge.blocks.push_back(resim(test::cizgili_png(w, h, i), sayfa));
    for (int i = farkli; i < adet; ++i)
      belge.blocks.push_back(belge.blocks[static_cast<std::size_t>(i % farkli)]);
    udf_yaz(belge, kaynak);
  }
  for (auto _ : st) udf2pdf_cevir(kaynak, hedef, [](const std::string&) {});
  st.counters["s_resim"] = benchmark::Counter(
      adet, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  st.counters["pdf_bayt"] = static_cast<double>(fs::file_size(hedef));
  fs::remove(kaynak);
  fs::remove(hedef);
}

}  // namespace

int main(int argc, char** argv) {
  for (const int n : {1, 8, 24})
    benchmark::RegisterBenchmark(("udf2pdf/png/" + std::to_string(n)).c_str(), udf2pdf, 10000,
                                 10000, n, n, false)
        ->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("udf2pdf/uzun", udf2pdf, 1280, 40000, 1, 1, false)
      ->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("udf2pdf/sayfa/20", udf2pdf, 10000, 10000, 20, 20, true)
      ->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("udf2pdf/sayfa/1000", udf2pdf, 10000, 10000, 1000, 1, true)
      ->Unit(benchmark::kMillisecond);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
}
