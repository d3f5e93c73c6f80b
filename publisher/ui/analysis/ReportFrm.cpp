/*
 * Builds the modal Report dialog: controls for destination, included parts, sort and direction, a
 * preview of the compiled report, and Print, Cancel and Done buttons. Each control click writes
 * into options_, and showOptions then resets every control from options_. A destination change
 * compiles at once, while include, sort and direction changes only mark the preview stale and
 * start a timer, which compiles two ticks later. Print compiles first if the timer is still
 * running, then prints or exports grid_. The preview model reads grid_ by reference, so each
 * compile must reload it, and Done stores the options as the setting the constructor reads back.
 */
#include "publisher/ui/analysis/ReportFrm.h"

#include "model/core/FileNames.h"
#include "platform/core/CommonDialog.h"
#include "platform/core/Cp1252.h"
#include "platform/core/Pointer.h"
#include "platform/core/PrintJob.h"
#include "platform/core/Role.h"
#include "platform/ui/Forms.h"
#include "platform/ui/KeyboardRules.h"
#include "publisher/core/analysis/AttemptGrid.h"
#include "publisher/core/analysis/ReportExport.h"
#include "publisher/core/analysis/ReportPrinting.h"
#include "publisher/ui/ColumnFit.h"
#include "shell/core/Progress.h"

#include <QAbstractTableModel>
#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

namespace qz {

namespace {

// Pixel height of each preview row, set as the vertical header's default section size.
constexpr int kRowHeight = 16;
// Interval of the stale timer; since the first tick after a change only arms it, the compile comes
// about two intervals after the latest change.
constexpr int kTimerMs = 1000;

// The compiled report as the preview shows it: headings above, cells made
// when they are painted. Each question column is headed as the attempt grid
// heads it, so the preview reads as the grid it copies.
class ReportGridModel final : public QAbstractTableModel {
public:
  // Keeps a reference to the dialog's grid_, not a copy, so it sees each compile's new contents
  // but only after reload tells the view.
  explicit ReportGridModel(const ReportGrid& grid, QObject* parent)
      : QAbstractTableModel(parent), grid_(grid) {}
  // An empty reset is enough: with nothing cached here, it makes the view ask again for counts,
  // cells and headings from the replaced grid.
  void reload() {
    beginResetModel();
    endResetModel();
  }
  int rowCount(const QModelIndex& parent) const override {
    return parent.isValid() ? 0 : grid_.rowCount();
  }
  int columnCount(const QModelIndex& parent) const override {
    // A report of no columns keeps one empty one.
    return parent.isValid() ? 0 : std::max(grid_.columnCount(), 1);
  }
  QVariant data(const QModelIndex& index, int role) const override {
    if (role != Qt::DisplayRole && role != Qt::AccessibleTextRole)
      return {};
    // The filler column that columnCount adds to an empty report shows empty text.
    if (index.column() >= grid_.columnCount())
      return QString();
    return toQtDisplay(grid_.cell(index.row(), index.column()));
  }
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
    if (orientation != Qt::Horizontal ||
        (role != Qt::DisplayRole && role != Qt::AccessibleTextRole))
      return {};
    if (section >= grid_.columnCount())
      return QString();
    // A column with question 0 takes its heading from the report's columns; for a question, say 3,
    // screen readers get "Question 3" and the screen gets questionColumnHeader(3).
    const int question = grid_.columnCells(section).question;
    if (question == 0)
      return toQtDisplay(grid_.columns()[std::size_t(section)].heading);
    if (role == Qt::AccessibleTextRole)
      return QStringLiteral("Question %1").arg(question);
    return QString::fromStdString(questionColumnHeader(question));
  }

private:
  const ReportGrid& grid_;
};

// An ampersand in the text marks the button's keyboard mnemonic, as in "&Printer".
QRadioButton* radio(const char* text, QWidget* parent) {
  return new QRadioButton(QString::fromLatin1(text), parent);
}

} // namespace

