#include "platform/net/TcpSocket.h"

#include <QHostAddress>
#include <QHostInfo>
#include <QNetworkInterface>
#include <QNetworkProxy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <map>
#include <sys/socket.h>
#include <unistd.h>

namespace qz {

namespace {

std::string gFixedAddress;

std::string dotted(const QHostAddress& address) {
  bool ok = false;
  const quint32 value = address.toIPv4Address(&ok);
  return ok ? QHostAddress(value).toString().toStdString() : std::string();
}

// A dotted IPv4 address as typed (no host name, no IPv6).
bool parseDotted(const std::string& text, QHostAddress& address) {
  return address.setAddress(QString::fromStdString(text)) &&
         address.protocol() == QAbstractSocket::IPv4Protocol;
}

// Incoming connections that an accept event has named and no socket has
// taken yet, by id. The listener that received them owns them until then.
struct Pending {
  QTcpSocket* socket;
  const void* listener;
};
std::map<std::int64_t, Pending>& pendingConnections() {
  static std::map<std::int64_t, Pending> pending;
  return pending;
}
std::int64_t gNextPendingId = 0;

} // namespace

int socketErrorNumber(QAbstractSocket::SocketError error) {
  switch (error) {
  case QAbstractSocket::ConnectionRefusedError:
    return sockerr::connectionRefused;
  case QAbstractSocket::RemoteHostClosedError:
    return sockerr::connectionReset;
  case QAbstractSocket::HostNotFoundError:
    return sockerr::hostNotFound;
  case QAbstractSocket::SocketAccessError:
    return sockerr::accessDenied;
  case QAbstractSocket::SocketResourceError:
    return sockerr::noBufferSpace;
  case QAbstractSocket::SocketTimeoutError:
    return sockerr::timedOut;
  case QAbstractSocket::DatagramTooLargeError:
    return sockerr::messageTooLong;
  case QAbstractSocket::NetworkError:
    return sockerr::networkDown;
  case QAbstractSocket::AddressInUseError:
    return sockerr::addressInUse;
  case QAbstractSocket::SocketAddressNotAvailableError:
    return sockerr::addressNotAvailable;
  case QAbstractSocket::UnsupportedSocketOperationError:
    return sockerr::familyNotSupported;
  case QAbstractSocket::UnfinishedSocketOperationError:
    return sockerr::inProgress;
  case QAbstractSocket::TemporaryError:
    return sockerr::wouldBlock;
  case QAbstractSocket::OperationError:
    return sockerr::notConnected;
  default:
    return sockerr::connectionAborted;
  }
}

std::string thisComputerAddress() {
  if (!gFixedAddress.empty())
    return gFixedAddress;
  for (const QNetworkInterface& face : QNetworkInterface::allInterfaces()) {
    const auto flags = face.flags();
    if (!(flags & QNetworkInterface::IsUp) || (flags & QNetworkInterface::IsLoopBack))
      continue;
    for (const QNetworkAddressEntry& entry : face.addressEntries()) {
      if (entry.ip().protocol() == QAbstractSocket::IPv4Protocol && !entry.ip().isLoopback())
        return dotted(entry.ip());
    }
  }
  return "127.0.0.1";
}

void setThisComputerAddress(const std::string& address) { gFixedAddress = address; }

struct TcpSocket::Impl {
  explicit Impl(TcpSocket& socket) : owner(socket) {}

  TcpSocket& owner;
  std::string hostAddress;
  std::string hostName;
  int remotePort = 0;
  int localPort = 0;
  int lastError = 0;
  std::string peerAddress;

