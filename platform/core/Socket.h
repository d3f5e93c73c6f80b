#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace qz {

// Socket error numbers as the programs show and compare them: the Windows
// Sockets numbers raised by 14000, whatever the system underneath reports.
namespace sockerr {
inline constexpr int accessDenied = 24013;
inline constexpr int invalidArgument = 24022;
inline constexpr int tooManySockets = 24024;
inline constexpr int wouldBlock = 24035;
inline constexpr int inProgress = 24036;
inline constexpr int alreadyConnecting = 24037;
inline constexpr int notASocket = 24038;
inline constexpr int destinationRequired = 24039;
inline constexpr int messageTooLong = 24040;
inline constexpr int familyNotSupported = 24047;
inline constexpr int addressInUse = 24048;
inline constexpr int addressNotAvailable = 24049;
inline constexpr int networkDown = 24050;
inline constexpr int connectionAborted = 24053;
inline constexpr int connectionReset = 24054;
inline constexpr int noBufferSpace = 24055;
inline constexpr int alreadyConnected = 24056;
inline constexpr int notConnected = 24057;
inline constexpr int timedOut = 24060;
inline constexpr int connectionRefused = 24061;
inline constexpr int hostNotFound = 25001;
} // namespace sockerr

// What state() reports. Callers rely on NotInUse and Listening only; the other
// values are shown in diagnostics.
enum class SocketState { NotInUse = 0, Connecting = 1, Listening = 2, Connected = 3, Closing = 4 };

// One TCP endpoint as the programs use it: it listens or connects (IPv4 only),
// reads and writes without blocking, and reports what happens through the
// four events. Addresses are dotted IPv4 texts; data are single-byte
// characters held in std::string. The widget layer supplies the real one
// (platform/net/TcpSocket.h); tests use an in-memory one.
class Socket {
public:
  virtual ~Socket() = default;
  Socket() = default;
  Socket(const Socket&) = delete;
  Socket& operator=(const Socket&) = delete;

  // Where Connect goes: a dotted address, or a host name that the socket
  // resolves. Setting one replaces the other; hostAddress gives the resolved
  // address once it is known.
  virtual std::string hostAddress() const = 0;
  virtual void setHostAddress(const std::string& address) = 0;
  virtual std::string hostName() const = 0;
  virtual void setHostName(const std::string& name) = 0;
  virtual int remotePort() const = 0;
  virtual void setRemotePort(int port) = 0;
  // The port Listen uses; 0 lets the system choose, and afterwards it reads
  // the port chosen.
  virtual int localPort() const = 0;
  virtual void setLocalPort(int port) = 0;

  // This computer's dotted address (the connection's own end while connected).
  virtual std::string localAddress() const = 0;
  // The other end of the current or last connection.
  virtual std::string peerAddress() const = 0;
  virtual SocketState state() const = 0;
  virtual bool listening() const = 0;
  virtual bool connected() const = 0;
  // True when Write would take at least one character now.
  virtual bool isWritable() const = 0;
  // The number of the last failed operation (see sockerr), 0 when none failed.
  virtual int lastError() const = 0;
  // The most characters one Write may take.
  virtual std::int32_t largestSend() const = 0;
  // The most sockets the system lets this program open.
  virtual std::int32_t mostSockets() const = 0;
  // Characters received and waiting to be read.
  virtual std::int32_t recvNext() = 0;