// Builds the controls, wires each to options_, then restores the stored options and compiles once,
// so the preview is filled on opening; gridOrder and statLabels are kept for compiling and
// printing.
ReportFrm::ReportFrm(const AnswerSet& set, std::vector<int> gridOrder,
                     std::array<std::string, 7> statLabels, QWidget* parent)
    : QDialog(parent), set_(set), gridOrder_(std::move(gridOrder)),
      statLabels_(std::move(statLabels)) {
  setWindowTitle(QStringLiteral("Report"));

  auto* sendTo = new QGroupBox(QStringLiteral("Send report to"), this);
  auto* sendLayout = new QVBoxLayout(sendTo);
  const char* const destinations[] = {"&Printer", "File (&CSV)", "File (&Tab sep)"};
  // The index is the ReportDestination value: 0 printer, 1 CSV, 2 tab-separated; these radios, the
  // only ones in sendTo, are exclusive as siblings.
  for (std::size_t i = 0; i < destination_.size(); ++i) {
    destination_[i] = radio(destinations[i], sendTo);
    sendLayout->addWidget(destination_[i]);
    // showOptions runs before compile so the controls show options_ as chooseDestination left it.
    connect(destination_[i], &QRadioButton::clicked, this, [this, i] {
      options_.chooseDestination(ReportDestination(i));
      showOptions();
      compile();
    });
  }

  auto* includeBox = new QGroupBox(QStringLiteral("Include in report"), this);
  auto* includeLayout = new QVBoxLayout(includeBox);
  const char* const includes[] = {
      "Name", "Time test started",     "Percentage score",   "Questions attempted",
      "Rank", "Per-question analysis", "Summary information"};
  for (std::size_t i = 0; i < include_.size(); ++i) {
    include_[i] = new QCheckBox(QString::fromLatin1(includes[i]), includeBox);
    includeLayout->addWidget(include_[i]);
    // Only marks the preview stale; the compile follows from the timer or from Print.
    connect(include_[i], &QCheckBox::clicked, this, [this, i](bool ticked) {
      options_.setIncluded(int(i), ticked);
      showOptions();
      markStale();
    });
  }

  auto* sortBox = new QGroupBox(QStringLiteral("Sort report"), this);
  auto* sortLayout = new QVBoxLayout(sortBox);
  // The sort and direction radios share the sortBox parent, so these two groups keep each set
  // exclusive on its own; without them all six would form one set.
  auto* sortGroup = new QButtonGroup(sortBox);
  const char* const sorts[] = {"By name", "By time started", "By score", "Unsorted"};
  for (std::size_t i = 0; i < sort_.size(); ++i) {
    sort_[i] = radio(sorts[i], sortBox);
    sortGroup->addButton(sort_[i]);
    sortLayout->addWidget(sort_[i]);
    connect(sort_[i], &QRadioButton::clicked, this, [this, i] {
      options_.chooseSort(ReportSort(i));
      showOptions();
      markStale();
    });
  }
  auto* directionGroup = new QButtonGroup(sortBox);
  const char* const directions[] = {"&Ascending", "&Descending"};
  for (std::size_t i = 0; i < direction_.size(); ++i) {
    direction_[i] = radio(directions[i], sortBox);
    directionGroup->addButton(direction_[i]);
    sortLayout->addWidget(direction_[i]);
    connect(direction_[i], &QRadioButton::clicked, this, [this, i] {
      options_.chooseDescending(i == 1);
      showOptions();
      markStale();
    });
  }

  model_ = new ReportGridModel(grid_, this);
  view_ = new QTableView(this);
  view_->setModel(model_);
  view_->verticalHeader()->hide();
  view_->verticalHeader()->setDefaultSectionSize(kRowHeight);
  view_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  view_->setAccessibleName(QStringLiteral("Report"));
  // Hidden until compile shows it when options_.showsGrid() holds.
  view_->hide();

  changeLabel_ = new QLabel(QStringLiteral("Changes made to report specification"), this);
  changeLabel_->hide();
  summaryOnly_ = new QLabel(
      QStringLiteral("You have chosen to only include summary information in the report"), this);
  summaryOnly_->setWordWrap(true);
  summaryOnly_->hide();
  // Visible only until the first compile, which hides it.
  compiling_ = new QLabel(QStringLiteral("Compiling report..."), this);

  const char* const outputs[] = {"Print", "Cancel", "Done"};
  auto* buttons = new QHBoxLayout;
  for (std::size_t i = 0; i < outputs_.size(); ++i) {
    outputs_[i] = new QPushButton(QString::fromLatin1(outputs[i]), this);
    buttons->addWidget(outputs_[i]);
  }
  outputs_[0]->setDefault(true);
  // Kept off until compile or markStale finds at least one part included.
  outputs_[0]->setEnabled(false);
  connect(outputs_[0], &QPushButton::clicked, this, [this] { output(); });
  connect(outputs_[1], &QPushButton::clicked, this, [this] { reject(); });
  connect(outputs_[2], &QPushButton::clicked, this, [this] { doneClicked(); });

  timer_ = new QTimer(this);
  timer_->setInterval(kTimerMs);
  connect(timer_, &QTimer::timeout, this, [this] { timerTick(); });
  // A report left stale keeps no busy pointer once the window has gone.
  connect(this, &QDialog::finished, this, [this] {
    timer_->stop();
    stalePointer_.reset();
  });

  auto* layout = new QGridLayout(this);
  layout->addWidget(sendTo, 0, 0);
  layout->addWidget(includeBox, 0, 1, 2, 1);
  layout->addWidget(sortBox, 1, 0);
  layout->addWidget(changeLabel_, 2, 0, 1, 2);
  layout->addWidget(summaryOnly_, 3, 0, 1, 2);
  layout->addWidget(compiling_, 4, 0, 1, 2);
  layout->addWidget(view_, 5, 0, 1, 2);
  layout->setRowStretch(5, 1);
  layout->addLayout(buttons, 6, 0, 1, 2);
  // Down the left column, then the right one.
  tabInOrder({destination_[0], destination_[1], destination_[2], sort_[0], sort_[1], sort_[2],
              sort_[3], direction_[0], direction_[1], include_[0]});

  loadForm(*this, QStringLiteral("ReportFrm"), Placement::Kept, Border::Sizable);

  // An empty stored setting leaves options_ as constructed.
  const std::string stored = storedReportSetting();
  if (!stored.empty())
    options_ = ReportOptions::fromSetting(stored);
  showOptions();
  compile();
}

