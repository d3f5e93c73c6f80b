/*
 * The panel beside the stage, which draws a test run and passes the learner's input on to it. The
 * constructor builds every widget hidden: the name label and its underline, six navigation
 * buttons, the clock glyphs, the results button, the two-strip pace gauge and the map table. It
 * then hands the run to TestFlow, through Host for the stage's side and through this panel for
 * drawing. The flow keeps the run's state and asks for parts to be redrawn through refresh();
 * mouse presses, keys and timer ticks become flow calls. The name label is fitted to the panel's
 * width only after a countdown that whoClock_ drives.
 */
#include "receiver/ui/QControlFrm.h"

#include "model/core/QuestionSet.h"
#include "model/ui/AnsFail.h"
#include "model/ui/ClickableLabel.h"
#include "net/core/MdlIP.h"
#include "platform/core/Cp1252.h"
#include "platform/ui/Colors.h"
#include "platform/ui/Forms.h"
#include "platform/ui/KeyClick.h"
#include "platform/ui/KeyboardRules.h"
#include "platform/ui/SpokenTexts.h"
#include "receiver/core/LogonSteps.h"
#include "receiver/core/PortPreset.h"
#include "receiver/ui/FinalFrm.h"
#include "receiver/ui/LogonFrm.h"
#include "receiver/ui/PanelPictures.h"
#include "shell/core/CommandLine.h"
#include "shell/core/Placement.h"
#include "shell/ui/KindIcons.h"
#include "stage/ui/QShowFrm.h"
#include "stage/ui/QStatusFrm.h"

#include <QApplication>
#include <QFontInfo>
#include <QFontMetrics>
#include <QFrame>
#include <QHeaderView>
#include <QMouseEvent>
#include <QPointer>
#include <QScrollBar>
#include <QTableWidget>

#include <algorithm>

