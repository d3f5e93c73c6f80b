/*
 * A question-file editor window with tabs for Behaviour settings, Screens, Resources and Notes, in
 * that index order. Lists hold the set's items one-based, with 0 meaning none; the callbacks
 * convert the lists' zero-based rows. A left press arms a 100 ms timer that starts a drag from the
 * pressed row. Drops create items from the type palettes, reorder screens within this window, or
 * copy screens and resources from another window found by identity in a static registry. After
 * each change the affected list is refilled with its scroll position kept. Settings boxes store on
 * focus loss and again before close; resizing hides the frames until the resize tracker settles.
 */
#include "designer/ui/QFileFrm.h"

#include "designer/core/ItemConfiguration.h"
#include "designer/ui/DesignerList.h"
#include "model/core/KindRegistry.h"
#include "model/ui/QuestionSetActions.h"
#include "model/ui/ResourceDrag.h"
#include "model/ui/TypePictures.h"
#include "platform/core/Cp1252.h"
#include "platform/core/Error.h"
#include "platform/core/Messages.h"
#include "platform/ui/Forms.h"
#include "publisher/core/publishing/ScoreSummary.h"
#include "shell/core/Placement.h"
#include "shell/core/TypeTables.h"
#include "shell/ui/KindIcons.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QCursor>
#include <QDrag>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <cctype>
#include <map>

namespace qz {

namespace {

// A release inside this delay stops the timer, so a plain click never begins a drag.
constexpr int kDragDelayMs = 100;
constexpr int kResizeDelayMs = 200;
// Pixel band at the bottom of the screens list where a drag scrolls it down.
constexpr int kRowHeight = 32;
constexpr int kPaletteWidth = 150;

// Every live window by identity: the constructor adds and the destructor erases, so byIdentity can
// find the window a drag came from.
std::map<std::string, QFileFrm*>& windows() {
  static std::map<std::string, QFileFrm*> open;
  return open;
}

std::string lowerCase(std::string text) {
  // Casting to unsigned char keeps std::tolower defined for bytes above 127.
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return char(std::tolower(c)); });
  return text;
}

// Each window's own name in drags: unique within the run.
std::string nextIdentity() {
  // Counts windows made in this run: the first is "QFileFrm1", the next "QFileFrm2".
  static int made = 0;
  return "QFileFrm" + std::to_string(++made);
}

// Integer division, so any remainder of a pixel is dropped.
int twipsToPixels(int twips) { return twips / kTwipsPerPixel; }

// The first visible table row.
int firstVisibleRow(const DesignerList& list) { return std::max(list.rowAt(0), 0); }

// Fills a list of screens or resources (numbered or not), each row with its
// kind's picture; a list with none says what to drag onto it.
template <typename Items>
void showItems(DesignerList& list, const Items* items, bool numbered, const char* emptyHint) {
  // A missing collection counts as empty and shows only the hint row.
  const int count = items ? items->count() : 0;
  if (count == 0) {
    list.setRows({{toQtDisplay(emptyHint)}});
    return;
  }
  std::vector<DesignerRow> rows;
  rows.reserve(std::size_t(count));
  std::vector<std::string> kinds; // of the pictures, in their order
  std::vector<QIcon> pictures;
  // Index into pictures of the current row's kind; kinds and pictures run in parallel, one entry
  // per distinct kind.
  int picture = -1;
  std::string text; // one buffer for every row's text
  for (int i = 1; i <= count; ++i) {
    const auto& item = items->item(i);
    // Neighbouring rows mostly share a kind, and so its picture.
    if (std::string kind = item->kind(); picture < 0 || kind != kinds[std::size_t(picture)]) {
      // Kinds A, A, B, A give picture indexes 0, 0, 1, 0: the second A reuses the last picture,
      // and the last A is found again at index 0 with nothing added.
      const auto known = std::find(kinds.begin(), kinds.end(), kind);
      picture = int(known - kinds.begin());
      if (known == kinds.end()) {
        pictures.push_back(kindIcon(kind));
        kinds.push_back(std::move(kind));
      }
    }
    text.clear();
    if (numbered) {
      // A numbered row reads, for example, "3. " followed by the description.
      text += std::to_string(i);
      text += ". ";
    }
    text += item->description();
    rows.push_back({toQtDisplay(text), picture});
  }
  list.setRows(std::move(rows), std::move(pictures));
}

} // namespace