ReportFrm::~ReportFrm() = default;

void ReportFrm::showModal(const AnswerSet& set, std::vector<int> gridOrder,
                          std::array<std::string, 7> statLabels, QWidget* parent) {
  // Outside the Publisher role no dialog is built or shown.
  if (!isPublish())
    return;
  ReportFrm window(set, std::move(gridOrder), std::move(statLabels), parent);
  runModal(window);
}

// Sets every control from options_ with its signals blocked, so setting a box here never feeds
// back into options_; the Print button's caption also comes from options_.
void ReportFrm::showOptions() {
  for (std::size_t i = 0; i < destination_.size(); ++i) {
    const QSignalBlocker quiet(destination_[i]);
    destination_[i]->setChecked(int(options_.destination()) == int(i));
  }
  for (std::size_t i = 0; i < include_.size(); ++i) {
    const QSignalBlocker quiet(include_[i]);
    include_[i]->setChecked(options_.included(int(i)));
    include_[i]->setEnabled(options_.includeEnabled(int(i)));
  }
  for (std::size_t i = 0; i < sort_.size(); ++i) {
    const QSignalBlocker quiet(sort_[i]);
    sort_[i]->setChecked(int(options_.sort()) == int(i));
    sort_[i]->setEnabled(options_.sortEnabled(ReportSort(i)));
  }
  for (std::size_t i = 0; i < direction_.size(); ++i) {
    const QSignalBlocker quiet(direction_[i]);
    direction_[i]->setChecked(options_.descending() == (i == 1));
    direction_[i]->setEnabled(options_.directionEnabled());
  }
  outputs_[0]->setText(QString::fromLatin1(options_.outputCaption().c_str()));
}

void ReportFrm::markStale() {
  // Clearing the tag and restarting the timer pushes the compile back by a full cycle on each
  // further change.
  timerTag_.clear();
  timer_->start();
  QPalette grey = view_->palette();
  // Greyed as inactive caption text, until it is compiled again.
  grey.setColor(QPalette::Text, palette().color(QPalette::Disabled, QPalette::Text));
  view_->setPalette(grey);
  // The button stays live: a click before the timer compiles at once and
  // then prints or exports, as the busy pointer promises.
  outputs_[0]->setEnabled(options_.includeMask() > 0);
  changeLabel_->show();
  // The busy pointer is taken once per stale spell; compile or closing the dialog releases it.
  if (!stalePointer_)
    stalePointer_.emplace(PointerShape::Busy);
}