namespace qz {

namespace {

// A QPointer, so loaded() gives null once the panel has been destroyed, not a dangling pointer.
QPointer<QControlFrm> gLoaded;

// These defaults are set in the constructor before applyPortPreset, so the "p" switch can override
// either one.
constexpr int kDefaultTestPort = 1013;
constexpr int kDefaultMessagePort = 1014;
constexpr std::uint32_t kButtonFace = 0x8000000F;
// Layout is given in twips and turned into pixels by integer division, so any remainder is
// dropped.
constexpr int kMargin = 120 / kTwipsPerPixel;
constexpr int kButtonsTop = 1080 / kTwipsPerPixel;
constexpr int kClockTop = 1560 / kTwipsPerPixel;
constexpr int kPaceTop = 2040 / kTwipsPerPixel;
constexpr int kPaceHeight = 255 / kTwipsPerPixel;
constexpr int kPaceWidth = 1920 / kTwipsPerPixel;
// Twip lefts of the clock glyphs: three pairs of digits, with the two colons between the pairs.
constexpr int kClockDigitLefts[6] = {120, 360, 825, 1065, 1530, 1770};
constexpr int kClockColonLefts[2] = {585, 1290};
// Cell 10 of the clock strip is the colon in the normal colour.
constexpr int kClockColonCell = 10;

// Integer division: px() rounds toward zero.
int px(int twips) { return twips / kTwipsPerPixel; }

// Auto-fill is needed as well, or the Window colour in the palette would never be painted.
void fillColour(QWidget& widget, const QColor& colour) {
  QPalette palette = widget.palette();
  palette.setColor(QPalette::Window, colour);
  widget.setPalette(palette);
  widget.setAutoFillBackground(true);
}

void textColour(QLabel& label, const QColor& colour) {
  QPalette palette = label.palette();
  palette.setColor(QPalette::WindowText, colour);
  label.setPalette(palette);
}

// The point must be in the widget's own coordinates, as the mouse positions in eventFilter are.
bool inside(const QWidget& widget, const QPoint& at) { return widget.rect().contains(at); }

// The name label as the fitting measures it: it wraps its words at the width
// it is given and grows down to hold them; a word longer than that widens it.
class WhoLabelSurface final : public NameLabelSurface {
public:
  explicit WhoLabelSurface(QLabel& label) : label_(label) {}
  // Gives back the size the font really got, which can differ from the one asked for.
  double setFontSize(double points) override {
    QFont font = label_.font();
    font.setPointSizeF(points);
    label_.setFont(font);
    return fontSize();
  }
  double fontSize() const override { return QFontInfo(label_.font()).pointSizeF(); }
  // The pixel width is at least 1, and is widened to the widest single word so that no word is
  // broken. Measuring in a 100000-pixel-tall box gives the full wrapped height.
  void setWidth(int twips) override {
    const QFontMetrics metrics(label_.font());
    int width = std::max(1, twips / kTwipsPerPixel);
    for (const QString& word : label_.text().split(QLatin1Char(' '), Qt::SkipEmptyParts))
      width = std::max(width, metrics.horizontalAdvance(word));
    const QRect text = metrics.boundingRect(QRect(0, 0, width, 100000),
                                            int(Qt::TextWordWrap | Qt::AlignLeft), label_.text());
    label_.resize(width, std::max(text.height(), metrics.height()));
    // The line count is rounded to the nearest whole line. With a text height of 47 and a spacing
    // of 16 this gives (47 + 8) / 16 = 3.
    lines_ = std::max(1, (text.height() + metrics.lineSpacing() / 2) / metrics.lineSpacing());
  }
  // Converted back to twips by multiplying, so a width sent through setWidth can come back a
  // little smaller.
  int width() const override { return label_.width() * kTwipsPerPixel; }
  int height() const override { return label_.height() * kTwipsPerPixel; }
  int lines() const override { return lines_; }

private:
  // The label must outlive the surface. fitWhoLabel makes the surface on the stack for a single
  // fitting.
  QLabel& label_;
  int lines_ = 1;
};

} // namespace

// The world around the panel as the run sees it: the stage with its status
// strip, and the final performance window.
class QControlFrm::Host final : public PlayerHost {
public:
  Host(QShowFrm& stage, QControlFrm& panel) : stage_(stage), panel_(panel) {}
  bool hostScreen(Node& screen) override { return stage_.hostScreen(screen); }
  void showInstances() override { stage_.showInstances(true); }
  // The screen is revealed first and only then given focus.
  void revealScreen() override {
    stage_.revealScreen();
    stage_.focusScreen();
  }
  void sayStatus(const std::string& text) override { qz::sayStatus(text); }
  void beep() override { QApplication::beep(); }
  void stopAlertTimer() override { stage_.stopAlertCountdown(); }
  // Shows nothing when there is no running test. The flow hears that the final window closed only
  // when showModal returns true.
  void showPerformance(std::int16_t minutesLeft,
                       const std::vector<UnsavedAnswer>& unsaved) override {
    const QuestionSetRef test = panel_.runningTest();
    if (!test)
      return;
    if (FinalFrm::showModal(*test, minutesLeft, unsaved, panel_.whoCaption()))
      panel_.flow().finalWindowClosed();
  }
  // The panel is taken down with the stage: the closing waits until the
  // click that asked for it has finished.
  void unloadStage() override { QMetaObject::invokeMethod(&stage_, "close", Qt::QueuedConnection); }
  // Hides the stage, then ends the event loop with exit code 1.
  void endProgram() override {
    stage_.hide();
    QCoreApplication::exit(1);
  }

private:
  QShowFrm& stage_;
  QControlFrm& panel_;
};

// host_ takes this panel by reference while the panel is still being built. It only stores the
// reference here.
QControlFrm::QControlFrm(QShowFrm& stage)
    : QWidget(stage.clientArea()), stage_(stage),
      adminMessages_(message_,
                     [this] {
                       // Only the server the running test came from may speak to the learner.
                       const QuestionSetRef test = runningTest();
                       return test && test->origin().fromServer() ? test->origin().address
                                                                  : std::string();
                     }),
      calculator_(kCalculatorSetting, calculatorCandidates()),
      notepad_(kNotepadSetting, notepadCandidates()), host_(std::make_unique<Host>(stage, *this)) {
  // gLoaded is set only after the form has been loaded.
  loadForm(*this, QStringLiteral("QControlFrm"), Placement::Placed);
  gLoaded = this;
  setWindowTitle(QStringLiteral("updating"));
  fillColour(*this, colorFromBgr(kButtonFace));
  // A size of 2145 by 6765 twips. resizeEvent then keeps the underline and the map fitted to it.
  resize(2145 / kTwipsPerPixel, 6765 / kTwipsPerPixel);

  // The label stays hidden until setWhoCaption gives it a name.
  who_ = new QLabel(this);
  who_->setObjectName(QStringLiteral("WhoLabel"));
  who_->setTextFormat(Qt::PlainText);
  who_->setWordWrap(true);
  who_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  QFont whoFont(QStringLiteral("Arial"));
  whoFont.setPointSizeF(14.25);
  whoFont.setBold(true);
  who_->setFont(whoFont);
  who_->move(kMargin, kMargin);
  who_->hide();

  // The y set here is kept from now on. resizeEvent changes only the width, to gridWidth().
  whoUnderline_ = new QFrame(this);
  whoUnderline_->setObjectName(QStringLiteral("WhoUnderline"));
  whoUnderline_->setFrameShape(QFrame::HLine);
  whoUnderline_->setFrameShadow(QFrame::Sunken);
  whoUnderline_->setGeometry(kMargin, px(960) - 1, px(2040 - 120), 2);

  // The position in this array is the button's index everywhere: NavButton(i), buttonName(i, ...),
  // navButtons_[i] and the order of cases in clickButton.
  const char* const buttonObjectNames[6] = {"BackButton", "BookmarkButton",   "ForwardButton",
                                            "EndButton",  "CalculatorButton", "NotepadButton"};
  for (int i = 0; i < 6; ++i) {
    // The buttons have no picture or place yet; showButtons at the end of the constructor gives
    // them both.
    auto* button = new ClickableLabel(this);
    button->setObjectName(QString::fromLatin1(buttonObjectNames[i]));
    button->resize(kButtonPictureWidth, kButtonPictureHeight);
    button->setAccessibleName(buttonName(i, false));
    button->setToolTip(buttonName(i, false));
    button->setCursor(Qt::PointingHandCursor);
    // The filter takes every mouse event of the button, so press, drag and release are handled in
    // eventFilter.
    button->installEventFilter(this);
    // The mouse is handled below; this is the keyboard's click.
    connect(button, &ClickableLabel::clicked, this, [this, i] { releaseButton(i, true); });
    button->hide();
    navButtons_[std::size_t(i)] = button;
  }
  // Bookmark is the only toggle among the buttons; showButtons sets its checked state.
  bookmarkToggle_ = static_cast<ClickableLabel*>(navButtons_[std::size_t(NavButton::Bookmark)]);
  bookmarkToggle_->setToggle(true);
  // Tab goes along the row as it is drawn: End stands at its right end.
  tabInOrder({navButtons_[0], navButtons_[1], navButtons_[2], navButtons_[5], navButtons_[4],
              navButtons_[3]});
  // Each glyph starts at the given strip cell, at a twip left turned into pixels, and hidden. The
  // digits start on cell 0 and the colons on kClockColonCell.
  auto clockPart = [this](const char* name, int left, int cell, const QString& accessibleName) {
    auto* glyph = new QLabel(this);
    glyph->setObjectName(QString::fromLatin1(name));
    glyph->setGeometry(px(left), kClockTop, kClockGlyphWidth, kClockGlyphHeight);
    glyph->setPixmap(clockGlyph(cell));
    glyph->setAccessibleName(accessibleName);
    glyph->hide();
    return glyph;
  };
  for (int i = 0; i < 6; ++i)
    clockDigits_[std::size_t(i)] =
        clockPart("ClockDigit", kClockDigitLefts[i], 0, QStringLiteral("Time left"));
  for (int i = 0; i < 2; ++i)
    clockColons_[std::size_t(i)] =
        clockPart("ClockColon", kClockColonLefts[i], kClockColonCell, QString());
  // The local keeps the ClickableLabel type for connect. The fixed 127 x 25 size is the size of
  // the results picture.
  auto* results = new ClickableLabel(this);
  results_ = results;
  results_->setObjectName(QStringLiteral("ResultsButton"));
  results_->setGeometry(kMargin, kClockTop, 127, 25);
  results_->setPixmap(resultsPicture(0));
  results_->setAccessibleName(QStringLiteral("Results"));
  results_->setToolTip(QStringLiteral("Results"));
  results_->setCursor(Qt::PointingHandCursor);
  results_->installEventFilter(this);
  connect(results, &ClickableLabel::clicked, this, [this] { releaseResults(true); });
  // The button is shown only by showLayout, once the flow's placement asks for it.
  results_->hide();

  // This starting width is replaced by showPace with the gauge's green width.
  paceBar_ = new QWidget(this);
  paceBar_->setObjectName(QStringLiteral("PaceBar"));
  paceBar_->setGeometry(kMargin, kPaceTop, px(480), kPaceHeight);
  paceBar_->setAccessibleName(QStringLiteral("Pace"));
  paceBar_->hide();
  paceGround_ = new QWidget(this);
  paceGround_->setObjectName(QStringLiteral("PaceGround"));
  paceGround_->setGeometry(kMargin, kPaceTop, kPaceWidth, kPaceHeight);
  paceGround_->hide();
  paceGround_->lower(); // the red ground lies under the green bar

  // The columns are number, kind, mark and description. The first three have fixed widths from
  // kMapColumnWidths; fitMapColumns gives the fourth what is left.
  grid_ = new QTableWidget(this);
  grid_->setObjectName(QStringLiteral("QGrid"));
  grid_->setAccessibleName(QStringLiteral("Map of the test"));
  grid_->setColumnCount(4);
  grid_->horizontalHeader()->hide();
  grid_->verticalHeader()->hide();
  grid_->verticalHeader()->setMinimumSectionSize(kMapRowHeight);
  grid_->verticalHeader()->setDefaultSectionSize(kMapRowHeight);
  grid_->horizontalHeader()->setMinimumSectionSize(kMapColumnWidths[1]);
  for (int c = 0; c < 3; ++c)
    grid_->setColumnWidth(c, kMapColumnWidths[c]);
  grid_->horizontalHeader()->setStretchLastSection(false);
  // The map is read-only and selects one whole row at a time. Scrolling per item makes the scroll
  // bar count rows, which scrollMapTo relies on.
  grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
  grid_->setSelectionMode(QAbstractItemView::SingleSelection);
  grid_->setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
  grid_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // Tab reaches the map and leaves it again; the arrows go down it and Space
  // or Return moves to the screen of the line, as a click on it does.
  grid_->setFocusPolicy(Qt::TabFocus);
  grid_->setTabKeyNavigation(false);
  // When no row is current, currentRow() is -1 and the keys do nothing.
  clickOnKeys(*grid_, [this] {
    if (grid_->currentRow() >= 0)
      clickMap(grid_->currentRow());
  });
  // The filter watches the map only for FocusOut; eventFilter still passes the event on.
  grid_->installEventFilter(this);
  grid_->setWordWrap(false);
  // 16 x 16 is the size of the map mark pictures.
  grid_->setIconSize(QSize(16, 16));
  QFont gridFont = grid_->font();
  gridFont.setPointSizeF(8);
  grid_->setFont(gridFont);
  grid_->setTextElideMode(Qt::ElideRight);
  // A light selection keeps the marks of the current row readable.
  grid_->setStyleSheet(QStringLiteral("QTableWidget { gridline-color: #d8dce2; "
                                      "selection-background-color: #cfe2f8; "
                                      "selection-color: black; }"
                                      "QTableWidget::item { padding: 0px 2px; }"));
  // This is only a starting place: showLayout moves the map when the flow gives it a placement.
  grid_->setGeometry(kMargin, kPaceTop, px(1905), px(4650));
  grid_->hide();
  // The column of the click does not matter; any cell moves to its row's screen.
  connect(grid_, &QTableWidget::cellClicked, this, [this](int row, int) { clickMap(row); });

  // These intervals are only starting values. setTimer may change the quiz and ferrick timers
  // later.
  quizTimer_.setInterval(1000);
  connect(&quizTimer_, &QTimer::timeout, this, &QControlFrm::quizTimerTick);
  whoClock_.setInterval(1000);
  connect(&whoClock_, &QTimer::timeout, this, &QControlFrm::whoLabelClockTick);
  ferrickTimer_.setInterval(5000);
  connect(&ferrickTimer_, &QTimer::timeout, this, &QControlFrm::ferrickTimerTick);

  rx_.onRead = [this](std::int32_t n) { ipFillBuffer(rx_, n); };
  // A new message connection starts the one-second timer. The timer stops itself once
  // adminMessages_ is no longer gathering.
  message_.onAccept = [this](std::int64_t id) {
    adminMessages_.onAccept(id);
    messageTimer_.start();
  };
  message_.onRead = [this](std::int32_t n) { adminMessages_.onRead(n); };
  message_.onDisconnect = [this] { adminMessages_.onDisconnect(); };
  messageTimer_.setInterval(1000);
  connect(&messageTimer_, &QTimer::timeout, this, [this] {
    adminMessages_.onTimer();
    if (!adminMessages_.gathering())
      messageTimer_.stop();
  });

  // The flow must exist before showButtons, which reads the button states from it. runningTest
  // checks flow_ for null for any call made before this line.
  flow_ = std::make_unique<TestFlow>(*host_, *this, answerSaver());
  rx_.setRemotePort(kDefaultTestPort);
  message_.setLocalPort(kDefaultMessagePort);
  applyPortPreset(getSwitch("p"), rx_, message_);
  showButtons();
}

// The timers are stopped first, so no tick reaches the flow while the panel is being taken apart.
QControlFrm::~QControlFrm() {
  whoClock_.stop();
  quizTimer_.stop();
  ferrickTimer_.stop();
  messageTimer_.stop();
}

QControlFrm* QControlFrm::loaded() { return gLoaded.data(); }

QuestionSetRef QControlFrm::runningTest() const {
  // The run holds its own test from its start; before that (the logon's own
  // record) the test the logon chose is the one to save for.
  if (flow_ && flow_->test())
    return flow_->test();
  return chosenTest();
}

// A location answer is asked for through AnsFail. The wait before logon happens only when a logon
// window is loaded.
LearnerAnswerHost QControlFrm::answerWindows() {
  LearnerAnswerHost host;
  host.chooseLocation = [](const LocationQuestion& question) {
    return AnsFail::getNewAns(question);
  };
  host.beforeLogonWait = [] {
    if (LogonFrm* logon = LogonFrm::loaded())
      logon->waitForAnswerFile();
  };
  return host;
}

// Built on the first call and kept in saver_. Its lambda asks runningTest() afresh on each call,
// so it follows whichever test is running then.
AnswerSaver QControlFrm::answerSaver() {
  if (!saver_)
    saver_ = learnerAnswerSaver([this] { return runningTest(); }, rx_, answerWindows());
  return saver_;
}

// --- the stage's questions

bool QControlFrm::queryLeave() { return flow_->queryLeave(); }

// The stage closes only if the answer shown could be saved.
bool QControlFrm::saveBeforeClose() { return flow_->saveShownAnswer(); }

// Each close has its own try, so a throw from the first still lets the second socket close. Any
// exception is dropped.
void QControlFrm::closeSockets() {
  try {
    rx_.cleanup();
  } catch (...) {
  }
  try {
    message_.close();
  } catch (...) {
  }
}

void QControlFrm::stageFitted(const ReceiverFit& fit) {
  if (!who_->text().isEmpty()) {
    // A countdown of 1 makes the name be fitted again on whoClock_'s next tick, sooner than the 4
    // that setWhoCaption uses.
    whoLabelClock_.start(1);
    whoClock_.start();
  }
  (void)fit;
  setGridSize();
}

void QControlFrm::showTries() { flow_->showTries(); }

void QControlFrm::moveToNextScreen() { nextNode(); }

const QuestionSet* QControlFrm::test() const { return flow_ ? flow_->test().get() : nullptr; }

// The underline and the map follow the panel's new width.
void QControlFrm::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  whoUnderline_->setGeometry(kMargin, whoUnderline_->y(), gridWidth(), 2);
  setGridSize();
}

