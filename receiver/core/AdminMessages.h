#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace qz {

class Socket;

// The most characters of one administrator's message that are shown.
inline constexpr std::size_t kAdminMessageLimit = 2000;

// What to show of a message that arrived from `peer`: nothing unless it came
// from the question server the test came from; at most kAdminMessageLimit
// characters, control characters other than CR, LF and tab shown as blanks.
std::optional<std::string> adminMessageText(const std::string& data, const std::string& peer,
                                            const std::string& serverAddress);

// The player panel's messageSocket: while a test from a question server runs,
// it listens for the administrator's messages and shows each in a box titled
// "Message from administrator", then listens again. The socket's accept and
// read events come here.
class AdminMessages {
public:
  // serverAddress gives the address of the question server of the test.
  AdminMessages(Socket& socket, std::function<std::string()> serverAddress);
  AdminMessages(const AdminMessages&) = delete;
  AdminMessages& operator=(const AdminMessages&) = delete;

  // Starts listening; false (after "An internet problem (...)") when the
  // socket does not listen.
  bool start();
  // A connection waits: it is taken on the same socket.
  void onAccept(std::int64_t id);
  // The message has arrived.
  void onRead(std::int32_t length);

private:
  void listenAgain();

  Socket& socket_;
  std::function<std::string()> serverAddress_;
};

} // namespace qz
