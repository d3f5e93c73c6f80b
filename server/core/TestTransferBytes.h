#pragma once

#include <functional>
#include <memory>
#include <string>

namespace qz {

class QuestionSet;

// What a GET FILE for a served test is answered with, made once when the test
// is put on the server and shared by every transfer: a transfer under way
// keeps its bytes even when the test ends meanwhile.
struct TestTransfer {
  // The whole transfer (every frame, in order), or none when the test cannot
  // go whole over a socket.
  std::shared_ptr<const std::string> bytes;
  // Why not, as the server logs it ("Question file contains generic / unknown
  // question types"), when there are no bytes.
  std::string refusal;
  bool ok() const { return bytes != nullptr; }
};

// Turns a published test into the bytes that carry it over a socket. The
// model's socket form of a question set is installed here by the program; a
// builder never writes to a socket, never waits and never shows a box.
using TestTransferBuilder = std::function<TestTransfer(const QuestionSet& test)>;

// Installs the builder (empty: the one that refuses every test); returns the
// previous one.
TestTransferBuilder setTestTransferBuilder(TestTransferBuilder builder);
// Builds with the installed builder. Without one every test is refused with
// the unknown-question-types line: nothing half-sent.
TestTransfer buildTestTransfer(const QuestionSet& test);

// The builder the programs install: the model's test transfer
// (model/core/TestTransfer.h) framed message by message
// (net/core/MessageFrame.h). A test that cannot go whole (a screen or resource
// whose kind has no message form, a message too long for a frame) gets no
// bytes and the reason. Publish build: the records' senders refuse elsewhere.
TestTransfer framedTestTransfer(const QuestionSet& test);
// The same builder with what the records say while they are sent (level 0
// for problems, 1 for traffic) going to `log`: the question server's.
TestTransferBuilder
framedTestTransferLoggingTo(std::function<void(const std::string& text, int level)> log);

// The server's log line for a test it cannot send whole.
inline constexpr const char* kUnknownQuestionTypes =
    "Question file contains generic / unknown question types";

} // namespace qz