  QTcpSocket* connection = nullptr; // owned
  QTcpServer* server = nullptr;     // owned
  int lookupId = -1;
  std::uint64_t attempt = 0;
  // No method of the socket runs the program's handlers: what Qt tells
  // while one runs (bytes, the peer gone) is announced when events next run,
  // once however many calls saw something before then. A handler may drop
  // the connection or the socket itself, and the method that was running
  // would go on through what it dropped.
  int quiet = 0;
  // A poll that finds nothing reports a time-out; that is no failure.
  bool polling = false;
  bool readSeen = false;
  bool disconnectSeen = false;
  bool announcing = false;
  // Each connection's announcement is its own: one still queued for the
  // connection before is dropped.
  std::uint64_t connectionNumber = 0;
  // What a reader's poll took from the system itself, handed out before
  // anything in Qt's buffer: a poll takes only when that buffer is empty, so
  // whatever Qt reads in later is newer.
  std::string taken;
  std::size_t takenFrom = 0;
  bool closingByUs = false;
  // What the system may hold for sending on each connection (0: its own sizing).
  std::int32_t sendBufferSize = 0;
  // A write found no room: the next bytes the system takes make room.
  bool wantsRoom = false;
  // Handlers may destroy the socket they were called for; objects whose
  // signal is being delivered are then released later instead of at once.
  int handlerDepth = 0;
  std::shared_ptr<bool> alive = std::make_shared<bool>(true);
  QObject context;

  // Holds the program's handlers back while a method of the socket runs;
  // what was seen meanwhile is announced once events run.
  class Quiet {
  public:
    explicit Quiet(Impl& impl) : d_(impl) { ++d_.quiet; }
    ~Quiet() {
      if (--d_.quiet == 0)
        d_.announceLater();
    }
    Quiet(const Quiet&) = delete;
    Quiet& operator=(const Quiet&) = delete;

  private:
    Impl& d_;
  };

  // Runs an event handler; false when the socket did not survive it.
  template <typename Handler> bool runHandler(Handler&& handler) {
    const std::shared_ptr<bool> stillAlive = alive;
    ++handlerDepth;
    handler();
    if (!*stillAlive)
      return false;
    --handlerDepth;
    return true;
  }

  void release(QObject* object) {
    object->disconnect(&context);
    if (handlerDepth > 0)
      object->deleteLater();
    else
      delete object;
  }

  void dropConnection() {
    if (lookupId != -1) {
      QHostInfo::abortHostLookup(lookupId);
      lookupId = -1;
    }
    forgetTaken();
    announcing = false;
    ++connectionNumber;
    if (!connection)
      return;
    QTcpSocket* old = connection;
    connection = nullptr;
    old->disconnect(&context); // ending it here is no event of the program's
    old->abort();
    release(old);
  }

  void dropServer() {
    if (!server)
      return;
    auto& pending = pendingConnections();
    for (auto it = pending.begin(); it != pending.end();) {
      if (it->second.listener == this) {
        it->second.socket->abort();
        it = pending.erase(it);
      } else {
        ++it;
      }
    }
    QTcpServer* old = server;
    server = nullptr;
    old->close();
    release(old);
  }

  void adopt(QTcpSocket* socket) {
    connection = socket;
    closingByUs = false;
    wantsRoom = false;
    readSeen = false;
    disconnectSeen = false;
    announcing = false;
    ++connectionNumber;
    forgetTaken();
    QObject::connect(socket, &QTcpSocket::connected, &context, [this] {
      applyOptions(connection);
      peerAddress = dotted(connection->peerAddress());
      runHandler([this] { owner.fireConnect(); });
    });
    QObject::connect(socket, &QTcpSocket::readyRead, &context, [this] {
      if (quiet > 0) {
        readSeen = true;
        return;
      }
      const std::int32_t count = waiting();
      if (count > 0)
        runHandler([this, count] { owner.fireRead(count); });
    });
    QObject::connect(socket, &QTcpSocket::bytesWritten, &context, [this](qint64) {
      if (!wantsRoom || !connection || connection->bytesToWrite() >= kSendRoom)
        return;
      wantsRoom = false;
      // Told when events next run, never inside the write that made room.
      QTcpSocket* written = connection;
      QMetaObject::invokeMethod(
          &context,
          [this, written] {
            if (connection == written)
              runHandler([this] { owner.fireWritable(); });
          },
          Qt::QueuedConnection);
    });
    QObject::connect(socket, &QTcpSocket::disconnected, &context, [this] {
      if (closingByUs)
        return;
      if (quiet > 0) {
        disconnectSeen = true;
        return;
      }
      runHandler([this] { owner.fireDisconnect(); });
    });
    QObject::connect(socket, &QTcpSocket::errorOccurred, &context,
                     [this](QAbstractSocket::SocketError error) {
                       if (polling && error == QAbstractSocket::SocketTimeoutError)
                         return;
                       lastError = socketErrorNumber(error);
                     });
  }

