#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace qz::test {

// A scripted TCP peer on 127.0.0.1, at a port the system chooses, running on
// its own thread so that code which polls without servicing events can still
// talk to it. It accepts one connection, reads until the request is complete
// (or the other end closes), writes its reply pieces one after another, then
// closes the connection or holds it open until the peer object dies.
class LoopbackPeer {
public:
  struct Script {
    // Says when what has been received is the whole request.
    std::function<bool(const std::string& received)> requestComplete;
    std::vector<std::string> reply;
    // Real time between two reply pieces, so that they arrive apart.
    std::chrono::milliseconds gap{0};
    bool closeAfterReply = true;
  };

  explicit LoopbackPeer(Script script);
  ~LoopbackPeer();
  LoopbackPeer(const LoopbackPeer&) = delete;
  LoopbackPeer& operator=(const LoopbackPeer&) = delete;

  std::uint16_t port() const { return port_; }
  // What the peer received, once it has the whole request or the other end
  // closed (waits at most a few seconds for that).
  std::string received();
  bool accepted() const { return accepted_; }
  // Waits (at most a few seconds) until the peer has written its whole reply
  // or given up: from then on the reply is on its way, so a test's fake
  // clock can let time pass without outrunning the exchange.
  void waitUntilReplied();

  // Complete after exactly n characters.
  static std::function<bool(const std::string&)> bytes(std::size_t n);
  // Complete after an HTTP header and the body its content-length announces.
  static bool httpRequestComplete(const std::string& received);
  // A web server's part: takes the whole HTTP request, answers "200 OK" with
  // the body and its length, and closes.
  static Script httpOk(const std::string& body);

private:
  void run();
  bool sendAll(int fd, const std::string& bytes);

  Script script_;
  int listenFd_ = -1;
  std::uint16_t port_ = 0;
  std::atomic<bool> stop_{false};
  std::atomic<bool> accepted_{false};
  std::mutex mutex_;
  std::condition_variable done_;
  bool requestDone_ = false;
  bool replyDone_ = false;
  std::string received_;
  std::thread thread_;
};

} // namespace qz::test
