/*
 * InputSocket is a socket whose far end delivers a fixed input in pieces, so transport code can be
 * driven by arbitrary bytes without a network. Each recvNext moves up to perPoll characters from
 * input_ into arrived_ and reports how many have arrived so far. read then hands out and removes
 * up to the requested length of those characters. Writes are swallowed, and the address, port and
 * error queries give fixed answers.
 */
#pragma once
// The socket the transport's fuzz targets read from: it hands out the input.
// The clock and the boxes come from testsupport/common.

#include "platform/core/Socket.h"

#include <algorithm>
#include <climits>
#include <cstddef>
#include <string>

namespace qz::fuzz {

class InputSocket final : public Socket {
public:
  // The input arrives perPoll characters at each look at recvNext; once it
  // is all there the other end closes when closeAtEnd is set.
  InputSocket(std::string input, std::size_t perPoll, bool closeAtEnd)
      : input_(std::move(input)), perPoll_(std::max<std::size_t>(perPoll, 1)),
        closeAtEnd_(closeAtEnd) {}

  std::string hostAddress() const override { return "127.0.0.1"; }
  void setHostAddress(const std::string&) override {}
  std::string hostName() const override { return {}; }
  void setHostName(const std::string&) override {}
  int remotePort() const override { return 1; }
  void setRemotePort(int) override {}
  int localPort() const override { return 0; }
  void setLocalPort(int) override {}
  std::string localAddress() const override { return "127.0.0.1"; }
  std::string peerAddress() const override { return "127.0.0.1"; }
  SocketState state() const override {
    return connected() ? SocketState::Connected : SocketState::NotInUse;
  }
  bool listening() const override { return false; }
  // It closes only once every input character has moved to arrived_, so arrived_ may still hold
  // unread characters after it reports closed. Without closeAtEnd it never closes.
  bool connected() const override { return !(closeAtEnd_ && input_.empty()); }
  bool isWritable() const override { return connected(); }
  int lastError() const override { return 0; }
  std::int32_t largestSend() const override { return 4096; }
  std::int32_t mostSockets() const override { return 1; }
  // Arrived characters pile up until read takes them, so the count is cumulative: with 10 input
  // characters, perPoll 4 and no reads, successive calls return 4, 8, 10, 10.
  std::int32_t recvNext() override {
    const std::size_t n = std::min(perPoll_, input_.size());
    arrived_.append(input_, 0, n);
    input_.erase(0, n);
    return std::int32_t(std::min<std::size_t>(arrived_.size(), INT_MAX));
  }
  int connect() override { return 0; }
  int listen() override { return 0; }
  int accept(std::int64_t) override { return 0; }
  int refuse(std::int64_t) override { return 0; }
  // Gives -1 with an empty buffer when nothing has arrived or length is not positive.
  std::int32_t read(std::string& buffer, std::int32_t length) override {
    buffer.clear();
    if (arrived_.empty() || length <= 0)
      return -1;
    const std::size_t n = std::min<std::size_t>(std::size_t(length), arrived_.size());
    buffer = arrived_.substr(0, n);
    arrived_.erase(0, n);
    return std::int32_t(n);
  }
  std::int32_t write(std::string_view, std::int32_t length) override { return length; }
  int disconnect() override { return 0; }
  int close() override { return 0; }
  void flush() override {}
  void cleanup() override {}
  void abort() override {}
  void setSendBufferSize(std::int32_t) override {}

private:
  std::string input_;
  std::string arrived_;
  std::size_t perPoll_;
  bool closeAtEnd_;
};

} // namespace qz::fuzz
