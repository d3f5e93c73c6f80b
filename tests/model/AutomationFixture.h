#pragma once

// A question set with an automation document and an automation question,
// run against the stand-in office applications in a private temporary folder.

#include "model/core/NAutomation.h"
#include "model/core/QuestionSet.h"
#include "model/core/RAutoDoc.h"
#include "testsupport/core/OfficeStandIns.h"
#include "testsupport/core/ScriptedMessages.h"
#include "testsupport/core/StartupScope.h"
#include "testsupport/core/TempDir.h"
#include "testsupport/model/RecordingHost.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace qz::test {

// The learner's stage the documents run for: window 20737, counting how often
// it is raised. It records what documents signal, and runs task timers when
// told.
struct SignalLog {
  std::shared_ptr<RecordingHost> host = std::make_shared<RecordingHost>(ShownFor::Learner);
  std::vector<std::pair<std::int32_t, AutomationSignal>>& signals = host->windowSignals;
  std::vector<std::pair<int, std::function<void()>>>& timers = host->timers;

  SignalLog() { host->windowNumber = 20737; }
  // Runs the oldest waiting timer.
  void runTimer() {
    ASSERT_FALSE(timers.empty());
    auto then = std::move(timers.front().second);
    timers.erase(timers.begin());
    then();
  }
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
