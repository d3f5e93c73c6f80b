// Rebuilding the designer's screen list of 2,000 screens and scrolling it to
// row 2,000 one row at a time, beside the same rebuild left at row 1. The
// goal: the scrolled rebuild takes at most 1.5 times the plain one.
//
// bench_designer_list [benchmark flags]: runs on the offscreen platform
// unless another is asked for.

#include "designer/ui/QFileFrm.h"
#include "model/core/KindRegistry.h"
#include "model/core/NMultipleChoice.h"
#include "model/core/QuestionSet.h"

#include "bench/RatioReporter.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr int kScreens = 2000;

qz::QFileFrm* gWindow = nullptr;

void rebuild(benchmark::State& state, int topRow) {
  for (auto _ : state) {
    gWindow->initialiseNodesGrid(topRow);
    benchmark::DoNotOptimize(gWindow);
  }
}

void scrolledToTheEnd(benchmark::State& state) { rebuild(state, kScreens); }
void leftAtTheTop(benchmark::State& state) { rebuild(state, 1); }

BENCHMARK(scrolledToTheEnd)->Unit(benchmark::kMillisecond);
BENCHMARK(leftAtTheTop)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
    qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  qz::ensureBuiltInKinds();
  auto set = std::make_shared<qz::QuestionSet>();
  for (int i = 1; i <= kScreens; ++i) {
    auto screen = std::make_shared<qz::NMultipleChoice>();
    screen->qParent = set.get();
    screen->setDescription("Screen " + std::to_string(i));
    set->nodes.add(screen);
  }
  auto window = std::make_unique<qz::QFileFrm>(set, qz::QFileFrm::Host{});
  window->resize(500, 330);
  window->show();
  gWindow = window.get();
  qz::bench::RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.printRatio("scrolledToTheEnd", "leftAtTheTop", "scrolled/plain screen list rebuild",
                      1.5);
  gWindow = nullptr;
  window.reset();
  qz::disposeQuestionSet(set.get());
  benchmark::Shutdown();
  return 0;
}