QFileFrm::QFileFrm(QuestionSetRef set, Host host, QWidget* parent)
    : QWidget(parent), set_(std::move(set)), host_(std::move(host)), identity_(nextIdentity()) {
  // Registered first, so drags into other windows can resolve this one by identity.
  windows()[identity_] = this;
  setObjectName(QStringLiteral("QFileFrm"));
  tabs_ = new QTabWidget(this);
  tabs_->setObjectName(QStringLiteral("QTab"));
  // Built first so Behaviour is tab 0, which layOut and tabChanged count on.
  buildBehaviourTab();

  auto* screens = new QWidget;
  nodesGrid_ = new DesignerList(screens);
  nodeBag_ = new DesignerList(screens);
  nodesGrid_->setAccessibleName(QStringLiteral("Screens"));
  nodeBag_->setAccessibleName(QStringLiteral("Screen types"));
  tabs_->addTab(screens, QStringLiteral("Screens"));
  auto* resources = new QWidget;
  resourcesGrid_ = new DesignerList(resources);
  resourceBag_ = new DesignerList(resources);
  resourcesGrid_->setAccessibleName(QStringLiteral("Resources"));
  resourceBag_->setAccessibleName(QStringLiteral("Resource types"));
  tabs_->addTab(resources, QStringLiteral("Resources"));

  auto* notes = new QWidget;
  noteText_ = new QPlainTextEdit(notes);
  noteText_->setReadOnly(true);
  noteText_->setAccessibleName(QStringLiteral("Notes"));
  noteTest_ = new QPushButton(QStringLiteral("Self Check"), notes);
  defaultFeedback_ = new QPushButton(QStringLiteral("Add Default Feedback"), notes);
  auto* notesLayout = new QVBoxLayout(notes);
  notesLayout->addWidget(noteText_);
  auto* noteButtons = new QHBoxLayout;
  noteButtons->addWidget(noteTest_);
  noteButtons->addWidget(defaultFeedback_);
  noteButtons->addStretch();
  notesLayout->addLayout(noteButtons);
  tabs_->addTab(notes, QStringLiteral("Notes"));
  connect(noteTest_, &QPushButton::clicked, this, &QFileFrm::selfCheck);
  connect(defaultFeedback_, &QPushButton::clicked, this, &QFileFrm::addDefaultFeedback);

  // Hidden labels that only hold drag pixmaps; the drag starter uses index 2 for screens and 1 for
  // resources.
  for (std::size_t i = 0; i < dragQueens_.size(); ++i) {
    dragQueens_[i] = new QLabel(this);
    dragQueens_[i]->hide();
  }
  dragQueens_[1]->setPixmap(kindPicture("PICCY"));
  dragQueens_[2]->setPixmap(kindPicture("MULTI"));
  dragQueens_[3]->setPixmap(kindPicture("PICCY"));

  dragTimer_ = new QTimer(this);
  dragTimer_->setInterval(kDragDelayMs);
  connect(dragTimer_, &QTimer::timeout, this, &QFileFrm::dragTick);
  resizeTimer_ = new QTimer(this);
  resizeTimer_->setInterval(kResizeDelayMs);
  connect(resizeTimer_, &QTimer::timeout, this, &QFileFrm::resizeTick);

  // No row (-1) becomes 0, and a table row r becomes item r + 1.
  const auto wireList = [this](DesignerList* list, char code) {
    list->onPress = [this, code](int row, Qt::MouseButton button) {
      pressList(code, row < 0 ? 0 : row + 1, button);
    };
    list->onRelease = [this, code](int row, Qt::MouseButton button) {
      releaseList(code, row < 0 ? 0 : row + 1, button);
    };
    list->onActivate = [this, code](int row) { activateRow(code, row < 0 ? 0 : row + 1); };
    list->onMenu = [this, code](int row) {
      if (row >= 0)
        showPopup(code, row + 1);
    };
  };
  wireList(nodesGrid_, 'N');
  // Moves a screen by step rows through the same path as an in-window drop. For example row 1 with
  // step -1 gives from 2 and to 1; a target outside 1..count is ignored, and the selection follows
  // the moved screen.
  nodesGrid_->onMove = [this](int row, int step) {
    const int count = set_ ? set_->nodes.count() : 0;
    const int from = row + 1;
    const int to = from + step;
    if (from < 1 || from > count || to < 1 || to > count)
      return;
    dropOnScreens({identity_, 'N', from}, to);
    nodesGrid_->setCurrentRow(to - 1);
  };
  wireList(resourcesGrid_, 'R');
  // Palette rows are passed unconverted: row 0 is the header and row i is type i, so pressPalette
  // drags only from row 1 on.
  nodeBag_->onPress = [this](int row, Qt::MouseButton button) {
    if (button == Qt::LeftButton && row >= 0)
      pressPalette('n', row);
  };
  resourceBag_->onPress = [this](int row, Qt::MouseButton button) {
    if (button == Qt::LeftButton && row >= 0)
      pressPalette('r', row);
  };
  // From the keyboard a palette row is dropped at the end of its list.
  nodeBag_->onActivate = [this](int row) {
    // Target 0 means past the end, but a palette screen is always appended anyway.
    if (row >= 1)
      dropOnScreens({identity_, 'n', row}, 0);
  };
  resourceBag_->onActivate = [this](int row) {
    if (row >= 1)
      dropOnResources({identity_, 'r', row});
  };
  nodesGrid_->onDragMove = [this](const DragSource& source, int row, const QPoint& point,
                                  bool leaving) {
    // Only nullopt refuses the drag; a value of 0 still accepts it.
    const auto queen = dragFeedback(source, 'N', leaving);
    if (!queen)
      return false;
    const bool own = source.window == identity_ && source.list == 'N';
    if (own && !leaving && set_ && set_->nodes.count() > 0) {
      // Past the last screen or off any row, the last screen is highlighted: with 5 screens that
      // is item 5, table row 4.
      const int highlighted = highlightFor(row < 0 ? 0 : row + 1);
      nodesGrid_->selectRow(highlighted - 1);
      QScrollBar* bar = nodesGrid_->verticalScrollBar();
      // Scrolls one step down when the pointer is within kRowHeight of the viewport's bottom, and
      // one step up when it is over the first visible row.
      if (point.y() > nodesGrid_->viewport()->height() - kRowHeight &&
          bar->value() < bar->maximum())
        bar->setValue(bar->value() + 1);
      else if (row >= 0 && row == firstVisibleRow(*nodesGrid_) && bar->value() > 0)
        bar->setValue(bar->value() - 1);
    }
    return true;
  };
  nodesGrid_->onDrop = [this](const DragSource& source, int row) {
    dropOnScreens(source, row < 0 ? 0 : row + 1);
  };
  // Drops on resources ignore the row: a new or copied resource is always added at the end.
  resourcesGrid_->onDragMove = [this](const DragSource& source, int, const QPoint&, bool leaving) {
    return dragFeedback(source, 'R', leaving).has_value();
  };
  resourcesGrid_->onDrop = [this](const DragSource& source, int) { dropOnResources(source); };
  connect(tabs_, &QTabWidget::currentChanged, this, &QFileFrm::tabChanged);

  // QDrag::exec runs its own event loop and returns once the drop has finished.
  dragStarter_ = [this](DesignerList& list, const DragSource& source) {
    auto* drag = new QDrag(&list);
    drag->setMimeData(dragData(source));
    // Screen lists and the screen palette use drag picture 2, resources picture 1.
    const int queen = source.list == 'N' || source.list == 'n' ? 2 : 1;
    drag->setPixmap(dragQueens_[std::size_t(queen)]->pixmap());
    drag->exec(Qt::CopyAction | Qt::MoveAction);
  };

  // Load: the settings, the caption, the note, the palettes and the lists.
  if (set_) {
    fillSettingsPanel(*this, *set_);
    maxAnswer_->setText(QString::number(set_->maxAnswers()));
  }
  // With no set the title keeps just its prefix.
  setWindowTitle(toQtDisplay("Question File: " + (set_ ? set_->hName() : std::string())));
  note("Loaded");
  fillPalettes();
  initialiseNodesGrid();
  initialiseResourcesGrid();
  // The starting size is given in twips and converted to pixels.
  resize(7455 / kTwipsPerPixel, 4815 / kTwipsPerPixel);
}

