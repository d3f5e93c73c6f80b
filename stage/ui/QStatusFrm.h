#pragma once

#include "model/ui/ControlArray.h"
#include "stage/core/StatusScroller.h"
#include "stage/core/TryIcons.h"

#include <QLabel>
#include <QTimer>
#include <QWidget>

#include <memory>
#include <string>
#include <vector>

namespace qz {

// The status strip under the screen area of the Receiver's stage: messages
// rise into it one after another, a clock shows the time of day at its right
// end, and it carries the try icons the player panel arranges.
class QStatusFrm final : public QWidget {
  Q_OBJECT
public:
  explicit QStatusFrm(QWidget* parent = nullptr);
  ~QStatusFrm() override;

  // The strip while one is loaded.
  static QStatusFrm* loaded();

  // Queues a status message and starts the scrolling.
  void sayStatus(const std::string& text);

  QLabel* status(int i) const { return status_[i]; }
  QLabel* fileCaption() const { return fileCaption_; }
  // Try icons: the player panel makes aTry(1..n) beside the status texts and
  // gives each the picture of aTryGood, aTryBad or aTryNone.
  ControlArray<QLabel>& aTry() { return *tries_; }
  QLabel* aTryGood() const { return good_; }
  QLabel* aTryBad() const { return bad_; }
  QLabel* aTryNone() const { return none_; }

  // SetUpTryIcons: the row's icons aTry(1..count) at the left of the status
  // texts, each with the picture of aTryNone; the texts move right past them.
  void setUpTryIcons(const TryIconRow& row);
  // showTries: icon i takes the picture of aTryGood, aTryBad or aTryNone.
  void showTryIcons(const std::vector<TryIcon>& icons);

  QTimer& statusTimer() { return statusTimer_; }
  QTimer& clockTimer() { return clockTimer_; }
  const StatusScroller& scroller() const { return scroller_; }

public slots:
  // Every 100 ms while messages move or wait.
  void statusTick();
  // Every 10 seconds: the time of day.
  void clockTick();

private:
  void placeLabels();

  QLabel* status_[2] = {};
  QLabel* fileCaption_ = nullptr;
  std::unique_ptr<ControlArray<QLabel>> tries_;
  QLabel* good_ = nullptr;
  QLabel* bad_ = nullptr;
  QLabel* none_ = nullptr;
  QTimer statusTimer_;
  QTimer clockTimer_;
  StatusScroller scroller_;
};

// Queues a status message on the loaded strip; nothing without one.
void sayStatus(const std::string& text);

// The try icons' pictures (16 by 16 pixels), drawn here.
QPixmap tryPicture(int kind); // 0 a try left, 1 a try used, 2 no try

} // namespace qz
