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
  void SayStatus(const std::string& text);

  QLabel* Status(int i) const { return status_[i]; }
  QLabel* FileCaption() const { return fileCaption_; }
  // Try icons: the player panel makes ATry(1..n) beside the status texts and
  // gives each the picture of ATryGood, ATryBad or ATryNone.
  ControlArray<QLabel>& ATry() { return *tries_; }
  QLabel* ATryGood() const { return good_; }
  QLabel* ATryBad() const { return bad_; }
  QLabel* ATryNone() const { return none_; }

  // SetUpTryIcons: the row's icons ATry(1..count) at the left of the status
  // texts, each with the picture of ATryNone; the texts move right past them.
  void setUpTryIcons(const TryIconRow& row);
  // ShowTries: icon i takes the picture of ATryGood, ATryBad or ATryNone.
  void showTryIcons(const std::vector<TryIcon>& icons);

  QTimer& StatusTimer() { return statusTimer_; }
  QTimer& ClockTimer() { return clockTimer_; }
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
void SayStatus(const std::string& text);

// The try icons' pictures (16 by 16 pixels), drawn here.
QPixmap tryPicture(int kind); // 0 a try left, 1 a try used, 2 no try

} // namespace qz
