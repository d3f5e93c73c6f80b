/*
 * The stage window of both programs. In the publisher (isPublish) it is a fixed-size preview with
 * the designer's node modes; in the Receiver it is a resizable stage that also hosts the player
 * panel, the status strip and the logon window, made by the ReceiverParts factories that
 * setReceiverParts stored beforehand. showScreen runs hostScreen, which parents the screen's form
 * to the central area out of sight; then the placed items and the screen draw on it, and
 * revealScreen moves it to 0,0 and hides every other form. child and nParent name the form and the
 * node shown, and most methods do nothing without them. Resizes are debounced through unsize_
 * before fit lays out the parts, and showTimer_ drives the alert countdown once a second.
 */
#include "stage/ui/QShowFrm.h"
#include "stage/ui/StageHost.h"

#include "model/core/HowString.h"
#include "model/core/Identifiers.h"
#include "model/core/QuestionSet.h"
#include "model/core/Resource.h"
#include "model/ui/ImagePicture.h"
#include "model/ui/ResourceViews.h"
#include "platform/core/Cp1252.h"
#include "platform/core/Messages.h"
#include "platform/core/Role.h"
#include "platform/ui/Colors.h"
#include "platform/ui/Forms.h"
#include "shell/core/Settings.h"
#include "stage/core/AlertCountdown.h"
#include "stage/ui/FeedbackFrm.h"
#include "stage/ui/PlacedItems.h"
#include "stage/ui/QStatusFrm.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>

#include <cmath>
#include <vector>

