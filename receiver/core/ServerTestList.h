#pragma once

#include "net/core/ServerProtocol.h"

#include <string>
#include <vector>

namespace qz {

class Socket;

// The tests a question server offers: their names in list order, and their
// 96-character identities joined in the same order, so the k-th name's
// identity starts at (k - 1) x 96.
struct ServerTests {
  std::vector<std::string> names;
  std::string codes;
  bool operator==(const ServerTests&) const = default;
};

// The identity of the k-th listed test (1-based); empty outside the list.
std::string serverTestCode(const std::string& codes, int k);

// makeIPList: asks the question server that source ("c:", "h:" or "i:" and a
// value) names for its tests over the socket: "GET TESTS", then "GET INFO k"
// for each. A test that has ended ("Test finished") and any reply too short to
// hold an identity are left out, so names and identities stay together. A
// server that answers with something other than a number is shown ("When you
// tried to connect the server said:"). A Quenza Code that does not give four
// bytes is refused before any connection. Failures are told in boxes; a failed
// read or write keeps the tests listed so far, any other failure lists none.
// The socket is disconnected afterwards.
ServerTests makeIPList(const std::string& source, Socket& socket);

} // namespace qz
