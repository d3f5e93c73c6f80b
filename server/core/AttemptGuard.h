#pragma once

#include "server/core/AttemptBudget.h"
#include "server/core/AttemptRate.h"
#include "server/core/SlotOwners.h"

#include <cstdint>
#include <optional>
#include <string>

namespace qz {

// One record a peer asks the server to store into an answer file.
struct AttemptRecord {
  std::string answerFile;
  std::string peer;
  std::int32_t question = 0; // 0: the attempt's logon record
  std::int32_t attempt = 0;  // 0: a new attempt
  int screens = 0;           // of the test
  bool continued = false;    // the whole text again of a record already stored
};

// Whose attempt a record may go into, and how much of it: only a logon
// record begins an attempt, one address begins only so many a minute, an
// attempt takes records only from the address that owns it (SlotOwners) and
// only so many. The question server asks before each try of a save and tells
// what it stored.
class AttemptGuard {
public:
  // Where the owners are kept (SlotOwners); until then in memory only.
  void keepOwnersIn(const std::string& folder) { owners_ = SlotOwners(folder); }

  // Why a record may not be stored: the log line and the reply to the peer.
  struct Refusal {
    std::string logged;
    std::string reply;
  };
  // None when the record may be stored now. attemptsPerMinute: what one
  // address may begin in a minute; recordsPerScreen: what an attempt may
  // store for each screen of its test, its logon besides.
  std::optional<Refusal> refusal(const AttemptRecord& record, std::int64_t nowMs,
                                 int attemptsPerMinute, int recordsPerScreen);
  // The record was stored into the slot: it counts, and the slot's owner is
  // on disk before this returns. The refusal when the owner cannot be kept:
  // the learner must not be told a slot that a restart could give away.
  std::optional<Refusal> stored(const AttemptRecord& record, std::int32_t slot, std::int64_t nowMs);

private:
  SlotOwners owners_;
  AttemptRate rate_;
  AttemptBudget budget_;
};

} // namespace qz
