#include "server/core/ServerAnswers.h"

#include "model/core/AnswerFile.h"
#include "model/core/AnswerFileSave.h"
#include "model/core/Node.h"
#include "model/core/QuestionSet.h"
#include "net/core/ServerProtocol.h"

#include <algorithm>
#include <optional>

namespace qz {

namespace {

using Kind = AnswerFileProblem::Kind;

// The reply for a problem: one line, as the learner's program shows it after
// "The server said:".
std::string reply(const AnswerFileProblem& problem) {
  const std::string n = std::to_string(problem.number);
  switch (problem.kind) {
  case Kind::OutOfSync:
    return "The answer file and question file are out of sync. Cannot save answers.";
  case Kind::Full:
    return "The maximum number of students (" + std::to_string(problem.maxAnswers) +
           ")are already answering this question file.";
  case Kind::Emptied:
    return "Critical error saving answer. Answer file has disappeared or been emptied.";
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
  return kInvalidAnswerRequest;
}

// The server's questions, for a save that must not wait for the file.
class NoWaitQuestions final : public AnswerQuestions {
public:
  WaitPolicy& waits() override { return unattendedAnswerQuestions().waits(); }
  std::optional<std::string> otherLocation(const LocationQuestion& question) override {
    return unattendedAnswerQuestions().otherLocation(question);
  }
  bool retriesTheFile() const override { return false; }
};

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
  if (saved.stored)
    return {slotReply(state.attemptSlot)};
  if (!saved.problem)
    return {kInvalidAnswerRequest};
  const bool busy =
      saved.problem->kind == Kind::Unavailable || saved.problem->kind == Kind::CannotAccess;
  if (!busy && saved.problem->kind != Kind::Trouble)
    return {reply(*saved.problem)};
  return {reply(*saved.problem), busy, saved.problem->number, saved.problem->description};
}

} // namespace

bool answerRequestFits(const QuestionSet& test, std::int32_t question, std::int32_t mark,
                       const std::string& text, std::int32_t attempt) {
  if (attempt < 0 || attempt > 32767)
    return false;
  if (question < 0 || question > test.nodes.count())
    return false;
  if (question == 0) {
    if (mark != 0)
      return false;
  } else {
    const auto& node = test.nodes.item(question);
    const int best = node->bestAnswerValue();
    const int worst = node->worstAnswerValue();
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
  problem.kind = question == 0 ? Kind::CannotAccess : Kind::Unavailable;
  problem.number = busy.number;
  problem.description = busy.description;
  return reply(problem);
}

ServerSaveTry saveAnswerRequestOnce(QuestionSet& test, std::int32_t question, std::int32_t mark,
                                    const std::string& text, std::int32_t attempt) {
  NoWaitQuestions questions;
  return saveWith(test, question, mark, text, attempt, questions);
}

} // namespace qz
