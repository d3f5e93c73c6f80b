#pragma once

#include "platform/net/TcpSocket.h"
#include "receiver/core/AdminMessages.h"
#include "receiver/core/AnswerSaver.h"
#include "receiver/core/HelperProgram.h"
#include "receiver/core/PlayerHost.h"
#include "receiver/core/TestFlow.h"
#include "stage/core/NameLabel.h"
#include "stage/ui/StagePlayer.h"

#include <QLabel>
#include <QTimer>
#include <QWidget>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

class QFrame;
class QTableWidget;

namespace qz {

class ClickableLabel;
class QShowFrm;

// The player panel: the narrow window beside the screen area while a learner
// takes a test. It shows the learner's name, the navigation buttons, the clock
// and pace gauge of a timed test and the map of the test, and after the final
// window a results button. The run itself (moves, rules, saving, the end) is
// TestFlow; the panel shows its state and forwards the learner's clicks and
// its timers' ticks, each a public slot.
class QControlFrm final : public QWidget, public StagePlayer, public PanelView {
  Q_OBJECT
public:
  // The results button between a press and its release: Pressed while the
  // mouse holds it, Ready once it shows after the final window.
  enum class ResultsButtonState { Idle, Ready, Pressed };

  explicit QControlFrm(QShowFrm& stage);
  ~QControlFrm() override;

  // The loaded panel, or nullptr.
  static QControlFrm* loaded();

  // --- as the stage sees it
  QWidget& panelWidget() override { return *this; }
  bool queryLeave() override;
  bool saveBeforeClose() override;
  void closeSockets() override;
  void stageFitted(const ReceiverFit& fit) override;
  void showTries() override;
  void moveToNextScreen() override;
  const QuestionSet* test() const override;

  // --- as the run sees it
  void refresh(PanelPart part) override;
  void setTimer(PanelTimer timer, bool running, int intervalMs) override;
  void scrollMapTo(int row) override;

  // --- the panel's own interface
  // Starts the run of the current test for the learner named in whoLabel.
  void takeTest();
  // The screen after the shown one.
  void nextNode();
  // Places the map (and, after the final window, the results button).
  void setGridSize();
  // The logon's name box sets the caption; it shows fitted four seconds later.
  void setWhoCaption(const std::string& name);
  std::string whoCaption() const;
  // Begin gives the name its colour (0x00BBGGRR or a system colour); it stays
  // through every fitting of the name.
  void setWhoColour(std::uint32_t colour);
  // Stores an answer of the current test: over rxSocket for a test from a
  // question server, into its answer file otherwise. Every copy shares one
  // store per test, so the logon and the run use the same attempt slot.
  AnswerSaver answerSaver();
  // What the answer file's saving asks of the learner's windows: the AnsFail
  // dialog for another place, and the loaded logon window's wait.
  static LearnerAnswerHost answerWindows();

  TestFlow& flow() { return *flow_; }
  // The test of the run once it started, else the test the logon chose.
  QuestionSetRef runningTest() const;
  TcpSocket& rxSocket() { return rx_; }
  TcpSocket& messageSocket() { return message_; }
  HelperProgram& calculator() { return calculator_; }

  QLabel* whoLabel() const { return who_; }
  // The line under the name; hidden while the name is being fitted.
  QFrame* whoUnderline() const { return whoUnderline_; }
  QLabel* navButton(NavButton which) const { return navButtons_[std::size_t(which)]; }
  QLabel* backButton() const { return navButton(NavButton::Back); }
  QLabel* bookmarkButton() const { return navButton(NavButton::Bookmark); }
  QLabel* forwardButton() const { return navButton(NavButton::Forward); }
  QLabel* endButton() const { return navButton(NavButton::End); }
  QLabel* calculatorButton() const { return navButton(NavButton::Calculator); }
  QLabel* notepadButton() const { return navButton(NavButton::Notepad); }
  // The clock's digits as hh:mm:ss reads them, 0 to 5.
  QLabel* clockDigit(int i) const { return clockDigits_[std::size_t(i)]; }
  QLabel* resultsButton() const { return results_; }
  QTableWidget* qGrid() const { return grid_; }
  QTimer& quizTimer() { return quizTimer_; }
  QTimer& whoLabelClock() { return whoClock_; }
  int pressedButton() const { return pressed_; }
  // The whole minutes left as the clock last wrote them; empty before.
  QString minutesTag() const;

public slots:
  void quizTimerTick();
  void whoLabelClockTick();
  void ferrickTimerTick();
  // A click on navigation button i (a NavButton).
  void clickButton(int i);
  // A click on the results button.
  void clickResults();
  // A click on a row of the map.
  void clickMap(int row);

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

private:
  class Host;
  // The end of a press on navigation button i or the results button: by the
  // mouse released inside it, or by a key (click true), or released outside.
  void releaseButton(int i, bool click);
  void releaseResults(bool click);
  void showButtons();
  void showMap();
  void selectCurrentRow();
  void showLayout();
  void fitMapColumns();
  void showClock();
  void showPace();
  void showTryIcons();
  void fitWhoLabel();
  int gridWidth() const;

  QShowFrm& stage_;
  TcpSocket rx_;
  AnswerSaver saver_;
  TcpSocket message_;
  AdminMessages adminMessages_;
  HelperProgram calculator_;
  HelperProgram notepad_;
  std::unique_ptr<Host> host_;
  std::unique_ptr<TestFlow> flow_;

  QLabel* who_ = nullptr;
  std::optional<std::uint32_t> whoColour_;
  NameLabelClock whoLabelClock_;
  QFrame* whoUnderline_ = nullptr;
  std::array<QLabel*, 6> navButtons_{}; // by NavButton
  ClickableLabel* bookmarkToggle_ = nullptr;
  std::array<QLabel*, 6> clockDigits_{};
  std::array<QLabel*, 2> clockColons_{};
  QLabel* results_ = nullptr;
  ResultsButtonState resultsState_ = ResultsButtonState::Idle;
  QWidget* paceBar_ = nullptr;
  QWidget* paceGround_ = nullptr;
  QTableWidget* grid_ = nullptr;
  QTimer quizTimer_;
  QTimer whoClock_;
  QTimer ferrickTimer_;
  // Ends an administrator's message whose sender does not close.
  QTimer messageTimer_;
  int pressed_ = -1;
  bool tryRowSetUp_ = false;
};

} // namespace qz