namespace qz {

namespace {

// The stage built last; current() reads it, and FeedbackFrm parents new pop-ups to it.
QPointer<QShowFrm> gStage;
// Stored by setReceiverParts; the constructor uses its player and logon factories, and
// closeReceiver uses testLoaded and dropTest.
ReceiverParts gParts;

constexpr std::uint32_t kButtonFace = 0x8000000F;
// The text style of a new text item when the setting DefaultFont is empty.
const char* const kBuiltInTextStyle = "\rFontFace~Arial\rFontSize~10";
const char* const kNewShapeLines =
    "\rShapeShape~0\rShapeStyle~1\rShapeWidth~1\rShapeBack~0\rColourLine~0\rColour1~0\rColour2~0";

void setBackground(QWidget& widget, const QColor& colour) {
  QPalette palette = widget.palette();
  palette.setColor(QPalette::Window, colour);
  widget.setPalette(palette);
  // Without autofill the palette's Window colour is not painted.
  widget.setAutoFillBackground(true);
}

// A placeholder's mouse: the right button's release opens the instance menu
// for its item, a double click configures the item.
class PlaceholderMouse final : public QObject {
public:
  PlaceholderMouse(QLabel& placeholder, QShowFrm& stage, int index)
      : QObject(&placeholder), stage_(&stage), index_(index) {
    placeholder.installEventFilter(this);
  }

protected:
  // Handled events return true and go no further; a right release during a layout drag does not
  // open the menu.
  bool eventFilter(QObject*, QEvent* event) override {
    if (!stage_)
      return false;
    if (event->type() == QEvent::MouseButtonRelease) {
      auto* mouse = static_cast<QMouseEvent*>(event);
      if (mouse->button() == Qt::RightButton && !layoutDragging()) {
        stage_->instanceItem = index_;
        stage_->instanceMenu()->popup(mouse->globalPosition().toPoint());
        return true;
      }
    } else if (event->type() == QEvent::MouseButtonDblClick) {
      stage_->instanceItem = index_;
      stage_->configureInstance();
      return true;
    }
    return false;
  }

private:
  // A QPointer, so once the stage is gone the filter lets every event through.
  QPointer<QShowFrm> stage_;
  int index_;
};

} // namespace

void setReceiverParts(ReceiverParts parts) { gParts = std::move(parts); }
const ReceiverParts& receiverParts() { return gParts; }

QShowFrm* QShowFrm::current() { return gStage.data(); }

QShowFrm::QShowFrm(QWidget* parent) : QMainWindow(parent), area_(new QWidget(this)) {
  loadForm(*this, QStringLiteral("QShowFrm"), Placement::Kept,
           isPublish() ? Border::Fixed : Border::Sizable);
  // Set early, so current() names this stage while the player and logon factories run.
  gStage = this;
  setWindowTitle(toQt("Quenza"));
  area_->setObjectName(QStringLiteral("StageArea"));
  setBackground(*area_, colorFromBgr(kButtonFace));
  setCentralWidget(area_);

  showTimer_.setInterval(1000);
  connect(&showTimer_, &QTimer::timeout, this, &QShowFrm::showTimerTick);
  unsize_.setInterval(300);
  connect(&unsize_, &QTimer::timeout, this, &QShowFrm::unsizeTick);
  buildMenus();
  screenHost_ =
      std::make_shared<StageHost>(this, isPublish() ? ShownFor::Preview : ShownFor::Learner);
  // A resource's own size comes from its kind's view unless someone installs another source.

  // A number of our own, new for each stage: a document that outlives one
  // stage can never signal the next.
  static std::int32_t stages = 0;
  // Each stage's number is one more than the last one's, and signalAutomation ignores signals that
  // carry any other number.
  windowNumber_ = 0x5100 + ++stages;

  if (isPublish()) {
    // The preview stops here: it has no player panel, status strip or logon window.
    setFixedSize(kPreviewWidth, kPreviewHeight);
    return;
  }
  setWindowTitle(toQt(programTitle()));
  setMinimumSize(kReceiverMinWidth, kReceiverMinHeight);
  resize(kReceiverMinWidth, kReceiverMinHeight);
  // Fitted once at the opening size, so the panel and the status strip are in place before the
  // first resize.
  const ReceiverFit fit = fitReceiverStage(width(), height(), StageState::Normal);
  if (gParts.player) {
    player_ = gParts.player(*this);
    if (player_) {
      playerWidget_ = &player_->panelWidget();
      host(*playerWidget_);
      playerWidget_->setGeometry(kPanelLeft, 0, fit.panelWidth, fit.panelHeight);
      playerWidget_->show();
    }
  }
  status_ = new QStatusFrm(area_);
  status_->move(0, fit.statusTop);
  status_->show();
  status_->sayStatus("Waiting for user...");
  if (gParts.logon) {
    logon_ = gParts.logon(*this);
    if (logon_) {
      // A logon window already on the area is not reparented.
      if (logon_->parentWidget() != area_)
        host(*logon_);
      setWindowIcon(logon_->windowIcon());
    }
  }
}

// Pop-ups were parented to a stage, so the pop-up goes before this stage does.
QShowFrm::~QShowFrm() { FeedbackFrm::unload(); }

void QShowFrm::signalAutomation(std::int32_t window, AutomationSignal signal) {
  // A signal for another stage's number, or one arriving with no screen shown, does nothing.
  if (window != windowNumber_ || !child)
    return;
  if (signal == AutomationSignal::Key) {
    // Key posts Ctrl+Alt+F8 to the shown form, handled after this returns; any other signal
    // repaints the form's PictDetector child when it has one.
    QCoreApplication::postEvent(
        child, new QKeyEvent(QEvent::KeyPress, Qt::Key_F8, Qt::ControlModifier | Qt::AltModifier));
  } else if (auto* detector = child->findChild<QWidget*>(QStringLiteral("PictDetector"))) {
    detector->update();
  }
}

// The player counts only while its panel widget is hosted.
StagePlayer* QShowFrm::player() const { return playerWidget_ ? player_ : nullptr; }

void QShowFrm::host(QWidget& window) {
  // Reparenting keeps the window's position within its new parent.
  const QPoint at = window.pos();
  window.setParent(area_);
  window.move(at);
}

bool QShowFrm::hostScreen(Node& screen) {
  screen.setHost(screenHost_);
  auto* form = dynamic_cast<ScreenForm*>(screen.configure());
  if (!form)
    return false;
  if (form->parentWidget() != area_)
    host(*form);
  // The form is drawn out of sight, and any running countdown stops and drops its callback, so a
  // countdown from the previous screen never calls its ended callback.
  form->move(0, height()); // below the visible area until revealed
  form->show();
  stopAlertCountdown();
  form->lower(); // behind the panel, the status strip and the logon window
  child = form;
  nParent = &screen;
  return true;
}

void QShowFrm::revealScreen() {
  if (!child)
    return;
  // Told before another form gives way: the focus it had may pass to this
  // screen's first answer at once.
  child->introduce();
  // Every other direct ScreenForm child of the area is then hidden, so only one screen shows.
  child->move(0, 0);
  for (ScreenForm* other : area_->findChildren<ScreenForm*>(Qt::FindDirectChildrenOnly)) {
    if (other != child)
      other->hide();
  }
}

void QShowFrm::focusScreen() {
  if (!child)
    return;
  // Without a first control the focus stays where it is.
  if (QWidget* first = child->firstControl())
    first->setFocus(Qt::OtherFocusReason);
}

bool QShowFrm::showScreen(Node& screen, bool live) {
  if (!hostScreen(screen))
    return false;
  // The items are drawn before the screen's own show, and both happen before the form moves into
  // view.
  showInstances(live);
  screen.show(live);
  revealScreen();
  return true;
}

void QShowFrm::showInstances(bool live) {
  if (child && nParent)
    qz::showInstances(*child, *nParent, live);
}

QLabel* QShowFrm::newPlaceholder(int index) {
  if (!child)
    return nullptr;
  QLabel* placeholder = qz::newPlaceholder(*child, index);
  watchPlaceholder(*placeholder, index);
  return placeholder;
}

void QShowFrm::watchPlaceholder(QLabel& placeholder, int index) {
  // The property marks a placeholder as already watched, so a reused array element never gets a
  // second filter.
  if (placeholder.property("watched").toBool())
    return;
  placeholder.setProperty("watched", true);
  // The filter belongs to the placeholder and is deleted with it.
  new PlaceholderMouse(placeholder, *this, index);
}

PictureRef QShowFrm::stagePicture() const {
  if (!child)
    return nullptr;
  // A snapshot of the shown form as it is drawn now.
  return std::make_shared<ImagePicture>(child->grab().toImage());
}

// --- the alert countdown

void QShowFrm::startCountdown(int seconds, std::function<void()> ended) {
  // The seconds left travel in showTag_ as text; each tick countdownTick turns it into the next
  // tag, a message to show, if any, and whether time is up.
  showTag_ = QString::number(seconds);
  countdownEnded_ = std::move(ended);
  showTimer_.start();
}

void QShowFrm::stopAlertCountdown() {
  showTimer_.stop();
  countdownEnded_ = {};
}

void QShowFrm::showTimerTick() {
  const CountdownTick tick = countdownTick(fromQt(showTag_));
  if (!tick.message.empty())
    msgBox(tick.message);
  showTag_ = toQt(tick.tag);
  if (!tick.ended)
    return;
  showTimer_.stop();
  if (isPublish()) {
    // In the publisher, the end of a countdown returns the designer to Layout, with the checks set
    // to match.
    mode_ = NodeMode::Layout;
    tryOut_->setChecked(false);
    layout_->setChecked(true);
    marking_->setChecked(false);
  }
  // Moved out and cleared before the call, so a callback that starts a new countdown keeps its own
  // callback.
  auto ended = std::move(countdownEnded_);
  countdownEnded_ = {};
  if (ended)
    ended();
}

// --- fitting

void QShowFrm::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
  if (shownOnce_)
    return;
  // Only the first show sets the size; later shows keep whatever size the window has.
  shownOnce_ = true;
  // The saved position stays; the size always starts at the design size.
  if (isPublish())
    resize(kPreviewWidth, kPreviewHeight);
  else
    resize(kReceiverMinWidth, kReceiverMinHeight);
}