  // Starts connecting to the host and remote port set; 0, or an error number
  // when the attempt could not even start. Completion is the connect event
  // and Connected().
  virtual int connect() = 0;
  // Starts listening on the local port on every IPv4 address; 0 or an error number.
  virtual int listen() = 0;
  // Takes over the pending incoming connection that the accept event named by
  // id. A listening socket that accepts stops listening. 0 or an error number.
  virtual int accept(std::int64_t id) = 0;
  // Closes the pending incoming connection that the accept event named by id
  // without taking it; the listening socket goes on listening. 0 or an error
  // number.
  virtual int refuse(std::int64_t id) = 0;
  // Receives up to length characters into buffer (replacing its content): the
  // count, or -1 on failure (nothing waiting included) with lastError set.
  virtual std::int32_t read(std::string& buffer, std::int32_t length) = 0;
  // Sends up to length characters of data: the count taken, 0 or less when
  // none could be (lastError says why).
  virtual std::int32_t write(std::string_view data, std::int32_t length) = 0;
  // Ends the connection; 0 or an error number.
  virtual int disconnect() = 0;
  // Stops listening and ends any connection; 0 or an error number.
  virtual int close() = 0;
  // Discards what is still waiting to be sent.
  virtual void flush() = 0;
  // Abandons a connection attempt that has not completed.
  virtual void cleanup() = 0;
  // Ends the connection at once: what still waits to be sent is dropped and
  // the peer is told by a reset, so nothing of the connection stays behind
  // in the system, however little the peer reads.
  virtual void abort() = 0;
  // Caps what the system holds for sending on this socket's connections, now
  // and later ones (the system may reserve up to twice as much for its own
  // bookkeeping); 0 leaves the system's own sizing. A peer that reads nothing
  // then pins no more of the machine's memory, and one write hands the
  // system no more at once.
  virtual void setSendBufferSize(std::int32_t bytes) = 0;

  // Free text kept for the program.
  const std::string& tag() const { return tag_; }
  void setTag(std::string tag) { tag_ = std::move(tag); }

  // Events. A handler may use the socket it is called for.
  // An incoming connection, named by id for Accept, waits on this listening socket.
  std::function<void(std::int64_t id)> onAccept;
  // The connection that Connect started is complete.
  std::function<void()> onConnect;
  // length characters have arrived.
  std::function<void(std::int32_t length)> onRead;
  // The other end closed the connection.
  std::function<void()> onDisconnect;
  // A write that took less than it was offered (no room) would now take more:
  // a writer that never waits carries on from here.
  std::function<void()> onWritable;

  // What the framed-message reader has received from the current connection
  // but not yet taken (net/core/MdlIP.h). It belongs to the connection:
  // every new connection starts with it empty, so characters that one
  // conversation leaves behind never reach another.
  struct ReceiveBuffer {
    // Received and not yet taken: data from `from` on. What a reader takes
    // from the front only moves `from`, so a frame's fields are taken
    // without moving the text behind them.
    std::string data;
    std::size_t from = 0;
    std::string overflow; // received beyond data's room; drained into data first
    bool fillBusy = false;

    std::size_t held() const { return data.size() - from; }
    // Takes n characters from the front into text (n at most held()).
    void take(std::string& text, std::size_t n) {
      if (from == 0 && n == data.size()) {
        text = std::move(data);
        data.clear();
        return;
      }
      text.assign(data, from, n);
      from += n;
      if (from == data.size())
        clear();
    }
    // Drops what was taken, before more is put behind it.
    void compact() {
      data.erase(0, from);
      from = 0;
    }
    void clear() {
      data.clear();
      from = 0;
    }
  };
  ReceiveBuffer& receiveBuffer() { return receiveBuffer_; }

protected:
  // Implementations call this whenever a new connection begins on the socket
  // (Connect, Accept).
  void beginConnection() { receiveBuffer_ = ReceiveBuffer{}; }

  void fireAccept(std::int64_t id) {
    if (onAccept)
      onAccept(id);
  }
  void fireConnect() {
    if (onConnect)
      onConnect();
  }
  void fireRead(std::int32_t length) {
    if (onRead)
      onRead(length);
  }
  void fireDisconnect() {
    if (onDisconnect)
      onDisconnect();
  }
  void fireWritable() {
    if (onWritable)
      onWritable();
  }

private:
  std::string tag_;
  ReceiveBuffer receiveBuffer_;
};

} // namespace qz
