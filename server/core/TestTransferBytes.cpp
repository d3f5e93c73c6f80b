#include "server/core/TestTransferBytes.h"

#include "model/core/QuestionSet.h"

namespace qz {

namespace {

TestTransferBuilder& installedBuilder() {
  static TestTransferBuilder builder;
  return builder;
}

} // namespace

TestTransferBuilder setTestTransferBuilder(TestTransferBuilder builder) {
  TestTransferBuilder previous = std::move(installedBuilder());
  installedBuilder() = std::move(builder);
  return previous;
}

TestTransfer buildTestTransfer(const QuestionSet& test) {
  if (const TestTransferBuilder& builder = installedBuilder())
    return builder(test);
  return TestTransfer{nullptr, kUnknownQuestionTypes};
}

} // namespace qz
