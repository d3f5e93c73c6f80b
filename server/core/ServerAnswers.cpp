/*
 * Turns answer requests into saves into a test's answer file, and gives back the one-line replies
 * the learner's program shows. saveAnswerRequest saves one record using the unattended questions.
 * saveAnswerRequestsOnce checks every record, saves those that fit in one pass with questions that
 * do not retry the file, and maps each result back to its record's place. tryOf turns a save's
 * outcome into a ServerSaveTry, marking an unavailable or inaccessible file as busy so that the
 * caller can retry it. unavailableReply rebuilds a busy try's reply later.
 */
#include "server/core/ServerAnswers.h"

#include "model/core/AnswerFile.h"
#include "model/core/AnswerFileSave.h"
#include "model/core/Node.h"
#include "model/core/QuestionSet.h"
#include "net/core/ServerProtocol.h"

#include <algorithm>
#include <optional>
#include <vector>

namespace qz {

namespace {

using Kind = AnswerFileProblem::Kind;

// The reply for a problem: one line, as the learner's program shows it after
// "The server said:".
std::string reply(const AnswerFileProblem& problem) {
  // The number is used only by the Unavailable, CannotAccess and Trouble replies.
  const std::string n = std::to_string(problem.number);
  switch (problem.kind) {
  case Kind::OutOfSync:
    return "The answer file and question file are out of sync. Cannot save answers.";
  case Kind::Full:
    return "The maximum number of students (" + std::to_string(problem.maxAnswers) +
           ")are already answering this question file.";
  case Kind::Emptied:
    return kAnswerFileEmptiedReply;
  case Kind::OverrideRefused:
    return kOverrideRefused;
  case Kind::TemporaryFolder:
  case Kind::ReadOnly:
    return problem.description;
  case Kind::Unavailable:
    return "Answer file unavailable (" + n + ") " + problem.description;
  case Kind::CannotAccess:
    return "Critical error saving answer. Permission denied? (" + n + ").";
  case Kind::Trouble:
    return "Trouble saving answers (" + n + ")" + problem.description;
  case Kind::SlotNotInUse:
    break;
  }
  // SlotNotInUse, and any kind not listed above, gets the invalid-request reply.
  return kInvalidAnswerRequest;
}

// The server's questions, for a save that must not wait for the file.
class NoWaitQuestions final : public AnswerQuestions {
public:
  WaitPolicy& waits() override { return unattendedAnswerQuestions().waits(); }
  std::optional<std::string> otherLocation(const LocationQuestion& question) override {
    return unattendedAnswerQuestions().otherLocation(question);
  }
  // Waits and locations are passed straight to the unattended questions; the only difference is
  // that this answers false when asked whether to retry the file.
  bool retriesTheFile() const override { return false; }
};

ServerSaveTry tryOf(const std::optional<AnswerFileProblem>& problem, int slot) {
  // No problem with no slot means nothing was stored, and that is answered as an invalid request.
  if (!problem)
    return {slot != 0 ? slotReply(slot) : std::string(kInvalidAnswerRequest)};
  const bool busy = problem->kind == Kind::Unavailable || problem->kind == Kind::CannotAccess;
  // Only Unavailable and CannotAccess are marked busy. Trouble keeps its number and description
  // without being busy, and every other kind carries just its reply.
  if (!busy && problem->kind != Kind::Trouble)
    return {reply(*problem)};
  return {reply(*problem), busy, problem->number, problem->description};
}

ServerSaveTry saveWith(QuestionSet& test, std::int32_t question, std::int32_t mark,
                       const std::string& text, std::int32_t attempt, AnswerQuestions& questions) {
  if (test.dontAnswer())
    return {accessedInErrorProblem("SaveAnswer").box.text};
  if (!answerRequestFits(test, question, mark, text, attempt))
    return {kInvalidAnswerRequest};
  // The slot belongs to this request alone: the server serves many attempts
  // of one test, and another request may be handled while this one waits.
  AnswerState state;
  state.attemptSlot = std::int16_t(attempt);
  const AnswerFileSaved saved =
      saveIntoAnswerFile(test, state, AnswerFileRequest{question, mark, text, true}, questions);
  // The slot is passed only when something was stored; otherwise 0 leads to the invalid reply.
  return tryOf(saved.problem, saved.stored ? state.attemptSlot : 0);
}

} // namespace

bool answerRequestFits(const QuestionSet& test, std::int32_t question, std::int32_t mark,
                       const std::string& text, std::int32_t attempt) {
  // Attempts must fit the 16-bit slot that saveWith casts them to.
  if (attempt < 0 || attempt > 32767)
    return false;
  if (question < 0 || question > test.nodes.count())
    return false;
  // Question 0 may carry only mark 0.
  if (question == 0) {
    if (mark != 0)
      return false;
  } else {
    const auto& node = test.nodes.item(question);
    const int best = node->bestAnswerValue();
    const int worst = node->worstAnswerValue();
    // The bounds are taken in either order: best 10 and worst -5 allow marks from -5 to 10.
    if (mark < std::min(best, worst) || mark > std::max(best, worst))
      return false;
  }
  return text.size() <= kMaxAnswerText;
}

std::string saveAnswerRequest(QuestionSet& test, std::int32_t question, std::int32_t mark,
                              const std::string& text, std::int32_t attempt) {
  return saveWith(test, question, mark, text, attempt, unattendedAnswerQuestions()).reply;
}

std::string unavailableReply(std::int32_t question, const ServerSaveTry& busy) {
  AnswerFileProblem problem;
  // Question 0 gets the CannotAccess wording and any other question gets the Unavailable wording,
  // both with the busy try's number and description.
  problem.kind = question == 0 ? Kind::CannotAccess : Kind::Unavailable;
  problem.number = busy.number;
  problem.description = busy.description;
  return reply(problem);
}

std::vector<ServerSaveTry> saveAnswerRequestsOnce(QuestionSet& test,
                                                  const std::vector<ServerRecord>& records,
                                                  const ServerSaveSteps& steps) {
  // tries[k] always answers records[k], including the refused ones.
  std::vector<ServerSaveTry> tries(records.size());
  if (test.dontAnswer()) {
    for (ServerSaveTry& tried : tries)
      tried.reply = accessedInErrorProblem("SaveAnswer").box.text;
    return tries;
  }
  // Those the test cannot hold are refused; the others go into the file
  // together, each known by its place among them.
  AnswerFileEntries entries;
  // placeOf[entry] is the index of the record that became that entry.
  std::vector<std::size_t> placeOf;
  for (std::size_t k = 0; k < records.size(); ++k) {
    const ServerRecord& r = records[k];
    if (!answerRequestFits(test, r.question, r.mark, r.text, r.attempt)) {
      tries[k].reply = kInvalidAnswerRequest;
      continue;
    }
    entries.entries.push_back({r.question, r.mark, r.text, r.attempt});
    placeOf.push_back(k);
  }
  if (steps.mayTake)
    entries.mayTake = [&](std::size_t entry, int slot) {
      return steps.mayTake(placeOf[entry], slot);
    };
  if (steps.beforeWriting)
    entries.beforeWriting = [&](const AnswerFileWriting& writing) {
      AnswerFileWriting told = writing;
      // Slots are re-indexed by record, and refused records get 0. With three records where record
      // 1 is refused, placeOf is {0,2}, so slotOf {a,b} becomes {a,0,b}.
      told.slotOf.assign(records.size(), 0);
      for (std::size_t entry = 0; entry < placeOf.size(); ++entry)
        told.slotOf[placeOf[entry]] = writing.slotOf[entry];
      steps.beforeWriting(told);
    };
  NoWaitQuestions questions;
  const std::vector<AnswerFileEntrySaved> saved =
      saveEntriesIntoAnswerFile(test, entries, questions);
  for (std::size_t entry = 0; entry < saved.size(); ++entry)
    tries[placeOf[entry]] = tryOf(saved[entry].problem, saved[entry].slot);
  return tries;
}

} // namespace qz
