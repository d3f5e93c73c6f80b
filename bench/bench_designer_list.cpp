// Rebuilding the designer's screen list of 2,000 screens, shown on the
// offscreen platform, beside a plain uniform-size Qt table of the same rows:
// a QTableView with fixed 32-pixel rows over a model that holds the 2,000
// texts and one icon of the kind's picture, as a good engineer would write
// such a list. Both lists are the same size, on show, with the same header
// caption, and both are rebuilt from the set's screens: left at row 1; from
// the top to row 2,000 one row at a time (as the designer scrolls); and,
// after a screen was added at the end of the set, from the top to the new
// last row, as after a drop from the palette. Every rebuild is laid out and
// painted before the next. Goals: each rebuild at most 1.2 times the plain
// table's.
//
// bench_designer_list [--runs=N] [benchmark flags]: each measurement N times
// (5 unless given); the ratios are of the medians. Runs on the offscreen
// platform unless another is asked for.

#include "designer/ui/DesignerList.h"
#include "designer/ui/QFileFrm.h"
#include "model/core/KindRegistry.h"
#include "model/core/NMultipleChoice.h"
#include "model/core/QuestionSet.h"
#include "model/ui/TypePictures.h"
#include "shell/ui/KindIcons.h"

#include "bench/Offscreen.h"
#include "bench/RatioReporter.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QHeaderView>
#include <QIcon>
#include <QScrollBar>
#include <QTabWidget>
#include <QTableView>

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kScreens = 2000;
constexpr int kRowHeight = 32;

// The plain list's rows: one text each and one icon for all of them.
class PlainRows final : public QAbstractTableModel {
public:
  explicit PlainRows(QIcon icon) : icon_(std::move(icon)) {}

  void setTexts(std::vector<QString> texts) {
    beginResetModel();
    texts_ = std::move(texts);
    endResetModel();
  }

  int rowCount(const QModelIndex& parent = {}) const override {
    return parent.isValid() ? 0 : int(texts_.size());
  }
  int columnCount(const QModelIndex& parent = {}) const override {
    return parent.isValid() ? 0 : 1;
  }
  QVariant data(const QModelIndex& index, int role) const override {
    if (role == Qt::DisplayRole)
      return texts_[std::size_t(index.row())];
    if (role == Qt::DecorationRole)
      return icon_;
    return {};
  }
  QVariant headerData(int, Qt::Orientation orientation, int role) const override {
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole)
      return QStringLiteral("Screen Type and Description");
    return {};
  }

private:
  QIcon icon_;
  std::vector<QString> texts_;
};

qz::QuestionSet* gSet = nullptr;
qz::NodeRef gAddedScreen;
qz::QFileFrm* gWindow = nullptr;
QTableView* gPlain = nullptr;
PlainRows* gPlainRows = nullptr;

// What each rebuild follows: nothing changed, the list left at the top or
// scrolled to its end; or a screen added at the end of the set (or taken
// away again, in turns), the list scrolled to its end as after a drop from
// the palette.
enum class Step { LeftAtTheTop, ScrolledToTheEnd, AfterAScreenWasAdded };

// Before each rebuild (not timed): the step's change to the set, and a list
// to be scrolled to its end starts at the top, shown there.
void prepare(benchmark::State& state, Step step, QAbstractItemView& list) {
  if (step == Step::LeftAtTheTop)
    return;
  state.PauseTiming();
  if (step == Step::AfterAScreenWasAdded) {
    if (gSet->nodes.count() == kScreens)
      gSet->nodes.add(gAddedScreen);
    else
      gSet->nodes.remove(gSet->nodes.count());
  }
  list.verticalScrollBar()->setValue(0);
  qz::bench::settle();
  state.ResumeTiming();
}

// Each measurement leaves the set of kScreens screens to the next; a
// scrolled rebuild that did not reach the end measured nothing worth
// comparing.
void finish(benchmark::State& state, Step step, const QAbstractItemView& list) {
  const QScrollBar* bar = list.verticalScrollBar();
  if (step != Step::LeftAtTheTop && (bar->maximum() == 0 || bar->value() != bar->maximum()))
    state.SkipWithError("the list did not scroll to its end");
  if (gSet->nodes.count() > kScreens)
    gSet->nodes.remove(gSet->nodes.count());
}

int topRowOf(Step step) { return step == Step::LeftAtTheTop ? 1 : gSet->nodes.count(); }

void rebuild(benchmark::State& state, Step step) {
  for (auto _ : state) {
    prepare(state, step, *gWindow->nodesGrid());
    gWindow->initialiseNodesGrid(topRowOf(step));
    qz::bench::settle();
  }
  finish(state, step, *gWindow->nodesGrid());
}

