/*
 * Sends an answers record to the analysis server as a URL-encoded HTTP/1.0 POST and gives back the
 * URL-decoded body of the reply. exchange runs the steps in order: connect, send, wait for the
 * header, check the status and content length, then read the body. Each failing step ends it with
 * a failed outcome carrying a warning and that step's own problems. ipPostAnswers turns a caught
 * std::exception into a warning too. Afterwards it disconnects the socket and hands back the
 * answer only on success.
 */
#include "net/core/AnalysisUpload.h"

#include "net/core/MdlIP.h"
#include "net/core/NetWait.h"
#include "net/core/ReplyHeader.h"
#include "platform/core/Error.h"
#include "shell/core/Settings.h"
#include "shell/core/Startup.h"
#include "shell/core/URLCoding.h"

namespace qz {

namespace {

// Ends the exchange with the step's own problems, then the warning.
StepOutcome warn(StepOutcome&& step, const std::string& text) {
  StepOutcome outcome = StepOutcome::failed(problem(text, Buttons::Ok, Icon::Exclamation));
  outcome.take(std::move(step));
  return outcome;
}
StepOutcome warn(const std::string& text) { return warn(StepOutcome::failed(), text); }

const char* const kNotSent = "\rYour data was not sent.";
const char* const kNoReply = "You received no reply from the server.";
const char* const kUnrecognised = "Couldn't recognise response.\r";

// Reads the rest of the body until at least length characters follow the
// header. A wait that brings nothing asks whether to keep waiting, and a
// connection that has ended stops at once: a server that never finishes
// cannot hold the learner.
StepOutcome readBody(Socket& socket, std::string& reply, std::size_t bodyStart, std::int64_t length,
                     WaitPolicy& waits) {
  // Example: with the body starting at 120 and a length of 50, reading goes on until reply holds
  // at least 170 characters.
  while (std::int64_t(reply.size() - bodyStart) < length) {
    const std::size_t before = reply.size();
    if (StepOutcome waited = waitForReplyHeader(socket, reply, reply, waits); !waited)
      return waited;
    // Progress means the loop goes round again without asking the learner.
    if (reply.size() != before)
      continue;
    // No progress, no connection and nothing further to receive: fail without asking.
    if (!socket.connected() && socket.recvNext() <= 0)
      return StepOutcome::failed();
    if (!keepTrying(waits, "Waiting for reply. Keep trying?"))
      return StepOutcome::failed();
  }
  return StepOutcome::done();
}

StepOutcome exchange(const std::string& record, Socket& socket, WaitPolicy& waits,
                     std::string& answer) {
  const std::string host = getServerHost();
  socket.setHostName(host);
  socket.setRemotePort(analysisServerPort());
  // Host and port are set first, but an empty host stops before any connection attempt.
  if (host.empty())
    return warn(std::string("Unable to connect to server.") + kNotSent);
  if (StepOutcome connected = ipConnect(socket, waits); !connected)
    return warn(std::move(connected), std::string("Unable to connect to server.") + kNotSent);
  if (StepOutcome sent = ipSend(socket, analysisRequest(record), 0, waits); !sent)
    return warn(std::move(sent), std::string("Problem writing to server.") + kNotSent);
  std::string reply;
  if (StepOutcome waited = waitForReplyHeader(socket, reply, {}, waits); !waited)
    return warn(std::move(waited), kNoReply);
  const ReplyHeader header = parseReplyHeader(reply);
  if (!header.statusOk)
    return warn(std::string(kUnrecognised) + "You received an incorrect reply.\r" + reply);
  if (!header.contentLength)
    return warn(std::string(kUnrecognised) + "No reply length was specified.");
  // Without a known body start, the body is taken to begin after everything read so far.
  const std::size_t bodyStart = header.bodyStart.value_or(reply.size());
  // The body must fit in what kReplyLimit leaves after the header: a 200-character header allows
  // at most kReplyLimit − 200.
  if (*header.contentLength > std::int64_t(kReplyLimit - bodyStart))
    return warn(std::string(kUnrecognised) + "You received an incorrect reply.\r" +
                reply.substr(0, bodyStart));
  if (StepOutcome read = readBody(socket, reply, bodyStart, *header.contentLength, waits); !read)
    return warn(std::move(read), kNoReply);
  // Everything from bodyStart to the end of what was read is decoded.
  answer = urlDecode(reply.substr(bodyStart));
  return StepOutcome::done();
}

} // namespace

int analysisServerPort() {
  const std::string value = readSetting("Startup", "AnalysisPort");
  const double port = leadingNumber(value);
  // Only whole numbers from 1 to 65535 are used; "0", "8080.5" and an empty setting give the
  // default.
  if (port >= 1 && port <= 65535 && port == double(int(port)))
    return int(port);
  return kDefaultAnalysisPort;
}

std::string analysisRequest(const std::string& record) {
  const std::string body = urlEncode(record);
  // The length counts only the encoded body, not the trailing CRLFs: a 5-character encoded body
  // gives "content-length: 5".
  return "POST /cgi-bin/quenza.exe HTTP/1.0\r\n"
         "content-type: application/x-quenza-answers\r\n"
         "content-length: " +
         std::to_string(body.size()) + "\r\n\r\n" + body + "\r\n\r\n";
}

StepOutcome ipPostAnswers(const std::string& record, Socket& socket, WaitPolicy& waits,
                          std::string& reply) {
  StepOutcome outcome;
  std::string answer;
  try {
    outcome = exchange(record, socket, waits, answer);
  } catch (const std::exception& failure) {
    const Error error = errorOf(failure);
    outcome = warn("Error (" + std::to_string(error.number()) + ")\r" + error.description());
  }
  socket.disconnect();
  // A failed exchange always leaves reply empty.
  reply = outcome ? std::move(answer) : std::string();
  return outcome;
}

} // namespace qz