// Margins on both sides, never negative on a panel narrower than two margins.
int QControlFrm::gridWidth() const { return std::max(0, width() - 2 * kMargin); }

// --- the panel's interface

void QControlFrm::takeTest() {
  // The flow gets the test the logon chose, the learner's name, the local address of rx_ and the
  // admin message handler. The controls are laid out only after that.
  flow_->takeTest(chosenTest(), whoCaption(), rx_.localAddress(), &adminMessages_);
  showLayout();
}

void QControlFrm::nextNode() { flow_->nextNode(); }

void QControlFrm::setGridSize() { showLayout(); }

// Setting the same text again does nothing, so a repeated name does not restart the fitting.
void QControlFrm::setWhoCaption(const std::string& name) {
  const QString text = toQt(name);
  if (who_->text() == text)
    return;
  who_->setText(text);
  // Shown at once, but unreadable until it has been fitted.
  textColour(*who_, colorFromBgr(kButtonFace));
  who_->adjustSize();
  who_->show();
  whoUnderline_->hide();
  // The fitting waits for a countdown of 4, counted down by whoClock_'s one-second ticks. The
  // underline stays hidden until the fitting is done.
  whoLabelClock_.start(4);
  whoClock_.start();
}

std::string QControlFrm::whoCaption() const { return fromQt(who_->text()); }

