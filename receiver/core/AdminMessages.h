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
// "Message from administrator", then listens again. A message is everything
// the sender writes until it closes the connection, however many pieces it
// arrives in; a sender that has not closed when the network wait limit runs
// out (netRetries x netBackoff seconds) is cut off and what came is shown.
// The socket's accept, read and disconnect events come here, and the panel's
// timer calls onTimer.
class AdminMessages {
public:
  // serverAddress gives the address of the question server of the test.
  AdminMessages(Socket& socket, std::function<std::string()> serverAddress);
  AdminMessages(const AdminMessages&) = delete;
  AdminMessages& operator=(const AdminMessages&) = delete;

  // Starts listening; false (after "An internet problem (...)") when the
  // socket does not listen.
  bool start();
  // A connection waits: it is taken on the same socket and a message begins.
  void onAccept(std::int64_t id);
  // A piece of the message has arrived; beyond kAdminMessageLimit characters
  // the rest is read and dropped.
  void onRead(std::int32_t length);
  // The sender closed: the message is complete.
  void onDisconnect();
  // Ends a message whose sender has not closed within the wait limit.
  void onTimer();
  // A message is being gathered.
  bool gathering() const { return gathering_; }

private:
  void finish();
  void listenAgain();

  Socket& socket_;
  std::function<std::string()> serverAddress_;
  bool gathering_ = false;
  std::string text_;
  std::string peer_;
  std::int64_t deadlineMs_ = 0;
};

} // namespace qz
