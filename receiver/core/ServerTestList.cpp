/*
 * Asks a question server for the tests it offers and keeps each test's name together with its
 * fixed-length identity. makeIPList parses the source, points the socket at a code-resolved
 * address, a host name or a literal address, and connects. It then asks for the test count,
 * requests each test's info in turn, and disconnects at the end. serverTestCode later cuts the
 * k-th identity out of the joined codes.
 */
#include "receiver/core/ServerTestList.h"

#include "shell/core/TextUtils.h"

#include "net/core/MdlCode.h"
#include "net/core/MdlIP.h"
#include "platform/core/Error.h"
#include "platform/core/Messages.h"
#include "platform/core/Role.h"
#include "platform/core/Socket.h"
#include "receiver/core/LearnerWaits.h"
#include "receiver/core/TestSource.h"
#include "shell/core/Debug.h"
#include "shell/core/Startup.h"

#include <cctype>
#include <cmath>

namespace qz {

namespace {

// One raw request in one write; false when the socket took less.
bool writeRequest(Socket& socket, const std::string& request) {
  // A short write counts as failure. The caller does not retry the rest.
  return socket.write(request, std::int32_t(request.size())) == std::int32_t(request.size());
}

// Records which step stopped the exchange, so the box shown after the try block names reading or
// writing.
enum class Failure { None, Read, Write };

} // namespace

std::string serverTestCode(const std::string& codes, int k) {
  if (k < 1)
    return {};
  // Example: k = 3 starts at 2 × kTestCodeLength.
  const std::size_t start = std::size_t(k - 1) * kTestCodeLength;
  // A trailing code that is cut short also yields empty.
  if (start + kTestCodeLength > codes.size())
    return {};
  return codes.substr(start, kTestCodeLength);
}

ServerTests makeIPList(const std::string& source, Socket& socket) {
  ServerTests tests;
  if (isPublish()) {
    accessedInError("MakeIPList");
    return tests;
  }
  const std::optional<TestSource> parsed = TestSource::parse(source);
  // A source that does not parse, or that is not a server source, lists nothing and shows no box.
  if (!parsed || !parsed->fromServer())
    return tests;
  switch (parsed->kind) {
  case 'c': {
    const std::optional<std::string> address = addressOfQuenzaCode(parsed->value);
    if (!address) {
      msgBox("The Quenza Code " + parsed->value + " is not valid.\rCheck the code and try again.",
             Buttons::Ok, Icon::Exclamation);
      return tests;
    }
    socket.setHostAddress(*address);
    break;
  }
  case 'h':
    socket.setHostName(parsed->value);
    break;
  // Any kind other than 'c' or 'h' takes the value as a literal address.
  default:
    socket.setHostAddress(parsed->value);
    break;
  }
  debugSay("Listing tests of " +
           (socket.hostName().empty() ? socket.hostAddress() : socket.hostName()) + " port " +
           std::to_string(socket.remotePort()));

  Failure failure = Failure::None;
  try {
    // A failed connection is told by tell and leaves failure at None, so no read or write box
    // follows it.
    if (tell(ipConnect(socket, learnerWaits()))) {
      std::string reply;
      if (!writeRequest(socket, kGetTestsRequest)) {
        failure = Failure::Write;
      } else if (!tell(ipRead(socket, reply, learnerWaits()))) {
        failure = Failure::Read;
      } else if (!isNumericText(reply)) {
        msgBox("When you tried to connect the server said:\r" + nulsAsBlanks(reply), Buttons::Ok,
               Icon::Exclamation);
      } else {
        // The leading number is floored, so a reply of "3.7" asks for three tests.
        const double count = std::floor(leadingNumber(reply));
        // A count above 32767 throws. The catch below turns that into the connecting box and an
        // empty list.
        if (count > 32767)
          throw Error(err::overflow, errorDescription(err::overflow));
        for (int k = 1; k <= int(count); ++k) {
          if (!writeRequest(socket, getInfoRequest(k))) {
            failure = Failure::Write;
            break;
          }
          if (!tell(ipRead(socket, reply, learnerWaits()))) {
            failure = Failure::Read;
            break;
          }
          // Skipped replies add neither a name nor a code, so both stay in the same order.
          if (reply == kTestFinishedReply || reply.size() < kTestCodeLength)
            continue;
          // The first kTestCodeLength characters are the identity and the rest is the name.
          tests.names.push_back(reply.substr(kTestCodeLength));
          tests.codes += reply.substr(0, kTestCodeLength);
        }
      }
    }
  } catch (const Error& e) {
    msgBox("Error connecting to host (" + std::to_string(e.number()) + ", " +
               socketErrorText(socket.lastError()) + ")\r" + e.description(),
           Buttons::Ok, Icon::None);
    // Only a thrown Error clears the list. A read or write failure keeps the tests collected
    // before it.
    tests = {};
  }
  if (failure != Failure::None)
    msgBox(std::string(failure == Failure::Read ? "Unable to read from host ("
                                                : "Unable to write to host (") +
               socketErrorText(socket.lastError()) + ")\rSome tests may not be available.",
           Buttons::Ok, Icon::None);
  // The socket is disconnected only if it is still connected. A nonzero return code is shown to
  // the learner.
  if (socket.connected()) {
    const int code = socket.disconnect();
    if (code != 0)
      msgBox("Trouble disconnecting network (" + std::to_string(code) + ")");
  }
  return tests;
}

} // namespace qz