// The colour is kept so that fitWhoLabel can apply it again after fitting.
void QControlFrm::setWhoColour(std::uint32_t colour) {
  whoColour_ = colour;
  textColour(*who_, colorFromBgr(colour));
}

// Empty when the flow has no minutes tag.
QString QControlFrm::minutesTag() const {
  const auto& tag = flow_->minutesTag();
  return tag ? QString::number(*tag) : QString();
}

// --- timers

void QControlFrm::quizTimerTick() { flow_->quizTick(); }

void QControlFrm::ferrickTimerTick() { flow_->loopingTick(); }

// When tick() returns false, nothing is fitted yet; whoClock_ stops only if the countdown has
// ended. When it returns true, the clock stops and the label is fitted once.
void QControlFrm::whoLabelClockTick() {
  if (!whoLabelClock_.tick()) {
    if (!whoLabelClock_.running())
      whoClock_.stop();
    return;
  }
  whoClock_.stop();
  fitWhoLabel();
}

// The map's width is passed in twips, along with that width less one pixel. Fitting is followed by
// the chosen colour, or else the palette's text colour, which ends the button-face colour that hid
// the unfitted name.
void QControlFrm::fitWhoLabel() {
  const int width = gridWidth() * kTwipsPerPixel;
  WhoLabelSurface surface(*who_);
  fitNameLabel(surface, width, width - kTwipsPerPixel);
  if (whoColour_)
    textColour(*who_, colorFromBgr(*whoColour_));
  else
    textColour(*who_, palette().color(QPalette::WindowText));
  whoUnderline_->show();
}

