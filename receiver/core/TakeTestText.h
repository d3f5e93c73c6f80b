#pragma once

#include <string>

namespace qz {

class QuestionSet;

// The texts of the take-test dialog ("Really Take Test?") for a test and the
// learner's name, which the dialog shows before the learner accepts.
struct TakeTestText {
  std::string testName;
  std::string who;
  std::string testFor;    // the branding, trimmed
  std::string parameters; // inside "Test parameters": lines joined with CR
  bool operator==(const TakeTestText&) const = default;
};

// The time limit, the map, the tries, the skipping and sequence rules, the
// feedback and whether answers are recorded, one line each.
TakeTestText takeTestText(const QuestionSet& test, const std::string& who);

} // namespace qz