void QShowFrm::resizeEvent(QResizeEvent* event) {
  QMainWindow::resizeEvent(event);
  // Each resize sets Wait and restarts the 300 ms timer; unsizeTick needs two ticks with no resize
  // between them, so fit runs about 600 ms after the last resize.
  resizeDebounce_ = ResizeDebounce::Wait;
  unsize_.start();
}

void QShowFrm::unsizeTick() {
  if (resizeDebounce_ == ResizeDebounce::Wait) {
    resizeDebounce_ = ResizeDebounce::Go;
    return;
  }
  unsize_.stop();
  fit();
}

void QShowFrm::fit() {
  const StageState state = isMinimized()   ? StageState::Minimised
                           : isMaximized() ? StageState::Maximised
                                           : StageState::Normal;
  if (isPublish()) {
    // Only a normal preview of the wrong size is set back; minimised or maximised, it is left
    // alone.
    if (previewNeedsRefit(width(), height(), state))
      resize(kPreviewWidth, kPreviewHeight);
    return;
  }
  const ReceiverFit f = fitReceiverStage(width(), height(), state);
  if (f.leaveAlone)
    return;
  // Only a normal window is grown to the minimum; a maximised one keeps its size.
  if (state == StageState::Normal && (f.width != width() || f.height != height()))
    resize(f.width, f.height);
  if (playerWidget_)
    playerWidget_->setGeometry(kPanelLeft, 0, f.panelWidth, f.panelHeight);
  if (status_)
    status_->move(0, f.statusTop);
  // The panel hears of the new layout before the fitted signal goes out.
  if (StagePlayer* panel = player())
    panel->stageFitted(f);
  emit fitted(f);
}

