// What adding files to the window's list costs, shown on the screen, for 1,000 to 10,000
// entries at once (one drop, one picker choice): the time per entry should not grow with their
// number. `s/1000` is the cost of a thousand entries at each size.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QStringList>
#include <memory>

#include "gui/ana_pencere.hpp"
#include "program/modlar.hpp"

namespace donusum {
namespace {

void BM_ListeyeEkle(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  QStringList yollar;
  for (int i = 0; i < n; ++i) yollar << QString("/belgeler/dava-%1.udf").arg(i);
  for (auto _ : state) {
    state.PauseTiming();
    auto pencere = std::make_unique<AnaPencere>(MODLAR());
    pencere->show();
    QApplication::processEvents();
    state.ResumeTiming();
    pencere->ekle(yollar);
    QApplication::processEvents();  // laid out and painted
  }
  // Seconds per thousand entries.
  state.counters["s/1000"] = benchmark::Counter(
      n / 1000.0, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_ListeyeEkle)->Arg(1000)->Arg(5000)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace donusum
