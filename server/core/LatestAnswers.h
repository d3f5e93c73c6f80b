#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <utility>

namespace qz {

// Which stored record of each attempt's question counts: the latest. An
// answer and the rests of it that come after a pause and are stored whole
// again form one chain; a rest is stored only while its chain holds the
// latest record of its question, so the rest of an older try that comes
// late never overrides the learner's newer one.
class LatestAnswers {
public:
  // A new answer (or logon, question 0) was stored: it begins a chain, which
  // now holds the latest record of that question.
  std::uint64_t began(const std::string& answerFile, int attempt, int question);
  // A logon took the slot: what the slot held before counts no more.
  void attemptBegun(const std::string& answerFile, int attempt);
  // Whether the chain still holds the latest record of that question.
  bool isLatest(const std::string& answerFile, int attempt, int question,
                std::uint64_t chain) const;

private:
  using Key = std::pair<int, int>; // attempt, question
  std::map<std::string, std::map<Key, std::uint64_t>> latest_;
  std::uint64_t chains_ = 0;
};

} // namespace qz
