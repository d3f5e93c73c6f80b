/*
 * Builds the learner's answer saver as a closure that keeps one Attempt in shared state. Each call
 * asks for the current test, replaces the Attempt when the test object differs from the one it was
 * made for, and hands the answer to that attempt's store.
 */
#include "receiver/core/AnswerSaver.h"

#include "model/core/AnswerFileSave.h"
#include "model/core/AnswerStore.h"
#include "model/core/QuestionSet.h"
#include "receiver/core/LearnerAnswers.h"
#include "receiver/core/LearnerWaits.h"

namespace qz {

namespace {

// The attempt at one test: its transport and its store, which holds the slot.
struct Attempt {
  // Members initialise in declaration order, so questions exists before transport is built from
  // it, and transport before store.
  Attempt(const std::shared_ptr<QuestionSet>& taken, Socket& socket, const LearnerAnswerHost& host)
      : test(taken), questions(host),
        transport(isFromServer(*taken) ? std::unique_ptr<AnswerTransport>(new SocketAnswerTransport(
                                             *taken, socket, learnerWaits()))
                                       : std::unique_ptr<AnswerTransport>(
                                             new AnswerFileTransport(*taken, questions))),
        store(*taken, *transport) {}

  // A test that came from a question server says so in its origin.
  static bool isFromServer(const QuestionSet& test) { return test.origin().fromServer(); }

  std::shared_ptr<QuestionSet> test;
  LearnerAnswerQuestions questions;
  std::unique_ptr<AnswerTransport> transport;
  AnswerStore store;
};

} // namespace

AnswerSaver learnerAnswerSaver(std::function<std::shared_ptr<QuestionSet>()> currentTest,
                               Socket& socket, LearnerAnswerHost host) {
  // The slot is shared, so copies of the returned function keep working on one attempt.
  auto attempt = std::make_shared<std::unique_ptr<Attempt>>();
  return [currentTest = std::move(currentTest), &socket, host = std::move(host),
          attempt](std::int16_t question, std::int16_t mark, const std::string& text) {
    // With no current-test function, or no test running, nothing is stored and false is returned.
    const std::shared_ptr<QuestionSet> test = currentTest ? currentTest() : nullptr;
    if (!test)
      return false;
    // Tests are compared as objects, so a test loaded again becomes a new object and starts a new
    // attempt with a new transport.
    if (!*attempt || (*attempt)->test != test)
      *attempt = std::make_unique<Attempt>(test, socket, host);
    return tell((*attempt)->store.save(question, mark, text));
  };
}

} // namespace qz
