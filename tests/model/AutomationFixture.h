#pragma once

// A question set with an automation document and an automation question,
// run against the stand-in office applications in a private temporary folder.

#include "model/core/AutomationHooks.h"
#include "model/core/NAutomation.h"
#include "model/core/QuestionSet.h"
#include "model/core/RAutoDoc.h"
#include "testsupport/core/OfficeStandIns.h"
#include "testsupport/core/ScriptedMessages.h"
#include "testsupport/core/StartupScope.h"
#include "testsupport/core/TempDir.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace qz::test {

// Records what documents signal, and runs task timers when told.
struct SignalLog {
  std::vector<std::pair<std::int32_t, AutomationSignal>> signals;
  std::vector<std::pair<int, std::function<void()>>> timers;
  int raised = 0;

  SignalLog() {
    previousNumber_ = setStageNumberSource([] { return 20737; });
    previousRaiser_ = setStageRaiser([this] { ++raised; });
    previousSignaller_ = setWindowSignaller(
        [this](std::int32_t w, AutomationSignal s) { signals.emplace_back(w, s); });
    previousTimer_ = setTaskTimer(
        [this](int ms, std::function<void()> then) { timers.emplace_back(ms, std::move(then)); });
  }
  ~SignalLog() {
    setStageNumberSource(std::move(previousNumber_));
    setStageRaiser(std::move(previousRaiser_));
    setWindowSignaller(std::move(previousSignaller_));
    setTaskTimer(std::move(previousTimer_));
  }
  // Runs the oldest waiting timer.
  void runTimer() {
    ASSERT_FALSE(timers.empty());
    auto then = std::move(timers.front().second);
    timers.erase(timers.begin());
    then();
  }

private:
  StageNumberSource previousNumber_;
  StageRaiser previousRaiser_;
  WindowSignaller previousSignaller_;
  TaskTimer previousTimer_;
};

// The temporary folder lives in a test folder, and goes with it.
class TempFolderScope {
public:
  TempFolderScope() {
    removeAutomationTempFolder();
    startup_.values().tempFolder = dir.path() + "/";
  }
  ~TempFolderScope() { removeAutomationTempFolder(); }
  TempDir dir;

private:
  StartupScope startup_;
};

} // namespace qz::test
