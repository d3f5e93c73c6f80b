#include "model/core/AnswerFileSave.h"

#include "model/core/AnswerFile.h"
#include "model/core/AnswerFileAccess.h"
#include "model/core/AnswerPath.h"
#include "model/core/QuestionSet.h"
#include "platform/core/Error.h"
#include "platform/core/Pointer.h"
#include "platform/core/RetryBackoff.h"
#include "shell/core/Startup.h"

#include <cstdlib>
#include <optional>
#include <sys/stat.h>

namespace qz {

namespace {

using Kind = AnswerFileProblem::Kind;

std::string decimal(int n) { return std::to_string(n); }

// Where a learner whose answer location fails is offered to keep answers.
std::string learnerHomeFolder() {
  const char* home = std::getenv("HOME");
  return home && *home ? home : "";
}

class AnswerFileProblemSignal {
public:
  explicit AnswerFileProblemSignal(AnswerFileProblem p) : problem(std::move(p)) {}
  AnswerFileProblem problem;
};

// One save into the answer file, of one record or of several at once.
// Problems of the whole file end it by being thrown as a signal, so that each
// step reads as the rule it follows; a problem of one entry stops that entry.
class FileSave {
public:
  // One record: its own slot (0: a new attempt) and, once saved, its fate.
  struct Entry {
    int question = 0;
    int mark = 0;
    const std::string* text = nullptr;
    int slot = 0;
    std::optional<AnswerFileProblem> problem;
  };

  FileSave(QuestionSet& test, AnswerState& state, std::vector<Entry> entries, bool slotsMustBeInUse,
           AnswerQuestions& questions)
      : test_(test), state_(state), entries_(std::move(entries)),
        slotsMustBeInUse_(slotsMustBeInUse), questions_(questions) {}

  void setSlotChoice(std::function<bool(std::size_t, int)> mayTake) {
    mayTake_ = std::move(mayTake);
  }
  void setBeforeWriting(std::function<void(const AnswerFileWriting&)> hook) {
    beforeWriting_ = std::move(hook);
  }

  // Each entry ends stored (its slot set, no problem) or with its problem;
  // with neither when the person was asked and chose to stop.
  const std::vector<Entry>& run();

private:
  [[noreturn]] void fail(Kind kind, int n = 0, std::string description = {}) const {
    throw AnswerFileProblemSignal(problemOf(kind, n, std::move(description)));
  }
  AnswerFileProblem problemOf(Kind kind, int n = 0, std::string description = {}) const {
    AnswerFileProblem problem;
    problem.kind = kind;
    problem.number = n;
    problem.description = std::move(description);
    problem.path = path_;
    problem.maxAnswers = test_.maxAnswers();
    return problem;
  }
  // The first entry's question tells a logon record's save from an answer's.
  bool logon() const { return entries_.front().question == 0; }
  // Asks for another location for the reason, with proposed filled in; fails
  // with the reason when no one can be asked. An empty answer means no answers
  // are stored.
  void askForLocation(const std::string& proposed, const std::string& reason, Kind kind);
  // Waits the back-off before the next try.
  void waitBackoff();
  // After a failed open: true to try again, false when the person chose to
  // stop.
  bool afterFailedOpen(const Error& error);
  void resetRetries();
  void appendTo(BinaryFile& file);
  // What tells the file once the records are written after `length` bytes.
  std::string identityAfter(BinaryFile& file, std::int64_t length, const AnswerFileHeader& header,
                            const std::string& first);
  void storedAll(int slot);