QFileFrm::~QFileFrm() { windows().erase(identity_); }

// Null when that window has already closed.
QFileFrm* QFileFrm::byIdentity(const std::string& identity) {
  const auto found = windows().find(identity);
  return found == windows().end() ? nullptr : found->second;
}

// Only the set is replaced; the lists and settings are not refilled.
void QFileFrm::setQParent(QuestionSetRef set) { set_ = std::move(set); }

void QFileFrm::buildBehaviourTab() {
  auto* page = new QWidget;
  // Boxes 0 to 5 are name, points, time limit, tries, minimum and maximum; the filter lets
  // FocusOut store boxes 0 to 3.
  for (std::size_t i = 0; i < headerText_.size(); ++i) {
    headerText_[i] = new QLineEdit(page);
    headerText_[i]->installEventFilter(this);
  }
  headerText_[0]->setAccessibleName(QStringLiteral("Descriptive Name"));
  // One character more than a valid entry, so that a mistyped number is seen
  // and refused rather than cut short.
  headerText_[2]->setMaxLength(int(kTimeLimitWidth) + 1);
  headerText_[3]->setMaxLength(int(kTriesWidth) + 1);
  // Points, minimum and maximum are display-only here.
  for (int i : {1, 4, 5})
    headerText_[std::size_t(i)]->setEnabled(false);
  fileNameText_ = new QLabel(page);
  fileNameText_->setTextFormat(Qt::PlainText);
  const char* const checkTexts[] = {"Allow skipping",          "Allow jumping",
                                    "Show where they are",     "Feedback after each question",
                                    "Feedback when reviewing", "Feedback at the end"};
  for (std::size_t i = 0; i < checks_.size(); ++i)
    checks_[i] = new QCheckBox(QString::fromLatin1(checkTexts[i]), page);
  // Maps each check's position in checkTexts to the set property it edits, so the two arrays must
  // stay in the same order.
  const PanelCheck order[] = {PanelCheck::AllowSkip,      PanelCheck::AllowJump,
                              PanelCheck::ShowWhere,      PanelCheck::FeedbackEach,
                              PanelCheck::FeedbackReview, PanelCheck::FeedbackFinal};
  for (std::size_t i = 0; i < checks_.size(); ++i)
    connect(checks_[i], &QCheckBox::clicked, this, [this, i, order](bool on) {
      // With no set a tick changes only the screen, not any stored value.
      if (!set_)
        return;
      switch (order[i]) {
      case PanelCheck::AllowSkip:
        set_->setAllowSkip(on);
        break;
      case PanelCheck::AllowJump:
        set_->setAllowJump(on);
        break;
      case PanelCheck::ShowWhere:
        set_->setShowWhere(on);
        break;
      case PanelCheck::FeedbackEach:
        set_->setFeedbackEach(on);
        break;
      case PanelCheck::FeedbackReview:
        set_->setFeedbackReview(on);
        break;
      case PanelCheck::FeedbackFinal:
        set_->setFeedbackFinal(on);
        break;
      }
    });
  maxAnswer_ = new QLineEdit(page);
  maxAnswer_->setEnabled(false);
  suggestion_ = new QLabel(page);
  suggestion_->setTextFormat(Qt::PlainText);
  suggestion_->hide();
  // A zero-size, click-focus box that closeEvent gives the focus to, so the box being edited gets
  // FocusOut and stores its value.
  hocusFocus_ = new QLineEdit(page);
  hocusFocus_->setFixedSize(0, 0);
  hocusFocus_->setFocusPolicy(Qt::ClickFocus);

  frames_[0] = new QGroupBox(QStringLiteral("Behaviour"), page);
  auto* behaviour = new QFormLayout(frames_[0]);
  // The first three checks go under Behaviour, the last three under Feedback.
  for (int i = 0; i < 3; ++i)
    behaviour->addRow(checks_[std::size_t(i)]);
  behaviour->addRow(QStringLiteral("Time limit (mins, 0=unlimited):"), headerText_[2]);
  behaviour->addRow(QStringLiteral("Tries permitted (0-9, 0 = unlimited):"), headerText_[3]);
  frames_[1] = new QGroupBox(QStringLiteral("Feedback"), page);
  auto* feedback = new QVBoxLayout(frames_[1]);
  for (int i = 3; i < 6; ++i)
    feedback->addWidget(checks_[std::size_t(i)]);
  frames_[2] = new QGroupBox(QStringLiteral("Other"), page);
  auto* other = new QFormLayout(frames_[2]);
  other->addRow(QStringLiteral("Maximum answerers:"), maxAnswer_);
  other->addRow(QStringLiteral("Points:"), headerText_[1]);
  auto* range = new QHBoxLayout;
  range->addWidget(headerText_[4]);
  range->addWidget(headerText_[5]);
  other->addRow(QStringLiteral("Min - Max"), range);
  other->addRow(suggestion_);

  auto* layout = new QVBoxLayout(page);
  auto* top = new QFormLayout;
  top->addRow(QStringLiteral("Descriptive &Name:"), headerText_[0]);
  top->addRow(QStringLiteral("File Location:"), fileNameText_);
  layout->addLayout(top);
  auto* framesRow = new QHBoxLayout;
  framesRow->addWidget(frames_[0]);
  auto* right = new QVBoxLayout;
  right->addWidget(frames_[1]);
  right->addWidget(frames_[2]);
  framesRow->addLayout(right);
  layout->addLayout(framesRow);
  layout->addWidget(hocusFocus_);
  layout->addStretch();
  tabs_->addTab(page, QStringLiteral("Behaviour"));
}

