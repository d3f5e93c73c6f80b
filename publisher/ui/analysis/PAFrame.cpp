/*
 * Builds the answer-file details panel, which has three tabs. The whole-test tab shows statistics
 * and the attempt grid. The per-student tab has a learner chooser and a grid of per-question rows.
 * The graph tab has a picture and buttons. showAnswers fills them all from documents_. loadSource
 * puts a matching question file into documents_.sourceTest, which adds columns to the learner grid
 * and enables the question menu. Finding the test, the report, drawing, printing and graph windows
 * go through hooks functions, each checked before it is called. Mouse releases and the menu key on
 * the grids reach eventFilter, which sorts attempts or pops up the question menu.
 */
#include "publisher/ui/analysis/PAFrame.h"

#include "model/core/Node.h"
#include "model/core/QuestionFileCodec.h"
#include "model/core/QuestionSet.h"
#include "model/ui/ImagePicture.h"
#include "model/ui/QuestionSetActions.h"
#include "platform/core/Cp1252.h"
#include "platform/core/Error.h"
#include "platform/core/Messages.h"
#include "platform/core/Pointer.h"
#include "platform/core/PrintJob.h"
#include "platform/core/Problem.h"
#include "platform/ui/KeyClick.h"
#include "publisher/core/QuestionMenu.h"
#include "publisher/core/ScreenPrints.h"
#include "publisher/core/analysis/AnswerReading.h"
#include "publisher/core/analysis/GraphPrinting.h"
#include "publisher/ui/ColumnFit.h"
#include "publisher/ui/FindQisFrm.h"
#include "publisher/ui/analysis/AttemptGridModel.h"
#include "publisher/ui/analysis/LearnerGridModel.h"
#include "publisher/ui/analysis/LearnerListModel.h"

#include <QCheckBox>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListView>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>
#include <exception>
#include <filesystem>
#include <limits>

