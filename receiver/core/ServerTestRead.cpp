/*
 * Fetches one test from a question server and gathers every problem to report, in order, into one
 * outcome. readServerTest checks the role, holds the busy pointer, runs exchange, and then
 * disconnects. exchange connects, sends the file request, and feeds a MessageChannel whose reader
 * pulls messages from the socket into receiveTestTransfer. On success it records the server as the
 * test's origin and applies the /a switch.
 */
#include "receiver/core/ServerTestRead.h"

#include "model/core/MessageChannel.h"
#include "model/core/QuestionSet.h"
#include "model/core/TestTransfer.h"
#include "net/core/MdlIP.h"
#include "net/core/ServerProtocol.h"
#include "platform/core/Pointer.h"
#include "platform/core/Role.h"
#include "platform/core/Socket.h"
#include "shell/core/CommandLine.h"
#include "shell/core/Log.h"
#include "shell/core/Progress.h"
#include "shell/core/TextUtils.h"

#include <utility>

namespace qz {

namespace {

// Builds the internet-failure box, carrying the socket's last error code with the reason text.
Problem internetFailure(const Socket& socket, const std::string& reason) {
  return problem("Failed to read or write to Internet (" + reason + ").", Buttons::Ok, Icon::None,
                 {}, socket.lastError());
}

Problem internetFailure(const Socket& socket) {
  return internetFailure(socket, socketErrorText(socket.lastError()));
}

StepOutcome exchange(QuestionSet& test, Socket& socket, const std::string& code, int messagePort,
                     WaitPolicy& waits) {
  StepOutcome outcome;
  // Marks the outcome failed, appends the final problem and returns the outcome moved out. Every
  // caller returns at once, so the moved-from outcome is never used again.
  const auto fail = [&](Problem last) {
    outcome.ok = false;
    outcome.problems.push_back(std::move(last));
    return std::move(outcome);
  };
  if (StepOutcome connected = ipConnect(socket, waits); !connected) {
    // The connect step's own problems are kept ahead of the internet-failure box.
    outcome.take(std::move(connected));
    return fail(internetFailure(socket));
  }
  const std::string request = kGetFilePrefix + code;
  if (socket.write(request, std::int32_t(request.size())) != std::int32_t(request.size()))
    return fail(internetFailure(socket));

  // The reader's own boxes (a wait that ran out, a bad checksum) come first.
  std::vector<Problem> readProblems;
  // Set once any read fails, so the final box blames the socket read rather than the transfer's
  // reason.
  bool cameShort = false;
  // Each call reads one message from the socket into text. Its problems are collected, and its
  // success tells the channel whether to go on.
  MessageChannel channel(Role::Receiver, {}, [&](std::string& text) {
    StepOutcome read = ipRead(socket, text, waits);
    for (Problem& p : read.problems)
      readProblems.push_back(std::move(p));
    cameShort = cameShort || !read.ok;
    return read.ok;
  });
  const std::unique_ptr<ProgressSink> progress = openProgress();
  TransferRead read = receiveTestTransfer(test, channel, *progress);
  // This assignment replaces the outcome's problems, which are still empty here. The reader's
  // problems therefore come first.
  outcome.problems = std::move(readProblems);
  switch (read.result) {
  case TransferReadResult::Unavailable:
    return fail(problem("This test was unavailable.", Buttons::Ok, Icon::Exclamation));
  case TransferReadResult::Failed:
    writeLog(
        "Test " + code + " could not be read from " + socket.peerAddress() + ": " + read.reason, 2);
    // The learner is told why: what stopped the messages, or what was wrong
    // with those that came.
    if (read.unexpected)
      return fail(std::move(*read.unexpected));
    // When there is no unexpected problem, the socket's read-failure text is used if a read
    // stopped. Otherwise the transfer's own reason is used.
    return fail(internetFailure(socket, cameShort ? readFailureText(socket) : read.reason));
  case TransferReadResult::Read:
    break;
  }
  // The transfer's notices follow the reader's problems in the outcome.
  for (Problem& notice : read.notices)
    outcome.problems.push_back(std::move(notice));
  // Answers and the administrator's messages must come from and go to the
  // server that gave the test, whatever the socket is pointed at later.
  const std::string peer = socket.peerAddress();
  // Falls back to the configured host address when the socket reports no peer address.
  test.setOrigin(TestOrigin::onServer(peer.empty() ? socket.hostAddress() : peer,
                                      socket.remotePort(), messagePort));
  // The switch is upper-cased first, so "off" and "Off" both turn saving off.
  if (upperCase(getSwitch("a")) == "OFF") {
    // A setting of this run, not an edit of the test.
    test.setDontAnswer(true);
    // Clearing the changed flag keeps this run setting from marking the test as edited.
    test.setChanged(false);
  }
  return outcome;
}

} // namespace

StepOutcome readServerTest(QuestionSet& test, Socket& socket, const std::string& code,
                           int messagePort, WaitPolicy& waits) {
  if (!isReceiver())
    return StepOutcome::failed(accessedInErrorProblem("QFile:ReadIn(socket)"));
  PointerScope busy(PointerShape::Busy);
  StepOutcome outcome = exchange(test, socket, code, messagePort, waits);
  // The disconnect problem is appended last, after any problem from exchange.
  if (socket.connected()) {
    if (const int refused = socket.disconnect(); refused != 0)
      outcome.problems.push_back(
          problem("Trouble disconnecting network (" + std::to_string(refused) + ")", Buttons::Ok,
                  Icon::Exclamation, "Socket problem"));
  }
  return outcome;
}

} // namespace qz