void QFileFrm::fillPalettes() {
  // Row 0 is the header and row i shows types[i]. A list shorter than rows is padded with blank
  // rows, types past rows are not shown, and a type without a picture keeps -1.
  const auto fill = [](DesignerList* palette, const char* header,
                       const std::vector<TypeEntry>& types, std::size_t rows) {
    palette->horizontalHeader()->hide();
    std::vector<DesignerRow> shown{{toQtDisplay(header)}};
    std::vector<QIcon> pictures;
    for (std::size_t i = 1; i < rows; ++i) {
      if (i >= types.size()) {
        shown.push_back({});
        continue;
      }
      shown.push_back({toQtDisplay(types[i].description), -1});
      if (types[i].hasPict) {
        shown.back().picture = int(pictures.size());
        pictures.push_back(kindIcon(types[i].kind));
      }
    }
    palette->setRows(std::move(shown), std::move(pictures));
  };
  // The type tables must be built before nodeTypes() and resourceTypes() are read.
  buildNodeTypes();
  buildResourceTypes();
  fill(nodeBag_, "Screen types", nodeTypes(), 6);
  fill(resourceBag_, "Resource types", resourceTypes(), 3);
}

void QFileFrm::note(const std::string& text) {
  // Each note is added above the earlier ones, so the newest is on top.
  QString shown = toQtDisplay(text) + QLatin1Char('\n') + noteText_->toPlainText();
  noteText_->setPlainText(shown);
}