void ReportFrm::timerTick() {
  // The first tick after markStale only sets the tag and the second compiles: a change at 0 s
  // gives "GO" at 1 s and a compile at 2 s, but a further change at 1.5 s clears the tag, and the
  // compile comes at 3.5 s.
  if (timerTag_.compare(QStringLiteral("GO"), Qt::CaseInsensitive) != 0) {
    timerTag_ = QStringLiteral("GO");
    return;
  }
  PointerScope busy(PointerShape::Busy);
  compile();
  timer_->stop();
}

void ReportFrm::compile() {
  // Replaces grid_ outright, so the model's reference sees the new report once reload has run.
  grid_ = compileReport(set_, gridOrder_, options_);
  static_cast<ReportGridModel*>(model_)->reload();
  // Each column is sized from its set pixel width and its longest cell's text.
  for (int c = 0; c < grid_.columnCount(); ++c)
    view_->setColumnWidth(c,
                          fittedColumnWidth(*view_, c, grid_.columns()[std::size_t(c)].widthPixels,
                                            toQtDisplay(grid_.longestCell(c))));
  outputs_[0]->setEnabled(options_.includeMask() > 0);
  view_->setVisible(options_.showsGrid());
  summaryOnly_->setVisible(options_.onlySummary());
  compiling_->hide();
  // Puts back the normal palette that markStale greyed.
  view_->setPalette(palette());
  changeLabel_->hide();
  // Ends the stale spell's busy pointer.
  stalePointer_.reset();
}

void ReportFrm::output() {
  // Printing and exporting reports is the Publisher's alone.
  if (!isPublish())
    return;
  // A running timer means the preview is stale; compiling now makes the output match the current
  // options.
  if (timer_->isActive()) {
    timer_->stop();
    PointerScope busy(PointerShape::Busy);
    compile();
  }
  if (options_.destination() == ReportDestination::Printer)
    printReport();
  else
    exportReport();
}

void ReportFrm::exportReport() {
  const ReportDestination destination = options_.destination();
  FileDialogRequest request;
  request.filter = exportFilter(destination);
  request.fileName = exportFileName(destination);
  request.initialFolder = folderOf(set_.path);
  // CSV files get "csv"; tab-separated ones get "txt".
  request.defaultExtension = destination == ReportDestination::Csv ? "csv" : "txt";
  request.overwritePrompt = true;
  const std::optional<std::string> path = commonDialog().saveFile(request);
  // No path or an empty one means the dialog was cancelled, and nothing is written.
  if (!path || path->empty())
    return;
  Outcome written;
  {
    PointerScope busy(PointerShape::Busy);
    written = writeReportExport(*path, grid_, destination);
  }
  // A failed write is reported through tell with the outcome's problem; the dialog stays open.
  if (!written.ok())
    tell(*written.problem);
}

void ReportFrm::printReport() {
  ReportPrintRequest request;
  request.grid = &grid_;
  request.showsGrid = options_.showsGrid();
  // The summary prints only when it is both ticked and enabled for the current options.
  request.summary = options_.included(IncludeSummary) && options_.includeEnabled(IncludeSummary);
  request.statLabels = statLabels_;
  // Asked before the progress window shows, where no printer is.
  std::unique_ptr<PrintTarget> page = openPrintJob("Report");
  if (!page)
    return;
  Outcome printed;
  {
    // The window stays where it is; the progress window shows above it.
    PointerScope busy(PointerShape::Busy);
    std::unique_ptr<ProgressSink> progress = openProgress();
    printed = qz::printReport(*page, request, progress.get());
  }
  if (!printed.ok())
    tell(*printed.problem);
}

void ReportFrm::doneClicked() {
  // Options are stored only here; Cancel leaves the stored setting as it was for the next opening.
  storeReportSetting(options_.setting());
  accept();
}

} // namespace qz
