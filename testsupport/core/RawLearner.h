#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace qz::test {

// A learner's end of the question server's protocol on plain blocking
// sockets, for a thread of its own: it connects from a loopback address of
// its choosing (127.0.0.N), sends raw requests and reads framed replies, each
// step within a time limit.
class RawLearner {
public:
  // Connects from `from` to 127.0.0.1:port; connected() tells whether it did.
  // A receiveBuffer above 0 caps what the system takes in for it unread.
  RawLearner(const std::string& from, std::uint16_t port, int limitMs = 10000,
             int receiveBuffer = 0);
  ~RawLearner();
  RawLearner(const RawLearner&) = delete;
  RawLearner& operator=(const RawLearner&) = delete;

  bool connected() const { return fd_ >= 0; }
  bool send(std::string_view bytes);
  // The text of one framed reply; none when it did not come whole in time.
  std::optional<std::string> readFrame();
  // Exactly n bytes; none when they did not come in time.
  std::optional<std::string> readBytes(std::size_t n);
  // Whether exactly these bytes come next, in time. They are read and
  // compared a piece at a time: a class of a thousand reading a large test
  // at once would otherwise hold a gigabyte.
  bool readsExactly(std::string_view bytes);
  // Whether the server closed the connection (nothing more is waiting).
  bool closedByServer();
  // The same without waiting: false while the connection is still open.
  bool closedYet();
  // Waits (within the limit) for the server to end the connection, without
  // reading what it sent: whether it ended it by a reset rather than a close.
  bool resetByServer();
  void close();
  // Ends the connection by a reset, as a peer that crashes or is cut off
  // does: whatever the server still had to send it is refused.
  void reset();
  // The port this end connected from (0 when not connected).
  std::uint16_t localPort() const;

private:
  int fd_ = -1;
  int limitMs_ = 10000;
};

} // namespace qz::test
