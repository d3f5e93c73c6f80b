/*
 * Builds and runs the question-set panel: a name box above three tabs, nine buttons dispatched by
 * index, a grid of included screens, a question pop-up menu and the learner-name controls. The
 * include state is documents_.aliveFlags, shared with the rest of the program. The double-click,
 * the menu, Include All and Import Filter write that vector, then redraw the marks and recompute
 * the score summary. showLoadedSet fills the panel from a set and its look. publishTest passes a
 * copy of the flags, the names and dialog callbacks to qz::publishTest. Order matters in the
 * constructor: buttons come before the pages that lay them out, and the Behaviour page before
 * anything using its text boxes.
 */
#include "publisher/ui/publishing/PQFrame.h"

#include "shell/core/Locations.h"

#include "publisher/ui/publishing/FilterActions.h"
#include "publisher/ui/publishing/NameActions.h"

#include "model/core/QuestionSet.h"
#include "platform/core/Cp1252.h"
#include "platform/core/Pointer.h"
#include "platform/core/Problem.h"
#include "platform/ui/KeyClick.h"
#include "platform/ui/KeyboardRules.h"
#include "platform/ui/SpokenTexts.h"
#include "publisher/core/FileLoading.h"
#include "publisher/core/PublisherDocuments.h"
#include "publisher/core/PublisherTabs.h"
#include "publisher/core/ScreenPrints.h"
#include "publisher/core/publishing/AliveFlags.h"
#include "publisher/core/publishing/PublishedTestName.h"
#include "publisher/core/publishing/Publishing.h"
#include "publisher/core/publishing/QuestionList.h"
#include "publisher/core/publishing/ScoreSummary.h"
#include "publisher/ui/publishing/CheckPubFrm.h"

#include <QCheckBox>
#include <QEvent>
#include <QFile>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>
#include <QValidator>

#include <algorithm>