void leftAtTheTop(benchmark::State& state) { rebuild(state, Step::LeftAtTheTop); }
void scrolledToTheEnd(benchmark::State& state) { rebuild(state, Step::ScrolledToTheEnd); }
void afterAScreenWasAdded(benchmark::State& state) { rebuild(state, Step::AfterAScreenWasAdded); }

// The same rows in the plain table: the texts made afresh from the set's
// screens (one allocation each), the model reset with them, and the table
// scrolled through its scroll bar one row at a time up to the step's row.
void plainRebuild(benchmark::State& state, Step step) {
  for (auto _ : state) {
    prepare(state, step, *gPlain);
    std::vector<QString> texts;
    texts.reserve(std::size_t(gSet->nodes.count()));
    std::string line;
    for (int i = 1; i <= gSet->nodes.count(); ++i) {
      line = std::to_string(i);
      line += ". ";
      line += gSet->nodes.item(i)->description();
      texts.push_back(QString::fromLatin1(line.data(), qsizetype(line.size())));
    }
    gPlainRows->setTexts(std::move(texts));
    // Rows just added are laid out before the steps, or they stop short.
    if (step == Step::AfterAScreenWasAdded)
      gPlain->doItemsLayout();
    for (int row = 1, last = topRowOf(step); row <= last; ++row)
      gPlain->verticalScrollBar()->setValue(row - 1);
    qz::bench::settle();
  }
  finish(state, step, *gPlain);
}

void plainLeftAtTheTop(benchmark::State& state) { plainRebuild(state, Step::LeftAtTheTop); }
void plainScrolledToTheEnd(benchmark::State& state) { plainRebuild(state, Step::ScrolledToTheEnd); }
void plainAfterAScreenWasAdded(benchmark::State& state) {
  plainRebuild(state, Step::AfterAScreenWasAdded);
}

BENCHMARK(leftAtTheTop)->Unit(benchmark::kMillisecond);
BENCHMARK(scrolledToTheEnd)->Unit(benchmark::kMillisecond);
BENCHMARK(afterAScreenWasAdded)->Unit(benchmark::kMillisecond);
BENCHMARK(plainLeftAtTheTop)->Unit(benchmark::kMillisecond);
BENCHMARK(plainScrolledToTheEnd)->Unit(benchmark::kMillisecond);
BENCHMARK(plainAfterAScreenWasAdded)->Unit(benchmark::kMillisecond);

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
  gSet = set.get();
  auto added = std::make_shared<qz::NMultipleChoice>();
  added->qParent = set.get();
  added->setDescription("New multiple choice");
  gAddedScreen = added;
  auto window = std::make_unique<qz::QFileFrm>(set, qz::QFileFrm::Host{});
  window->resize(500, 330);
  window->show();
  // The screens' tab, so that the list is on show, laid out and painted.
  window->qTab()->setCurrentIndex(1);
  window->layOut();
  gWindow = window.get();

  PlainRows plainRows(QIcon(qz::kindPicture("MULTI")));
  auto plain = std::make_unique<QTableView>();
  plain->setModel(&plainRows);
  plain->verticalHeader()->hide();
  plain->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  plain->verticalHeader()->setDefaultSectionSize(kRowHeight);
  plain->horizontalHeader()->setStretchLastSection(true);
  plain->setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
  plain->setSelectionBehavior(QAbstractItemView::SelectRows);
  plain->setSelectionMode(QAbstractItemView::SingleSelection);
  plain->setIconSize(QSize(kRowHeight, kRowHeight));
  plain->resize(gWindow->nodesGrid()->size());
  plain->show();
  gPlain = plain.get();
  gPlainRows = &plainRows;
  qz::bench::settle();

  qz::bench::RatioReporter reporter(runs);
  reporter.runRounds();
  reporter.printHeading();
  reporter.printRatio("scrolledToTheEnd", "plainScrolledToTheEnd",
                      "screen list scrolled to the end/plain table scrolled as far", 1.2);
  reporter.printRatio("leftAtTheTop", "plainLeftAtTheTop",
                      "screen list left at the top/plain table left at the top", 1.2);
  reporter.printRatio("afterAScreenWasAdded", "plainAfterAScreenWasAdded",
                      "screen list with a screen added, scrolled to the end/plain table alike",
                      1.2);
  gWindow = nullptr;
  gPlain = nullptr;
  gPlainRows = nullptr;
  gSet = nullptr;
  gAddedScreen.reset();
  plain.reset();
  window.reset();
  qz::disposeQuestionSet(set.get());
  benchmark::Shutdown();
  return 0;
}