  // Messages go out in small pieces and the other end waits for each reply:
  // holding pieces back to gather larger segments would only add delay. The
  // send buffer keeps the size asked for, if any.
  void applyOptions(QTcpSocket* socket) const {
    socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
    if (sendBufferSize > 0)
      socket->setSocketOption(QAbstractSocket::SendBufferSizeSocketOption, sendBufferSize);
  }

  // Announces, once events run, what polls found; a reader that took it all
  // meanwhile hears of nothing.
  void announceLater() {
    if ((!readSeen && !disconnectSeen) || announcing)
      return;
    announcing = true;
    const std::uint64_t polled = connectionNumber;
    QMetaObject::invokeMethod(
        &context,
        [this, polled] {
          if (connectionNumber != polled)
            return;
          announcing = false;
          const bool read = readSeen;
          const bool disconnect = disconnectSeen;
          readSeen = disconnectSeen = false;
          if (read) {
            const std::int32_t count = waiting();
            if (count > 0 && !runHandler([this, count] { owner.fireRead(count); }))
              return;
          }
          if (disconnect && connectionNumber == polled && !closingByUs)
            runHandler([this] { owner.fireDisconnect(); });
        },
        Qt::QueuedConnection);
  }

  // Characters received and not yet read: those a poll took, then Qt's.
  std::int32_t waiting() const {
    const qint64 inQt = connection ? connection->bytesAvailable() : 0;
    return std::int32_t(std::min<qint64>(qint64(taken.size() - takenFrom) + inQt, INT_MAX));
  }

  void forgetTaken() {
    taken.clear();
    takenFrom = 0;
  }

  // Hands out up to length of what a poll took.
  std::size_t giveTaken(std::string& buffer, std::size_t length) {
    const std::size_t count = std::min(length, taken.size() - takenFrom);
    // All of it to a reader that holds nothing yet: handed over, not copied.
    if (buffer.empty() && takenFrom == 0 && count == taken.size()) {
      buffer.swap(taken);
      forgetTaken();
      return count;
    }
    buffer.append(taken, takenFrom, count);
    takenFrom += count;
    if (takenFrom == taken.size())
      forgetTaken();
    return count;
  }

  // Lets Qt take in what the system holds for this connection, without
  // running the event loop; an end or a failure found this way is reported
  // as Qt reports it.
  void poll() {
    if (!connection || connection->state() != QAbstractSocket::ConnectedState)
      return;
    polling = true;
    connection->waitForReadyRead(0);
    polling = false;
  }

  // A reader found nothing waiting: takes what the system holds in one call
  // of its own (a frame usually arrives whole), or lets Qt look when the
  // connection may have ended. What Qt still has to send goes first, as the
  // peer may be waiting for it before it answers.
  void pollForReader() {
    if (!connection || connection->state() != QAbstractSocket::ConnectedState)
      return;
    if (connection->bytesToWrite() > 0) {
      connection->flush();
      if (connection->state() != QAbstractSocket::ConnectedState)
        return;
    }
    if (connection->bytesAvailable() > 0)
      return;
    thread_local char room[64 * 1024];
    const ssize_t received =
        ::recv(int(connection->socketDescriptor()), room, sizeof room, MSG_DONTWAIT);
    if (received > 0) {
      taken.append(room, std::size_t(received));
      readSeen = true;
      return;
    }
    if (received < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR))
      return;
    poll();
  }

  void onNewConnection() {
    while (server && server->hasPendingConnections()) {
      QTcpSocket* incoming = server->nextPendingConnection();
      const std::int64_t id = ++gNextPendingId;
      pendingConnections()[id] = Pending{incoming, this};
      if (!runHandler([this, id] { owner.fireAccept(id); }))
        return;
    }
  }

  int fail(int number) {
    lastError = number;
    return number;
  }

  // A write found the connection cut: what went before it still counts.
  std::int32_t lostWhileWriting(qint64 direct) {
    fail(connection->error() == QAbstractSocket::UnknownSocketError
             ? sockerr::notConnected
             : socketErrorNumber(connection->error()));
    return direct > 0 ? std::int32_t(direct) : -1;
  }
};