// --- clicks

void QControlFrm::clickButton(int i) {
  // Calculator and Notepad start their helper programs directly; the four other buttons go to the
  // flow.
  switch (NavButton(i)) {
  case NavButton::Back:
    flow_->back();
    break;
  case NavButton::Bookmark:
    flow_->bookmark();
    break;
  case NavButton::Forward:
    flow_->forward();
    break;
  case NavButton::End:
    flow_->end();
    break;
  case NavButton::Calculator:
    calculator_.start();
    break;
  case NavButton::Notepad:
    notepad_.start();
    break;
  }
}

void QControlFrm::clickResults() { flow_->resultsClicked(); }

void QControlFrm::clickMap(int row) {
  flow_->mapClick(row);
  // A refused move leaves the selection on the screen shown.
  selectCurrentRow();
}

// The mouse events of the results and navigation buttons are all consumed, so their clicked signal
// comes only from the keyboard. Events of any other kind pass through.
bool QControlFrm::eventFilter(QObject* watched, QEvent* event) {
  const auto type = event->type();
  // Lines passed over with the arrows do not stay selected.
  if (watched == grid_) {
    if (type == QEvent::FocusOut)
      selectCurrentRow();
    return QWidget::eventFilter(watched, event);
  }
  if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonRelease &&
      type != QEvent::MouseMove)
    return QWidget::eventFilter(watched, event);
  // Press arms the button, and release clicks only if it was armed and the pointer is still over
  // it. A move while armed switches the picture as the pointer leaves or comes back.
  auto* mouse = static_cast<QMouseEvent*>(event);
  if (watched == results_) {
    if (type == QEvent::MouseButtonPress && mouse->button() == Qt::LeftButton) {
      resultsState_ = ResultsButtonState::Pressed;
      results_->setPixmap(resultsPicture(1));
    } else if (type == QEvent::MouseButtonRelease && mouse->button() == Qt::LeftButton) {
      releaseResults(resultsState_ == ResultsButtonState::Pressed &&
                     inside(*results_, mouse->position().toPoint()));
    } else if (type == QEvent::MouseMove && resultsState_ == ResultsButtonState::Pressed) {
      results_->setPixmap(resultsPicture(inside(*results_, mouse->position().toPoint()) ? 1 : 0));
    }
    return true;
  }
  const auto found = std::find(navButtons_.begin(), navButtons_.end(), watched);
  if (found == navButtons_.end())
    return QWidget::eventFilter(watched, event);
  const int i = int(found - navButtons_.begin());
  QLabel& button = **found;
  const auto which = NavButton(i);
  if (type == QEvent::MouseButtonPress && mouse->button() == Qt::LeftButton) {
    // pressed_ records which button was pressed, so a release over a different button is not a
    // click.
    pressed_ = i;
    button.setPixmap(buttonPicture(flow_->pressedPicture(which)));
  } else if (type == QEvent::MouseButtonRelease && mouse->button() == Qt::LeftButton) {
    releaseButton(i, pressed_ == i && inside(button, mouse->position().toPoint()));
  } else if (type == QEvent::MouseMove && pressed_ == i) {
    button.setPixmap(buttonPicture(inside(button, mouse->position().toPoint())
                                       ? flow_->pressedPicture(which)
                                       : flow_->releasedPicture(which)));
  }
  return true;
}