void QFileFrm::initialiseNodesGrid(int topRow) {
  nodesGrid_->setCaption(QStringLiteral("Screen Type and Description"));
  showItems(*nodesGrid_, set_ ? &set_->nodes : nullptr, true,
            "Drag and drop screens here to create them.");
  // The refill may have changed the rows, so a pressed row recorded earlier no longer applies.
  nodesTag_.reset();
  // topRow is one-based; 0 leaves the scroll position where the refill left it.
  if (topRow > 0)
    nodesGrid_->scrollOneRowAtATime(topRow - 1);
}

void QFileFrm::initialiseResourcesGrid(int topRow) {
  resourcesGrid_->setCaption(QStringLiteral("Resource Type and Description"));
  showItems(*resourcesGrid_, set_ ? &set_->resources : nullptr, false,
            "Drag and drop resources here to create them.");
  resourcesTag_.reset();
  if (topRow > 0)
    resourcesGrid_->verticalScrollBar()->setValue(topRow - 1);
}

void QFileFrm::showWindow() {
  // In an MDI area the subwindow frame must be shown too, and it is then made the active one.
  QWidget* frame = parentWidget() ? parentWidget() : this;
  frame->show();
  show();
  if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()))
    if (sub->mdiArea())
      sub->mdiArea()->setActiveSubWindow(sub);
}

std::string QFileFrm::text(PanelText box) const {
  return fromQt(headerText_[std::size_t(box)]->text());
}

void QFileFrm::setText(PanelText box, const std::string& text) {
  headerText_[std::size_t(box)]->setText(toQtDisplay(text));
}

bool QFileFrm::ticked(PanelCheck box) const { return checks_[std::size_t(box)]->isChecked(); }

void QFileFrm::setTicked(PanelCheck box, bool ticked) {
  checks_[std::size_t(box)]->setChecked(ticked);
}

void QFileFrm::setFileNameText(const std::string& path) {
  fileNameText_->setText(toQtDisplay(path));
}

void QFileFrm::showSuggestion(const std::optional<std::string>& text) {
  suggestion_->setVisible(text.has_value());
  if (text)
    suggestion_->setText(toQtDisplay(*text));
}

void QFileFrm::leaveHeaderText(int i) {
  // Only the name, points, time limit and tries boxes store values.
  if (!set_ || i < 0 || i > 3)
    return;
  QLineEdit* box = headerText_[std::size_t(i)];
  const std::string entry = fromQt(box->text());
  switch (i) {
  case 0:
    set_->setHName(entry);
    break;
  case 1:
    // A bad points entry reverts to the stored value; a good one is stored as typed.
    if (const auto points = pointsEntry(entry))
      set_->setPointsPer(*points);
    else
      box->setText(QString::number(set_->pointsPer()));
    break;
  case 2:
    if (const auto minutes = timeLimitEntry(entry))
      set_->setTimeLimit(*minutes);
    // Time limit and tries are always rewritten from the set, so a bad entry reverts and a good
    // one shows the stored form.
    box->setText(QString::number(set_->timeLimit()));
    break;
  case 3:
    if (const auto tries = triesEntry(entry))
      set_->setTries(*tries);
    box->setText(QString::number(set_->tries()));
    break;
  }
}

bool QFileFrm::eventFilter(QObject* watched, QEvent* event) {
  // Runs the store on focus loss but never consumes the event.
  if (event->type() == QEvent::FocusOut)
    for (std::size_t i = 0; i < 4; ++i)
      if (watched == headerText_[i])
        leaveHeaderText(int(i));
  return QWidget::eventFilter(watched, event);
}

void QFileFrm::pressList(char list, int row, Qt::MouseButton button) {
  if (button != Qt::LeftButton || !set_)
    return;
  const int count = list == 'N' ? set_->nodes.count() : set_->resources.count();
  // A press below the last row, or on the hint row of an empty list, clears the tag and arms no
  // drag.
  const std::optional<int> tag = row >= 1 && row <= count ? std::optional<int>(row) : std::nullopt;
  (list == 'N' ? nodesTag_ : resourcesTag_) = tag;
  if (!tag)
    return;
  // Remembers which list was pressed, for dragTick.
  dragTimerTag_ = std::string(1, list);
  dragTimer_->start();
}

void QFileFrm::releaseList(char list, int row, Qt::MouseButton button) {
  // Any release cancels a drag that has not started yet; a right release on an item opens its
  // menu.
  dragTimer_->stop();
  if (button == Qt::RightButton && row >= 1 && set_) {
    const int count = list == 'N' ? set_->nodes.count() : set_->resources.count();
    if (row <= count)
      showPopup(list, row);
  }
}

