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
// system cannot take at once waits in a bounded send buffer, and IsWritable
// is false while that is full. Reading the waiting count looks at the system
// without running the event loop, so a reader that polls sees data arrive;
// the read event for data found that way comes when events next run.
class TcpSocket final : public Socket {
public:
  TcpSocket();
  ~TcpSocket() override;

  std::string HostAddress() const override;
  void setHostAddress(const std::string& address) override;
  std::string HostName() const override;
  void setHostName(const std::string& name) override;
  int RemotePort() const override;
  void setRemotePort(int port) override;
  int LocalPort() const override;
  void setLocalPort(int port) override;

  std::string LocalAddress() const override;
  std::string PeerAddress() const override;
  SocketState State() const override;
  bool Listening() const override;
  bool Connected() const override;
  bool IsWritable() const override;
  int LastError() const override;
  std::int32_t LargestSend() const override;
  std::int32_t MostSockets() const override;
  std::int32_t RecvNext() override;

  int Connect() override;
  int Listen() override;
  int Accept(std::int64_t id) override;
  std::int32_t Read(std::string& buffer, std::int32_t length) override;
  std::int32_t Write(std::string_view data, std::int32_t length) override;
  int Disconnect() override;
  int Close() override;
  // Characters already handed to the system go out regardless; nothing else
  // is held back, so there is nothing to discard.
  void Flush() override;
  void Cleanup() override;

  // How many characters the send buffer holds before writes are refused.
  static constexpr std::int32_t kSendRoom = 64 * 1024;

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