// --- closing

void QShowFrm::closeEvent(QCloseEvent* event) {
  if (isPublish()) {
    // The node shown can refuse to be left, and the window then stays open.
    if (nParent && !nParent->queryLeave()) {
      event->ignore();
      return;
    }
    event->accept();
    return;
  }
  if (!closeReceiver()) {
    event->ignore();
    return;
  }
  event->accept();
}

bool QShowFrm::closeReceiver() {
  const bool testLoaded = gParts.testLoaded && gParts.testLoaded();
  const std::string question =
      std::string(testLoaded ? "There is a test currently loaded.\r\n" : "") +
      "Are you sure you want to exit?";
  if (msgBox(question, Buttons::YesNo, Icon::Exclamation, {}, 2) != Answer::Yes)
    return false;
  // The steps stop at the first refusal, in this order: the question, the panel's queryLeave, then
  // saving; any refusal keeps the window open.
  StagePlayer* panel = player();
  if (panel && !panel->queryLeave())
    return false;
  // An answer the learner gave on the shown screen is saved as leaving the
  // screen would save it, before anything is taken down.
  if (panel && !panel->saveBeforeClose())
    return false;
  if (panel) {
    // An exception from closing the sockets is caught, so closing goes on.
    try {
      panel->closeSockets();
    } catch (...) {
    }
  }
  FeedbackFrm::unload();
  const QList<QWidget*> forms = loadedFormWidgets();
  // Copied newest first into guarded pointers, since deleting one form may delete others in the
  // list; those show as null and are skipped. The stage, its ancestors and BugsForm are kept.
  std::vector<QPointer<QWidget>> newestFirst(forms.rbegin(), forms.rend());
  for (const QPointer<QWidget>& form : newestFirst) {
    if (!form || form == this || form->objectName() == QStringLiteral("BugsForm") ||
        form->isAncestorOf(this))
      continue;
    delete form.data();
  }
  if (testLoaded) {
    // nParent is cleared before dropTest, so the stage keeps no node of the dropped test.
    nParent = nullptr;
    if (gParts.dropTest)
      gParts.dropTest();
  }
  return true;
}

// --- the designer's menus

