#include "server/core/AttemptGuard.h"

#include "net/core/ServerProtocol.h"
#include "platform/core/Error.h"

#include <utility>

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
    if (const int begun = rate_.inLastMinute(record.peer, nowMs) + record.alsoBeginning;
        begun >= attemptsPerMinute)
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
  const std::optional<std::string> owner = owners_.owner(record.answerFile, record.attempt);
  if (owner && *owner != record.peer)
    return Refusal{"Refusing an answer from " + record.peer + " to attempt " + attempt +
                       ", which " + *owner + " logged on (begun from another computer)",
                   kAttemptBegunElsewhere};
  // Behind one address the learner of an attempt that went with its file
  // cannot be told from a newcomer: that slot number is never its again.
  if (!owner && owners_.heldBefore(record.answerFile, record.attempt, record.peer))
    return Refusal{"Refusing an answer from " + record.peer + " to attempt " + attempt +
                       ", which it began in an answer file since emptied or replaced",
                   kAnswerFileEmptiedReply};
  const std::int64_t budget = AttemptBudget::records(record.screens, recordsPerScreen);
  if (!budget_.allows(record.answerFile, record.attempt, budget))
    return Refusal{"Refusing an answer from " + record.peer + " to attempt " + attempt +
                       ": it has stored the " + std::to_string(budget) + " records it may",
                   attemptBudgetReply(budget)};
  return std::nullopt;
}

AttemptGuard::Saved AttemptGuard::save(const std::vector<AttemptRecord>& records,
                                       const SaveTogether& saveTogether, std::int64_t nowMs) {
  Saved saved;
  if (records.empty())
    return saved;
  const std::string& file = records.front().answerFile;
  owners_.look(file);
  // Who becomes an owner: a new attempt is its logon's address's; a slot
  // given out without this server goes to the first address that answers to
  // it.
  std::vector<bool> owns(records.size());
  bool anyOwns = false;
  for (std::size_t k = 0; k < records.size(); ++k) {
    owns[k] = records[k].attempt == 0 || !owners_.owner(file, records[k].attempt);
    anyOwns = anyOwns || owns[k];
  }
  ServerSaveSteps steps;
  steps.mayTake = [&](std::size_t k, int slot) {
    return !owners_.heldBefore(file, slot, records[k].peer);
  };
  std::optional<SlotOwners::Kept> kept;
  if (anyOwns)
    steps.beforeWriting = [&](const AnswerFileWriting& writing) {
      std::vector<std::pair<int, std::string>> owners;
      for (std::size_t k = 0; k < records.size(); ++k)
        if (owns[k] && writing.slotOf[k] != 0)
          owners.emplace_back(writing.slotOf[k], records[k].peer);
      try {
        kept = owners_.keep(file, owners, writing.identity, writing.lengthBefore);
      } catch (const std::exception& e) {
        // The learners are told the save's failure; none of them has a slot.
        const Error error = errorOf(e);
        saved.logged.push_back(
            (owners.size() == 1
                 ? "Unable to keep the owner of attempt " + std::to_string(owners.front().first) +
                       " (" + owners.front().second + ")"
                 : "Unable to keep the owners of " + std::to_string(owners.size()) + " attempts") +
            " in " + owners_.ownersPath(file) + " (" + std::to_string(error.number()) + ") " +
            error.description() + ": nothing stored");
        throw;
      }
    };
  saved.tries = saveTogether(steps);
  bool stored = false;
  for (std::size_t k = 0; k < records.size(); ++k) {
    if (!isSlotReply(saved.tries[k].reply))
      continue;
    stored = true;
    const bool begins = records[k].attempt == 0;
    budget_.stored(file, std::stoi(saved.tries[k].reply), begins);
    if (begins)
      rate_.begun(records[k].peer, nowMs);
  }
  if (stored)
    owners_.wrote(file);
  else if (kept)
    owners_.takeBack(file, *kept);
  return saved;
}

} // namespace qz
