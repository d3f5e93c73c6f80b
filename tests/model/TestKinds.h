/*
 * Defines a test-only screen kind and resource kind, plus a scope object that registers both with
 * the kind registry while it lives. TestScreen stores its score and question through the Node body
 * hooks, reading them back in the same order, and sends only the question over a message channel.
 * Its static failWrites switch lets a test make record writing report failure or throw.
 * TestResource writes its whole record itself, tag first, and its reader starts after that tag.
 * TestKinds resets failWrites both when it starts and when it ends, so one test's setting does not
 * reach the next.
 */
#pragma once

// A screen kind and a resource kind that exist only in tests, so the document,
// the node header and the question file can be exercised before the real
// kinds land. Their records: the node header, then Int16 score and Str
// question (screen); Str tag, Str description, Fixed(32) jUID, Str payload
// (resource).

#include "model/core/FieldIO.h"
#include "model/core/Identifiers.h"
#include "model/core/KindRegistry.h"
#include "model/core/Node.h"
#include "model/core/Resource.h"
#include "platform/core/Error.h"

namespace qz::test {

inline const char* const kTestScreen = "TESTK";
inline const char* const kTestResource = "TESTR";

class TestScreen final : public Node {
public:
  std::string Kind() const override { return kTestScreen; }
  std::string className() const override { return "NTestScreen"; }
  std::string formName() const override { return "NTESTFrm"; }
  std::string Answer() const override { return answer; }
  // The best value is whatever score holds, so a test steers the best-answer list through score;
  // the worst is always 0.
  std::int16_t BestAnswerValue() const override { return score; }
  std::int16_t WorstAnswerValue() const override { return 0; }
  bool Answerable() const override { return true; }
  // Returns null when the shared part of the copy fails. Otherwise it copies question, score and
  // description, but not answer, so a clone's Answer() starts empty.
  std::shared_ptr<Node> Clone(QFile* newParent) const override {
    auto copy = std::make_shared<TestScreen>();
    if (!cloneCommonInto(*copy, newParent))
      return nullptr;
    copy->setQuestion(question);
    copy->score = score;
    copy->setDescription(Description());
    return copy;
  }
  void setQuestion(const std::string& text) { assign(question, text); }

  std::string question;
  std::int16_t score = 0;
  std::string answer;
  // 1: the body writer says it failed; 2: it throws.
  static inline int failWrites = 0;

protected:
  // With failWrites at 2 this throws a disk-full error before writing anything. Otherwise it
  // writes score then question, the order readBody reads them in.
  void writeBody(BinaryFile& file) override {
    if (failWrites == 2)
      throw Error(err::DiskFull, errorDescription(err::DiskFull));
    PutInt16(file, score);
    PutString(file, question);
  }
  // With failWrites at 1 this reports failure without writing anything; any other value writes the
  // normal Node record.
  bool writeRecord(BinaryFile& file) override {
    return failWrites == 1 ? false : Node::writeRecord(file);
  }
  void readBody(BinaryFile& file) override {
    score = GetInt16(file);
    question = GetString(file);
  }
  bool sendBody(MessageChannel& channel) override { return channel.send(question); }
  bool receiveBody(MessageChannel& channel) override { return channel.receive(question); }
};

class TestResource final : public Resource {
public:
  // Each resource gets a fresh UID built from its kind tag; readRecord replaces it with the stored
  // one.
  TestResource() : juid_(MakeUID(kTestResource)) {}
  std::string Kind() const override { return kTestResource; }
  std::string className() const override { return "RTestResource"; }
  std::string jUID() const override { return juid_; }
  bool InstanceAble() const override { return true; }
  std::string payload;

protected:
  // Writes the tag, then the description, then a jUID padded to kJuidLength bytes, then the
  // payload. The own-changed flag is cleared afterwards because the stored copy now matches.
  bool writeRecord(BinaryFile& file) override {
    PutString(file, kTestResource);
    PutString(file, Description());
    PutFixed(file, juid_, kJuidLength);
    PutString(file, payload);
    setOwnChanged(false);
    return true;
  }
  // Reads from the description on; the tag that writeRecord puts first is not read here.
  bool readRecord(BinaryFile& file) override {
    setDescription(GetString(file));
    juid_ = GetFixed(file, kJuidLength);
    payload = GetString(file);
    setOwnChanged(false);
    return true;
  }
  // This kind cannot travel over a message channel: both directions report failure.
  bool sendRecord(MessageChannel&) override { return false; }
  bool receiveRecord(MessageChannel&) override { return false; }

private:
  std::string juid_;
};

// Registers both kinds while it lives.
class TestKinds {
public:
  TestKinds() {
    registerScreenKind(kTestScreen, [] { return std::make_shared<TestScreen>(); });
    registerResourceKind(kTestResource, [] { return std::make_shared<TestResource>(); });
    TestScreen::failWrites = 0;
  }
  ~TestKinds() {
    unregisterKind(kTestScreen);
    unregisterKind(kTestResource);
    TestScreen::failWrites = 0;
  }
  TestKinds(const TestKinds&) = delete;
  TestKinds& operator=(const TestKinds&) = delete;
};

inline std::shared_ptr<TestScreen> testScreen(QFile* set, const std::string& description = "q") {
  auto node = std::make_shared<TestScreen>();
  node->QParent = set;
  node->setDescription(description);
  return node;
}

} // namespace qz::test