void QShowFrm::buildMenus() {
  // Built in both programs, because chooseNodeMode and the countdown's end set the mode actions'
  // checks, even while every menu is hidden.
  fileMenu_ = new QMenu(toQt("&File"), this);
  nodeMenu_ = new QMenu(toQt("&Node"), this);
  marking_ = nodeMenu_->addAction(toQt("&Marking and content"));
  marking_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_M));
  layout_ = nodeMenu_->addAction(toQt("&Layout"));
  layout_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_L));
  tryOut_ = nodeMenu_->addAction(toQt("&Try out"));
  tryOut_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_T));
  for (QAction* a : {marking_, layout_, tryOut_})
    a->setCheckable(true);
  layout_->setChecked(true);
  nodeMenu_->addSeparator();
  QAction* exit = nodeMenu_->addAction(toQt("E&xit configuration"));
  connect(marking_, &QAction::triggered, this, [this] { chooseNodeMode(NodeMode::Marking); });
  connect(layout_, &QAction::triggered, this, [this] { chooseNodeMode(NodeMode::Layout); });
  connect(tryOut_, &QAction::triggered, this, [this] { chooseNodeMode(NodeMode::TryOut); });
  connect(exit, &QAction::triggered, this, [this] { close(); });

  editMenu_ = new QMenu(toQt("&Edit"), this);
  QAction* cut = editMenu_->addAction(toQt("Cu&t text"));
  cut->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_X));
  QAction* copy = editMenu_->addAction(toQt("&Copy text"));
  copy->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_C));
  QAction* paste = editMenu_->addAction(toQt("&Paste text"));
  paste->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_P));
  grid_ = editMenu_->addAction(toQt("&Grid"));
  grid_->setCheckable(true);
  connect(cut, &QAction::triggered, this, [this] { cutText(); });
  connect(copy, &QAction::triggered, this, [this] { copyText(); });
  connect(paste, &QAction::triggered, this, [this] { pasteText(); });

  itemsMenu_ = new QMenu(toQt("&Items"), this);
  QAction* text = itemsMenu_->addAction(toQt("&Text box"));
  QAction* shape = itemsMenu_->addAction(toQt("&Shape"));
  connect(text, &QAction::triggered, this, [this] { addStandardItem("TEXT"); });
  connect(shape, &QAction::triggered, this, [this] { addStandardItem("SHEP"); });

  instanceMenu_ = new QMenu(toQt("Instance"), this);
  connect(instanceMenu_->addAction(toQt("Bring to front")), &QAction::triggered, this,
          [this] { bringToFront(); });
  connect(instanceMenu_->addAction(toQt("Default size")), &QAction::triggered, this,
          [this] { defaultSize(); });
  connect(instanceMenu_->addAction(toQt("Duplicate")), &QAction::triggered, this,
          [this] { duplicateInstance(); });
  connect(instanceMenu_->addAction(toQt("Configure instance")), &QAction::triggered, this,
          [this] { configureInstance(); });
  connect(instanceMenu_->addAction(toQt("Delete instance")), &QAction::triggered, this,
          [this] { deleteInstance(); });

  // The menus belong to the designer, which neither program opens.
  for (QMenu* menu : {fileMenu_, nodeMenu_, editMenu_, itemsMenu_, instanceMenu_})
    menu->menuAction()->setVisible(false);
}

// Any mode other than Marking and TryOut maps to the Layout action.
QAction* QShowFrm::modeAction(NodeMode mode) const {
  switch (mode) {
  case NodeMode::Marking:
    return marking_;
  case NodeMode::TryOut:
    return tryOut_;
  default:
    return layout_;
  }
}

void QShowFrm::chooseNodeMode(NodeMode mode) {
  // The checks follow mode_, not the action clicked, so a refused change puts the old check back.
  const auto showChecks = [this] {
    marking_->setChecked(mode_ == NodeMode::Marking);
    layout_->setChecked(mode_ == NodeMode::Layout);
    tryOut_->setChecked(mode_ == NodeMode::TryOut);
    itemsMenu_->setEnabled(mode_ == NodeMode::Layout);
  };
  if (!child) {
    msgBox("There doesn't seem to be a question loaded\rfor configuration at the moment!",
           Buttons::Ok, Icon::Critical);
    showChecks();
    return;
  }
  // Choosing the current mode again, or being refused by the node, changes nothing but the checks.
  if (mode == mode_ || (nParent && !nParent->queryLeave())) {
    showChecks();
    return;
  }
  child->hideArrayControls();
  child->update();
  // The countdown timer stops on any change of mode.
  showTimer_.stop();
  mode_ = mode;
  if (mode == NodeMode::Marking) {
    setBackground(*child, colorFromBgr(kButtonFace));
    child->editingPanel()->move(4, 4);
    child->editingPanel()->show();
  } else {
    // Layout draws items as placeholders, TryOut draws them live; both hide the editing panel and
    // show the screen on white.
    const bool live = mode == NodeMode::TryOut;
    setBackground(*child, Qt::white);
    child->editingPanel()->hide();
    showInstances(live);
    if (nParent)
      nParent->show(live);
  }
  showChecks();
}

void QShowFrm::cutText() {
  // The clipboard is cleared even when the focus is not in a line edit.
  QApplication::clipboard()->clear();
  if (auto* box = qobject_cast<QLineEdit*>(QApplication::focusWidget())) {
    QApplication::clipboard()->setText(box->selectedText());
    box->del();
  }
}

void QShowFrm::copyText() {
  QApplication::clipboard()->clear();
  if (auto* box = qobject_cast<QLineEdit*>(QApplication::focusWidget()))
    QApplication::clipboard()->setText(box->selectedText());
}

