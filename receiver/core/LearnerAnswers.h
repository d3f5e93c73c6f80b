#pragma once

#include "model/core/AnswerFileSave.h"
#include "model/core/AnswerStore.h"

namespace qz {

class QuestionSet;
class Socket;

// The learner is asked while an answer is saved into the answer file: whether
// to keep trying when the file stays busy, and for another place when its
// own cannot be used (the AnsFail dialog, through setAnswerLocationChooser).
// The logon window hides its tab control while a logon record waits.
class LearnerAnswerQuestions final : public AnswerQuestions {
public:
  WaitPolicy& waits() override;
  std::optional<std::string> otherLocation(const std::string& path,
                                           const std::string& reason) override;
  void beforeRetryWait(bool logon) override;
};

AnswerQuestions& learnerAnswerQuestions();

// The learner's transport to a question server: each answer goes as a
// PUT ANSWER request on the socket, and the server's reply is the attempt's
// slot. The waits follow the policy.
class SocketAnswerTransport final : public AnswerTransport {
public:
  SocketAnswerTransport(QuestionSet& test, Socket& socket, WaitPolicy& waits)
      : test_(test), socket_(socket), waits_(waits) {}
  StepOutcome send(AnswerState& state, std::int16_t question, std::int16_t mark,
                   const std::string& text) override;

private:
  QuestionSet& test_;
  Socket& socket_;
  WaitPolicy& waits_;
};

} // namespace qz