TcpSocket::TcpSocket() : d_(std::make_unique<Impl>(*this)) {}

TcpSocket::~TcpSocket() {
  *d_->alive = false;
  d_->dropServer();
  d_->dropConnection();
}

std::string TcpSocket::hostAddress() const { return d_->hostAddress; }

void TcpSocket::setHostAddress(const std::string& address) {
  d_->hostAddress = address;
  d_->hostName.clear();
}

std::string TcpSocket::hostName() const { return d_->hostName; }

void TcpSocket::setHostName(const std::string& name) {
  d_->hostName = name;
  QHostAddress literal;
  d_->hostAddress = parseDotted(name, literal) ? dotted(literal) : std::string();
}

int TcpSocket::remotePort() const { return d_->remotePort; }
void TcpSocket::setRemotePort(int port) { d_->remotePort = port; }

int TcpSocket::localPort() const {
  return d_->server && d_->server->isListening() ? int(d_->server->serverPort()) : d_->localPort;
}

void TcpSocket::setLocalPort(int port) { d_->localPort = port; }

std::string TcpSocket::localAddress() const {
  if (connected()) {
    const std::string own = dotted(d_->connection->localAddress());
    if (!own.empty())
      return own;
  }
  return thisComputerAddress();
}

std::string TcpSocket::peerAddress() const {
  if (d_->peerAddress.empty() && connected())
    d_->peerAddress = dotted(d_->connection->peerAddress());
  return d_->peerAddress;
}

SocketState TcpSocket::state() const {
  if (d_->server && d_->server->isListening())
    return SocketState::Listening;
  if (d_->lookupId != -1)
    return SocketState::Connecting;
  if (!d_->connection)
    return SocketState::NotInUse;
  switch (d_->connection->state()) {
  case QAbstractSocket::HostLookupState:
  case QAbstractSocket::ConnectingState:
  case QAbstractSocket::BoundState:
    return SocketState::Connecting;
  case QAbstractSocket::ConnectedState:
    return SocketState::Connected;
  case QAbstractSocket::ClosingState:
    return SocketState::Closing;
  case QAbstractSocket::ListeningState:
    return SocketState::Listening;
  case QAbstractSocket::UnconnectedState:
    break;
  }
  return SocketState::NotInUse;
}

bool TcpSocket::listening() const { return d_->server && d_->server->isListening(); }

bool TcpSocket::connected() const {
  return d_->connection && d_->connection->state() == QAbstractSocket::ConnectedState;
}

bool TcpSocket::isWritable() const {
  if (!connected())
    return false;
  const Impl::Quiet quiet(*d_);
  // Sending what waits may find the connection cut, and a cut one has room.
  d_->connection->flush();
  return connected() && d_->connection->bytesToWrite() < kSendRoom;
}

int TcpSocket::lastError() const { return d_->lastError; }

std::int32_t TcpSocket::largestSend() const { return kSendRoom; }

std::int32_t TcpSocket::mostSockets() const {
  const long most = sysconf(_SC_OPEN_MAX);
  return most > 0 ? std::int32_t(std::min<long>(most, INT_MAX)) : 1024;
}

std::int32_t TcpSocket::recvNext() {
  const Impl::Quiet quiet(*d_);
  if (d_->waiting() == 0)
    d_->pollForReader();
  return d_->waiting();
}

