#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace qz {

class QuestionSet;

// What a question server sends for "GET FILE " and a test it serves: the
// whole test transfer (model/core/TestTransfer.h) as the framed messages
// (net/core/MessageFrame.h) in one run of bytes. The bytes are built once per
// served test and shared by every learner who fetches it, so a transfer
// completes even if the test ends meanwhile.
//
// A test that cannot go whole (a screen or resource whose kind has no message
// form, a record too large for a frame) is `unavailable`: the server answers
// "Test unavailable" (kTestUnavailableReply) and logs `logLines`, never half a
// transfer.
struct TestTransferBytes {
  bool available = false;
  std::string bytes;                 // every frame, in order; empty when unavailable
  std::vector<std::string> logLines; // why not, for the server's log (level 0)
};

// Builds the transfer of a published test (Publish build).
TestTransferBytes testTransferBytes(const QuestionSet& test);

// A served test's transfer as the server keeps it: the bytes shared by every
// transfer under way, or none with the log lines that say why.
struct TestTransfer {
  std::shared_ptr<const std::string> bytes;
  std::vector<std::string> logLines;
  bool ok() const { return bytes != nullptr; }
};

// Turns a published test into its transfer. A builder never writes to a
// socket, never waits and never shows a box.
using TestTransferBuilder = std::function<TestTransfer(const QuestionSet& test)>;

// Installs a builder in place of testTransferBytes (for tests; empty restores
// it); returns the previous one.
TestTransferBuilder setTestTransferBuilder(TestTransferBuilder builder);
// Builds with the installed builder, testTransferBytes unless one is set.
TestTransfer buildTestTransfer(const QuestionSet& test);

} // namespace qz
