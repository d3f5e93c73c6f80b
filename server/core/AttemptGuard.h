#pragma once

#include "server/core/AttemptBudget.h"
#include "server/core/AttemptRate.h"
#include "server/core/ServerAnswers.h"
#include "server/core/SlotOwners.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace qz {

// One record a peer asks the server to store into an answer file.
struct AttemptRecord {
  std::string answerFile;
  std::string peer;
  std::int32_t question = 0; // 0: the attempt's logon record
  std::int32_t attempt = 0;  // 0: a new attempt
  int screens = 0;           // of the test
  bool continued = false;    // the whole text again of a record already stored
  int alsoBeginning = 0;     // new attempts of its address still waiting to be stored
};

// Whose attempt a record may go into, and how much of it: only a logon
// record begins an attempt, one address begins only so many a minute, an
// attempt takes records only from the address that owns it (SlotOwners) and
// only so many. The question server asks before each try of a save and saves
// through it, so that an attempt's owner is on disk before its record.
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

  // One try of storing records of one answer file together, with what the
  // server has a say in (ServerSaveSteps).
  using SaveTogether = std::function<std::vector<ServerSaveTry>(const ServerSaveSteps&)>;
  struct Saved {
    std::vector<ServerSaveTry> tries; // each record's, as the learner is told
    std::vector<std::string> logged;  // what went wrong, for the log
  };
  // Stores the records (each allowed by refusal() just now) in one try of
  // `save`. A new attempt takes no slot its address held in a file since
  // emptied or replaced. Whoever a record makes an owner (a logon, or the
  // first answer to an attempt no address owns) is kept on disk, all of them
  // in one write, before any record is written: when they cannot be kept
  // none is written, and when the records cannot be written the owners go
  // back to what they were. What is stored counts against the attempt's
  // budget and its address's attempts; what is not leaves them as they were.
  Saved save(const std::vector<AttemptRecord>& records, const SaveTogether& save,
             std::int64_t nowMs);

  // How many times owners have been synced to the disk.
  std::uint64_t ownerSyncs() const { return owners_.syncs(); }

private:
  SlotOwners owners_;
  AttemptRate rate_;
  AttemptBudget budget_;
};

} // namespace qz
