#pragma once

#include <string>
#include <vector>

namespace qz {

// An answer the learner gave that could not be stored, even when the run
// tried again before locking the test for review. The final performance
// window names each one, so that nothing is lost in silence.
struct UnsavedAnswer {
  int question = 0; // 1-based screen number
  std::string description;
  bool operator==(const UnsavedAnswer&) const = default;
};

// "Your answers to these questions could not be saved:" and one line per answer
// ("Question 3: Rivers"), joined with CR; empty when the list is.
std::string unsavedAnswersText(const std::vector<UnsavedAnswer>& unsaved);

} // namespace qz