// pressed_ is cleared before anything else. A release that is not a click redraws every button
// from the flow's state instead.
void QControlFrm::releaseButton(int i, bool click) {
  pressed_ = -1;
  navButtons_[std::size_t(i)]->setPixmap(buttonPicture(flow_->releasedPicture(NavButton(i))));
  if (click)
    clickButton(i);
  else
    showButtons();
}

// Ends in Idle, not in the Ready state that showLayout sets.
void QControlFrm::releaseResults(bool click) {
  resultsState_ = ResultsButtonState::Idle;
  results_->setPixmap(resultsPicture(0));
  if (click)
    clickResults();
}

// --- showing the run

void QControlFrm::refresh(PanelPart part) {
  switch (part) {
  case PanelPart::Buttons:
    showButtons();
    break;
  case PanelPart::Map:
    showMap();
    break;
  case PanelPart::Layout:
    showLayout();
    break;
  case PanelPart::Clock:
    showClock();
    break;
  case PanelPart::Pace:
    showPace();
    break;
  case PanelPart::TryIcons:
    showTryIcons();
    break;
  }
}

void QControlFrm::showButtons() {
  // Once the flow is secured, the buttons take their names for a test that is over, so End reads
  // "Close".
  const bool over = flow_->secured();
  for (int i = 0; i < 6; ++i) {
    const NavButtonState& state = flow_->button(NavButton(i));
    QLabel* button = navButtons_[std::size_t(i)];
    button->setPixmap(buttonPicture(state.picture));
    button->setEnabled(state.enabled);
    // The flow gives the left edge in twips; every button sits on the same row.
    button->move(px(state.left), kButtonsTop);
    button->setVisible(state.visible);
    const QString name = buttonName(i, over);
    if (button->accessibleName() != name)
      button->setAccessibleName(name);
    // Changes are announced only when the tooltip really changes, so unchanged buttons are not
    // read out again.
    if (button->toolTip() != name) {
      // The tooltip is what a screen reader reads as its description.
      button->setToolTip(name);
      spokenTextsChanged(*button);
    }
  }
  // Bookmark is pressed in while the screen shown is bookmarked.
  bookmarkToggle_->setChecked(flow_->bookmarked(flow_->currentNode()));
}

