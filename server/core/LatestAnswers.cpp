/*
 * Records, for each answer file and attempt-question pair, which chain holds its latest record:
 * began() gives out ever-rising numbers from one counter, attemptBegun() forgets an attempt's
 * pairs, and isLatest() compares with what was recorded.
 */
#include "server/core/LatestAnswers.h"

#include <climits>

namespace qz {

std::uint64_t LatestAnswers::began(const std::string& answerFile, int attempt, int question) {
  const std::uint64_t chain = ++chains_;
  latest_[answerFile][{attempt, question}] = chain;
  return chain;
}

void LatestAnswers::attemptBegun(const std::string& answerFile, int attempt) {
  const auto file = latest_.find(answerFile);
  if (file == latest_.end())
    return;
  auto& questions = file->second;
  // Pairs order by attempt first, so this range spans every question of that attempt, whatever its
  // number.
  questions.erase(questions.lower_bound({attempt, INT_MIN}),
                  questions.lower_bound({attempt + 1, INT_MIN}));
}

bool LatestAnswers::isLatest(const std::string& answerFile, int attempt, int question,
                             std::uint64_t chain) const {
  const auto file = latest_.find(answerFile);
  if (file == latest_.end())
    return false;
  const auto found = file->second.find({attempt, question});
  return found != file->second.end() && found->second == chain;
}

} // namespace qz
