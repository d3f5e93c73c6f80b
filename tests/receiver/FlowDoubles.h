#pragma once

// Stand-ins for what a run drives: a test of stand-in screens, the stage and
// final window, the panel's controls, and the answer file.

#include "model/core/Identifiers.h"
#include "model/core/Node.h"
#include "model/core/QuestionSet.h"
#include "platform/core/Error.h"
#include "platform/core/Role.h"
#include "receiver/core/AnswerSaver.h"
#include "receiver/core/PlayerHost.h"
#include "receiver/core/TestFlow.h"
#include "testsupport/common/RoleScope.h"
#include "testsupport/model/StandInScreen.h"

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace qz::test {

// A test of `count` stand-in screens described "Q1", "Q2", ...
inline QuestionSetRef standInTest(int count) {
  auto test = std::make_shared<QuestionSet>();
  test->setHName("Rivers of Europe");
  for (int i = 1; i <= count; ++i) {
    auto screen = std::make_shared<StandInScreen>("TESTQ");
    screen->setJUID(makeUID(screen->kind()));
    screen->best = 10;
    screen->qParent = test.get();
    screen->setDescription("Q" + std::to_string(i));
    test->addNode(screen);
  }
  return test;
}

inline StandInScreen& screenOf(const QuestionSet& test, int n) {
  return static_cast<StandInScreen&>(*test.nodes.item(n));
}

// The stage, status strip and final window as a log of what the run asked.
class RecordingPlayerHost final : public PlayerHost {
public:
  bool hostScreen(Node& screen) override {
    hosted.push_back(screen.description());
    return canHost;
  }
  void showInstances() override { ++instancesDrawn; }
  void revealScreen() override { ++revealed; }
  void sayStatus(const std::string& text) override { statuses.push_back(text); }
  void beep() override { ++beeps; }
  void stopAlertTimer() override { ++alertStops; }
  void showPerformance(std::int16_t minutesLeft,
                       const std::vector<UnsavedAnswer>& unsaved) override {
    performances.push_back(minutesLeft);
    lastUnsaved = unsaved;
    if (onPerformance)
      onPerformance();
  }
  void unloadStage() override { ++unloads; }
  void endProgram() override { ++programEnds; }

  bool canHost = true;
  std::vector<std::string> hosted;
  int instancesDrawn = 0;
  int revealed = 0;
  std::vector<std::string> statuses;
  int beeps = 0;
  int alertStops = 0;
  std::vector<std::int16_t> performances;
  std::vector<UnsavedAnswer> lastUnsaved;
  std::function<void()> onPerformance;
  int unloads = 0;
  int programEnds = 0;
};

// The panel's controls: which parts were redrawn and which timers run.
class RecordingPanel final : public PanelView {
public:
  void refresh(PanelPart part) override { ++refreshes[part]; }
  void setTimer(PanelTimer timer, bool running, int intervalMs) override {
    timers[timer] = running ? intervalMs : 0;
  }
  void scrollMapTo(int row) override { scrolls.push_back(row); }
  bool running(PanelTimer timer) const {
    const auto it = timers.find(timer);
    return it != timers.end() && it->second > 0;
  }

  std::map<PanelPart, int> refreshes;
  std::map<PanelTimer, int> timers;
  std::vector<int> scrolls;
};

// The answer file: every record the run asked to store, with the answers it
// gives (true once the script runs out) and a hook that runs inside a save,
// as window events do while a real save waits.
class RecordingAnswers {
public:
  struct Record {
    std::int16_t question;
    std::int16_t mark;
    std::string text;
    bool operator==(const Record&) const = default;
  };
  AnswerSaver saver() {
    return [this](std::int16_t q, std::int16_t m, const std::string& t) {
      calls.push_back({q, m, t});
      if (duringSave) {
        auto hook = std::move(duringSave);
        duringSave = nullptr;
        hook();
      }
      bool ok = true;
      if (!results.empty()) {
        ok = results.front();
        results.pop_front();
      }
      if (ok)
        stored.push_back({q, m, t});
      return ok;
    };
  }
  std::vector<Record> calls;
  std::vector<Record> stored;
  std::deque<bool> results;
  std::function<void()> duringSave;
};

} // namespace qz::test