void QShowFrm::pasteText() {
  if (auto* box = qobject_cast<QLineEdit*>(QApplication::focusWidget()))
    box->insert(QApplication::clipboard()->text());
}

void QShowFrm::addStandardItem(const std::string& what) {
  GInstancesArray* items = nParent ? nParent->instances() : nullptr;
  if (!items || !child)
    return;
  std::string lines;
  if (what == "TEXT") {
    lines = readSetting("Startup", "DefaultFont");
    if (lines.empty())
      lines = kBuiltInTextStyle;
    // Every style must begin with CR, so that it starts a new line after howFromPlacement's text.
    if (lines[0] != '\r')
      lines.insert(0, 1, '\r');
  } else {
    lines = kNewShapeLines;
  }
  // Each value written as a whole number, halves rounded up.
  const double w = width();
  const double h = height();
  // A 632 × 451 stage gives left 158, top 113 (from 112.75), width 316 and height 226 (from
  // 225.5).
  const std::string how = howFromPlacement(double(std::lround(w / 4)), double(std::lround(h / 4)),
                                           double(std::lround(w / 2)), double(std::lround(h / 2))) +
                          lines;
  const int slot = items->add(what, how);
  // Slot 0 means the array took no item.
  if (slot == 0) {
    msgBox("Unable to add another item to this node.");
    return;
  }
  if (QLabel* placeholder = newPlaceholder(slot))
    showStandardItem(*placeholder, what, how, false, slot);
}

void QShowFrm::bringToFront() {
  GInstancesArray* items = nParent ? nParent->instances() : nullptr;
  const int i = instanceItem;
  // Element 0 stands for no item: the menu has nothing to act on.
  if (!items || !child || i < 1 || items->isBlank(i))
    return;
  QLabel* old = child->aPlaceholder()(i);
  // j is the item's new slot; that slot's placeholder takes the old one's geometry and text, and
  // the old one is hidden.
  const int j = items->promote(i);
  if (j == 0) {
    msgBox("Unable to comply. Possibly a low-memory situation.");
    return;
  }
  QLabel* placeholder = newPlaceholder(j);
  placeholder->setGeometry(old->geometry());
  placeholder->setText(old->text());
  placeholder->show();
  old->hide();
}

void QShowFrm::defaultSize() {
  GInstancesArray* items = nParent ? nParent->instances() : nullptr;
  const int i = instanceItem;
  if (!items || !child || i < 1 || items->isBlank(i))
    return;
  const std::string what = items->what(i);
  // Only a What as long as a JUID names a resource.
  if (what.size() != kJuidLength) {
    msgBox("Only resources can have default sizes.");
    return;
  }
  const ResourceRef resource = nParent->qParent ? nParent->qParent->resources.find(what) : nullptr;
  if (!resource)
    return;
  if (resource->isGeneric()) {
    msgBox("You don't know the default size for this unknown node type.");
    return;
  }
  const auto size = resourceDefaultSize(*resource);
  if (!size)
    return;
  QLabel* placeholder = child->aPlaceholder()(i);
  const QRect old = placeholder->geometry();
  // Resized about its centre: an 80 × 40 placeholder at 100,100 that takes a 120 × 60 default
  // moves to 80,90.
  const int left = old.x() - (size->first - old.width()) / 2;
  const int top = old.y() - (size->second - old.height()) / 2;
  placeholder->setGeometry(left, top, size->first, size->second);
  // The item's How is set from the new placement.
  items->setHow(i, howFromPlacement(left, top, size->first, size->second));
}

void QShowFrm::duplicateInstance() { msgBox("Duplication not yet supported"); }

void QShowFrm::configureInstance() {
  const int i = instanceItem;
  // Does nothing until setInstanceConfigurer installs a handler.
  if (configureInstance_ && i >= 1)
    configureInstance_(i);
}

void QShowFrm::deleteInstance() {
  GInstancesArray* items = nParent ? nParent->instances() : nullptr;
  const int i = instanceItem;
  if (!items || !child || i < 1)
    return;
  // The placeholder is hidden first, then the item is removed from the array.
  child->aPlaceholder()(i)->hide();
  items->remove(i);
}

void QShowFrm::setInstanceConfigurer(std::function<void(int)> configure) {
  configureInstance_ = std::move(configure);
}

} // namespace qz
