#pragma once

#include "platform/core/Socket.h"

#include <QAbstractSocket>

#include <cstdint>
#include <memory>
#include <string>

class QTcpServer;
class QTcpSocket;

namespace qz {

// The socket on Qt's TCP classes, IPv4 only. Writes never block: what the
// system cannot take at once waits in a bounded send buffer, and isWritable
// is false while that is full. Reading the waiting count looks at the system
// without running the event loop, so a reader that polls sees data arrive;
// the read event for data found that way comes when events next run.
class TcpSocket final : public Socket {
public:
  TcpSocket();
  ~TcpSocket() override;

  std::string hostAddress() const override;
  void setHostAddress(const std::string& address) override;
  std::string hostName() const override;
  void setHostName(const std::string& name) override;
  int remotePort() const override;
  void setRemotePort(int port) override;
  int localPort() const override;
  void setLocalPort(int port) override;

  std::string localAddress() const override;
  std::string peerAddress() const override;
  SocketState state() const override;
  bool listening() const override;
  bool connected() const override;
  bool isWritable() const override;
  int lastError() const override;
  std::int32_t largestSend() const override;
  std::int32_t mostSockets() const override;
  std::int32_t recvNext() override;

  int connect() override;
  int listen() override;
  int accept(std::int64_t id) override;
  int refuse(std::int64_t id) override;
  std::int32_t read(std::string& buffer, std::int32_t length) override;
  std::int32_t write(std::string_view data, std::int32_t length) override;
  int disconnect() override;
  int close() override;
  // Characters already handed to the system go out regardless; nothing else
  // is held back, so there is nothing to discard.
  void flush() override;
  void cleanup() override;
  void abort() override;
  void setSendBufferSize(std::int32_t bytes) override;

  // How many characters the send buffer holds before writes are refused.
  static constexpr std::int32_t kSendRoom = 64 * 1024;
  // How many connections may wait to be taken while the program is busy: a
  // class connecting at once (the system may hold fewer).
  static constexpr int kListenBacklog = 1024;

private:
  struct Impl;
  std::unique_ptr<Impl> d_;
};

// This computer's dotted address: the first IPv4 address of a network
// interface that is up and not the loopback, else 127.0.0.1.
std::string thisComputerAddress();
// Fixes the answer of thisComputerAddress (for tests); empty restores it.
void setThisComputerAddress(const std::string& address);

// The number a socket error of Qt's is reported as (see sockerr).
int socketErrorNumber(QAbstractSocket::SocketError error);

} // namespace qz
