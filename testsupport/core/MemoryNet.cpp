/*
 * Builds an in-process network. MemoryNet keeps listeners by port, pending connections by id, and
 * every Client it creates. MemorySocket is the server-side Socket, and a Client is the far end
 * that the test drives. MemoryNet::connect queues a Client under a new id and calls the listener's
 * onAccept; the socket's accept then links socket and Client in both directions. Bytes sent by the
 * Client land in the socket's inbox and fire the read event. The socket's writes append to the
 * Client's received_ and stay unread until take(), and a nonzero window caps that unread count.
 * The unannounced variants hold data or a close back without firing any event until announce().
 */
#include "testsupport/core/MemoryNet.h"

#include <algorithm>
#include <utility>

namespace qz::test {

// One socket of the network, as a server holds it: a listener or one end of
// a connection whose other end is a Client.
class MemorySocket final : public Socket {
public:
  explicit MemorySocket(MemoryNet& net) : net_(net) {}
  // Unregisters the listener and unlinks the Client, marking it closedByServer_, so a Client that
  // outlives the socket sees a server-side close.
  ~MemorySocket() override {
    stopListening();
    unlink(true);
  }

  std::string hostAddress() const override { return {}; }
  void setHostAddress(const std::string&) override {}
  std::string hostName() const override { return {}; }
  void setHostName(const std::string&) override {}
  int remotePort() const override { return 0; }
  void setRemotePort(int) override {}
  int localPort() const override { return localPort_; }
  void setLocalPort(int port) override { localPort_ = port; }
  std::string localAddress() const override { return "127.0.0.1"; }
  std::string peerAddress() const override { return peer_; }
  SocketState state() const override {
    if (listening_)
      return SocketState::Listening;
    // A socket that has read its peer's end is closed, as the system's is.
    return client_ && !peerGone_ ? SocketState::Connected : SocketState::NotInUse;
  }
  bool listening() const override { return listening_; }
  bool connected() const override { return client_ != nullptr && !peerGone_; }
  bool isWritable() const override { return connected() && room() > 0; }
  int lastError() const override { return lastError_; }
  std::int32_t largestSend() const override { return 8192; }
  std::int32_t mostSockets() const override { return 1 << 20; }
  std::int32_t recvNext() override { return std::int32_t(inbox_.size()); }
  // Outgoing connections are not offered: connect always fails with familyNotSupported and also
  // stores that value as lastError.
  int connect() override { return lastError_ = sockerr::familyNotSupported; }

  int listen() override {
    if (listening_)
      return 0;
    // A socket without a port takes the next one from the net's counter.
    if (localPort_ == 0)
      localPort_ = net_.nextPort_++;
    // A second listener on a port that is already taken fails with addressInUse.
    if (net_.listeners_.count(localPort_))
      return lastError_ = sockerr::addressInUse;
    net_.listeners_[localPort_] = this;
    listening_ = true;
    return 0;
  }

  int accept(std::int64_t id) override {
    const auto it = net_.pending_.find(id);
    if (it == net_.pending_.end())
      return lastError_ = sockerr::notASocket;
    MemoryNet::Client* client = it->second;
    net_.pending_.erase(it);
    // If this socket is already linked, that link is first closed as if the server had closed it.
    unlink(true);
    beginConnection();
    client_ = client;
    client->server_ = this;
    client->acceptedOnce_ = true;
    peer_ = client->address_;
    // Leftovers from an earlier connection on this socket are dropped, so the new one starts
    // clean.
    inbox_.clear();
    heldRead_ = false;
    peerGone_ = false;
    return 0;
  }

  int refuse(std::int64_t id) override {
    const auto it = net_.pending_.find(id);
    if (it == net_.pending_.end())
      return lastError_ = sockerr::notASocket;
    // A refused Client is marked both refused and closed by the server, the same as when no one
    // listens.
    it->second->refused_ = true;
    it->second->closedByServer_ = true;
    net_.pending_.erase(it);
    return 0;
  }

  std::int32_t read(std::string& buffer, std::int32_t length) override {
    buffer.clear();
    // Nothing waiting, or length <= 0: returns -1 with an empty buffer, and lastError is
    // wouldBlock while linked or notConnected after.
    if (inbox_.empty() || length <= 0) {
      lastError_ = client_ ? sockerr::wouldBlock : sockerr::notConnected;
      return -1;
    }
    const std::size_t n = std::min(inbox_.size(), std::size_t(length));
    buffer = inbox_.substr(0, n);
    inbox_.erase(0, n);
    return std::int32_t(n);
  }

  std::int32_t write(std::string_view data, std::int32_t length) override {
    if (!connected()) {
      lastError_ = sockerr::notConnected;
      return -1;
    }
    // Takes the smallest of data's size, length (a negative length counts as 0) and room. Example:
    // window 10 with 7 unread gives room 3, so writing 5 takes 3.
    const std::size_t n = std::min({data.size(), std::size_t(std::max(length, 0)), room()});
    if (n == 0) {
      // When nothing is taken, the call returns 0 rather than -1, and the socket remembers to fire
      // the writable event once take() frees room.
      wantsRoom_ = true;
      lastError_ = sockerr::wouldBlock;
      return 0;
    }
    client_->received_.append(data.substr(0, n));
    client_->unread_ += n;
    return std::int32_t(n);
  }

