#pragma once

#include <cstdint>
#include <map>
#include <string>

namespace qz {

// The records each attempt has stored while this server runs, against what
// an attempt of its test may store: a number of records for each screen, and
// its logon. A learner stores an answer each time a screen is left with a
// changed answer, so a few records a screen is a real attempt's use; the
// budget is far above that and stops one learner filling the disk.
class AttemptBudget {
public:
  // What an attempt at a test of `screens` screens may store.
  static std::int64_t records(int screens, int perScreen);

  // Whether the attempt (an answer file's slot) may store one more record.
  bool allows(const std::string& answerFile, int slot, std::int64_t budget) const;
  // The attempt stored a record; a new attempt (its logon) counts afresh, so
  // a slot of a file that has been emptied starts again.
  void stored(const std::string& answerFile, int slot, bool newAttempt);

private:
  std::map<std::string, std::map<int, std::int64_t>> counts_;
};

} // namespace qz
