/*
 * Counts, in memory, the records stored for each answer file and slot, and checks them against a
 * per-test limit.
 */
#include "server/core/AttemptBudget.h"

#include <algorithm>

namespace qz {

std::int64_t AttemptBudget::records(int screens, int perScreen) {
  // The limit is one logon plus perScreen records for each screen, so 20 screens at 5 gives 101.
  return 1 + std::int64_t(std::max(screens, 0)) * std::max(perScreen, 1);
}

bool AttemptBudget::allows(const std::string& answerFile, int slot, std::int64_t budget) const {
  const auto file = counts_.find(answerFile);
  if (file == counts_.end())
    return true;
  const auto count = file->second.find(slot);
  return count == file->second.end() || count->second < budget;
}

void AttemptBudget::stored(const std::string& answerFile, int slot, bool newAttempt) {
  std::int64_t& count = counts_[answerFile][slot];
  // operator[] makes a zero count, so a first record gives 1 either way.
  count = newAttempt ? 1 : count + 1;
}

} // namespace qz
