// Rebuilding the designer's screen list of 2,000 screens, shown on the
// offscreen platform, beside a plain QListWidget filled with the same 2,000
// rows (the same texts, one icon of the kind's picture at the same size).
// Each is rebuilt and scrolled to row 2,000 one row at a time (as the
// designer scrolls), and rebuilt and left at row 1; every rebuild is laid
// out and painted before the next. Goals: each rebuild at most 1.5 times the
// plain list's, and the scrolled rebuild at most 1.5 times the one left at
// the top.
//
// bench_designer_list [--runs=N] [benchmark flags]: each measurement N times
// (5 unless given); the ratios are of the medians. Runs on the offscreen
// platform unless another is asked for.

#include "designer/ui/QFileFrm.h"
#include "model/core/KindRegistry.h"
#include "model/core/NMultipleChoice.h"
#include "model/core/QuestionSet.h"
#include "model/ui/TypePictures.h"
#include "shell/ui/KindIcons.h"

#include "bench/Offscreen.h"
#include "bench/RatioReporter.h"

#include <QApplication>
#include <QIcon>
#include <QListWidget>
#include <QScrollBar>
#include <QTableWidget>

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace {

constexpr int kScreens = 2000;
constexpr int kRowHeight = 32;

qz::QFileFrm* gWindow = nullptr;
QListWidget* gPlain = nullptr;

void rebuild(benchmark::State& state, int topRow) {
  for (auto _ : state) {
    gWindow->initialiseNodesGrid(topRow);
    qz::bench::settle();
  }
}

void scrolledToTheEnd(benchmark::State& state) { rebuild(state, kScreens); }
void leftAtTheTop(benchmark::State& state) { rebuild(state, 1); }

std::string rowText(int i) { return std::to_string(i) + ". Screen " + std::to_string(i); }

// The same rows in a plain list: cleared, filled with one icon made once,
// and scrolled through its scroll bar one row at a time up to `topRow`.
void plainRebuild(benchmark::State& state, int topRow) {
  const QIcon icon(qz::kindPicture("MULTI"));
  for (auto _ : state) {
    gPlain->clear();
    for (int i = 1; i <= kScreens; ++i)
      gPlain->addItem(new QListWidgetItem(icon, QString::fromStdString(rowText(i))));
    for (int row = 1; row <= topRow; ++row)
      gPlain->verticalScrollBar()->setValue(row - 1);
    qz::bench::settle();
  }
}

void plainScrolledToTheEnd(benchmark::State& state) { plainRebuild(state, kScreens); }
void plainLeftAtTheTop(benchmark::State& state) { plainRebuild(state, 1); }

BENCHMARK(scrolledToTheEnd)->Unit(benchmark::kMillisecond);
BENCHMARK(leftAtTheTop)->Unit(benchmark::kMillisecond);
BENCHMARK(plainScrolledToTheEnd)->Unit(benchmark::kMillisecond);
BENCHMARK(plainLeftAtTheTop)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
  qz::bench::useOffscreenPlatform();
  QApplication app(argc, argv);
  const int runs = qz::bench::initialize(argc, argv, "bench_designer_list");
  if (runs == 0)
    return 2;
  qz::ensureBuiltInKinds();
  qz::installTypePictures();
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
  auto plain = std::make_unique<QListWidget>();
  plain->setIconSize(QSize(kRowHeight, kRowHeight));
  plain->resize(gWindow->nodesGrid()->size());
  plain->show();
  gPlain = plain.get();
  qz::bench::settle();
  qz::bench::RatioReporter reporter(runs);
  reporter.runRounds();
  reporter.printHeading();
  reporter.printRatio("scrolledToTheEnd", "plainScrolledToTheEnd",
                      "screen list scrolled to the end/plain list scrolled as far", 1.5);
  reporter.printRatio("leftAtTheTop", "plainLeftAtTheTop",
                      "screen list left at the top/plain list left at the top", 1.5);
  reporter.printRatio("scrolledToTheEnd", "leftAtTheTop",
                      "screen list scrolled to the end/left at the top", 1.5);
  gWindow = nullptr;
  gPlain = nullptr;
  plain.reset();
  window.reset();
  qz::disposeQuestionSet(set.get());
  benchmark::Shutdown();
  return 0;
}