void QControlFrm::showMap() {
  const std::vector<MapRow>& rows = flow_->mapRows();
  // Rows are added or removed only when the count changes, and the cells are made once and reused.
  if (grid_->rowCount() != int(rows.size()))
    grid_->setRowCount(int(rows.size()));
  for (int r = 0; r < int(rows.size()); ++r) {
    const MapRow& row = rows[std::size_t(r)];
    auto item = [&](int column) {
      QTableWidgetItem* cell = grid_->item(r, column);
      if (!cell) {
        cell = new QTableWidgetItem;
        grid_->setItem(r, column, cell);
      }
      return cell;
    };
    QTableWidgetItem* number = item(0);
    number->setText(toQt(row.number));
    number->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    QTableWidgetItem* kind = item(1);
    // The kind text is stored in the cell, so the icon is rebuilt only when the kind changes.
    if (kind->data(Qt::UserRole).toString() != toQt(row.kind)) {
      kind->setData(Qt::UserRole, toQt(row.kind));
      kind->setIcon(QIcon(kindSmallPicture(row.kind)));
    }
    QTableWidgetItem* mark = item(2);
    // Mark and outcome are packed into one key; values 2 and 1 would give 1102. The added 100
    // keeps a fresh cell, whose empty data reads as 0, from matching a mark and outcome that are
    // both 0.
    const int drawn = int(row.mark) + 100 + 1000 * int(row.outcome);
    if (mark->data(Qt::UserRole).toInt() != drawn) {
      mark->setData(Qt::UserRole, drawn);
      const QPixmap picture = mapMarkPicture(row.mark, row.outcome);
      // For MapMark::None the picture is null, and the cell gets an empty icon.
      mark->setIcon(picture.isNull() ? QIcon() : QIcon(picture));
    }
    item(3)->setText(toQt(row.description));
    // The column is narrow: the whole text is in the tooltip, and a screen
    // reader hears the whole row from any of its cells.
    item(3)->setToolTip(toQt(row.description));
    // Each cell's own text, with the whole row as its description, is announced only when one of
    // them changes.
    const MapRowSpeech speech = mapRowSpeech(row);
    const std::string* cellTexts[4] = {&speech.number, &speech.kind, &speech.mark,
                                       &speech.description};
    for (int c = 0; c < 4; ++c) {
      QTableWidgetItem* cell = item(c);
      const QString text = toQt(*cellTexts[c]);
      const QString whole = toQt(speech.row);
      if (cell->data(Qt::AccessibleTextRole).toString() == text &&
          cell->data(Qt::AccessibleDescriptionRole).toString() == whole)
        continue;
      cell->setData(Qt::AccessibleTextRole, text);
      cell->setData(Qt::AccessibleDescriptionRole, whole);
      spokenCellChanged(*grid_, grid_->indexFromItem(cell));
    }
    grid_->setRowHeight(r, kMapRowHeight);
  }
  // The columns are fitted before the current row is selected again.
  fitMapColumns();
  selectCurrentRow();
}

