#pragma once

// Registers the stand-in screen kind and a resource kind that exists only in
// tests, so the document, the node header and the question file can be
// exercised without the real kinds. The resource's record: Str tag, Str
// description, Fixed(32) jUID, Str payload.

#include "model/core/FieldIO.h"
#include "model/core/Identifiers.h"
#include "model/core/KindRegistry.h"
#include "model/core/Node.h"
#include "model/core/Resource.h"
#include "platform/core/Error.h"
#include "testsupport/model/StandInScreen.h"

namespace qz::test {

inline const char* const kTestResource = "TESTR";

class TestResource final : public Resource {
public:
  TestResource() : juid_(makeUID(kTestResource)) {}
  std::string kind() const override { return kTestResource; }
  std::string className() const override { return "RTestResource"; }
  std::string jUID() const override { return juid_; }
  bool instanceAble() const override { return true; }
  std::string payload;

protected:
  bool writeRecord(BinaryFile& file) override {
    putString(file, kTestResource);
    putString(file, description());
    putFixed(file, juid_, kJuidLength);
    putString(file, payload);
    setOwnChanged(false);
    return true;
  }
  bool readRecord(BinaryFile& file) override {
    setDescription(getString(file));
    juid_ = getFixed(file, kJuidLength);
    payload = getString(file);
    setOwnChanged(false);
    return true;
  }
  bool sendRecord(MessageChannel&) override { return false; }
  bool receiveRecord(MessageChannel&) override { return false; }

private:
  std::string juid_;
};

// Registers both kinds while it lives.
class TestKinds {
public:
  TestKinds() {
    registerScreenKind(kTestScreen, [] { return std::make_shared<StandInScreen>(); });
    registerResourceKind(kTestResource, [] { return std::make_shared<TestResource>(); });
    StandInScreen::failWrites = 0;
  }
  ~TestKinds() {
    unregisterKind(kTestScreen);
    unregisterKind(kTestResource);
    StandInScreen::failWrites = 0;
  }
  TestKinds(const TestKinds&) = delete;
  TestKinds& operator=(const TestKinds&) = delete;
};

inline std::shared_ptr<StandInScreen> testScreen(QuestionSet* set,
                                                 const std::string& description = "q") {
  auto node = std::make_shared<StandInScreen>();
  node->qParent = set;
  node->setDescription(description);
  return node;
}

} // namespace qz::test
