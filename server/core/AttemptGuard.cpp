#include "server/core/AttemptGuard.h"

#include "net/core/ServerProtocol.h"
#include "platform/core/Error.h"

namespace qz {

std::optional<AttemptGuard::Refusal> AttemptGuard::refusal(const AttemptRecord& record,
                                                           std::int64_t nowMs,
                                                           int attemptsPerMinute,
                                                           int recordsPerScreen) {
  const std::string attempt = std::to_string(record.attempt);
  owners_.look(record.answerFile);
  if (record.question == 0 && !record.continued) {
    // A logon record begins an attempt; one naming a slot would write a
    // second learner into an attempt already in use.
    if (record.attempt != 0)
      return Refusal{"Refusing a second logon record for attempt " + attempt + " from " +
                         record.peer,
                     kInvalidAnswerRequest};
    if (const int begun = rate_.inLastMinute(record.peer, nowMs); begun >= attemptsPerMinute)
      return Refusal{"Refusing a new attempt from " + record.peer + ": " + std::to_string(begun) +
                         " begun from it in the last minute",
                     kTooManyAttempts};
    return std::nullopt;
  }
  // Only a logon begins an attempt: answers without one would each take a
  // slot.
  if (record.attempt == 0)
    return Refusal{"Refusing an answer from " + record.peer + " to question " +
                       std::to_string(record.question) + " of no attempt: only a logon begins one",
                   kInvalidAnswerRequest};
  if (const std::optional<std::string> owner = owners_.owner(record.answerFile, record.attempt);
      owner && *owner != record.peer)
    return Refusal{"Refusing an answer from " + record.peer + " to attempt " + attempt +
                       ", which " + *owner + " logged on (begun from another computer)",
                   kAttemptBegunElsewhere};
  const std::int64_t budget = AttemptBudget::records(record.screens, recordsPerScreen);
  if (!budget_.allows(record.answerFile, record.attempt, budget))
    return Refusal{"Refusing an answer from " + record.peer + " to attempt " + attempt +
                       ": it has stored the " + std::to_string(budget) + " records it may",
                   attemptBudgetReply(budget)};
  return std::nullopt;
}

std::optional<AttemptGuard::Refusal> AttemptGuard::stored(const AttemptRecord& record,
                                                          std::int32_t slot, std::int64_t nowMs) {
  const bool begins = record.attempt == 0;
  owners_.wrote(record.answerFile);
  budget_.stored(record.answerFile, slot, begins);
  if (begins)
    rate_.begun(record.peer, nowMs);
  // A new attempt is its logon's address's; a slot given out without this
  // server goes to the first address that answers to it.
  if (!begins && owners_.owner(record.answerFile, slot))
    return std::nullopt;
  try {
    owners_.keep(record.answerFile, slot, record.peer);
  } catch (const std::exception& e) {
    // The record stays, unacknowledged, and the learner's program tries again.
    const Error error = errorOf(e);
    return Refusal{"Unable to keep the owner of attempt " + std::to_string(slot) + " (" +
                       record.peer + ") in " + owners_.ownersPath(record.answerFile) + " (" +
                       std::to_string(error.number()) + ") " + error.description(),
                   "Trouble saving answers (" + std::to_string(error.number()) + ")" +
                       error.description()};
  }
  return std::nullopt;
}

} // namespace qz
