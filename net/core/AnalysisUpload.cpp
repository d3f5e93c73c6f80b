#include "net/core/AnalysisUpload.h"

#include "net/core/MdlIP.h"
#include "net/core/NetWait.h"
#include "net/core/ReplyHeader.h"
#include "platform/core/Error.h"
#include "platform/core/Messages.h"
#include "shell/core/Settings.h"
#include "shell/core/Startup.h"
#include "shell/core/URLCoding.h"

#include <new>

namespace qz {

namespace {

void warn(const std::string& text) { msgBox(text, Buttons::Ok, Icon::Exclamation); }

const char* const kNotSent = "\rYour data was not sent.";
const char* const kNoReply = "You received no reply from the server.";
const char* const kUnrecognised = "Couldn't recognise response.\r";

// Reads the rest of the body until at least length characters follow the
// header. A wait that brings nothing asks whether to keep waiting, and a
// connection that has ended stops at once: a server that never finishes
// cannot hold the learner.
bool readBody(Socket& socket, std::string& reply, std::size_t bodyStart, std::int64_t length) {
  while (std::int64_t(reply.size() - bodyStart) < length) {
    const std::size_t before = reply.size();
    if (!WaitForReplyHeader(socket, reply, reply))
      return false;
    if (reply.size() != before)
      continue;
    if (!socket.Connected() && socket.RecvNext() <= 0)
      return false;
    if (!askKeepTrying("Waiting for reply. Keep trying?"))
      return false;
  }
  return true;
}

std::string exchange(const std::string& record, Socket& socket) {
  const std::string host = GetServerHost();
  socket.setHostName(host);
  socket.setRemotePort(analysisServerPort());
  if (host.empty() || !IPConnect(socket)) {
    warn(std::string("Unable to connect to server.") + kNotSent);
    return {};
  }
  if (!IPSend(socket, analysisRequest(record), 0)) {
    warn(std::string("Problem writing to server.") + kNotSent);
    return {};
  }
  std::string reply;
  if (!WaitForReplyHeader(socket, reply, {})) {
    warn(kNoReply);
    return {};
  }
  const ReplyHeader header = parseReplyHeader(reply);
  if (!header.statusOk) {
    warn(std::string(kUnrecognised) + "You received an incorrect reply.\r" + reply);
    return {};
  }
  if (!header.contentLength) {
    warn(std::string(kUnrecognised) + "No reply length was specified.");
    return {};
  }
  const std::size_t bodyStart = header.bodyStart.value_or(reply.size());
  if (*header.contentLength > std::int64_t(kReplyLimit - bodyStart)) {
    warn(std::string(kUnrecognised) + "You received an incorrect reply.\r" +
         reply.substr(0, bodyStart));
    return {};
  }
  if (!readBody(socket, reply, bodyStart, *header.contentLength)) {
    warn(kNoReply);
    return {};
  }
  return URLDecode(reply.substr(bodyStart));
}

} // namespace

int analysisServerPort() {
  const std::string value = readSetting("Startup", "AnalysisPort");
  const double port = leadingNumber(value);
  if (port >= 1 && port <= 65535 && port == double(int(port)))
    return int(port);
  return kDefaultAnalysisPort;
}

std::string analysisRequest(const std::string& record) {
  const std::string body = URLEncode(record);
  return "POST /cgi-bin/quenza.exe HTTP/1.0\r\n"
         "content-type: application/x-quenza-answers\r\n"
         "content-length: " +
         std::to_string(body.size()) + "\r\n\r\n" + body + "\r\n\r\n";
}

std::string IPPostAnswers(const std::string& record, Socket& socket) {
  std::string result;
  try {
    result = exchange(record, socket);
  } catch (const Error& error) {
    warn("Error (" + std::to_string(error.number()) + ")\r" + error.description());
    result.clear();
  } catch (const std::bad_alloc&) {
    warn("Error (7)\rOut of memory");
    result.clear();
  } catch (const std::exception& failure) {
    warn("Error (5)\r" + std::string(failure.what()));
    result.clear();
  }
  socket.Disconnect();
  return result;
}

} // namespace qz
