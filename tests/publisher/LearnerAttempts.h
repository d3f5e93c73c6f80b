#pragma once
// Learners' attempts at a published test, saved as the learner's program
// saves them, for the tests that analyse the answer files.

#include "../model/AnswerTesting.h"
#include "model/core/QuestionFileCodec.h"
#include "model/core/QuestionSet.h"
#include "testsupport/common/RoleScope.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace qz::test {

// One answer a learner saves.
struct SavedAnswer {
  std::int16_t question;
  std::int16_t mark;
  std::string text;
};

// One learner's attempt, saved answer by answer after the logon record.
inline void takeTest(const std::string& testPath, const std::string& name,
                     const std::vector<SavedAnswer>& answers) {
  RoleScope learner(Role::Receiver);
  auto read = std::make_unique<QuestionSet>();
  ASSERT_TRUE(readQuestionFile(*read, testPath, ReadPurpose::Learner).ok);
  Attempt attempt(std::move(read));
  ASSERT_TRUE(attempt.save(0, 0, kLearnerId + name));
  for (const SavedAnswer& s : answers)
    ASSERT_TRUE(attempt.save(s.question, s.mark, s.text));
}

} // namespace qz::test
