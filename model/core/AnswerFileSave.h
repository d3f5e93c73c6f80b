#pragma once

#include "model/core/AnswerStore.h"
#include "platform/core/WaitPolicy.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace qz {

class QuestionSet;

// Saving into the test's answer file: the save itself reports, and whoever
// runs it decides through AnswerQuestions whether anyone is asked. The
// learner's program asks the learner (receiver/core/LearnerAnswers.h); the
// question server asks no one and turns each problem into its reply
// (server/core/ServerAnswers.h).

inline constexpr const char* kTemporaryFolderReason =
    "As things stand you might be accidentally saving your answers into a temporary folder.";
inline constexpr const char* kReadOnlyAnswerFileReason =
    "You cannot write your answers to a read-only file.";
inline constexpr const char* kOverrideRefused = "Unable to override answer location";

// Why an answer was not stored.
struct AnswerFileProblem {
  enum class Kind {
    OutOfSync,       // the file belongs to another test
    Full,            // every attempt slot is taken
    Emptied,         // an attempt with a slot found no header
    OverrideRefused, // the /a folder gives no answer file path
    TemporaryFolder, // the path lies in a temporary folder
    ReadOnly,        // the file cannot be written
    Unavailable,     // an answer could not open the file in time
    CannotAccess,    // a logon record could not open the file in time
    Trouble,         // anything unexpected, with its number and description
    SlotNotInUse,    // a request names a slot the file has not given out
  };
  Kind kind = Kind::Trouble;
  int number = 0;
  std::string description;
  std::string path;   // the answer file
  int maxAnswers = 0; // Full: the test's attempt slots

  // The box the learner is shown: exact text, its choices and icon. For
  // Unavailable and CannotAccess it is the question whether to keep trying.
  Problem forLearner() const;
};

// The question for another place for the answer file, whose own path could
// not be used.
struct LocationQuestion {
  std::string path;       // filled in for the learner: the failed path, or a place to try
  std::string failedPath; // the path that could not be used: never a choice
  std::string reason;     // why, added to the question's text
  bool operator==(const LocationQuestion&) const = default;
};

// What a save may ask while it runs, and of whom.
class AnswerQuestions {
public:
  virtual ~AnswerQuestions() = default;
  // How the save waits and whether it may ask to keep trying.
  virtual WaitPolicy& waits() = 0;
  // Another place for the answer file: the path chosen, empty when the
  // learner chose to store no answers, nothing when no one can be asked (the
  // save then fails with the reason).
  virtual std::optional<std::string> otherLocation(const LocationQuestion& question) = 0;
  // Before each pause while the file is busy; logon tells a logon record.
  virtual void beforeRetryWait(bool logon) { (void)logon; }
  // Whether the save itself retries a file it cannot open. A caller that
  // must never wait says no: the first failed open then ends the save with
  // Unavailable (an answer) or CannotAccess (a logon record), and the caller
  // tries again later on its own.
  virtual bool retriesTheFile() const { return true; }
};

// Asks no one and never runs events.
AnswerQuestions& unattendedAnswerQuestions();

// One answer for the file. A peer's request must name a slot the file has
// already given out (or 0 for a new attempt); the learner's own saves trust
// their slot.
struct AnswerFileRequest {
  int question = 0;
  int mark = 0;
  const std::string& text;
  bool slotMustBeInUse = false;
};

// The end of one save: stored, or the problem that stopped it (none when the
// person was asked and chose to stop). The slot the attempt holds is in the
// state.
struct AnswerFileSaved {
  bool stored = false;
  std::optional<AnswerFileProblem> problem;
};

// Appends the answer to the answer file of the test (beside it, or in the /a
// folder), taking a free slot for a logon record of an attempt without one.
AnswerFileSaved saveIntoAnswerFile(QuestionSet& test, AnswerState& state,
                                   const AnswerFileRequest& request, AnswerQuestions& questions);

// One of several records the question server saves into an answer file at
// once.
struct AnswerFileEntry {
  int question = 0;
  int mark = 0;
  std::string text;
  int attempt = 0; // its slot, which the file must have given out; 0: a new attempt
};

// What a save of entries is about to write, told while it holds the answer
// file and before it writes a byte of them.
struct AnswerFileWriting {
  std::vector<int> slotOf;       // each entry's slot; 0 for one that is not stored
  std::string identity;          // answerFileIdentity of the file once they are written
  std::int64_t lengthBefore = 0; // the file's length before them
};

struct AnswerFileEntries {
  std::vector<AnswerFileEntry> entries;
  // Whether a new attempt (entry k) may take this free slot; any may when unset.
  std::function<bool(std::size_t entry, int slot)> mayTake;
  // Once the slots are chosen: what it throws ends the save with nothing
  // written, told as the save's own failure.
  std::function<void(const AnswerFileWriting&)> beforeWriting;
};

// One entry's end: its slot when stored, else the problem that stopped it.
struct AnswerFileEntrySaved {
  int slot = 0;
  std::optional<AnswerFileProblem> problem;
};

// Appends the entries to the test's answer file in one open, in their order,
// each new attempt taking the first free slot it may. What stops the file
// (out of sync, busy, a failed write...) stops every entry; a slot not given
// out, an emptied file or every slot taken stops only the entry it concerns.
// A write that fails leaves the file as it was.
std::vector<AnswerFileEntrySaved> saveEntriesIntoAnswerFile(QuestionSet& test,
                                                            const AnswerFileEntries& entries,
                                                            AnswerQuestions& questions);

// The learner's transport into the answer file.
class AnswerFileTransport final : public AnswerTransport {
public:
  AnswerFileTransport(QuestionSet& test, AnswerQuestions& questions)
      : test_(test), questions_(questions) {}
  StepOutcome send(AnswerState& state, std::int16_t question, std::int16_t mark,
                   const std::string& text) override;

private:
  QuestionSet& test_;
  AnswerQuestions& questions_;
};

} // namespace qz
