#pragma once
// A screen's clicks as the learner makes them: the Receiver runs `test`
// (giving `tries` tries) as the current test, and the player panel's tries
// display counts how often it is told.

#include "model/core/QuestionSet.h"
#include "model/core/StageHooks.h"
#include "testsupport/common/RoleScope.h"

#include <cstdint>
#include <memory>

namespace qz::test {

class RunningTest {
public:
  explicit RunningTest(std::int16_t tries) {
    test->setTries(tries);
    currentQuestionSet() = test;
    setTriesPresenter([this] { ++triesShown; });
  }
  ~RunningTest() {
    setTriesPresenter({});
    currentQuestionSet().reset();
  }
  RunningTest(const RunningTest&) = delete;
  RunningTest& operator=(const RunningTest&) = delete;

  RoleScope receiver{Role::Receiver};
  QuestionSetRef test = std::make_shared<QuestionSet>();
  int triesShown = 0;
};

} // namespace qz::test
