#pragma once
// A screen's clicks as the learner makes them: the screens are shown for the
// learner taking `test` (giving `tries` tries), and the recording host counts
// how often the player panel's tries display is told.

#include "model/core/QuestionSet.h"
#include "testsupport/model/RecordingHost.h"

#include <cstdint>
#include <memory>

namespace qz::test {

class RunningTest {
public:
  explicit RunningTest(std::int16_t tries) { test->setTries(tries); }
  RunningTest(const RunningTest&) = delete;
  RunningTest& operator=(const RunningTest&) = delete;

  // The screen, shown in the learner's world.
  template <class Screen> std::shared_ptr<Screen> shown(std::shared_ptr<Screen> screen) {
    screen->setHost(host);
    return screen;
  }

  QuestionSetRef test = std::make_shared<QuestionSet>();
  std::shared_ptr<RecordingHost> host =
      std::make_shared<RecordingHost>(ShownFor::Learner, test.get());
};

} // namespace qz::test
