#pragma once

#include "model/core/ScreenHost.h"

#include <QPointer>

namespace qz {

class QShowFrm;

// The stage as the world of the screens it shows: for the learner in the
// Receiver (its player panel moves the test on and names the test being
// taken), and for the Publisher's preview. Asks of a stage that has closed
// (or of none) do nothing.
class StageHost : public ScreenHost {
public:
  StageHost(QShowFrm* stage, ShownFor shownFor);

  ShownFor shownFor() const override { return shownFor_; }
  const QuestionSet* test() const override;
  ScreenFace* faceFor(const std::string& formName) override;
  void showFeedback(const std::string& text, int xTwips, int yTwips) override;
  void showTries() override;
  void startAlertCountdown(int seconds, std::function<void()> ended) override;
  void moveToNextScreen() override;
  std::int32_t stageWindowNumber() const override;
  void bringStageToFront() override;
  void signalWindow(std::int32_t window, AutomationSignal signal) override;
  void startTaskTimer(int ms, std::function<void()> then) override;
  std::function<void()> showTaskChoice(const std::string& text,
                                       const std::vector<std::string>& options,
                                       std::function<void(int picked)> picked) override;
  void configureResource(Resource& resource) override;

private:
  QPointer<QShowFrm> stage_;
  ShownFor shownFor_;
};

} // namespace qz