void QFileFrm::dragTick() {
  // Stopped at once, so each press starts at most one drag.
  dragTimer_->stop();
  startDrag(dragTimerTag_.empty() ? 'N' : dragTimerTag_[0]);
}

void QFileFrm::startDrag(char list) {
  const std::optional<int>& tag = list == 'N' ? nodesTag_ : resourcesTag_;
  // The tag may have been cleared by a refill since the press.
  if (!tag || !dragStarter_)
    return;
  dragStarter_(list == 'N' ? *nodesGrid_ : *resourcesGrid_, {identity_, list, *tag});
}

void QFileFrm::pressPalette(char palette, int row) {
  (palette == 'n' ? nodeBagTag_ : resourceBagTag_) = row;
  if (row >= 1 && dragStarter_)
    dragStarter_(palette == 'n' ? *nodeBag_ : *resourceBag_, {identity_, palette, row});
}

void QFileFrm::activateRow(char list, int row) {
  if (!set_ || row < 1)
    return;
  QMenu* menu = host_.configureMenu;
  const int entry = list == 'N' ? 0 : 1;
  // Entry 0 configures screens and entry 1 resources; a missing or disabled entry blocks
  // activation, while having no menu at all allows it.
  if (menu && (menu->actions().size() <= entry || !menu->actions()[entry]->isEnabled()))
    return;
  // Without a host's screen host, unshownHost() supplies one.
  const std::shared_ptr<ScreenHost> world = host_.screenHost ? host_.screenHost() : unshownHost();
  if (list == 'N') {
    if (row > set_->nodes.count())
      return;
    const auto configured = configureNode(set_.get(), row, world, host_.closeLastScreenForm);
    if (configured.problem) {
      reportProblem(*configured.problem);
      return;
    }
    // A configured screen is then shown through the host.
    if (host_.showScreen)
      host_.showScreen(*set_->nodes.item(row));
  } else {
    if (row > set_->resources.count())
      return;
    if (const Outcome outcome = configureResource(set_.get(), row, *world); !outcome.ok())
      reportProblem(*outcome.problem);
    // The resources list is refilled, keeping its top row, after every configure attempt, even a
    // failed one.
    initialiseResourcesGrid(firstVisibleRow(*resourcesGrid_) + 1);
  }
}

void QFileFrm::showPopup(char list, int row) {
  QMenu* menu = host_.configureMenu;
  if (!menu)
    return;
  const QList<QAction*> entries = menu->actions();
  // Entries 0 and 3 are for screens and 1, 4 and 7 for resources; the others keep their text and
  // visibility.
  if (entries.size() < 8)
    return;
  const std::string n = std::to_string(row);
  const bool screens = list == 'N';
  if (screens) {
    entries[0]->setText(toQtDisplay("Configure screen " + n + "..."));
    entries[3]->setText(toQtDisplay("Delete screen " + n));
  } else {
    entries[1]->setText(toQtDisplay("Configure resource " + n + "..."));
    entries[4]->setText(toQtDisplay("Delete resource " + n));
    entries[7]->setText(toQtDisplay("Add resource " + n + " to all screens..."));
  }
  entries[0]->setVisible(screens);
  entries[3]->setVisible(screens);
  entries[1]->setVisible(!screens);
  entries[4]->setVisible(!screens);
  entries[7]->setVisible(!screens);
  menu->popup(QCursor::pos());
}

std::optional<int> QFileFrm::dragFeedback(const DragSource& source, char overList,
                                          bool leaving) const {
  // Over screens: a palette screen gives 0, or 2 when leaving; an own screen gives 2; another
  // window's screen gives 3, or 2 when leaving. Over resources, palette and foreign resources give
  // 0, or 1 when leaving. Anything else is refused.
  const bool own = source.window == identity_;
  if (overList == 'N') {
    if (source.list == 'n')
      return leaving ? 2 : 0;
    if (source.list == 'N')
      return own ? 2 : (leaving ? 2 : 3);
    return std::nullopt;
  }
  if (source.list == 'r' || (source.list == 'R' && !own))
    return leaving ? 1 : 0;
  return std::nullopt;
}

QMimeData* QFileFrm::dragData(const DragSource& source) const {
  auto* data = new QMimeData;
  // Every drag carries the encoded source; a resource row also carries its jUID under the resource
  // type.
  data->setData(QString::fromLatin1(kDesignerDragType),
                QByteArray::fromStdString(encodeDragSource(source)));
  if (source.list == 'R' && set_ && source.row >= 1 && source.row <= set_->resources.count())
    data->setData(QString::fromLatin1(kResourceDragType),
                  QByteArray::fromStdString(set_->resources.item(source.row)->jUID()));
  return data;
}

int QFileFrm::highlightFor(int pointerRow) const {
  // No set counts as zero screens, so every row maps to 0.
  const int count = set_ ? set_->nodes.count() : 0;
  if (pointerRow < 1 || pointerRow > count)
    return count;
  return pointerRow;
}