namespace qz {

namespace {

// Row height in pixels, and the base size for the grids' headings and icons (icons are 2 pixels
// smaller).
constexpr int kCell = 16;
// The learner list's narrowest width, in characters: a name and more.
constexpr int kStudentComboCharacters = 24;
const char* const kFrameCaption = "Answer file details";
const char* const kLoadTestText =
    "You will need to load the test file in order to analyse results in context.";
const char* const kRightClickText = "Right-click on a question in order to view or print it.";

// Rows are fixed at kCell high. Headings are not clickable, because sorting is driven from
// eventFilter on mouse release.
QTableView* makeGrid(QWidget* parent, const QString& name) {
  auto* grid = new QTableView(parent);
  grid->setAccessibleName(name);
  grid->verticalHeader()->hide();
  grid->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  grid->verticalHeader()->setMinimumSectionSize(kCell);
  grid->verticalHeader()->setDefaultSectionSize(kCell);
  grid->horizontalHeader()->setMinimumSectionSize(kCell);
  grid->horizontalHeader()->setFixedHeight(kCell + 4);
  grid->horizontalHeader()->setSectionsClickable(false);
  grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
  grid->setSelectionMode(QAbstractItemView::SingleSelection);
  grid->setIconSize(QSize(kCell - 2, kCell - 2));
  grid->setWordWrap(false);
  return grid;
}

// A value shown beside its caption: a screen reader reads the two together,
// since the caption alone says nothing and the value alone says little.
void showValue(QLabel& label, const QString& caption, const QString& value) {
  // The text on screen is the value alone; the accessible name joins the caption and the value
  // with a space.
  label.setText(value);
  label.setAccessibleName(caption + QLatin1Char(' ') + value);
}

// The statistics labels' captions as read aloud: the lowest and highest
// totals share one caption on screen.
QString spokenStatCaption(int index) {
  if (index == StatMin)
    return QStringLiteral("Min:");
  if (index == StatMax)
    return QStringLiteral("Max:");
  return QString::fromLatin1(statCaption(index));
}

const char* const kScoreCaption = "Score:";

// The trailing separator is kept, and a bare name gives an empty folder: "lab/quiz.ans" gives
// "lab/".
std::string folderOf(const std::string& path) {
  const std::size_t slash = path.find_last_of("/\\");
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// The message reads lead, number, ")", a carriage return, then the description: "Error during load
// (7)" followed by the description on the next line. The number is also given to the problem
// itself.
Problem numbered(const std::string& lead, int number, const std::string& description, Icon icon) {
  return problem(lead + std::to_string(number) + ")\r" + description, Buttons::Ok, icon, {},
                 number);
}

} // namespace

PAFrame::PAFrame(PublisherDocuments& documents, QWidget* parent)
    : QGroupBox(QString::fromLatin1(kFrameCaption), parent), documents_(documents) {
  // By default the test is found with FindQisFrm's dialog; the hook can be replaced.
  hooks.findTest = [this](const std::string& folder, const TestIdentity& identity) {
    return FindQisFrm::find(folder, identity, this);
  };

  sourceFrame_ = new QGroupBox(QStringLiteral("Corresponding test file"), this);
  loadSource_ = new QPushButton(QStringLiteral("Load..."), sourceFrame_);
  connect(loadSource_, &QPushButton::clicked, this, [this] { loadSource(); });
  clickOnKeys(*loadSource_, [this] { loadSource_->click(); });
  sourceLabel_ = new QLabel(QString::fromLatin1(kLoadTestText), sourceFrame_);
  sourceLabel_->setWordWrap(true);
  sourceLabel_->setTextFormat(Qt::PlainText);
  auto* sourceLayout = new QHBoxLayout(sourceFrame_);
  sourceLayout->addWidget(loadSource_);
  sourceLayout->addWidget(sourceLabel_, 1);
  // The test-file frame stays hidden until showAnswers.
  sourceFrame_->hide();

  aTab_ = new QTabWidget(this);
  aTab_->addTab(makeWholeTestTab(), QStringLiteral("Whole Test"));
  aTab_->addTab(makeStudentTab(), QStringLiteral("Per Student"));
  aTab_->addTab(makeGraphTab(), QStringLiteral("Graph"));
  connect(aTab_, &QTabWidget::currentChanged, this, &PAFrame::tabChanged);

  questionMenu_ = new QMenu(QStringLiteral("Question"), this);
  menuItems_[0] = questionMenu_->addAction(QStringLiteral("Show Question"));
  menuItems_[1] = questionMenu_->addAction(QStringLiteral("Print Question"));
  // menuItems_[0] is Show and menuItems_[1] is Print; popUpQuestionMenu enables or disables both
  // together.
  connect(menuItems_[0], &QAction::triggered, this, [this] { menuCommand(ScreenCommand::Show); });
  connect(menuItems_[1], &QAction::triggered, this, [this] { menuCommand(ScreenCommand::Print); });

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(sourceFrame_);
  layout->addWidget(aTab_, 1);
}

// Graph windows may have no parent, so they are deleted here. QPointer gives null for a window
// already deleted (one closed with WA_DeleteOnClose), and deleting null does nothing.
PAFrame::~PAFrame() {
  for (auto& [path, window] : graphWindows_)
    delete window.data();
}

QWidget* PAFrame::makeWholeTestTab() {
  auto* page = new QWidget(aTab_);
  auto* stats = new QGridLayout();
  // Two rows of captions and labels: mean, median, SD; n, min-max, out of.
  const int places[kStatLabelCount][2] = {{0, 0}, {0, 1}, {0, 2}, {1, 0}, {1, 1}, {1, 1}, {1, 2}};
  std::array<QHBoxLayout*, 6> cells{};
  for (int i = 0; i < kStatLabelCount; ++i) {
    auto* label = new QLabel(page);
    label->setTextFormat(Qt::PlainText);
    showValue(*label, spokenStatCaption(i), QStringLiteral("-"));
    statLabels_[std::size_t(i)] = label;
    // The cell index is row*3+column, so {1,2} is cell 5. The six cells hold the seven labels.
    const int cell = places[i][0] * 3 + places[i][1];
    if (!cells[std::size_t(cell)]) {
      cells[std::size_t(cell)] = new QHBoxLayout();
      cells[std::size_t(cell)]->addWidget(new QLabel(QString::fromLatin1(statCaption(i)), page));
      stats->addLayout(cells[std::size_t(cell)], places[i][0], places[i][1]);
    } else {
      cells[std::size_t(cell)]->addWidget(new QLabel(QStringLiteral("-"), page));
    }
    cells[std::size_t(cell)]->addWidget(label);
    cells[std::size_t(cell)]->addStretch();
  }

  testGrid_ = makeGrid(page, QStringLiteral("Attempts"));
  testModel_ = new AttemptGridModel(testGrid_);
  testGrid_->setModel(testModel_);
  // Three filters: the viewport for releases on cells, the header's viewport for releases on
  // headings, and the grid itself for the menu key.
  testGrid_->viewport()->installEventFilter(this);
  testGrid_->horizontalHeader()->viewport()->installEventFilter(this);
  testGrid_->installEventFilter(this);
  // Space or Return on a cell of a fixed column sorts by it, as a click on
  // its heading does.
  clickOnKeys(*testGrid_, [this] {
    const int column = testGrid_->currentIndex().column();
    // Only the fixed columns sort; the question columns give Space/Return nothing to do.
    if (column >= 0 && column < kFixedAttemptColumns)
      testGridHeaderReleased(Qt::LeftButton, column);
  });

  auto* report = new QPushButton(QStringLiteral("Report..."), page);
  displayButtons_[ReportButton] = report;
  // The report button is enabled by showAnswers, and only when a showReport hook exists.
  report->setEnabled(false);

  auto* layout = new QVBoxLayout(page);
  layout->addLayout(stats);
  layout->addWidget(testGrid_, 1);
  layout->addWidget(report, 0, Qt::AlignRight);
  return page;
}

QWidget* PAFrame::makeStudentTab() {
  auto* page = new QWidget(aTab_);
  studentCombo_ = new QComboBox(page);
  studentCombo_->setAccessibleName(QStringLiteral("Student"));
  studentList_ = new LearnerListModel(studentCombo_);
  studentCombo_->setModel(studentList_);
  // A class of tens of thousands: the list's width comes from the layout
  // and a minimum in characters, and its rows all take the first one's
  // height, so that showing the list measures no name.
  studentCombo_->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  studentCombo_->setMinimumContentsLength(kStudentComboCharacters);
  if (auto* rows = qobject_cast<QListView*>(studentCombo_->view()))
    rows->setUniformItemSizes(true);
  // filling_ keeps a refill, which resets the model and sets the index to -1, from calling
  // showStudent.
  connect(studentCombo_, &QComboBox::currentIndexChanged, this, [this] {
    if (!filling_)
      showStudent();
  });
  longStudent_ = new QCheckBox(QStringLiteral("Include date and time"), page);
  // Entries stay one per attempt in attempt order with or without date and time, so the same row
  // is the same learner. It is chosen again outside filling_, which shows that learner again.
  connect(longStudent_, &QCheckBox::toggled, this, [this] {
    const int chosen = studentCombo_->currentIndex();
    fillStudentCombo();
    if (chosen >= 0 && chosen < studentCombo_->count())
      studentCombo_->setCurrentIndex(chosen);
  });
  studentScore_ = new QLabel(page);
  studentScore_->setTextFormat(Qt::PlainText);
  studentScore_->setAccessibleName(QString::fromLatin1(kScoreCaption));
  studentScore_->hide();
  studentGrid_ = makeGrid(page, QStringLiteral("Answers of the student"));
  studentModel_ = new LearnerGridModel(studentGrid_);
  studentGrid_->setModel(studentModel_);
  studentGrid_->horizontalHeader()->setStretchLastSection(true);
  studentGrid_->viewport()->installEventFilter(this);
  studentGrid_->installEventFilter(this);
  // The grid stays hidden until showStudent. The prompt and the grid share the stretch, but only
  // one of them is shown at a time.
  studentGrid_->hide();
  // Until a learner is chosen the page says what to do, under the chooser.
  studentPrompt_ = new QLabel(
      QStringLiteral("Choose a student above to see each of their answers and its mark."), page);
  studentPrompt_->setWordWrap(true);

  // The "&" makes Alt+T a shortcut, and the buddy passes the focus to the chooser.
  auto* chooserLabel = new QLabel(QStringLiteral("S&tudent:"), page);
  chooserLabel->setBuddy(studentCombo_);
  auto* top = new QHBoxLayout();
  top->addWidget(chooserLabel);
  top->addWidget(studentCombo_, 1);
  top->addWidget(longStudent_);
  auto* layout = new QVBoxLayout(page);
  layout->addLayout(top);
  layout->addWidget(studentScore_);
  layout->addWidget(studentGrid_, 1);
  layout->addWidget(studentPrompt_, 1, Qt::AlignTop);
  return page;
}

QWidget* PAFrame::makeGraphTab() {
  auto* page = new QWidget(aTab_);
  graphPicture_ = new QLabel(page);
  graphPicture_->setAccessibleName(QStringLiteral("Score graph"));
  graphPicture_->setMinimumSize(200, 150);
  graphPicture_->setAlignment(Qt::AlignCenter);
  auto* buttons = new QHBoxLayout();
  buttons->addStretch();
  // The Report button is made in the whole-test tab, so that tab must be built first for the loop
  // below to connect all three buttons.
  const std::pair<int, const char*> captions[] = {{PrintButton, "Print"},
                                                  {PopOutButton, "Pop Out"}};
  for (const auto& [index, caption] : captions) {
    auto* button = new QPushButton(QString::fromLatin1(caption), page);
    displayButtons_[std::size_t(index)] = button;
    buttons->addWidget(button);
  }
  for (int index : {PrintButton, PopOutButton, ReportButton}) {
    QPushButton* button = displayButtons_[std::size_t(index)];
    connect(button, &QPushButton::clicked, this, [this, index] { testDisplay(index); });
    clickOnKeys(*button, [button] { button->click(); });
  }
  auto* layout = new QVBoxLayout(page);
  layout->addWidget(graphPicture_, 1);
  layout->addLayout(buttons);
  return page;
}

void PAFrame::showAnswers(const AnswerStatistics& statistics) {
  const AnswerSet& set = documents_.answerSet;
  // turningBack_ makes tabChanged ignore this switch, so no graph is drawn and no check is made.
  turningBack_ = true;
  aTab_->setCurrentIndex(WholeTestTab);
  turningBack_ = false;
  shownTab_ = WholeTestTab;
  for (int i = 0; i < kStatLabelCount; ++i)
    showValue(*statLabels_[std::size_t(i)], spokenStatCaption(i),
              toQtDisplay(statistics.statLabels[std::size_t(i)]));
  // The model gets the answers before prepareTestGrid, which measures the model's columns and
  // rows.
  testModel_->setAnswers(&set);
  prepareTestGrid();
  fillStudentCombo();
  fillTestGrid(std::nullopt);
  // The old graph is removed; the graph is drawn again when the graph tab is next chosen.
  graphPicture_->clear();
  graphPicture_->setAccessibleDescription({});
  loadSource_->setEnabled(true);
  sourceLabel_->setText(QString::fromLatin1(kLoadTestText));
  studentGrid_->hide();
  studentScore_->hide();
  studentPrompt_->show();
  sourceFrame_->show();
  displayButtons_[ReportButton]->setEnabled(bool(hooks.showReport));
  setTitle(QString::fromLatin1(kFrameCaption) + QStringLiteral(" (") + toQtDisplay(set.hName) +
           QStringLiteral(")"));
}

void PAFrame::prepareTestGrid() {
  QHeaderView* header = testGrid_->horizontalHeader();
  // The grid hears of the new widths once, at the end: told of each
  // section as it is resized, it lays itself out and repaints again from
  // that column on, after the panel has first painted.
  const QSignalBlocker widthsAtOnce(header);
  header->setDefaultSectionSize(kCell);
  // These are the designed widths of the fixed columns. Only the number columns marked true in
  // fitted may grow beyond them.
  const int widths[kFixedAttemptColumns] = {32, 132, 96, 32, 32, 32};
  // The number columns are as designed unless their heading or their widest
  // value needs more. The grid measures the rows it would show first, with
  // their pictures; the longest text of all is measured too.
  const bool fitted[kFixedAttemptColumns] = {true, false, false, true, true, true};
  // sizeHintForColumn is protected in QTableView but public in QAbstractItemView, so the call goes
  // through the base.
  auto* view = static_cast<QAbstractItemView*>(testGrid_);
  // Only the rows the grid shows first are measured: one not shown yet
  // would otherwise measure its first thousand, a class of them.
  header->setResizeContentsPrecision(
      std::max(1, testGrid_->viewport()->height() /
                          std::max(1, testGrid_->verticalHeader()->defaultSectionSize()) +
                      1));
  // A fitted column takes the larger of the fitted width, which is at least the designed width,
  // and the view's hint. The view's hint sees only the first rows, through the precision set
  // above. For example, a 320-pixel viewport with 16-pixel rows measures 21 rows.
  for (int c = 0; c < kFixedAttemptColumns && c < testModel_->columnCount(); ++c) {
    int width = widths[c];
    if (fitted[c])
      width = std::max(fittedColumnWidth(*testGrid_, c, width,
                                         toQtDisplay(longestAttemptCell(documents_.answerSet, c))),
                       view->sizeHintForColumn(c));
    header->resizeSection(c, width);
  }
  // The layout is done once, with all the new widths in place.
  testGrid_->doItemsLayout();
}

void PAFrame::fillTestGrid(std::optional<int> column) {
  const AnswerSet& set = documents_.answerSet;
  // Sorting needs a fixed column and at least one attempt. sortTag_.take gives the direction for
  // that column. Any other request, a column of -1 included, shows the order with no sort column.
  if (column && *column >= 0 && *column < kFixedAttemptColumns && set.attemptCount() > 0) {
    const bool down = sortTag_.take(*column);
    testModel_->setOrder(attemptOrder(set, *column, down));
  } else {
    testModel_->setOrder(attemptOrder(set, std::nullopt, true));
  }
}

void PAFrame::fillStudentCombo() {
  filling_ = true;
  studentList_->setEntries(learnerListEntries(documents_.answerSet, longStudent_->isChecked()));
  // An index of -1 leaves no learner chosen, and filling_ keeps that from showing one.
  studentCombo_->setCurrentIndex(-1);
  filling_ = false;
}

void PAFrame::showStudent() {
  const int entry = studentCombo_->currentIndex();
  if (entry < 0)
    return;
  const AnswerSet& set = documents_.answerSet;
  // The attempt comes from the entry's UserRole data (row + 1) and is checked against the set's
  // attempt count.
  const int attempt = studentCombo_->itemData(entry).toInt();
  if (attempt < 1 || attempt > set.attemptCount())
    return;
  PointerScope busy(PointerShape::Busy);
  const QuestionSet* source = documents_.sourceTest.get();
  std::vector<LearnerRow> rows = learnerRows(set, attempt, source);
  std::vector<QImage> pictures;
  // Small pictures are collected only with the test. A screen whose small picture is not an
  // ImagePicture gets a null image, which the model shows as no picture.
  if (source) {
    for (const LearnerRow& row : rows) {
      const auto* image =
          dynamic_cast<const ImagePicture*>(source->nodes.item(row.question)->smallPict.get());
      pictures.push_back(image ? image->image() : QImage());
    }
  }
  // Each column as wide as its longest text needs (the designed width at
  // least); a description no wider than most of the grid, its whole text
  // in the cell's tooltip. The last column takes what is left.
  std::vector<QString> longest(6);
  // The longest text of each column is kept by measured width, not by character count. The mark's
  // column follows the model's layout: column 3 with the test, 2 without it.
  for (const LearnerRow& row : rows) {
    const auto keep = [&](int column, const std::string& text) {
      const QString shown = toQtDisplay(text);
      QString& widest = longest[std::size_t(column)];
      if (cellTextWidth(*studentGrid_, shown) > cellTextWidth(*studentGrid_, widest))
        widest = shown;
    };
    keep(0, row.label);
    keep(source ? 3 : 2, row.mark);
    if (source)
      keep(4, row.answer);
  }
  studentModel_->setRows(std::move(rows), source != nullptr, std::move(pictures));
  QHeaderView* header = studentGrid_->horizontalHeader();
  // Without the test, the widths cover label, picture and mark, and the answer column stretches.
  // With it, the chosen column stretches.
  const std::vector<int> widths =
      source ? std::vector<int>{80, 16, 16, 32, 32} : std::vector<int>{32, 16, 32};
  const int room = studentGrid_->parentWidget()->width();
  // The widest is three fifths of the parent's width, at least 80: a 500-pixel panel gives 300.
  // Before the parent has a width, there is no limit.
  const int widest = room > 0 ? std::max(80, room * 3 / 5) : std::numeric_limits<int>::max();
  for (std::size_t c = 0; c < widths.size(); ++c) {
    int width = fittedColumnWidth(*studentGrid_, int(c), widths[c], longest[c]);
    // Only the description is capped: a fitted 450 becomes 300 in that panel, and the whole text
    // stays in its tooltip.
    if (c == 0)
      width = std::min(width, std::max(widths[c], widest));
    header->resizeSection(int(c), width);
  }
  studentPrompt_->hide();
  studentGrid_->show();
  showValue(*studentScore_, QString::fromLatin1(kScoreCaption),
            toQtDisplay(learnerScoreText(set, attempt)));
  studentScore_->show();
}

void PAFrame::loadSource() {
  const AnswerSet& set = documents_.answerSet;
  // With no answer file loaded there is no folder to look in, so nothing happens.
  if (set.path.empty())
    return;
  QuestionSetRef test;
  bool accepted = false;
  try {
    const std::string path =
        hooks.findTest
            ? hooks.findTest(folderOf(set.path),
                             TestIdentity{set.jUIDCreated, set.jUIDModified, set.jUIDPublished})
            : std::string();
    if (!path.empty()) {
      test = std::make_shared<QuestionSet>();
      const ReadReport report = readQuestionSetShown(*test, path, ReadPurpose::Publisher);
      if (!report.ok) {
        tellInOrder(report.problems);
      } else {
        rememberGoodQuestionFile(path);
        // The file read must have the answer set's identity. Otherwise it is refused with a
        // message, and it is disposed below.
        if (test->jUIDs() == set.testIdentity()) {
          documents_.sourceTest = test;
          accepted = true;
          // A learner already shown is shown again, to gain the test's columns and pictures.
          if (studentCombo_->currentIndex() >= 0)
            showStudent();
        } else {
          msgBox("That was not the question file\r\ncorresponding to these answers.", Buttons::Ok,
                 Icon::Exclamation);
        }
      }
    }
  } catch (const Error& e) {
    tell(numbered("Error during load (", e.number(), e.description(), Icon::Critical));
  } catch (const std::exception& e) {
    tell(numbered("Error during load (", 0, e.what(), Icon::Critical));
  }
  // After a rejected or failed read, the loaded set is disposed and documents_.sourceTest keeps
  // its previous value.
  if (accepted) {
    loadSource_->setEnabled(false);
    sourceLabel_->setText(QString::fromLatin1(kRightClickText));
    documents_.sourceTest->secure();
  } else if (test) {
    disposeQuestionSet(test.get());
  }
}

void PAFrame::testDisplay(int index) {
  switch (index) {
  case PrintButton:
    printGraph();
    break;
  case PopOutButton:
    popOutGraph();
    break;
  case ReportButton:
    if (hooks.showReport) {
      PointerScope busy(PointerShape::Busy);
      hooks.showReport();
    }
    break;
  default:
    break;
  }
}

void PAFrame::printGraph() {
  try {
    // A null job ends the print without a message. A failure, checked both before drawing and
    // after endDoc, is raised as an Error so it is reported like any other.
    std::unique_ptr<PrintTarget> job = openPrintJob("Score graph");
    if (!job)
      return;
    if (job->failed())
      throw Error(err::printerError, errorDescription(err::printerError));
    if (hooks.drawGraphPage)
      hooks.drawGraphPage(*job, documents_.answerStatistics.sortedTotals,
                          documents_.answerSet.bestSum);
    job->endDoc();
    if (job->failed())
      throw Error(err::printerError, errorDescription(err::printerError));
  } catch (const Error& e) {
    tell(graphTabPrintProblem(e.number(), e.description()));
  } catch (const std::exception& e) {
    tell(graphTabPrintProblem(0, e.what()));
  }
}

namespace {

// A popped-out graph's caption: the test's name and, in brackets, the answer
// file with the folder it lies in ("Quiz (lab/quiz.ans)"), so that two files
// of one test are told apart.
std::string graphCaption(const std::string& testName, const std::string& answerFile) {
  // A file with no folder part gives "Quiz (quiz.ans)".
  const std::filesystem::path file(answerFile);
  const std::string folder = file.parent_path().filename().string();
  return testName + " (" + (folder.empty() ? "" : folder + "/") + file.filename().string() + ")";
}

// Puts a window that has just shown to the right of one already open, or,
// where the screen has no room there, a step down and across from it.
void placeBeside(QWidget& window, const QWidget& first) {
  const QRect taken = first.frameGeometry();
  // By default the new window goes 8 pixels to the right of the first window's frame, level with
  // its top.
  QPoint at(taken.right() + 1 + 8, taken.top());
  if (const QScreen* screen = first.screen()) {
    const QRect room = screen->availableGeometry();
    // No room to the right: the next step down and across instead.
    if (at.x() + window.frameGeometry().width() > room.right())
      at = taken.topLeft() + QPoint(32, 32);
  }
  window.move(at);
}

} // namespace

void PAFrame::popOutGraph() {
  const AnswerSet& set = documents_.answerSet;
  if (set.path.empty())
    return;
  // A window already open beside which a new one goes.
  QWidget* beside = nullptr;
  // If several windows of other files are visible, the last one found in the map's order is used.
  for (const auto& [path, open] : graphWindows_)
    if (open && open->isVisible() && path != set.path)
      beside = open;
  // operator[] adds an empty entry for a new file. An empty entry, or one whose window was
  // deleted, counts as fresh.
  QPointer<QWidget>& window = graphWindows_[set.path];
  const bool fresh = !window;
  if (fresh) {
    window = hooks.newGraphWindow ? hooks.newGraphWindow() : nullptr;
    if (!window) {
      // Until a graph window is given, a plain window stands in.
      window = new QWidget(nullptr, Qt::Window);
      window->setAttribute(Qt::WA_DeleteOnClose);
      window->resize(320, 240);
    }
  }
  // Two files of one test are two windows, each titled with its file; an
  // open one takes its file's latest scores.
  const std::string caption = graphCaption(set.hName, set.path);
  // Each call passes the latest totals, so reopening an existing window updates its graph.
  if (hooks.attachGraphWindow)
    hooks.attachGraphWindow(*window, documents_.answerStatistics.sortedTotals, set.bestSum,
                            caption);
  window->setWindowTitle(toQtDisplay(caption));
  window->show();
  // Only a fresh window is placed, after show(); an existing window keeps its place and is raised
  // instead.
  if (fresh && beside)
    placeBeside(*window, *beside);
  if (!fresh) {
    window->raise();
    window->activateWindow();
  }
}

QWidget* PAFrame::graphWindow(const std::string& path) const {
  const auto it = graphWindows_.find(path);
  return it == graphWindows_.end() ? nullptr : it->second.data();
}

// Only a real switch to the graph tab draws anything. Without a positive bestSum, the problem is
// told and the previous tab comes back under turningBack_, so no further check runs.
void PAFrame::tabChanged(int index) {
  if (turningBack_)
    return;
  const int previous = shownTab_;
  shownTab_ = index;
  if (index != GraphTab)
    return;
  const AnswerSet& set = documents_.answerSet;
  if (set.bestSum > 0) {
    if (hooks.drawGraphPicture)
      hooks.drawGraphPicture(*graphPicture_, documents_.answerStatistics.sortedTotals, set.bestSum);
    return;
  }
  tell(cannotGraphProblem());
  turningBack_ = true;
  aTab_->setCurrentIndex(previous);
  turningBack_ = false;
  shownTab_ = previous;
}

void PAFrame::testGridHeaderReleased(Qt::MouseButton button, int column) {
  if (column < kFixedAttemptColumns) {
    // A release away from every heading gives -1, which shows the order with no sort column.
    fillTestGrid(column < 0 ? std::nullopt : std::optional<int>(column));
    return;
  }
  testGridReleased(button, column);
}

void PAFrame::testGridReleased(Qt::MouseButton button, int column) {
  if (button != Qt::RightButton || column < kFixedAttemptColumns)
    return;
  // The question number is the column's distance from ColRank; anything above questionCount opens
  // no menu.
  const int question = column - ColRank;
  if (question > documents_.answerSet.questionCount)
    return;
  const int x = testGrid_->columnViewportPosition(column) + kCell / 2;
  popUpQuestionMenu(question, testGrid_->viewport()->mapToGlobal(QPoint(x, kCell / 2)));
}

void PAFrame::studentGridReleased(Qt::MouseButton button, int row) {
  // The current cell is moved back to column 0 of its row.
  const QModelIndex current = studentGrid_->currentIndex();
  if (current.isValid())
    studentGrid_->setCurrentIndex(studentModel_->index(current.row(), 0));
  if (button != Qt::RightButton)
    return;
  // The tag is reset first, so a release on no row leaves "None" for any later menu command.
  menuTag_ = "None";
  const auto& rows = studentModel_->rows();
  if (documents_.answerSet.questionCount > 0 && row >= 0 && row < int(rows.size())) {
    studentGrid_->setCurrentIndex(studentModel_->index(row, 0));
    const int y = studentGrid_->rowViewportPosition(row) + kCell / 2;
    popUpQuestionMenu(rows[std::size_t(row)].question,
                      studentGrid_->viewport()->mapToGlobal(QPoint(kCell, y)));
  }
}

void PAFrame::popUpQuestionMenu(int question, const QPoint& at) {
  // menuCommand passes this tag to showOrPrintMenuScreen.
  menuTag_ = answerGridMenu(question).tag;
  // Only the screens the test beside the answers really has can be shown.
  const QuestionSet* source = documents_.sourceTest.get();
  // Show and Print need the test beside the answers, and a question from 1 to its node count.
  const bool enabled = source && question >= 1 && question <= source->nodes.count();
  menuItems_[0]->setEnabled(enabled);
  menuItems_[1]->setEnabled(enabled);
  questionMenu_->popup(at);
}

void PAFrame::menuCommand(ScreenCommand command) {
  const Outcome done =
      showOrPrintMenuScreen(command, stage_, menuTag_, nullptr, documents_.sourceTest.get());
  if (done.problem)
    tell(*done.problem);
}

bool PAFrame::eventFilter(QObject* watched, QEvent* event) {
  // The test grid's filters are installed before the student grid exists, so events can arrive
  // while a grid pointer is still null.
  if (!testGrid_ || !studentGrid_)
    return QGroupBox::eventFilter(watched, event);
  QWidget* header = testGrid_->horizontalHeader()->viewport();
  if (event->type() == QEvent::MouseButtonRelease) {
    const auto* mouse = static_cast<QMouseEvent*>(event);
    const QPoint at = mouse->position().toPoint();
    if (watched == header) {
      testGridHeaderReleased(mouse->button(), testGrid_->horizontalHeader()->logicalIndexAt(at));
    } else if (watched == testGrid_->viewport()) {
      testGridReleased(mouse->button(), testGrid_->columnAt(at.x()));
    } else if (watched == studentGrid_->viewport()) {
      studentGridReleased(mouse->button(), studentGrid_->rowAt(at.y()));
    }
    // Returning false lets the view still handle the release, for example to change its selection.
    return false;
  }
  if (event->type() == QEvent::ContextMenu) {
    // The mouse's right button acts on release above; the menu key opens the
    // question menu on the current cell.
    const auto* menu = static_cast<QContextMenuEvent*>(event);
    if (menu->reason() == QContextMenuEvent::Keyboard) {
      if (watched == testGrid_ || watched == testGrid_->viewport())
        testGridReleased(Qt::RightButton, testGrid_->currentIndex().column());
      else if (watched == studentGrid_ || watched == studentGrid_->viewport())
        studentGridReleased(Qt::RightButton, studentGrid_->currentIndex().row());
    }
    // Every context-menu event on the watched objects is consumed, so the views show no menus of
    // their own.
    return true;
  }
  return QGroupBox::eventFilter(watched, event);
}

} // namespace qz