  QuestionSet& test_;
  AnswerState& state_;
  std::vector<Entry> entries_;
  bool slotsMustBeInUse_;
  AnswerQuestions& questions_;
  std::function<bool(std::size_t, int)> mayTake_;
  std::function<void(const AnswerFileWriting&)> beforeWriting_;
  std::string path_;
  int triesLeft_ = 0;
  RetryBackoff backoff_{0};
};

void FileSave::askForLocation(const std::string& proposed, const std::string& reason, Kind kind) {
  const std::optional<std::string> chosen =
      questions_.otherLocation(LocationQuestion{proposed, path_, reason});
  if (!chosen)
    fail(kind, 0, reason);
  state_.answerPathOverride = *chosen;
  if (chosen->empty())
    test_.setDontAnswer(true);
}

void FileSave::resetRetries() {
  triesLeft_ = startup().netRetries;
  backoff_ = RetryBackoff(startup().netBackoff);
}

// Waits the back-off out on the monotonic clock.
void FileSave::waitBackoff() {
  const std::int64_t start = clock().tickMs();
  const std::int64_t wait = backoff_.waitMs();
  for (;;) {
    const std::int64_t elapsed = clock().tickMs() - start;
    if (elapsed >= wait)
      return;
    questions_.waits().pause(wait - elapsed, ServiceEvents::Yes);
  }
}

bool FileSave::afterFailedOpen(const Error& error) {
  --triesLeft_;
  if (!questions_.retriesTheFile())
    fail(logon() ? Kind::CannotAccess : Kind::Unavailable, error.number(), error.description());
  if (triesLeft_ > 0) {
    questions_.beforeRetryWait(logon());
    waitBackoff();
    backoff_.grow();
    return true;
  }
  WaitPolicy& waits = questions_.waits();
  const AnswerFileProblem problem = problemOf(logon() ? Kind::CannotAccess : Kind::Unavailable,
                                              error.number(), error.description());
  if (!waits.asks())
    fail(problem.kind, problem.number, problem.description);
  const Answer answer = waits.ask(problem.forLearner());
  if (answer == Answer::Yes || answer == Answer::Retry) {
    resetRetries();
    return true;
  }
  if (!logon())
    return false;
  // The home folder is offered as a place to try; the path that failed stays
  // refused.
  const std::string home = learnerHomeFolder();
  askForLocation(home + "/" + answerFileName(path_),
                 "There was an error (" + decimal(error.number()) + ", " + error.description() +
                     ") accessing the answer location " + path_ +
                     ". You could try saving your answers in your home folder " + home + ".",
                 problem.kind);
  return true;
}

void FileSave::storedAll(int slot) {
  for (Entry& entry : entries_)
    entry.slot = slot;
  state_.attemptSlot = std::int16_t(slot);
}

std::string FileSave::identityAfter(BinaryFile& file, std::int64_t length,
                                    const AnswerFileHeader& header, const std::string& first) {
  if (length > 0) {
    readAnswerFileHeader(file);
    if (file.remaining() > 0)
      return answerFileIdentity(file);
  }
  // The file gets its first record now: it is told by that one.
  BinaryFile after = BinaryFile::inMemory();
  if (length > 0) {
    file.seek(0);
    after.write(file.readBytes(std::size_t(length)));
  } else {
    writeAnswerFileHeader(after, header);
  }
  after.write(first);
  return answerFileIdentity(after);
}

void FileSave::appendTo(BinaryFile& file) {
  // Only the header is read, however long the file has grown.
  file.setReadAhead(4096);
  const std::int64_t length = file.length();
  AnswerFileHeader header;
  std::string map;
  if (length > 0) {
    readAnswerFileIdentifiers(file, header);
    if (header.jUIDCreated != test_.jUIDCreated() || header.jUIDModified != test_.jUIDModified() ||
        header.jUIDPublished != test_.jUIDPublished()) {
      file.close();
      fail(Kind::OutOfSync);
    }
    readAnswerFileTexts(file, header);
    map = header.slotMap;
  } else {
    header = newAnswerFileHeader(test_);
    map.assign(header.slotMap.size(), kSlotFree);
  }
  // The slot map as it was, and with the new attempts' slots taken.
  const std::string mapBefore = map;
  for (std::size_t k = 0; k < entries_.size(); ++k) {
    Entry& entry = entries_[k];
    if (entry.slot != 0) {
      if (length == 0)
        entry.problem = problemOf(Kind::Emptied);
      else if (slotsMustBeInUse_ && (std::size_t(entry.slot) > map.size() ||
                                     map[std::size_t(entry.slot - 1)] != kSlotInUse))
        entry.problem = problemOf(Kind::SlotNotInUse);
      continue;
    }
    std::size_t free = map.find(kSlotFree);
    while (free != std::string::npos && mayTake_ && !mayTake_(k, int(free) + 1))
      free = map.find(kSlotFree, free + 1);
    if (free == std::string::npos) {
      entry.problem = problemOf(Kind::Full);
      continue;
    }
    map[free] = kSlotInUse;
    entry.slot = int(free) + 1;
  }
  std::string records;
  AnswerFileWriting writing;
  for (const Entry& entry : entries_) {
    writing.slotOf.push_back(entry.problem ? 0 : entry.slot);
    if (entry.problem)
      continue;
    AnswerRecord record;
    record.attempt = std::int16_t(entry.slot);
    record.question = std::int16_t(entry.question);
    record.mark = std::int16_t(entry.mark);
    record.date = clock().now().toDateNumber();
    record.text = *entry.text;
    records += encodeAnswerRecord(record);
  }
  if (records.empty()) {
    file.close();
    return;
  }
  header.slotMap = map;
  if (beforeWriting_) {
    try {
      writing.lengthBefore = length;
      writing.identity = identityAfter(file, length, header, records);
      beforeWriting_(writing);
    } catch (...) {
      file.close();
      throw;
    }
  }
  try {
    if (length == 0) {
      file.seek(0);
      writeAnswerFileHeader(file, header);
    } else if (map != mapBefore) {
      // The slots are taken before their records land: a save cut off
      // between the two leaves a slot nobody answers in, never two attempts
      // in one.
      file.seek(header.slotMapPosition);
      file.write(map);
    }
    file.seek(file.length());
    file.write(records);
    file.flush();
  } catch (...) {
    // Half a record would put every later one out of step for every reader:
    // the file goes back to what it was, its slot map included.
    try {
      file.cutBack(length);
      if (map != mapBefore && length > 0) {
        file.seek(header.slotMapPosition);
        file.write(mapBefore);
      }
      file.close();
    } catch (...) {
      // The failure that started this is the one to tell.
    }
    throw;
  }
  if (entries_.size() == 1)
    state_.attemptSlot = std::int16_t(entries_.front().slot);
  file.close();
}

const std::vector<FileSave::Entry>& FileSave::run() {
  try {
    try {
      const std::string folder = answerFolderSwitch();
      const auto path = answerFilePath(test_.fileName(), folder);
      if (!path) {
        if (!folder.empty())
          fail(Kind::OverrideRefused);
        path_ = test_.fileName();
        throw Error(err::badFileName, errorDescription(err::badFileName));
      }
      path_ = *path;
      for (const Entry& entry : entries_)
        if (entry.text->size() > kMaxAnswerText)
          encodeAnswerRecord(AnswerRecord{0, 0, 0, 0, *entry.text}); // throws: says why
      if (state_.answerPathOverride.empty() && isInTemporaryFolder(path_))
        askForLocation(path_, kTemporaryFolderReason, Kind::TemporaryFolder);
      resetRetries();
      for (;;) {
        if (test_.dontAnswer()) {
          // The learner chose to go on without storing answers.
          storedAll(42);
          return entries_;
        }
        if (!state_.answerPathOverride.empty())
          path_ = state_.answerPathOverride;
        // A read-only file is told apart from a busy one: the system refuses
        // to open it for writing (or, for the administrator, it has no write
        // permission at all). Asking only then spares every save a look.
        BinaryFile file;
        try {
          file = openAnswerFile(path_, AnswerFileUse::Update);
        } catch (const Error& e) {
          if (isReadOnlyFile(path_)) {
            askForLocation(path_, kReadOnlyAnswerFileReason, Kind::ReadOnly);
            continue;
          }
          if (afterFailedOpen(e))
            continue;
          // The person chose to stop: nothing was stored.
          for (Entry& entry : entries_)
            entry.slot = 0;
          return entries_;
        }
        if ((file.mode() & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) {
          file.close();
          askForLocation(path_, kReadOnlyAnswerFileReason, Kind::ReadOnly);
          continue;
        }
        appendTo(file);
        return entries_;
      }
    } catch (const AnswerFileProblemSignal&) {
      throw;
    } catch (const std::exception& e) {
      const Error error = errorOf(e, OtherFailures::AsInvalidCall);
      fail(Kind::Trouble, error.number(), error.description());
    }
  } catch (AnswerFileProblemSignal& signal) {
    // The whole file's problem is each entry's; one that waited for the file
    // is told as a logon or as an answer by its own question.
    for (Entry& entry : entries_) {
      entry.slot = 0;
      entry.problem = signal.problem;
      if (entry.problem->kind == Kind::Unavailable || entry.problem->kind == Kind::CannotAccess)
        entry.problem->kind = entry.question == 0 ? Kind::CannotAccess : Kind::Unavailable;
    }
  }
  return entries_;
}

class Unattended final : public AnswerQuestions {
public:
  WaitPolicy& waits() override { return unattendedWaits(); }
  std::optional<std::string> otherLocation(const LocationQuestion&) override {
    return std::nullopt;
  }
};

} // namespace

Problem AnswerFileProblem::forLearner() const {
  const std::string n = std::to_string(number);
  switch (kind) {
  case Kind::OutOfSync:
    return problem("The answer file and question file are\rout of sync. Cannot save answers.",
                   Buttons::Ok, Icon::Critical);
  case Kind::Full:
    return problem("The maximum number of students (" + std::to_string(maxAnswers) +
                       ")\rare already answering this question file.\r"
                       "Speak to your system administrator.",
                   Buttons::Ok, Icon::Critical);
  case Kind::Emptied:
    return problem("Critical error saving answer. Answer\rfile has disappeared or been emptied.",
                   Buttons::Ok, Icon::Critical);
  case Kind::OverrideRefused:
    return problem(kOverrideRefused, Buttons::Ok, Icon::Critical);
  case Kind::TemporaryFolder:
  case Kind::ReadOnly:
    return problem(description, Buttons::Ok, Icon::Critical);
  case Kind::Unavailable:
    return problem("Answer file unavailable (" + n + ")\r" + path + "\r" + description +
                       "\rKeep trying?",
                   Buttons::YesNo, Icon::Question, "Answer file inaccessible", number);
  case Kind::CannotAccess:
    return problem("Cannot access answer file (" + n + ")\r" + description + "\rKeep trying?",
                   Buttons::RetryCancel, Icon::Question, "Trouble saving answers", number);
  case Kind::Trouble:
  case Kind::SlotNotInUse: // only a peer's request names a slot to check
    break;
  }
  return problem("Trouble saving answers (" + n + ")\r" + path + "\r" + description, Buttons::Ok,
                 Icon::None, {}, number);
}

AnswerQuestions& unattendedAnswerQuestions() {
  static Unattended questions;
  return questions;
}

AnswerFileSaved saveIntoAnswerFile(QuestionSet& test, AnswerState& state,
                                   const AnswerFileRequest& request, AnswerQuestions& questions) {
  FileSave save(test, state,
                {{request.question, request.mark, &request.text, state.attemptSlot, {}}},
                request.slotMustBeInUse, questions);
  const FileSave::Entry& saved = save.run().front();
  if (saved.problem)
    return {false, saved.problem};
  return {saved.slot != 0, std::nullopt};
}

std::vector<AnswerFileEntrySaved> saveEntriesIntoAnswerFile(QuestionSet& test,
                                                            const AnswerFileEntries& entries,
                                                            AnswerQuestions& questions) {
  std::vector<FileSave::Entry> asked;
  for (const AnswerFileEntry& entry : entries.entries)
    asked.push_back({entry.question, entry.mark, &entry.text, entry.attempt, {}});
  std::vector<AnswerFileEntrySaved> saved;
  if (asked.empty())
    return saved;
  AnswerState state;
  FileSave save(test, state, std::move(asked), true, questions);
  save.setSlotChoice(entries.mayTake);
  save.setBeforeWriting(entries.beforeWriting);
  for (const FileSave::Entry& entry : save.run())
    saved.push_back({entry.problem ? 0 : entry.slot, entry.problem});
  return saved;
}

StepOutcome AnswerFileTransport::send(AnswerState& state, std::int16_t question, std::int16_t mark,
                                      const std::string& text) {
  const AnswerFileSaved saved =
      saveIntoAnswerFile(test_, state, AnswerFileRequest{question, mark, text}, questions_);
  if (saved.stored)
    return StepOutcome::done();
  if (!saved.problem)
    return StepOutcome::failed();
  return StepOutcome::failed(saved.problem->forLearner());
}

} // namespace qz
