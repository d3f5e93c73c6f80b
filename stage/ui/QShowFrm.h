#pragma once

#include "model/core/Node.h"
#include "model/core/Picture.h"
#include "model/core/ScreenHost.h"
#include "model/ui/ScreenForm.h"
#include "stage/core/StageGeometry.h"
#include "stage/ui/QStatusFrm.h"
#include "stage/ui/StagePlayer.h"

#include <QMainWindow>
#include <QPointer>
#include <QTimer>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>

class QAction;
class QLabel;
class QMenu;

namespace qz {

class Resource;

// The stage: the window that hosts one screen form at a time with the items
// placed on its screen. In the Receiver it is the program's main window: the
// screen area at the top left, the player panel to its right, the status
// strip below the screen area and, before a test starts, the logon window. In
// Publish it is the fixed-size preview of a screen as the learner sees it.
//
// Showing a screen always runs in this order: the screen's Configure gives
// its form; the form is hosted and shown; Child and nParent are set; the
// alert countdown stops; the placed items are drawn (showInstances); then the
// screen's own Show lays out its controls on top. showScreen() does all of it;
// the test flow runs the steps itself: hostScreen, showInstances(true), the
// screen's show(true), revealScreen.
class QShowFrm : public QMainWindow {
  Q_OBJECT
public:
  explicit QShowFrm(QWidget* parent = nullptr);
  ~QShowFrm() override;

  // The loaded stage, or nullptr.
  static QShowFrm* current();

  // The screen form hosted now and the screen it shows (not owned: its test
  // or question set keeps it while it is hosted; closing clears it).
  QPointer<ScreenForm> child;
  Node* nParent = nullptr;
  // The number of the placed item whose instance menu is open (0: none).
  int instanceItem = 0;

  // The client area in which the stage's windows live.
  QWidget* clientArea() const { return area_; }
  // Makes a window a child of the client area (keeps its position).
  void host(QWidget& window);
  // What the screens this stage shows may ask of the world (given to each
  // screen as it is hosted).
  const std::shared_ptr<ScreenHost>& screenHost() const { return screenHost_; }
  // Another world for the screens shown from now on (the designer's, a test's).
  void setScreenHost(std::shared_ptr<ScreenHost> host) { screenHost_ = std::move(host); }
  // The screen is given the stage's host; its Configure gives its form; the form is hosted and
  // shown just below the visible area, behind the status strip and the panel; the alert countdown
  // stops; Child and nParent are set. False when the screen gives no form (nothing changes then).
  bool hostScreen(Node& screen);
  // The hosted form tells assistive technology what its screen says and
  // moves into view at the top left; every other screen form hides.
  void revealScreen();
  // The keys go to the hosted screen's first answer (or its first control):
  // a learner who moved on by the keyboard answers the new screen next.
  void focusScreen();
  // The whole showing: hostScreen, showInstances, the screen's Show, revealScreen.
  bool showScreen(Node& screen, bool live);

  // Draws nParent's placed items on Child.
  void showInstances(bool live);
  // Element `index` of Child's placeholders, shown in front in the colours of
  // an inactive title bar; right-clicking it opens the instance menu and a
  // double click configures the item.
  QLabel* newPlaceholder(int index);

  // An image of the stage showing Child as the learner sees it (for printing
  // a screen's page); empty when nothing is hosted.
  PictureRef stagePicture() const;

  // The user-alert countdown: 1000 ms, its tag the seconds left.
  QTimer& showTimer() { return showTimer_; }
  const QString& showTimerTag() const { return showTag_; }
  void setShowTimerTag(const QString& tag) { showTag_ = tag; }
  // Starts the countdown; `ended` runs when it ends.
  void startCountdown(int seconds, std::function<void()> ended);
  // Stops it without ending the alert.
  void stopAlertCountdown();
  // The resize debounce: 300 ms. A resize makes it Wait; a tick with no
  // resize since makes it Go, and the next tick fits the stage.
  enum class ResizeDebounce { Idle, Wait, Go };
  QTimer& unsize() { return unsize_; }
  ResizeDebounce resizeDebounce() const { return resizeDebounce_; }
  // The number automation documents are given for this window.
  std::int32_t windowNumber() const { return windowNumber_; }
  // A document's signal: the screen shown hears a key (its form listens), or
  // its picture detector repaints. Never waits; numbers of other windows are
  // ignored.
  void signalAutomation(std::int32_t window, AutomationSignal signal);

  // Receiver: the status strip and the player panel (nullptr until a panel registers).
  QStatusFrm* statusFrm() const { return status_.data(); }
  StagePlayer* player() const;

  // The designer's menus (made visible by no code).
  QMenu* fileMenu() const { return fileMenu_; }
  QMenu* nodeMenu() const { return nodeMenu_; }
  QMenu* editMenu() const { return editMenu_; }
  QMenu* itemsMenu() const { return itemsMenu_; }
  QMenu* instanceMenu() const { return instanceMenu_; }
  enum class NodeMode { Marking, Layout, TryOut };
  QAction* modeAction(NodeMode mode) const;
  // "&Marking and content", "&Layout" and "&Try out".
  void chooseNodeMode(NodeMode mode);
  void cutText();
  void copyText();
  void pasteText();
  // "&Text box" and "&Shape" of the Items menu.
  void addStandardItem(const std::string& what);
  // The Instance menu's commands on instanceItem.
  void bringToFront();
  void defaultSize();
  void duplicateInstance();
  void configureInstance();
  void deleteInstance();
  // Opens the item configuration for a slot (installed by the designer).
  void setInstanceConfigurer(std::function<void(int slot)> configure);

public slots:
  // One second of the alert countdown.
  void showTimerTick();
  // One tick of the resize debounce: the stage is fitted once it has settled.
  void unsizeTick();

signals:
  // The Receiver's stage was fitted; logon windows take fit.logonShift.
  void fitted(const qz::ReceiverFit& fit);

protected:
  void showEvent(QShowEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

private:
  void buildMenus();
  void fit();
  bool closeReceiver();
  void watchPlaceholder(QLabel& placeholder, int index);

  QWidget* area_;
  QPointer<QStatusFrm> status_;
  StagePlayer* player_ = nullptr;
  QPointer<QWidget> playerWidget_;
  QPointer<QWidget> logon_;
  QTimer showTimer_;
  QString showTag_ = QStringLiteral("0");
  std::function<void()> countdownEnded_;
  QTimer unsize_;
  ResizeDebounce resizeDebounce_ = ResizeDebounce::Idle;
  bool shownOnce_ = false;

  QMenu* fileMenu_ = nullptr;
  QMenu* nodeMenu_ = nullptr;
  QMenu* editMenu_ = nullptr;
  QMenu* itemsMenu_ = nullptr;
  QMenu* instanceMenu_ = nullptr;
  QAction* marking_ = nullptr;
  QAction* layout_ = nullptr;
  QAction* tryOut_ = nullptr;
  QAction* grid_ = nullptr;
  NodeMode mode_ = NodeMode::Layout;
  std::function<void(int)> configureInstance_;

  std::int32_t windowNumber_ = 0;
  std::shared_ptr<ScreenHost> screenHost_;
};

} // namespace qz