int TcpSocket::connect() {
  Impl& d = *d_;
  if (connected())
    return d.fail(sockerr::alreadyConnected);
  if (state() == SocketState::Connecting)
    return d.fail(sockerr::alreadyConnecting);
  const std::string target = !d.hostName.empty() ? d.hostName : d.hostAddress;
  if (target.empty())
    return d.fail(sockerr::destinationRequired);
  if (d.remotePort < 1 || d.remotePort > 65535)
    return d.fail(sockerr::addressNotAvailable);

  d.dropConnection();
  beginConnection();
  d.lastError = 0;
  d.peerAddress.clear();
  auto* socket = new QTcpSocket;
  socket->setProxy(QNetworkProxy::NoProxy);
  d.adopt(socket);
  const auto port = quint16(d.remotePort);

  QHostAddress literal;
  if (parseDotted(target, literal)) {
    d.hostAddress = dotted(literal);
    socket->connectToHost(literal, port);
    return 0;
  }
  if (literal.setAddress(QString::fromStdString(target)))
    return d.fail(sockerr::familyNotSupported);
  const std::uint64_t attempt = ++d.attempt;
  d.lookupId = QHostInfo::lookupHost(QString::fromStdString(target), &d.context,
                                     [this, attempt, port](const QHostInfo& info) {
                                       Impl& impl = *d_;
                                       if (attempt != impl.attempt || !impl.connection)
                                         return;
                                       impl.lookupId = -1;
                                       for (const QHostAddress& address : info.addresses()) {
                                         if (address.protocol() == QAbstractSocket::IPv4Protocol) {
                                           impl.hostAddress = dotted(address);
                                           impl.connection->connectToHost(address, port);
                                           return;
                                         }
                                       }
                                       impl.lastError = sockerr::hostNotFound;
                                     });
  return 0;
}

int TcpSocket::listen() {
  Impl& d = *d_;
  if (listening())
    return 0;
  d.server = new QTcpServer;
  d.server->setProxy(QNetworkProxy::NoProxy);
  d.server->setListenBacklogSize(kListenBacklog);
  QObject::connect(d.server, &QTcpServer::newConnection, &d.context, [&d] { d.onNewConnection(); });
  if (!d.server->listen(QHostAddress::AnyIPv4, quint16(std::clamp(d.localPort, 0, 65535)))) {
    const int number = socketErrorNumber(d.server->serverError());
    d.dropServer();
    return d.fail(number);
  }
  d.localPort = int(d.server->serverPort());
  return 0;
}

int TcpSocket::accept(std::int64_t id) {
  Impl& d = *d_;
  auto& pending = pendingConnections();
  const auto it = pending.find(id);
  if (it == pending.end())
    return d.fail(sockerr::notASocket);
  QTcpSocket* incoming = it->second.socket;
  pending.erase(it);
  incoming->setParent(nullptr);
  d.dropServer();
  d.dropConnection();
  beginConnection();
  d.lastError = 0;
  d.adopt(incoming);
  d.applyOptions(incoming);
  d.peerAddress = dotted(incoming->peerAddress());
  // Whatever arrived before the connection was taken is announced as new.
  d.readSeen = incoming->bytesAvailable() > 0;
  d.disconnectSeen = incoming->state() != QAbstractSocket::ConnectedState;
  d.announceLater();
  return 0;
}

int TcpSocket::refuse(std::int64_t id) {
  Impl& d = *d_;
  auto& pending = pendingConnections();
  const auto it = pending.find(id);
  if (it == pending.end())
    return d.fail(sockerr::notASocket);
  QTcpSocket* incoming = it->second.socket;
  pending.erase(it);
  // Closed in order, so the peer sees an end rather than a reset; one that
  // does not finish closing soon is cut.
  incoming->setParent(nullptr);
  QObject::connect(incoming, &QTcpSocket::disconnected, incoming, &QObject::deleteLater);
  incoming->disconnectFromHost();
  if (incoming->state() == QAbstractSocket::UnconnectedState) {
    incoming->deleteLater();
  } else {
    QTimer::singleShot(5000, incoming, [incoming] {
      incoming->abort();
      incoming->deleteLater();
    });
  }
  return 0;
}

std::int32_t TcpSocket::read(std::string& buffer, std::int32_t length) {
  Impl& d = *d_;
  const Impl::Quiet quiet(d);
  buffer.clear();
  if (!d.connection) {
    d.fail(sockerr::notConnected);
    return -1;
  }
  if (length <= 0)
    return 0;
  if (d.waiting() == 0)
    d.pollForReader();
  if (d.waiting() <= 0) {
    d.fail(connected() ? sockerr::wouldBlock : sockerr::notConnected);
    return -1;
  }
  std::size_t count = d.giveTaken(buffer, std::size_t(length));
  if (count < std::size_t(length) && d.connection && d.connection->bytesAvailable() > 0) {
    const qint64 more =
        std::min<qint64>(qint64(length) - qint64(count), d.connection->bytesAvailable());
    const std::size_t at = buffer.size();
    buffer.resize(at + std::size_t(more));
    const qint64 got = d.connection->read(buffer.data() + at, more);
    buffer.resize(at + std::size_t(std::max<qint64>(got, 0)));
    count += std::size_t(std::max<qint64>(got, 0));
  }
  return std::int32_t(count);
}

