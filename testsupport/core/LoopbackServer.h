#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace qz::test {

// A scripted TCP server on 127.0.0.1, at a port the system chooses, on its own
// thread. It takes connections one after another and treats every piece of
// data that arrives as one request, as a server of raw text requests does: the
// responder gives the reply's bytes, or nothing to close the connection.
// Useful for conversations of several requests on one connection.
class LoopbackServer {
public:
  using Responder = std::function<std::optional<std::string>(const std::string& request)>;

  explicit LoopbackServer(Responder responder);
  ~LoopbackServer();
  LoopbackServer(const LoopbackServer&) = delete;
  LoopbackServer& operator=(const LoopbackServer&) = delete;

  std::uint16_t port() const { return port_; }
  // Every request received so far, in order.
  std::vector<std::string> requests() const;
  int connections() const { return connections_; }

private:
  void run();
  void serve(int fd);

  Responder responder_;
  int listenFd_ = -1;
  std::uint16_t port_ = 0;
  std::atomic<bool> stop_{false};
  std::atomic<int> connections_{0};
  mutable std::mutex mutex_;
  std::vector<std::string> requests_;
  std::thread thread_;
};

} // namespace qz::test