void QFileFrm::dropOnScreens(const DragSource& source, int pointerRow) {
  if (!set_ || source.row < 1)
    return;
  // Read before any change, so the refilled list keeps its scroll position.
  const int top = firstVisibleRow(*nodesGrid_) + 1;
  if (source.list == 'n') {
    const auto& types = nodeTypes();
    // The palette row indexes the type table directly and must be inside it.
    if (source.row >= int(types.size()))
      return;
    const TypeEntry& type = types[std::size_t(source.row)];
    const std::string name = lowerCase(type.description);
    const NodeRef node = newNode(type.kind, set_.get());
    // A kind this version describes but cannot make yet comes back as the
    // unknown kind: that is no new screen.
    if (!node || node->kind() != type.kind) {
      msgBox("Sorry: unable to make " + name);
      return;
    }
    // A screen type "Text" gives the description "New text".
    node->setDescription("New " + name);
    node->pict = nodeTypePicture(source.row, false);
    if (host_.screenHost)
      node->setHost(host_.screenHost());
    node->configure();
    addScreen(*set_, node);
    // Scrolling to the last row brings the new screen into view.
    initialiseNodesGrid(set_->nodes.count());
    return;
  }
  if (source.list != 'N')
    return;
  if (source.window == identity_) {
    const int from = source.row;
    const int to = highlightFor(pointerRow);
    // Dropping a screen on its own place does nothing, but the list is still refilled.
    if (from != to)
      if (const Outcome moved = moveScreen(*set_, from, to); !moved.ok())
        reportProblem(*moved.problem);
    initialiseNodesGrid(top);
    return;
  }
  QFileFrm* other = byIdentity(source.window);
  // The source window may have closed, or its set shrunk, since the drag began.
  if (!other || !other->set_ || source.row > other->set_->nodes.count())
    return;
  const NodeRef screen = other->set_->nodes.item(source.row);
  std::vector<std::string> missing;
  // Collects each resource id the screen uses that this set lacks.
  for (const std::string& id : screen->resjUIDS())
    if (!resourceExists(*set_, id))
      missing.push_back(id);
  if (!missing.empty()) {
    // Cancel abandons the copy, Yes copies each missing resource still found in the source set,
    // and No copies the screen without them.
    const Answer answer =
        msgBox("That screen uses some resources that\rthat are not available. Would you\rlike "
               "to copy them across now?",
               Buttons::YesNoCancel, Icon::None, "Resources unavailable");
    if (answer == Answer::Cancel)
      return;
    if (answer == Answer::Yes) {
      for (const std::string& id : missing)
        if (const ResourceRef resource = other->set_->resources.find(id))
          set_->addResource(resource);
      initialiseResourcesGrid();
    }
  }
  const NodeRef copy = screen->clone(set_.get());
  if (!copy)
    return;
  const int count = set_->nodes.count();
  // With no screens, or a pointer past the end, the copy is appended; otherwise it is inserted at
  // the pointer row.
  if (count == 0 || pointerRow < 1 || pointerRow > count)
    addScreen(*set_, copy);
  else
    addScreen(*set_, copy, pointerRow);
  initialiseNodesGrid(top);
}

void QFileFrm::dropOnResources(const DragSource& source) {
  if (!set_ || source.row < 1)
    return;
  const int top = firstVisibleRow(*resourcesGrid_) + 1;
  if (source.list == 'r') {
    const auto& types = resourceTypes();
    if (source.row >= int(types.size()))
      return;
    const TypeEntry& type = types[std::size_t(source.row)];
    const std::string name = lowerCase(type.description);
    const auto answer = inputBox("Please give a descriptive name for the new " + name + ".",
                                 "Create " + name, type.description);
    // A cancelled prompt or an empty name creates nothing.
    if (!answer || answer->empty())
      return;
    const ResourceRef resource = newResource(type.kind);
    if (!resource || resource->kind() != type.kind) {
      msgBox("Sorry: unable to make " + name);
      return;
    }
    resource->pict = resourceTypePicture(source.row, false);
    resource->setDescription(*answer);
    (host_.screenHost ? host_.screenHost() : unshownHost())->configureResource(*resource);
    set_->addResource(resource);
    initialiseResourcesGrid(top);
    return;
  }
  // Dropping a resource on its own window's list is ignored.
  if (source.list != 'R' || source.window == identity_)
    return;
  QFileFrm* other = byIdentity(source.window);
  if (!other || !other->set_ || source.row > other->set_->resources.count())
    return;
  const ResourceRef resource = other->set_->resources.item(source.row);
  // The jUID decides whether a resource is already present.
  if (set_->resources.contains(resource->jUID())) {
    msgBox("This file already contains the specified resource.");
    return;
  }
  if (msgBox("Copy resource: " + resource->description() + "?", Buttons::YesNo) != Answer::Yes)
    return;
  set_->addResource(resource);
  initialiseResourcesGrid(top);
}

