#pragma once

// A stand-in for the player panel: it records what the stage asks of it and,
// before the program closes, saves an unsaved answer of the shown screen the
// way leaving the screen would (here: into a list).

#include "model/core/Node.h"
#include "platform/ui/Forms.h"
#include "stage/ui/QShowFrm.h"
#include "stage/ui/StagePlayer.h"

#include <QWidget>

#include <functional>
#include <string>
#include <vector>

namespace qz::test {

class StandInPlayer final : public QWidget, public StagePlayer {
public:
  explicit StandInPlayer(QShowFrm& stage) : stage_(stage) {
    loadForm(*this, QStringLiteral("QControlFrm"), Placement::Placed);
  }
  QWidget& panelWidget() override { return *this; }
  bool queryLeave() override {
    calls.push_back("QueryLeave");
    return mayLeave;
  }
  bool saveBeforeClose() override {
    calls.push_back("saveBeforeClose");
    if (stage_.nParent && !stage_.nParent->answerSaved() && saveWorks) {
      saved->push_back(stage_.nParent->answer());
      stage_.nParent->setAnswerSaved(true);
    }
    return saveWorks;
  }
  void closeSockets() override { calls.push_back("closeSockets"); }
  void stageFitted(const ReceiverFit& fit) override { fits.push_back(fit); }
  void showTries() override { calls.push_back("ShowTries"); }
  void moveToNextScreen() override { ++moves; }
  const QuestionSet* test() const override { return taking ? taking() : nullptr; }

  std::vector<std::string> calls;
  std::vector<ReceiverFit> fits;
  // How often the test was moved on to the next screen.
  int moves = 0;
  // Outlives the panel, which the closing stage unloads.
  std::shared_ptr<std::vector<std::string>> saved = std::make_shared<std::vector<std::string>>();
  bool mayLeave = true;
  bool saveWorks = true;
  // The test the learner takes, as the run would name it.
  std::function<const QuestionSet*()> taking;

private:
  QShowFrm& stage_;
};

} // namespace qz::test
