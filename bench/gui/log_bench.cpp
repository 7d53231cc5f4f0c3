// What a run's log costs the window thread. The baseline appends the same lines as plain
// text to a bare text area; the others colour them by class (log) and carry them from a
// worker thread as posted calls (Posta), as a run does.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QPlainTextEdit>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "gui/ana_pencere.hpp"
#include "gui/islem.hpp"
#include "gui/tema.hpp"
#include "program/modlar.hpp"

namespace donusum {
namespace {

constexpr int SATIR = 1000;

// The mix of a run with some failures: a success line per file, now and then an error.
const std::vector<std::string>& satirlar() {
  static const std::vector<std::string> s = [] {
    std::vector<std::string> v;
    for (int i = 0; i < SATIR; ++i)
      v.push_back(i % 10 == 9 ? "  ⚠ dava-" + std::to_string(i) + ".udf: content.xml bulunamadı"
                              : "  ✔ dava-" + std::to_string(i) + ".udf");
    return v;
  }();
  return s;
}

void BM_DuzMetin(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    auto alan = std::make_unique<QPlainTextEdit>();
    state.ResumeTiming();
    for (const std::string& s : satirlar()) alan->appendPlainText(QString::fromStdString(s));
    state.PauseTiming();
    alan.reset();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * SATIR);
}
BENCHMARK(BM_DuzMetin)->Unit(benchmark::kMillisecond);

void BM_RenkliLog(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    auto p = std::make_unique<AnaPencere>(MODLAR());
    state.ResumeTiming();
    for (const std::string& s : satirlar()) p->log(s);
    state.PauseTiming();
    p.reset();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * SATIR);
}
BENCHMARK(BM_RenkliLog)->Unit(benchmark::kMillisecond);

// From the first posted line until the last has been written on the window thread.
void BM_Isciden(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    auto p = std::make_unique<AnaPencere>(MODLAR());
    auto posta = std::make_shared<Posta>(p.get());
    int yazilan = 0;
    state.ResumeTiming();
    AnaPencere* pencere = p.get();
    std::thread isci([&] {
      for (const std::string& s : satirlar())
        posta->gonder([pencere, s, &yazilan] {
          pencere->log(s);
          ++yazilan;
        });
    });
    while (yazilan < SATIR) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    isci.join();
    state.PauseTiming();
    posta->kapat();
    p.reset();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * SATIR);
}
BENCHMARK(BM_Isciden)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace donusum

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication uygulama(argc, argv);
  donusum::tema_hazirla();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
}
