#pragma once

#include "platform/core/Socket.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace qz::test {

class MemorySocket;

// An in-memory network for servers under test. The server makes its sockets
// here (socketMaker()); the test connects clients from any address, sends
// bytes in whatever pieces it likes and reads what the server wrote. Every
// event runs at once, inside the call that causes it, so a test decides the
// order of everything and time only moves with the test's clock.
class MemoryNet {
public:
  class Client {
  public:
    // Bytes arrive at the server's socket (its read event runs).
    void send(std::string_view bytes);
    // The client closes; the server's socket hears it.
    void close();
    // As send and close, but the server's socket holds back the event until
    // announce(), as when the server's event loop is busy: a read finds the
    // bytes, and the socket is no longer connected once the close is in.
    void sendUnannounced(std::string_view bytes);
    void closeUnannounced();
    // The events held back run now: the read, then the disconnect.
    void announce();
    // Everything the server wrote, still unread, now read (which makes room).
    std::string take();
    // Everything the server wrote since the client connected.
    const std::string& received() const { return received_; }
    // The client takes at most `window` unread bytes before the server's
    // writes find no room; 0 takes everything. Reading again makes room.
    void setWindow(std::size_t window) { window_ = window; }
    bool accepted() const { return server_ != nullptr || acceptedOnce_; }
    bool refused() const { return refused_; }
    // The server ended the connection (or refused it).
    bool closedByServer() const { return closedByServer_; }
    // The server ended it by a reset, dropping what it had still to send.
    bool reset() const { return reset_; }
    bool open() const { return server_ != nullptr && !closedByServer_ && !closedByClient_; }
    const std::string& address() const { return address_; }

  private:
    friend class MemoryNet;
    friend class MemorySocket;
    std::string address_;
    MemorySocket* server_ = nullptr;
    std::string received_;
    std::size_t unread_ = 0;
    std::size_t window_ = 0;
    bool acceptedOnce_ = false;
    bool refused_ = false;
    bool closedByServer_ = false;
    bool closedByClient_ = false;
    bool reset_ = false;
  };

  MemoryNet();
  ~MemoryNet();
  MemoryNet(const MemoryNet&) = delete;
  MemoryNet& operator=(const MemoryNet&) = delete;

  std::function<std::unique_ptr<Socket>()> socketMaker();
  // Connects a client at `from` to whatever listens on `port`: the
  // listener's accept event runs now. Nothing listening: the client is
  // refused.
  Client& connect(const std::string& from, int port);

private:
  friend class MemorySocket;
  std::vector<std::unique_ptr<Client>> clients_;
  std::map<int, MemorySocket*> listeners_;
  std::map<std::int64_t, Client*> pending_;
  std::int64_t nextId_ = 0;
  int nextPort_ = 40000;
};

} // namespace qz::test