namespace qz {

namespace {

// A path as the file system names it, shown and said.
QString shownPath(const std::string& path) {
  return QFile::decodeName(QByteArray::fromStdString(path));
}

// Time and tries take digits only, however the text arrives.
class CountValidator final : public QValidator {
public:
  CountValidator(std::size_t width, QObject* parent) : QValidator(parent), width_(width) {}
  State validate(QString& input, int&) const override {
    // Any text isCountText refuses for this width is Invalid, so the edit that produced it, typed
    // or pasted, is undone whole. There is no Intermediate state.
    return isCountText(fromQt(input), width_) ? Acceptable : Invalid;
  }

private:
  std::size_t width_;
};

// The include marks of the grid: a tick for an included screen, a cross for
// an excluded one.
QPixmap markPixmap(bool included) {
  // A 12 by 12 transparent picture: the tick is two green strokes meeting at (5,10), the cross two
  // red diagonals.
  QPixmap pixmap(12, 12);
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  painter.setRenderHint(QPainter::Antialiasing);
  if (included) {
    painter.setPen(QPen(QColor(0, 128, 0), 2));
    painter.drawLine(QPointF(2, 6), QPointF(5, 10));
    painter.drawLine(QPointF(5, 10), QPointF(10, 2));
  } else {
    painter.setPen(QPen(QColor(192, 0, 0), 2));
    painter.drawLine(QPointF(2, 2), QPointF(10, 10));
    painter.drawLine(QPointF(10, 2), QPointF(2, 10));
  }
  return pixmap;
}

// The picture shown on both tabs while the panel is locked.
QLabel* makeLockPicture(QWidget* parent) {
  QPixmap pixmap(16, 16);
  pixmap.fill(Qt::transparent);
  {
    // The painter ends when this block closes, before the pixmap is given to the label.
    QPainter painter(&pixmap);
    painter.setPen(QPen(Qt::black, 2));
    painter.drawArc(QRect(4, 1, 8, 9), 0, 180 * 16);
    painter.drawLine(4, 5, 4, 8);
    painter.drawLine(12, 5, 12, 8);
    painter.fillRect(QRect(2, 8, 12, 7), Qt::darkYellow);
  }
  auto* label = new QLabel(parent);
  label->setPixmap(pixmap);
  label->setAccessibleName(QStringLiteral("Locked"));
  label->setToolTip(QStringLiteral("Locked"));
  // Hidden until showLoadedSet shows it for a locked set.
  label->hide();
  return label;
}

// buttons_ and buttonClicked use a button's position in this array as its index, so the index
// names used below must follow this order.
const char* const kButtonCaptions[] = {
    "&Publish...",      "Reapply Defaults", "Include &All", "Impo&rt Filter...", "Print &List",
    "Import &Names...", "Add Name",         "Remove Name",  "&Export Filter..."};

} // namespace

PQFrame::PQFrame(PublisherDocuments& documents, QWidget* parent)
    : QGroupBox(QStringLiteral("Question set"), parent), documents_(documents) {
  for (int i = 0; i < 9; ++i) {
    auto* button = new QPushButton(QString::fromLatin1(kButtonCaptions[i]), this);
    buttons_[std::size_t(i)] = button;
    // Each click reaches buttonClicked with the button's index.
    connect(button, &QPushButton::clicked, this, [this, i] { buttonClicked(i); });
    // A key presses the button, so whoever listens to it hears the key too.
    clickOnKeys(*button, [button] { button->click(); });
    // Mouse releases on each button go to eventFilter, which records them for noteButtonClick.
    button->installEventFilter(this);
  }

  qTab_ = new QTabWidget(this);
  qTab_->setAccessibleName(QStringLiteral("Question set pages"));
  // makeBehaviourTab creates the six header text boxes, so it must run before the name row below
  // uses one of them.
  qTab_->addTab(makeBehaviourTab(), QStringLiteral("Behaviour"));
  qTab_->addTab(makeContentTab(), QStringLiteral("Content"));
  qTab_->addTab(makePublishTab(), QStringLiteral("Publish"));
  connect(qTab_, &QTabWidget::currentChanged, this, &PQFrame::tabChanged);

  auto* layout = new QVBoxLayout(this);
  auto* name = new QHBoxLayout;
  auto* nameLabel = new QLabel(QStringLiteral("Descriptive Name:"), this);
  // The box is announced by its own label, not by the panel's caption.
  nameLabel->setBuddy(headerText_[std::size_t(PanelText::Name)]);
  name->addWidget(nameLabel);
  name->addWidget(headerText_[std::size_t(PanelText::Name)], 1);
  layout->addLayout(name);
  fileNameText_ = new QLabel(this);
  fileNameText_->setTextFormat(Qt::PlainText);
  layout->addWidget(fileNameText_);
  layout->addWidget(qTab_, 1);
  // Tab order is set only once every widget it names exists.
  followTheLayoutByTab();

  questionMenu_ = new QMenu(QStringLiteral("Question"), this);
  const char* const items[] = {
      "Show Question",         "Print Question",         "-",
      "Toggle Selected Cells", "Include Selected Cells", "Exclude Selected Cells"};
  // menuItems_ is indexed like items, separator included, and menuCommand receives the same index.
  for (int i = 0; i < 6; ++i) {
    QAction* action = i == 2 ? questionMenu_->addSeparator()
                             : questionMenu_->addAction(QString::fromLatin1(items[i]));
    menuItems_[std::size_t(i)] = action;
    if (i != 2)
      connect(action, &QAction::triggered, this, [this, i] { menuCommand(i); });
  }
}

void PQFrame::followTheLayoutByTab() {
  // The buttons are made before the pages that show them.
  const auto box = [this](PanelText text) { return headerText(text); };
  tabInOrder({box(PanelText::Name),
              qTab_,
              box(PanelText::TimeLimit),
              box(PanelText::Tries),
              checks_[0],
              checks_[1],
              checks_[2],
              checks_[3],
              checks_[4],
              checks_[5],
              answerCheck_,
              buttons_[ReapplyDefaults],
              aliveGrid_,
              buttons_[IncludeAll],
              buttons_[ImportFilter],
              buttons_[PrintList],
              buttons_[ExportFilter],
              box(PanelText::Marks),
              box(PanelText::LowestScore),
              box(PanelText::HighestScore),
              namesList_,
              nameEntry_,
              buttons_[ImportNames],
              buttons_[AddName],
              buttons_[RemoveName],
              useNames_,
              buttons_[PublishButton]});
}

PQFrame::~PQFrame() {
  // The tabs and the grid go after this panel's own members.
  qTab_->disconnect(this);
  aliveGrid_->disconnect(this);
  aliveGrid_->viewport()->removeEventFilter(this);
  for (QPushButton* button : buttons_)
    button->removeEventFilter(this);
}

QWidget* PQFrame::makeBehaviourTab() {
  auto* page = new QWidget(qTab_);
  for (int i = 0; i < 6; ++i) {
    auto* box = new QLineEdit(this);
    // The boxes are children of the panel, not this page, because they sit in three places: the
    // name row, this page and the Scores group.
    headerText_[std::size_t(i)] = box;
  }
  // These three show computed values and cannot be typed into.
  headerText_[std::size_t(PanelText::Marks)]->setReadOnly(true);
  headerText_[std::size_t(PanelText::LowestScore)]->setReadOnly(true);
  headerText_[std::size_t(PanelText::HighestScore)]->setReadOnly(true);
  QLineEdit* time = headerText_[std::size_t(PanelText::TimeLimit)];
  time->setValidator(new CountValidator(kTimeLimitWidth, time));
  QLineEdit* tries = headerText_[std::size_t(PanelText::Tries)];
  tries->setValidator(new CountValidator(kTriesWidth, tries));

  const char* const checkTexts[] = {"Allow skipping",          "Allow jumping",
                                    "Show where they are",     "Feedback after each question",
                                    "Feedback when reviewing", "Feedback at the end"};
  for (int i = 0; i < 6; ++i)
    checks_[std::size_t(i)] = new QCheckBox(QString::fromLatin1(checkTexts[i]), page);
  answerCheck_ = new QCheckBox(QStringLiteral("Store their answers?"), page);
  suggestion_ = new QLabel(page);
  suggestion_->hide();
  lockPictures_[0] = makeLockPicture(page);

  auto* form = new QFormLayout;
  form->addRow(QStringLiteral("Time (mins):"), time);
  form->addRow(QStringLiteral("Tries:"), tries);
  auto* layout = new QVBoxLayout(page);
  layout->addWidget(lockPictures_[0]);
  layout->addLayout(form);
  layout->addWidget(suggestion_);
  for (QCheckBox* box : checks_)
    layout->addWidget(box);
  layout->addWidget(answerCheck_);
  layout->addWidget(buttons_[ReapplyDefaults]);
  layout->addStretch();
  return page;
}

QWidget* PQFrame::makeContentTab() {
  auto* page = new QWidget(qTab_);
  aliveGrid_ = new QTableWidget(0, 3, page);
  aliveGrid_->setAccessibleName(QStringLiteral("Available questions"));
  aliveGrid_->horizontalHeader()->hide();
  aliveGrid_->verticalHeader()->hide();
  // Three columns: node number, include mark and description. Selection is whole-row and
  // contiguous, which selectedRows relies on when it takes only the first range.
  aliveGrid_->verticalHeader()->setDefaultSectionSize(17);
  aliveGrid_->setSelectionBehavior(QAbstractItemView::SelectRows);
  aliveGrid_->setSelectionMode(QAbstractItemView::ContiguousSelection);
  aliveGrid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  aliveGrid_->setColumnWidth(0, 32);
  aliveGrid_->setColumnWidth(1, 16);
  aliveGrid_->horizontalHeader()->setStretchLastSection(true);
  aliveGrid_->setContextMenuPolicy(Qt::CustomContextMenu);
  // Mouse releases on the grid reach eventFilter, which clears the pop-up's screen tag on a
  // non-right click.
  aliveGrid_->viewport()->installEventFilter(this);
  connect(aliveGrid_, &QTableWidget::cellDoubleClicked, this,
          [this](int row, int) { gridDoubleClicked(row); });
  // The menu key opens the question menu on the current row.
  connect(aliveGrid_, &QTableWidget::customContextMenuRequested, this, [this](const QPoint& at) {
    // rowAt gives -1 below the last row and is passed on as it is. No menu appears when there is
    // no set or the grid is empty.
    if (QMenu* menu = prepareQuestionMenu(aliveGrid_->rowAt(at.y())))
      menu->popup(aliveGrid_->viewport()->mapToGlobal(at));
  });
  // Return or Space on a row acts as a double-click; a key is never the
  // pop-up's right-button click, so the pop-up's screen is forgotten first.
  clickOnKeys(*aliveGrid_, [this] {
    clearMenuTag();
    if (aliveGrid_->currentRow() >= 0)
      gridDoubleClicked(aliveGrid_->currentRow());
  });
  lockPictures_[1] = makeLockPicture(page);

  auto* scores = new QGroupBox(QStringLiteral("Scores"), page);
  auto* scoreForm = new QFormLayout(scores);
  scoreForm->addRow(QStringLiteral("Question marks (high/low):"),
                    headerText_[std::size_t(PanelText::Marks)]);
  scoreForm->addRow(QStringLiteral("Minimum possible score:"),
                    headerText_[std::size_t(PanelText::LowestScore)]);
  scoreForm->addRow(QStringLiteral("Maximum possible score:"),
                    headerText_[std::size_t(PanelText::HighestScore)]);

  auto* available = new QGroupBox(QStringLiteral("Available questions"), page);
  auto* grid = new QGridLayout(available);
  grid->addWidget(aliveGrid_, 0, 0, 1, 4);
  grid->addWidget(buttons_[IncludeAll], 1, 0);
  grid->addWidget(buttons_[ImportFilter], 1, 1);
  grid->addWidget(buttons_[PrintList], 1, 2);
  grid->addWidget(buttons_[ExportFilter], 1, 3);

  auto* layout = new QVBoxLayout(page);
  layout->addWidget(lockPictures_[1]);
  layout->addWidget(available, 1);
  layout->addWidget(scores);
  return page;
}

QWidget* PQFrame::makePublishTab() {
  auto* page = new QWidget(qTab_);
  namesLabel_ = new QLabel(
      QStringLiteral("You can import or build a list of names to be used with the published test."),
      page);
  namesLabel_->setWordWrap(true);
  namesList_ = new QListWidget(page);
  namesList_->setAccessibleName(QStringLiteral("Names"));
  auto* typeNames = new QLabel(QStringLiteral("Type names to be added into the box below:"), page);
  nameEntry_ = new QLineEdit(page);
  nameEntry_->setAccessibleName(QStringLiteral("Name to add"));
  typeNames->setBuddy(nameEntry_);
  useNames_ = new QCheckBox(QStringLiteral("Use the list of names"), page);
  // The box, its two buttons and the list follow the names rules together.
  nameBox_ =
      new NameBox(*nameEntry_, *buttons_[AddName], *buttons_[RemoveName], *namesList_, useNames_);
  // Reparented so the panel owns the NameBox and deletes it with itself.
  nameBox_->setParent(this);

  auto* nameButtons = new QHBoxLayout;
  nameButtons->addWidget(buttons_[ImportNames]);
  nameButtons->addWidget(buttons_[AddName]);
  nameButtons->addWidget(buttons_[RemoveName]);
  auto* layout = new QVBoxLayout(page);
  layout->addWidget(namesLabel_);
  layout->addWidget(namesList_, 1);
  layout->addWidget(typeNames);
  layout->addWidget(nameEntry_);
  layout->addLayout(nameButtons);
  layout->addWidget(useNames_);
  layout->addWidget(buttons_[PublishButton]);
  return page;
}

void PQFrame::showLoadedSet(const QuestionSet& set, const QuestionPanelLook& look) {
  // Switching to Behaviour first means the Publish tab's refusal check is not triggered while a
  // set is being shown.
  qTab_->setCurrentIndex(BehaviourTab);
  const int count = set.nodes.count();
  aliveGrid_->clearContents();
  aliveGrid_->setRowCount(count);
  for (int i = 1; i <= count; ++i) {
    const int row = i - 1;
    // Row i - 1 shows node i, numbered from 1. Column 1 gets an empty item to carry the mark icon.
    aliveGrid_->setItem(row, 0, new QTableWidgetItem(QStringLiteral(" %1").arg(i)));
    aliveGrid_->setItem(row, 1, new QTableWidgetItem);
    aliveGrid_->setItem(row, 2, new QTableWidgetItem(toQt(set.nodes.item(i)->description())));
  }
  // Marks come from documents_.aliveFlags; nodes past its end show as included.
  showAllMarks();
  fillSettingsPanel(*this, set);

  setTitle(toQt(look.caption));
  // Each optional part of the look replaces the current text or visibility only when present.
  if (look.namesLabel)
    namesLabel_->setText(toQt(*look.namesLabel));
  if (look.useNamesVisible)
    useNames_->setVisible(*look.useNamesVisible);
  if (look.publishCaption)
    buttons_[PublishButton]->setText(toQt(*look.publishCaption));
  if (look.names) {
    // The list is kept in name order, whatever order the test holds them in.
    NamesList names;
    names.assign(*look.names);
    showNames(*namesList_, names);
    // Enabled here even when empty. listChanged below then sets the list, Remove Name and useNames
    // from the count, so an empty names list ends with useNames unticked and disabled.
    namesList_->setEnabled(true);
    // Names that came with a file are names added: they are used until the
    // user says otherwise, so the tick shows what publishing writes.
    useNames_->setChecked(true);
  }
  nameBox_->listChanged();
  // A locked set shows the lock on both tabs and makes name, time and tries read only. It also
  // disables the answer box and the four buttons that change content.
  for (QLabel* picture : lockPictures_)
    picture->setVisible(look.locked);
  for (PanelText box : {PanelText::Name, PanelText::TimeLimit, PanelText::Tries})
    headerText(box)->setReadOnly(look.locked);
  answerCheck_->setEnabled(!look.locked);
  for (int index : {ReapplyDefaults, IncludeAll, ImportFilter, ExportFilter})
    buttons_[std::size_t(index)]->setEnabled(!look.locked);
  for (QCheckBox* box : checks_)
    box->setEnabled(look.behaviourBoxesEnabled);
  // tabChanged returns to this tab when a move to Publish is refused.
  shownTab_ = BehaviourTab;
}

void PQFrame::showMark(int row) {
  QTableWidgetItem* item = aliveGrid_->item(row, 1);
  if (!item)
    return;
  // Row r shows node r + 1; the accessible text says in words what the icon shows.
  const bool included = isNodeAlive(row + 1);
  item->setIcon(QIcon(markPixmap(included)));
  item->setData(Qt::AccessibleTextRole,
                included ? QStringLiteral("Included") : QStringLiteral("Excluded"));
}

void PQFrame::showAllMarks() {
  for (int row = 0; row < aliveGrid_->rowCount(); ++row)
    showMark(row);
}

void PQFrame::recomputeScores() {
  // With no set loaded, the summary is left as it was.
  if (documents_.loadedSet)
    showScoreSummary(*this, *documents_.loadedSet);
}

GridRows PQFrame::selectedRows() const {
  const QList<QTableWidgetSelectionRange> ranges = aliveGrid_->selectedRanges();
  if (ranges.isEmpty()) {
    // With no selection the current row is used, or row 0 when there is none: currentRow -1 gives
    // {0, 0}.
    const int row = std::max(0, aliveGrid_->currentRow());
    return {row, row};
  }
  return {ranges.front().topRow(), ranges.front().bottomRow()};
}

void PQFrame::gridDoubleClicked(int row) {
  // Whether a double-click toggles depends on the set's file name and the pop-up's screen tag.
  // Return, Space and left clicks clear that tag first.
  if (!documents_.loadedSet || !togglesOnDoubleClick(documents_.loadedSet->fileName(), menu_.tag))
    return;
  std::vector<bool>& flags = documents_.aliveFlags;
  // A row outside the flags, including -1, is ignored rather than grown into.
  if (row < 0 || row >= int(flags.size()))
    return;
  flags[std::size_t(row)] = !flags[std::size_t(row)];
  showMark(row);
  recomputeScores();
}

QMenu* PQFrame::prepareQuestionMenu(int rowUnderMouse) {
  if (!documents_.loadedSet || aliveGrid_->rowCount() == 0)
    return nullptr;
  // rightClickRows picks between the selection and the row under the mouse. Those rows are then
  // selected across all three columns, so the user sees what the commands act on.
  const GridRows rows = rightClickRows(selectedRows(), rowUnderMouse);
  aliveGrid_->clearSelection();
  aliveGrid_->setRangeSelected(QTableWidgetSelectionRange(rows.first, 0, rows.last, 2), true);
  // NoUpdate moves the current cell without replacing the selection just made.
  aliveGrid_->setCurrentCell(rows.first, 1, QItemSelectionModel::NoUpdate);
  // Kept so menuCommand acts on these rows even if the selection changes while the menu is open.
  menuRows_ = rows;
  menu_ = questionGridMenu(rows, documents_.loadedSet->fileName());
  menuItems_[0]->setEnabled(menu_.showEnabled);
  menuItems_[1]->setEnabled(menu_.showEnabled);
  // Items 2 to 5 include the separator, so it hides together with the cell commands.
  for (std::size_t i = 2; i < 6; ++i) {
    menuItems_[i]->setVisible(menu_.cellCommandsShown);
    menuItems_[i]->setEnabled(menu_.cellCommandsEnabled);
  }
  return questionMenu_;
}

void PQFrame::menuCommand(int item) {
  if (item == 0 || item == 1) {
    // Show and Print act on the screen tagged when the menu was prepared, not on the current
    // selection.
    const Outcome done =
        showOrPrintMenuScreen(item == 0 ? ScreenCommand::Show : ScreenCommand::Print, stage_,
                              menu_.tag, documents_.loadedSet.get(), documents_.sourceTest.get());
    if (done.problem)
      tell(*done.problem);
    return;
  }
  const CellCommand command = item == 3   ? CellCommand::Toggle
                              : item == 4 ? CellCommand::Include
                                          : CellCommand::Exclude;
  // The command acts on the rows saved with the menu. Every mark is redrawn, since the range may
  // cover many rows.
  applyCellCommand(documents_.aliveFlags, menuRows_, command);
  showAllMarks();
  recomputeScores();
}

void PQFrame::tabChanged(int index) {
  // Set while the tab is put back: that setCurrentIndex fires currentChanged again, and this
  // return keeps it from being checked or recorded.
  if (turningBack_)
    return;
  if (index == PublishTab && documents_.loadedSet) {
    // A move to Publish can be refused for the loaded set. The tab returns to the last accepted
    // one, and the reason is told after the switch back.
    if (const auto refusal = publishTabRefusal(*documents_.loadedSet)) {
      turningBack_ = true;
      qTab_->setCurrentIndex(shownTab_);
      turningBack_ = false;
      tell(*refusal);
      return;
    }
  }
  shownTab_ = index;
}

void PQFrame::buttonClicked(int index) {
  const QuestionSet* set = documents_.loadedSet.get();
  // Commands that need a set do nothing when none is loaded; the names import works without one.
  switch (index) {
  case PublishButton:
    publishTest();
    break;
  case ReapplyDefaults:
    if (set && msgBox("Reapply defaults?", Buttons::YesNo, Icon::Question) == Answer::Yes)
      fillSettingsPanel(*this, *set);
    break;
  case IncludeAll: {
    if (!set)
      break;
    const Problem box = includeAllBox(currentFlags());
    // Flags change only when the box asks a question and the answer is Yes; a box that only
    // informs leaves them alone.
    if (tell(box) == Answer::Yes && box.asks()) {
      std::fill(documents_.aliveFlags.begin(), documents_.aliveFlags.end(), true);
      showAllMarks();
      recomputeScores();
    }
    break;
  }
  case PrintList:
    if (set && msgBox("Really print list?", Buttons::YesNo, Icon::Question) == Answer::Yes) {
      const Outcome printed = printQuestionListJob(
          *set, [this](int n) { return isNodeAlive(n); }, text(PanelText::Name));
      if (printed.problem)
        tell(*printed.problem);
    }
    break;
  case ImportNames:
    if (importNamesInto(*namesList_, useNames_)) {
      nameBox_->listChanged();
      // The count announced is the list's size after the import.
      announce(*this, QStringLiteral("Names imported: %1").arg(namesList_->count()));
    }
    break;
  case ImportFilter:
    importFilter();
    break;
  case ExportFilter:
    exportFilter();
    break;
  default:
    break;
  }
}

AliveFlags PQFrame::currentFlags() const {
  // The shared 0-based vector is copied into 1-based AliveFlags: element n - 1 becomes node n.
  AliveFlags flags(int(documents_.aliveFlags.size()));
  for (int n = 1; n <= flags.count(); ++n)
    flags.set(n, documents_.aliveFlags[std::size_t(n - 1)]);
  return flags;
}

void PQFrame::importFilter() {
  if (!documents_.loadedSet)
    return;
  // The import works on a copy; the shared flags are overwritten only when it reports a change.
  AliveFlags flags = currentFlags();
  if (!importFilterInto(flags, this, documents_.loadedSet->fileName()))
    return;
  for (int n = 1; n <= flags.count(); ++n)
    documents_.aliveFlags[std::size_t(n - 1)] = flags.isNodeAlive(n);
  showAllMarks();
  recomputeScores();
}

void PQFrame::exportFilter() {
  if (!documents_.loadedSet)
    return;
  // Only a file actually written is announced; cancellations and failures were handled inside.
  if (const std::optional<std::string> written =
          exportFilterFrom(currentFlags(), documents_.loadedSet->fileName()))
    announce(*this, QStringLiteral("Filter exported: ") + shownPath(*written));
}

std::vector<std::string> PQFrame::names() const {
  std::vector<std::string> list;
  for (int i = 0; i < namesList_->count(); ++i)
    list.push_back(fromQt(namesList_->item(i)->text()));
  return list;
}

void PQFrame::publishTest() {
  if (!documents_.loadedSet)
    return;
  const AliveFlags alive = currentFlags();
  PublishChoices choices;
  choices.useNames = useNames_->isChecked();
  // Names are passed even when useNames is unticked; the tick travels beside them in choices.
  choices.names = names();
  PublishSteps steps;
  // The core routine asks through these callbacks: problems through tell, the final confirmation
  // through CheckPubFrm, and the target file through the save dialog built for the test.
  steps.tell = [](const Problem& p) { return tell(p); };
  steps.confirm = [this](const PublishConfirmation& texts) {
    return CheckPubFrm::areYouSure(texts, this);
  };
  steps.chooseTarget = [](const QuestionSet& test) {
    return commonDialog().saveFile(publishDialogRequest(test));
  };
  const PublishResult result = qz::publishTest(*documents_.loadedSet, alive, *this, choices, steps);
  // Saving only the names is announced but does not count as publishing. It stops before the
  // location and the hook below.
  if (result.end == PublishEnd::NamesSaved)
    announce(*this, QStringLiteral("Names saved: ") + shownPath(result.path));
  if (result.end != PublishEnd::Published)
    return;
  announce(*this, QStringLiteral("Published: ") + shownPath(result.path));
  // A test saved where no Location looks is offered as one, so it is listed.
  considerLocation(result.path);
  // The hook is optional and runs only after a test was published.
  if (afterPublishing)
    afterPublishing();
}

bool PQFrame::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::MouseButtonRelease) {
    auto* mouse = static_cast<QMouseEvent*>(event);
    if (watched == aliveGrid_->viewport()) {
      // Any release on the grid other than the right button forgets the pop-up's screen tag. A
      // later double-click or key is then not taken as coming from the pop-up.
      if (mouse->button() != Qt::RightButton)
        clearMenuTag();
    } else {
      for (std::size_t i = 0; i < buttons_.size(); ++i) {
        if (watched != buttons_[i])
          continue;
        const bool right = mouse->button() == Qt::RightButton;
        const bool held =
            (mouse->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier)) != 0;
        // Each button keeps a history of releases: right button or not, and whether Shift, Ctrl or
        // Alt was held. asksPrintAll reads that history.
        noteButtonClick(buttonClicks_[i], right, held);
        // A recognised click pattern on Print List offers to print every screen, apart from its
        // ordinary click command.
        if (int(i) == PrintList && asksPrintAll(buttonClicks_[i]) && documents_.loadedSet) {
          const MessageRequest question = printAllQuestion();
          if (msgBox(question.text, question.buttons, question.icon, question.title) ==
              Answer::Yes) {
            const Outcome printed = printAllScreensJob(stage_, *documents_.loadedSet);
            if (printed.problem)
              tell(*printed.problem);
          }
        }
      }
    }
  }
  // The event is always passed on, so the button still gets its click.
  return QGroupBox::eventFilter(watched, event);
}