  int disconnect() override {
    if (!client_)
      return lastError_ = sockerr::notConnected;
    unlink(true);
    return 0;
  }
  int close() override {
    stopListening();
    unlink(true);
    return 0;
  }
  void flush() override {}
  void cleanup() override {}
  void abort() override {
    // Unlike disconnect, abort also marks the Client reset before unlinking.
    if (client_)
      client_->reset_ = true;
    unlink(true);
  }
  void setSendBufferSize(std::int32_t bytes) override { sendBufferSize_ = bytes; }
  std::int32_t sendBufferSize() const { return sendBufferSize_; }

  // --- from the client
  void arrive(std::string_view bytes) {
    inbox_.append(bytes);
    // The read event carries the size of this arrival only, not of the whole inbox.
    fireRead(std::int32_t(bytes.size()));
  }
  void arriveUnannounced(std::string_view bytes) {
    inbox_.append(bytes);
    // The data is stored, but the read event waits for announceHeld().
    heldRead_ = true;
  }
  void peerClosed() {
    // Unlinking with false leaves closedByServer_ unset, because the client closed.
    unlink(false);
    fireDisconnect();
  }
  // Only marks the peer gone: connected() is false from now on, but the disconnect event waits for
  // announceHeld().
  void peerLeftUnannounced() { peerGone_ = true; }
  void announceHeld() {
    // Fires one read event for everything held, then the held close, in that order, so a reader
    // gets the data before the disconnect.
    if (std::exchange(heldRead_, false) && !inbox_.empty())
      fireRead(std::int32_t(inbox_.size()));
    if (client_ && peerGone_)
      peerClosed();
  }
  void roomMade() {
    if (wantsRoom_ && room() > 0) {
      wantsRoom_ = false;
      fireWritable();
    }
  }

private:
  std::size_t room() const {
    // A window of 0 means no limit, and an unlinked socket is never short of room.
    if (!client_ || client_->window_ == 0)
      return SIZE_MAX;
    return client_->window_ > client_->unread_ ? client_->window_ - client_->unread_ : 0;
  }
  void stopListening() {
    // The port's entry is erased only if it still points to this socket.
    if (listening_ && net_.listeners_[localPort_] == this)
      net_.listeners_.erase(localPort_);
    listening_ = false;
  }
  void unlink(bool byServer) {
    if (!client_)
      return;
    if (byServer)
      client_->closedByServer_ = true;
    client_->server_ = nullptr;
    client_ = nullptr;
  }

  MemoryNet& net_;
  MemoryNet::Client* client_ = nullptr;
  std::string peer_;
  std::string inbox_;
  int localPort_ = 0;
  int lastError_ = 0;
  std::int32_t sendBufferSize_ = 0;
  bool listening_ = false;
  bool wantsRoom_ = false;
  bool heldRead_ = false;
  bool peerGone_ = false;
};

void MemoryNet::Client::send(std::string_view bytes) {
  // Sends with no linked server, or after the client closed, are dropped.
  if (server_ && !closedByClient_)
    server_->arrive(bytes);
}

void MemoryNet::Client::close() {
  closedByClient_ = true;
  if (server_)
    server_->peerClosed();
}

void MemoryNet::Client::sendUnannounced(std::string_view bytes) {
  if (server_ && !closedByClient_)
    server_->arriveUnannounced(bytes);
}

void MemoryNet::Client::closeUnannounced() {
  closedByClient_ = true;
  if (server_)
    server_->peerLeftUnannounced();
}

void MemoryNet::Client::announce() {
  if (server_)
    server_->announceHeld();
}

std::string MemoryNet::Client::take() {
  // Only the last unread_ characters are new; received_ keeps everything for the test. Example:
  // "abcdef" with 2 unread returns "ef".
  const std::string unread = received_.substr(received_.size() - unread_);
  unread_ = 0;
  // Frees the whole window, so a write that was refused for lack of room now gets its writable
  // event.
  if (server_)
    server_->roomMade();
  return unread;
}

MemoryNet::MemoryNet() = default;

MemoryNet::~MemoryNet() {
  for (auto& client : clients_)
    client->server_ = nullptr;
}

std::function<std::unique_ptr<Socket>()> MemoryNet::socketMaker() {
  // Each socket keeps a reference to this net, so the net must outlive every socket it makes.
  return [this] { return std::make_unique<MemorySocket>(*this); };
}

MemoryNet::Client& MemoryNet::connect(const std::string& from, int port) {
  clients_.push_back(std::make_unique<Client>());
  Client& client = *clients_.back();
  client.address_ = from;
  const auto it = listeners_.find(port);
  // Nobody listens on that port: the Client comes back refused and closed at once, with no pending
  // id.
  if (it == listeners_.end()) {
    client.refused_ = true;
    client.closedByServer_ = true;
    return client;
  }
  // Ids start at 1 and are not reused within one net.
  const std::int64_t id = ++nextId_;
  pending_[id] = &client;
  // Without an onAccept handler, the connection stays pending until accept or refuse is called
  // with its id.
  if (it->second->onAccept)
    it->second->onAccept(id);
  return client;
}

} // namespace qz::test
