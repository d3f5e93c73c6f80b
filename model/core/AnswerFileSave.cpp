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

// One save into the answer file. Problems end it by being thrown as a
// signal, so that each step reads as the rule it follows.
class FileSave {
public:
  FileSave(QuestionSet& test, AnswerState& state, const AnswerFileRequest& request,
           AnswerQuestions& questions)
      : test_(test), state_(state), request_(request), questions_(questions),
        slot_(state.attemptSlot) {}

  AnswerFileSaved run();

private:
  [[noreturn]] void fail(Kind kind, int n = 0, std::string description = {}) const {
    AnswerFileProblem problem;
    problem.kind = kind;
    problem.number = n;
    problem.description = std::move(description);
    problem.path = path_;
    problem.maxAnswers = test_.maxAnswers();
    throw AnswerFileProblemSignal(std::move(problem));
  }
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
  void takeSlot(int slot);

  QuestionSet& test_;
  AnswerState& state_;
  const AnswerFileRequest& request_;
  AnswerQuestions& questions_;
  int slot_;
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
    fail(request_.question != 0 ? Kind::Unavailable : Kind::CannotAccess, error.number(),
         error.description());
  if (triesLeft_ > 0) {
    questions_.beforeRetryWait(request_.question == 0);
    waitBackoff();
    backoff_.grow();
    return true;
  }
  WaitPolicy& waits = questions_.waits();
  AnswerFileProblem problem;
  problem.kind = request_.question != 0 ? Kind::Unavailable : Kind::CannotAccess;
  problem.number = error.number();
  problem.description = error.description();
  problem.path = path_;
  if (!waits.asks())
    fail(problem.kind, problem.number, problem.description);
  const Answer answer = waits.ask(problem.forLearner());
  if (answer == Answer::Yes || answer == Answer::Retry) {
    resetRetries();
    return true;
  }
  if (request_.question != 0)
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

void FileSave::takeSlot(int slot) {
  slot_ = slot;
  state_.attemptSlot = std::int16_t(slot);
}

void FileSave::appendTo(BinaryFile& file) {
  // Only the header is read, however long the file has grown.
  file.setReadAhead(4096);
  const std::int64_t length = file.length();
  int slot = slot_;
  // A new attempt's slot map, as it was and with the slot taken.
  std::optional<std::string> mapBefore;
  std::string mapTaken;
  std::int64_t mapPosition = 0;
  if (length > 0) {
    AnswerFileHeader header;
    readAnswerFileIdentifiers(file, header);
    if (header.jUIDCreated != test_.jUIDCreated() || header.jUIDModified != test_.jUIDModified() ||
        header.jUIDPublished != test_.jUIDPublished()) {
      file.close();
      fail(Kind::OutOfSync);
    }
    readAnswerFileTexts(file, header);
    std::string& map = header.slotMap;
    if (request_.slotMustBeInUse && slot_ != 0 &&
        (std::size_t(slot_) > map.size() || map[std::size_t(slot_ - 1)] != kSlotInUse)) {
      file.close();
      fail(Kind::SlotNotInUse);
    }
    if (slot_ == 0) {
      const std::size_t free = map.find(kSlotFree);
      if (free == std::string::npos) {
        file.close();
        fail(Kind::Full);
      }
      mapBefore = map;
      map[free] = kSlotInUse;
      mapTaken = std::move(map);
      mapPosition = header.slotMapPosition;
      slot = int(free) + 1;
    }
  } else {
    if (slot_ != 0) {
      file.close();
      fail(Kind::Emptied);
    }
    slot = 1;
  }
  AnswerRecord record;
  record.attempt = std::int16_t(slot);
  record.question = std::int16_t(request_.question);
  record.mark = std::int16_t(request_.mark);
  record.date = clock().now().toDateNumber();
  record.text = request_.text;
  try {
    if (length == 0) {
      writeAnswerFileHeader(file, newAnswerFileHeader(test_));
    } else if (mapBefore) {
      // The slot is taken before its record lands: a save cut off between
      // the two leaves a slot nobody answers in, never two attempts in one.
      file.seek(mapPosition);
      file.write(mapTaken);
    }
    file.seek(file.length());
    writeAnswerRecord(file, record);
    file.flush();
  } catch (...) {
    // Half a record would put every later one out of step for every reader:
    // the file goes back to what it was, its slot map included.
    try {
      file.cutBack(length);
      if (mapBefore) {
        file.seek(mapPosition);
        file.write(*mapBefore);
      }
      file.close();
    } catch (...) {
      // The failure that started this is the one to tell.
    }
    throw;
  }
  takeSlot(slot);
  file.close();
}

AnswerFileSaved FileSave::run() {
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
      if (request_.text.size() > kMaxAnswerText)
        encodeAnswerRecord(AnswerRecord{0, 0, 0, 0, request_.text}); // throws: says why
      if (state_.answerPathOverride.empty() && isInTemporaryFolder(path_))
        askForLocation(path_, kTemporaryFolderReason, Kind::TemporaryFolder);
      resetRetries();
      for (;;) {
        if (test_.dontAnswer()) {
          // The learner chose to go on without storing answers.
          takeSlot(42);
          return {true, std::nullopt};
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
          return {false, std::nullopt};
        }
        if ((file.mode() & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) {
          file.close();
          askForLocation(path_, kReadOnlyAnswerFileReason, Kind::ReadOnly);
          continue;
        }
        appendTo(file);
        return {true, std::nullopt};
      }
    } catch (const AnswerFileProblemSignal&) {
      throw;
    } catch (const std::exception& e) {
      const Error error = errorOf(e, OtherFailures::AsInvalidCall);
      fail(Kind::Trouble, error.number(), error.description());
    }
  } catch (AnswerFileProblemSignal& signal) {
    return {false, std::move(signal.problem)};
  }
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
  FileSave save(test, state, request, questions);
  return save.run();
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