void QControlFrm::selectCurrentRow() {
  // Nodes count from 1 and rows from 0. Node 0, or a node past the last row, clears the selection.
  const int row = flow_->currentNode() - 1;
  if (row >= 0 && row < grid_->rowCount())
    grid_->selectRow(row);
  else
    grid_->clearSelection();
}

void QControlFrm::scrollMapTo(int row) {
  // At least one row is counted as visible. Because the map scrolls per item, the scroll bar value
  // is the index of the top row.
  const int visible = std::max(1, grid_->viewport()->height() / kMapRowHeight);
  QScrollBar* bar = grid_->verticalScrollBar();
  const int top = mapTopRowFor(row, bar->value(), visible, grid_->rowCount());
  bar->setValue(top);
}

void QControlFrm::showLayout() {
  // The run's controls show once a test is taken, while its map is being filled.
  const bool started = flow_->test() != nullptr;
  grid_->setVisible(started && flow_->mapVisible());
  const bool clockShown = started && flow_->clockVisible();
  for (QLabel* digit : clockDigits_)
    digit->setVisible(clockShown);
  for (QLabel* colon : clockColons_)
    colon->setVisible(clockShown);
  // The flow is given the panel's height in twips, and may return no placement.
  const auto placement = flow_->gridPlacement(height() * kTwipsPerPixel);
  // The results button and the map take the gauge's place once it is shown.
  const bool paceShown =
      started && flow_->paceVisible() && !(placement && placement->resultsButton);
  paceBar_->setVisible(paceShown);
  paceGround_->setVisible(paceShown);
  // The gauge is brought up to date each time it is shown.
  if (paceShown)
    showPace();
  // With a placement the map takes its top and height. Otherwise only its width follows the panel.
  if (placement) {
    grid_->setGeometry(kMargin, px(placement->top), gridWidth(), px(placement->height));
    fitMapColumns();
    if (placement->resultsButton) {
      resultsState_ = ResultsButtonState::Ready;
      results_->setPixmap(resultsPicture(0));
      results_->show();
    }
  } else {
    grid_->resize(gridWidth(), grid_->height());
  }
}

// The description takes what the number, kind and mark leave of the map's width.
void QControlFrm::fitMapColumns() {
  // With 198 pixels inside the frame, a 17-pixel scroll bar and fixed columns summing 100, the
  // description gets 81. If they summed 190 it would get 16, not -9.
  const int inner = grid_->height() - 2 * grid_->frameWidth();
  int rest = grid_->width() - 2 * grid_->frameWidth();
  if (grid_->rowCount() * kMapRowHeight > inner)
    rest -= grid_->verticalScrollBar()->sizeHint().width();
  for (int c = 0; c < 3; ++c)
    rest -= kMapColumnWidths[c];
  grid_->setColumnWidth(3, std::max(rest, 16));
}

void QControlFrm::showClock() {
  const ClockFace& face = flow_->clockFace();
  for (int i = 0; i < 6; ++i)
    clockDigits_[std::size_t(i)]->setPixmap(clockGlyph(face.digits[std::size_t(i)]));
  // A negative colon cell leaves the colons as they were drawn last.
  if (face.colon >= 0) {
    for (QLabel* colon : clockColons_)
      colon->setPixmap(clockGlyph(face.colon));
  }
}

void QControlFrm::showPace() {
  const PaceGauge& gauge = flow_->paceGauge();
  // The green width is in twips. The red ground keeps its full width under the green bar.
  paceBar_->resize(px(gauge.greenWidth), kPaceHeight);
  fillColour(*paceBar_, colorFromBgr(gauge.green));
  fillColour(*paceGround_, colorFromBgr(gauge.red));
}

// Without a status strip nothing is shown. The row of try icons is set up only the first time,
// then its icons are updated on every call.
void QControlFrm::showTryIcons() {
  QStatusFrm* strip = stage_.statusFrm();
  if (!strip)
    return;
  if (!tryRowSetUp_) {
    tryRowSetUp_ = true;
    strip->setUpTryIcons(flow_->tryIconRow());
  }
  strip->showTryIcons(flow_->tryIcons());
}

void QControlFrm::setTimer(PanelTimer timer, bool running, int intervalMs) {
  // Any timer other than Quiz means the ferrick timer. The interval is set first, and
  // QTimer::start restarts a timer that is already running.
  QTimer& t = timer == PanelTimer::Quiz ? quizTimer_ : ferrickTimer_;
  t.setInterval(intervalMs);
  if (running)
    t.start();
  else
    t.stop();
}

} // namespace qz