std::int32_t TcpSocket::write(std::string_view data, std::int32_t length) {
  Impl& d = *d_;
  const Impl::Quiet quiet(d);
  if (!connected()) {
    d.fail(sockerr::notConnected);
    return -1;
  }
  qint64 offered = std::min<qint64>(std::max(length, 0), qint64(data.size()));
  if (offered == 0)
    return 0;
  // With nothing of ours still waiting, the system takes what it can
  // straight away; only the rest is copied into the send buffer. A server
  // sending a test to a class copies every byte once less.
  qint64 direct = 0;
  if (d.connection->bytesToWrite() == 0) {
    const ssize_t sent = ::send(int(d.connection->socketDescriptor()), data.data(),
                                std::size_t(offered), MSG_DONTWAIT | MSG_NOSIGNAL);
    if (sent > 0) {
      direct = sent;
      if (direct == offered)
        return std::int32_t(direct);
      data.remove_prefix(std::size_t(direct));
      offered -= direct;
    }
  }
  if (d.connection->bytesToWrite() >= kSendRoom)
    d.connection->flush();
  // Sending may have found the peer gone: the connection takes nothing more.
  if (!connected())
    return d.lostWhileWriting(direct);
  const qint64 room = kSendRoom - d.connection->bytesToWrite();
  if (room <= 0) {
    d.wantsRoom = true;
    d.fail(sockerr::wouldBlock);
    return std::int32_t(direct);
  }
  if (room < offered)
    d.wantsRoom = true;
  const qint64 written = d.connection->write(data.data(), std::min(offered, room));
  if (written < 0)
    return d.lostWhileWriting(direct);
  d.connection->flush();
  return std::int32_t(direct + written);
}

int TcpSocket::disconnect() {
  Impl& d = *d_;
  if (d.lookupId != -1) {
    QHostInfo::abortHostLookup(d.lookupId);
    d.lookupId = -1;
  }
  if (!d.connection || d.connection->state() == QAbstractSocket::UnconnectedState)
    return d.fail(sockerr::notConnected);
  const Impl::Quiet quiet(d);
  d.closingByUs = true;
  d.connection->flush();
  d.connection->disconnectFromHost();
  return 0;
}

int TcpSocket::close() {
  Impl& d = *d_;
  const Impl::Quiet quiet(d);
  d.dropServer();
  if (d.connection && d.connection->state() != QAbstractSocket::UnconnectedState) {
    d.closingByUs = true;
    d.connection->flush();
    d.connection->disconnectFromHost();
  }
  return 0;
}

void TcpSocket::flush() {}

void TcpSocket::abort() {
  Impl& d = *d_;
  if (d.connection && d.connection->socketDescriptor() != -1) {
    // Closed without lingering: the system resets the connection and forgets
    // it, rather than keep it open until a peer that never reads has read.
    const linger none{1, 0};
    ::setsockopt(int(d.connection->socketDescriptor()), SOL_SOCKET, SO_LINGER, &none, sizeof none);
  }
  d.dropConnection();
}

void TcpSocket::setSendBufferSize(std::int32_t bytes) {
  Impl& d = *d_;
  d.sendBufferSize = std::max(bytes, 0);
  if (d.sendBufferSize > 0 && d.connection && d.connection->socketDescriptor() != -1)
    d.connection->setSocketOption(QAbstractSocket::SendBufferSizeSocketOption, d.sendBufferSize);
}

void TcpSocket::cleanup() {
  Impl& d = *d_;
  if (d.lookupId != -1) {
    QHostInfo::abortHostLookup(d.lookupId);
    d.lookupId = -1;
  }
  if (d.connection && d.connection->state() != QAbstractSocket::ConnectedState) {
    d.closingByUs = true;
    d.connection->abort();
  }
}

} // namespace qz