std::string PQFrame::text(PanelText box) const { return fromQt(headerText(box)->text()); }

void PQFrame::setText(PanelText box, const std::string& value) {
  headerText(box)->setText(toQt(value));
}

bool PQFrame::ticked(PanelCheck box) const { return checkBox(box)->isChecked(); }

void PQFrame::setTicked(PanelCheck box, bool ticked) { checkBox(box)->setChecked(ticked); }

void PQFrame::setFileNameText(const std::string& path) { fileNameText_->setText(shownPath(path)); }

void PQFrame::showSuggestion(const std::optional<std::string>& text) {
  // No text hides the suggestion; its old text stays until replaced.
  suggestion_->setVisible(bool(text));
  if (text)
    suggestion_->setText(toQt(*text));
}

bool PQFrame::storeAnswers() const { return answerCheck_->isChecked(); }

void PQFrame::setStoreAnswers(bool store) { answerCheck_->setChecked(store); }

bool PQFrame::isNodeAlive(int n) const {
  const auto& flags = documents_.aliveFlags;
  // Nodes below 1 count as excluded and nodes past the flags as included: with 3 flags, node 5 is
  // included.
  if (n < 1)
    return false;
  if (n > int(flags.size()))
    return true;
  return flags[std::size_t(n - 1)];
}

} // namespace qz
