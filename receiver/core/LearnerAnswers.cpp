#include "receiver/core/LearnerAnswers.h"

#include "model/core/AnswerFile.h"
#include "model/core/QuestionSet.h"
#include "net/core/MdlIP.h"
#include "net/core/ServerProtocol.h"
#include "platform/core/Error.h"
#include "platform/core/Pointer.h"
#include "platform/core/Socket.h"
#include "receiver/core/LearnerWaits.h"
#include "shell/core/Log.h"
#include "shell/core/TextUtils.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

namespace qz {

WaitPolicy& LearnerAnswerQuestions::waits() { return learnerWaits(); }

std::optional<std::string> LearnerAnswerQuestions::otherLocation(const LocationQuestion& question) {
  if (!host_.chooseLocation) {
    writeLog("No answer location dialog", 2);
    return std::string();
  }
  return host_.chooseLocation(question);
}

void LearnerAnswerQuestions::beforeRetryWait(bool logon) {
  if (logon && host_.beforeLogonWait)
    host_.beforeLogonWait();
  changePointer(PointerShape::NoDrop);
}

StepOutcome SocketAnswerTransport::send(AnswerState& state, std::int16_t question,
                                        std::int16_t mark, const std::string& text) {
  try {
    if (text.size() > kMaxAnswerText)
      encodeAnswerRecord(AnswerRecord{0, 0, 0, 0, text}); // throws: the learner is told why
    // A number wider than its field would shift every later field of the
    // request and the server would store a different answer.
    for (const auto& [name, value] : {std::pair<const char*, int>{"Attempt", state.attemptSlot},
                                      {"Question", question},
                                      {"Mark", mark}}) {
      if (!fitsAnswerField(value))
        throw Error(err::overflow, std::string(name) + " " + std::to_string(value) +
                                       " does not fit in five characters");
    }
    const auto request =
        putAnswerRequest(test_.jUIDs(), state.attemptSlot, question, mark, clock().now(), text);
    if (!request)
      throw Error(err::overflow, errorDescription(err::overflow));
    const auto failedFor = [&](StepOutcome step, const std::string& reason, int code) {
      StepOutcome outcome =
          StepOutcome::failed(problem("Failed to read or write to Internet (" + reason + ").",
                                      Buttons::Ok, Icon::None, {}, code));
      outcome.take(std::move(step));
      return outcome;
    };
    const auto failed = [&](StepOutcome step, int code) {
      return failedFor(std::move(step), socketErrorText(code), code);
    };
    // The request goes in one write: a longer one would reach the server in
    // part, and the part be stored as the whole answer.
    const std::size_t most = std::size_t(std::max(socket_.largestSend(), 0));
    if (request->size() > most) {
      const std::size_t mostText =
          most > request->size() - text.size() ? most - (request->size() - text.size()) : 0;
      return failedFor(StepOutcome::failed(),
                       "Answer of " + std::to_string(text.size()) +
                           " characters is too long to send, at most " + std::to_string(mostText),
                       err::overflow);
    }
    // The answers go to the server the test came from, wherever the socket
    // was pointed since (another list asked of another server).
    if (const TestOrigin& origin = test_.origin(); origin.fromServer() && !origin.address.empty()) {
      if (socket_.hostAddress() != origin.address || !socket_.hostName().empty()) {
        if (socket_.connected())
          socket_.disconnect();
        socket_.setHostAddress(origin.address);
      }
      if (origin.testPort > 0)
        socket_.setRemotePort(origin.testPort);
    }
    if (StepOutcome connected = ipConnect(socket_, waits_); !connected)
      return failed(std::move(connected), socket_.lastError());
    if (socket_.write(*request, std::int32_t(request->size())) != std::int32_t(request->size())) {
      // A write cut short without an error had no room for the rest; the part
      // sent is withdrawn with the connection.
      const int code = socket_.lastError() != 0 ? socket_.lastError() : sockerr::wouldBlock;
      socket_.disconnect();
      return failed(StepOutcome::failed(), code);
    }
    std::string reply;
    if (StepOutcome read = ipRead(socket_, reply, waits_); !read)
      return failedFor(std::move(read), readFailureText(socket_), socket_.lastError());
    if (const int refused = socket_.disconnect(); refused != 0)
      return failed(StepOutcome::failed(), refused);
    if (!isSlotReply(reply) || std::atoi(reply.c_str()) > 32767)
      return StepOutcome::failed(problem(
          "There was a problem saving your answer. The server said:\r" + nulsAsBlanks(reply),
          Buttons::Ok, Icon::Exclamation));
    if (state.attemptSlot == 0)
      state.attemptSlot = std::int16_t(std::atoi(reply.c_str()));
    return StepOutcome::done();
  } catch (const std::exception& e) {
    const Error error = errorOf(e, OtherFailures::AsInvalidCall);
    return StepOutcome::failed(problem(
        "Trouble sending answers (" + std::to_string(error.number()) + ")\r" + error.description(),
        Buttons::Ok, Icon::None, {}, error.number()));
  }
}

} // namespace qz
