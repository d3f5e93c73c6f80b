#pragma once

#include "platform/core/WaitPolicy.h"

#include <string>

namespace qz {

class QuestionSet;
class Socket;

// Reads a test from the question server the socket is set to (the player
// panel's rxSocket, after the test list): connects when needed, asks
// "GET FILE " + the 96-character code in one write and reads the test
// transfer (model/core/TestTransfer.h) with the hourglass and the progress
// window. The test must be new.
//
// When it was read, the test's origin is the server (the address the socket
// reached, its test port, and messagePort, where the learner's program hears
// the administrator), so its answers and the messages of that server find it;
// the switch /a:off turns answer saving off. The outcome's problems are the
// boxes to tell in order: "This test was unavailable.", "Failed to read or
// write to Internet (" + the socket's error + ").", a warning of a newer
// version on a read that went through, and "Trouble disconnecting network".
// The socket is disconnected afterwards when it still is connected.
StepOutcome readServerTest(QuestionSet& test, Socket& socket, const std::string& code,
                           int messagePort, WaitPolicy& waits);

} // namespace qz
