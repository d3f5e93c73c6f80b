#pragma once

#include "platform/core/Error.h"
#include "platform/core/Socket.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace qz::test {

// An in-memory socket. The test decides what arrives and when, what writes
// it takes or refuses, and whether connecting succeeds; everything written is
// kept for reading back. Two linked fakes form a channel: what one writes
// arrives at the other.
class FakeSocket final : public Socket {
public:
  FakeSocket();
  ~FakeSocket() override;

  // --- the world, as the test sets it
  // Characters now waiting to be read (the read event runs when a handler is set).
  void arrive(const std::string& bytes);
  // Characters that arrive perPoll at a time: each look at recvNext lets the
  // next ones in (one byte at a time by default).
  void arriveSlowly(const std::string& bytes, std::size_t perPoll = 1);
  // The other end closes: not connected any more; what has arrived stays readable.
  void closeByPeer();
  // The next count writes take nothing and set lastError to error.
  void refuseWrites(int count, int error = sockerr::wouldBlock);
  // Every write takes at most this many characters.
  void takeAtMost(std::size_t perWrite) { takeAtMost_ = perWrite; }
  // Whether writes are taken; turning it on is the "room to write" event.
  void setWritable(bool writable) {
    const bool room = writable && !writable_;
    writable_ = writable;
    if (room)
      fireWritable();
  }
  // Connect returns this number (0 starts an attempt).
  void setConnectResult(int result) { connectResult_ = result; }
  // An attempt completes after Connected() has been asked this many times;
  // -1: never (it fails, leaving lastError at error).
  void completeConnectAfter(int queries, int error = sockerr::connectionRefused) {
    connectAfter_ = queries;
    connectError_ = error;
  }
  void setConnected(bool connected) { connected_ = connected; }
  void setPeerAddress(std::string address) { peer_ = std::move(address); }
  void setLastError(int error) { lastError_ = error; }
  // The write after the next `after` writes raises this error.
  void raiseOnWrite(int after, Error error) {
    raiseAfter_ = after;
    raise_ = std::move(error);
  }
  // Reads fail with -1 from now on.
  void failReads() { failReads_ = true; }
  // What one writes arrives at the other, both ways.
  static void link(FakeSocket& a, FakeSocket& b);

  // --- what the code did
  const std::string& written() const { return written_; }
  void clearWritten() { written_.clear(); }
  int writeCalls() const { return writeCalls_; }
  int connectCalls() const { return connectCalls_; }
  int disconnectCalls() const { return disconnectCalls_; }
  int flushCalls() const { return flushCalls_; }
  int cleanupCalls() const { return cleanupCalls_; }
  int abortCalls() const { return abortCalls_; }
  std::int32_t sendBufferSize() const { return sendBufferSize_; }
  // The pending connections refused, by id, in order.
  const std::vector<std::int64_t>& refused() const { return refused_; }
  // Characters that have arrived and not been read.
  std::size_t waiting() const { return arrived_.size(); }

  // --- Socket
  std::string hostAddress() const override { return hostAddress_; }
  void setHostAddress(const std::string& address) override;
  std::string hostName() const override { return hostName_; }
  void setHostName(const std::string& name) override;
  int remotePort() const override { return remotePort_; }
  void setRemotePort(int port) override { remotePort_ = port; }
  int localPort() const override { return localPort_; }
  void setLocalPort(int port) override { localPort_ = port; }
  std::string localAddress() const override { return "127.0.0.1"; }
  std::string peerAddress() const override { return peer_; }
  SocketState state() const override;
  bool listening() const override { return listening_; }
  bool connected() const override;
  bool isWritable() const override { return connected_ && writable_; }
  int lastError() const override { return lastError_; }
  std::int32_t largestSend() const override { return 8192; }
  std::int32_t mostSockets() const override { return 1024; }
  std::int32_t recvNext() override;
  int connect() override;
  int listen() override;
  int accept(std::int64_t id) override;
  int refuse(std::int64_t id) override;
  std::int32_t read(std::string& buffer, std::int32_t length) override;
  std::int32_t write(std::string_view data, std::int32_t length) override;
  int disconnect() override;
  int close() override;
  void flush() override { ++flushCalls_; }
  void cleanup() override;
  void abort() override;
  void setSendBufferSize(std::int32_t bytes) override { sendBufferSize_ = bytes; }

private:
  std::string hostAddress_;
  std::string hostName_;
  int remotePort_ = 0;
  int localPort_ = 0;
  std::string peer_ = "127.0.0.1";
  bool connected_ = true;
  bool connecting_ = false;
  bool listening_ = false;
  bool writable_ = true;
  bool failReads_ = false;
  int lastError_ = 0;
  int connectResult_ = 0;
  int connectAfter_ = 0;
  int connectError_ = sockerr::connectionRefused;
  mutable int connectQueries_ = 0;
  int refusals_ = 0;
  int raiseAfter_ = 0;
  std::optional<Error> raise_;
  int refusalError_ = sockerr::wouldBlock;
  std::size_t takeAtMost_ = SIZE_MAX;
  std::string arrived_;
  std::string slow_;
  std::size_t perPoll_ = 1;
  std::string written_;
  int writeCalls_ = 0;
  int connectCalls_ = 0;
  int disconnectCalls_ = 0;
  int flushCalls_ = 0;
  int cleanupCalls_ = 0;
  int abortCalls_ = 0;
  std::int32_t sendBufferSize_ = 0;
  FakeSocket* peerSocket_ = nullptr;
  std::vector<std::int64_t> refused_;
};

} // namespace qz::test
