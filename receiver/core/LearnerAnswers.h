#pragma once

#include "model/core/AnswerFileSave.h"
#include "model/core/AnswerStore.h"

#include <functional>
#include <string>

namespace qz {

class QuestionSet;
class Socket;

// What the learner's answer saving asks of the windows around it; the
// Receiver's player panel gives them (receiver/ui/QControlFrm.cpp).
struct LearnerAnswerHost {
  // The learner picks another place for the answer file (the AnsFail dialog,
  // model/ui/AnsFail.h): the question's path is filled in, its failed path is
  // no choice, its reason is added to the dialog's text. The result is the
  // chosen path, or empty when the learner chose to store no answers. Without
  // one nothing can be asked: the line "No answer location dialog" is logged
  // and no answers are stored.
  std::function<std::string(const LocationQuestion& question)> chooseLocation;
  // Runs before each wait for the answer file while an attempt's logon
  // record is being saved: the logon window hides its tab control, so the
  // learner cannot begin a second time meanwhile.
  std::function<void()> beforeLogonWait;
};

// The learner is asked while an answer is saved into the answer file: whether
// to keep trying when the file stays busy, and for another place when its
// own cannot be used (through the host).
class LearnerAnswerQuestions final : public AnswerQuestions {
public:
  explicit LearnerAnswerQuestions(LearnerAnswerHost host = {}) : host_(std::move(host)) {}
  WaitPolicy& waits() override;
  std::optional<std::string> otherLocation(const LocationQuestion& question) override;
  void beforeRetryWait(bool logon) override;

private:
  LearnerAnswerHost host_;
};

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
