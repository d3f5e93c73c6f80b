#pragma once

// The one screen kind that exists only in tests: the test decides its answer,
// marks, leaving rule and file record, so the document, the question file,
// answer saving and the learner's run can be exercised without a real kind.
// Its record: the node header, then Int16 best and Str question. Header-only
// and free of GoogleTest, so benchmarks and fuzz targets use it too.

#include "model/core/FieldIO.h"
#include "model/core/MessageChannel.h"
#include "model/core/Node.h"
#include "platform/core/Error.h"

#include <cstdint>
#include <memory>
#include <string>

namespace qz::test {

inline const char* const kTestScreen = "TESTK";

class StandInScreen final : public Node {
public:
  explicit StandInScreen(std::string kind = kTestScreen) : kind_(std::move(kind)) {}
  std::string kind() const override { return kind_; }
  std::string className() const override { return "NTestScreen"; }
  std::string formName() const override { return "NTESTFrm"; }
  std::string answer() const override { return answerText; }
  // The learner answers: a new answer is not saved yet.
  void setAnswer(const std::string& text) override {
    answerText = text;
    setAnswerSaved(false);
  }
  std::int16_t answervalue() const override { return value; }
  std::int16_t bestAnswerValue() const override { return best; }
  std::int16_t worstAnswerValue() const override { return worst; }
  bool answerable() const override { return canAnswer; }
  bool queryLeave() override {
    ++queryLeaveCalls;
    if (failLeave)
      throw Error(err::corruptFile, "File seems corrupted (test)");
    return mayLeave;
  }
  void leaveNow() override { ++leftNow; }
  void fakeAnswer() override { ++fakeAnswers; }
  std::shared_ptr<Node> clone(QuestionSet* newParent) const override {
    auto copy = std::make_shared<StandInScreen>(kind_);
    if (!cloneCommonInto(*copy, newParent))
      return nullptr;
    copy->setQuestion(question);
    copy->best = best;
    copy->worst = worst;
    copy->canAnswer = canAnswer;
    copy->setDescription(description());
    return copy;
  }
  void setQuestion(const std::string& text) { assign(question, text); }
  // Answers and marks in one go.
  void answerWith(const std::string& text, std::int16_t mark) {
    setAnswer(text);
    value = mark;
  }

  std::string question;
  std::string answerText;
  std::int16_t value = 0;
  std::int16_t best = 0;
  std::int16_t worst = 0;
  bool canAnswer = true;
  bool mayLeave = true;
  bool failLeave = false;
  int queryLeaveCalls = 0;
  int leftNow = 0; // left without being asked
  int fakeAnswers = 0;
  // 1: the body writer says it failed; 2: it throws.
  static inline int failWrites = 0;

protected:
  void writeBody(BinaryFile& file) override {
    if (failWrites == 2)
      throw Error(err::diskFull, errorDescription(err::diskFull));
    putInt16(file, best);
    putString(file, question);
  }
  bool writeRecord(BinaryFile& file) override {
    return failWrites == 1 ? false : Node::writeRecord(file);
  }
  void readBody(BinaryFile& file) override {
    best = getInt16(file);
    question = getString(file);
  }
  bool sendBody(MessageChannel& channel) override { return channel.send(question); }
  bool receiveBody(MessageChannel& channel) override { return channel.receive(question); }

private:
  std::string kind_;
};

// A screen of the set that marks as given.
inline std::shared_ptr<StandInScreen> markedScreen(std::int16_t best, std::int16_t worst,
                                                   bool canAnswer) {
  auto screen = std::make_shared<StandInScreen>();
  screen->best = best;
  screen->worst = worst;
  screen->canAnswer = canAnswer;
  return screen;
}

} // namespace qz::test
