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
  std::string Kind() const override { return kind_; }
  std::string className() const override { return "NTestScreen"; }
  std::string formName() const override { return "NTESTFrm"; }
  std::string Answer() const override { return answer; }
  // The learner answers: a new answer is not saved yet.
  void setAnswer(const std::string& text) override {
    answer = text;
    setAnswerSaved(false);
  }
  std::int16_t Answervalue() const override { return value; }
  std::int16_t BestAnswerValue() const override { return best; }
  std::int16_t WorstAnswerValue() const override { return worst; }
  bool Answerable() const override { return answerable; }
  bool QueryLeave() override {
    ++queryLeaveCalls;
    if (failLeave)
      throw Error(err::CorruptFile, "File seems corrupted (test)");
    return mayLeave;
  }
  void FakeAnswer() override { ++fakeAnswers; }
  std::shared_ptr<Node> Clone(QFile* newParent) const override {
    auto copy = std::make_shared<StandInScreen>(kind_);
    if (!cloneCommonInto(*copy, newParent))
      return nullptr;
    copy->setQuestion(question);
    copy->best = best;
    copy->worst = worst;
    copy->answerable = answerable;
    copy->setDescription(Description());
    return copy;
  }
  void setQuestion(const std::string& text) { assign(question, text); }
  // Answers and marks in one go.
  void answerWith(const std::string& text, std::int16_t mark) {
    setAnswer(text);
    value = mark;
  }

  std::string question;
  std::string answer;
  std::int16_t value = 0;
  std::int16_t best = 0;
  std::int16_t worst = 0;
  bool answerable = true;
  bool mayLeave = true;
  bool failLeave = false;
  int queryLeaveCalls = 0;
  int fakeAnswers = 0;
  // 1: the body writer says it failed; 2: it throws.
  static inline int failWrites = 0;

protected:
  void writeBody(BinaryFile& file) override {
    if (failWrites == 2)
      throw Error(err::DiskFull, errorDescription(err::DiskFull));
    PutInt16(file, best);
    PutString(file, question);
  }
  bool writeRecord(BinaryFile& file) override {
    return failWrites == 1 ? false : Node::writeRecord(file);
  }
  void readBody(BinaryFile& file) override {
    best = GetInt16(file);
    question = GetString(file);
  }
  bool sendBody(MessageChannel& channel) override { return channel.send(question); }
  bool receiveBody(MessageChannel& channel) override { return channel.receive(question); }

private:
  std::string kind_;
};

// A screen of the set that marks as given.
inline std::shared_ptr<StandInScreen> markedScreen(std::int16_t best, std::int16_t worst,
                                                   bool answerable) {
  auto screen = std::make_shared<StandInScreen>();
  screen->best = best;
  screen->worst = worst;
  screen->answerable = answerable;
  return screen;
}

} // namespace qz::test