void QFileFrm::selfCheck() {
  if (!set_)
    return;
  // Each item gets its one-based index, then the whole set's references are rechecked. A failed
  // check stops the rest of that list only, so resources are checked even after a screen fails.
  const auto checkAll = [this](auto& items, const char* none) {
    if (items.count() == 0) {
      note(none);
      return;
    }
    for (int i = 1; i <= items.count(); ++i) {
      items.item(i)->selfCheck(std::int16_t(i));
      const ReferenceCheck check = checkReferences(*set_);
      if (!check.refusal.box.text.empty())
        reportProblem(check.refusal);
      if (!check.ok)
        return;
    }
  };
  checkAll(set_->nodes, "There are no screens in this question set");
  checkAll(set_->resources, "There are no resources in this question set");
}

void QFileFrm::addDefaultFeedback() {
  // No screen kind defines a default feedback: there is nothing to replace,
  // so nothing is asked and nothing changes.
  msgBox("There is no default feedback for these screens; nothing was changed.", Buttons::Ok,
         Icon::Information, "Adding Default Feedback");
}

void QFileFrm::tabChanged(int index) {
  // Leaving the Screens tab (index 1) shows the score summary.
  if (previousTab_ == 1 && index != 1 && set_)
    showScoreSummary(*this, *set_);
  previousTab_ = index;
  // Settings visibility depends on the current tab, so the layout is redone on every switch.
  layOut();
}

void QFileFrm::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  // The tracker decides whether this event counts as a resize; only then are the frames hidden
  // until resizeTick lays out again.
  if (!resize_.resized())
    return;
  for (QGroupBox* frame : frames_)
    frame->hide();
  headerText_[0]->hide();
  fileNameText_->hide();
  resizeTimer_->start();
}

void QFileFrm::resizeTick() {
  const bool minimised = window()->isMinimized() || isMinimized();
  // The timer runs until the tracker, told whether the window is minimised, reports the resize
  // finished.
  if (!resize_.tick(minimised))
    return;
  resizeTimer_->stop();
  layOut();
}

void QFileFrm::layOut() {
  // The layout is computed in twips: each pixel size is multiplied in and each result divided back
  // out.
  const DesignerLayout layout = designerLayout(width() * kTwipsPerPixel, height() * kTwipsPerPixel);
  const QSize least(twipsToPixels(layout.width), twipsToPixels(layout.height));
  // A window smaller than the least size grows to fit. At 400x300 with a least size of 500x250,
  // the shortfall is clamped to 100x0, the MDI frame widens by 100 and the window becomes 500x300.
  if (least != size() && (width() < least.width() || height() < least.height())) {
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()))
      sub->resize(sub->size() + (least - size()).expandedTo(QSize(0, 0)));
    resize(size().expandedTo(least));
  }
  const bool settings = tabs_->currentIndex() == 0;
  frames_[0]->setVisible(settings && layout.behaviourFrame);
  frames_[2]->setVisible(settings && layout.otherFrame);
  frames_[1]->setVisible(settings && layout.feedbackFrame);
  headerText_[0]->setVisible(settings);
  fileNameText_->setVisible(settings);
  if (layout.nameWidth) {
    headerText_[0]->setFixedWidth(twipsToPixels(*layout.nameWidth));
    fileNameText_->setFixedWidth(twipsToPixels(*layout.nameWidth));
  }
  // Sizes are held to at least one pixel.
  const int listWidth = std::max(twipsToPixels(layout.listWidth), 1);
  const int listHeight = std::max(twipsToPixels(layout.listHeight), 1);
  const int paletteLeft = twipsToPixels(layout.paletteLeft);
  // Both list pages share one geometry: the list at 8,8 and its palette at the layout's left edge.
  for (auto [list, palette] : {std::pair{nodesGrid_, nodeBag_}, {resourcesGrid_, resourceBag_}}) {
    list->setGeometry(8, 8, listWidth, listHeight);
    list->setColumnWidth(0, listWidth);
    palette->setGeometry(paletteLeft, 8, kPaletteWidth, listHeight);
    palette->setColumnWidth(0, kPaletteWidth - 3);
  }
  tabs_->setGeometry(0, 0, std::max(twipsToPixels(layout.tabWidth), 1),
                     std::max(twipsToPixels(layout.tabHeight), 1));
}

void QFileFrm::closeEvent(QCloseEvent* event) {
  if (!set_) {
    event->accept();
    return;
  }
  // An edited box stores its value when it loses the focus: let it, first.
  hocusFocus_->setFocus();
  QApplication::processEvents();
  // The marks box is read only: it shows the summary, not a value to store.
  for (int i : {0, 2, 3})
    leaveHeaderText(i);
  // readyToClose may refuse, and then the window stays open with the set still held.
  if (!readyToClose(*set_)) {
    event->ignore();
    return;
  }
  if (host_.closed)
    host_.closed(*this);
  set_.reset();
  event->accept();
}

} // namespace qz
