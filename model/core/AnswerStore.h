#pragma once

#include "platform/core/WaitPolicy.h"

#include <cstdint>
#include <string>

namespace qz {

class QuestionSet;

// What one attempt's saves share: the attempt slot the answer file gave it on
// its first save (0: none yet), and the place the learner chose for the answer
// file when its own could not be used (empty: its own).
struct AnswerState {
  std::int16_t attemptSlot = 0;
  std::string answerPathOverride;
};

// How the learner's answer travels to where it is kept: into the answer file
// (AnswerFileTransport, model/core/AnswerFileSave.h) or as a request to the
// question server (SocketAnswerTransport, receiver/core/LearnerAnswers.h).
class AnswerTransport {
public:
  virtual ~AnswerTransport() = default;
  // Stores one answer (question 1...) or the attempt's logon record
  // (question 0) and takes the attempt's slot into the state on its first
  // save. A failure carries the problems still to be told, in order.
  virtual StepOutcome send(AnswerState& state, std::int16_t question, std::int16_t mark,
                           const std::string& text) = 0;
};

// The answers of one attempt at a test: holds the attempt's slot and sends
// each answer through the transport.
//
// The question server keeps no AnswerStore. It serves many attempts of a test
// at once and each PUT ANSWER names its own slot, so no slot outlives a
// request. Nor does a store's save give the server what it needs: it shows
// the busy pointer and turns the file's problem into the learner's boxes,
// while the server shows nothing, answers its peer with one line, and must
// know that the file was only busy so that it retries later instead of
// waiting. So the server checks the request and calls saveIntoAnswerFile
// (model/core/AnswerFileSave.h), the file transport's own road, with a state
// of the request's own (server/core/ServerAnswers.cpp).
class AnswerStore {
public:
  AnswerStore(QuestionSet& test, AnswerTransport& transport) : test_(test), transport_(transport) {}

  // Stores one answer; with the test's DontAnswer set nothing is sent and the
  // outcome is "SaveAnswer accessed in error".
  StepOutcome save(std::int16_t question, std::int16_t mark, const std::string& text);

  std::int16_t attemptSlot() const { return state_.attemptSlot; }
  AnswerState& state() { return state_; }
  QuestionSet& test() { return test_; }

private:
  QuestionSet& test_;
  AnswerTransport& transport_;
  AnswerState state_;
};

} // namespace qz
