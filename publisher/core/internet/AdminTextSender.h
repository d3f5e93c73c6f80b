#pragma once

#include "server/core/ServerTimers.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace qz {

class Socket;

// Sends an administrator's text to learners' message ports: a fresh
// connection to each address, all at once, the text written raw (no frame,
// no end mark) and the connection closed. Nothing waits: every connection
// runs on its socket's events and one timer of the scheduler gives each the
// wait limit. When the last one has finished, `done` hears whether every
// learner took every byte; an address that refuses, does not answer in time
// or closes early makes it false. A text longer than one write takes is cut
// to what one write takes.
class AdminTextSender {
public:
  using SocketMaker = std::function<std::unique_ptr<Socket>()>;

  AdminTextSender(ServerTimers& timers, SocketMaker makeSocket);
  ~AdminTextSender();
  AdminTextSender(const AdminTextSender&) = delete;
  AdminTextSender& operator=(const AdminTextSender&) = delete;

  // Starts one send. With no addresses `done` hears true at the scheduler's
  // next run (nothing to send, nothing missed).
  void send(const std::vector<std::string>& addresses, int port, const std::string& text,
            std::int64_t limitMs, std::function<void(bool allSent)> done);
  // Sends still running.
  std::size_t running() const { return batches_.size(); }

private:
  struct Batch;
  struct Delivery;
  void finished(const std::shared_ptr<Batch>& batch, Delivery* delivery, bool ok);
  void pump(const std::shared_ptr<Batch>& batch, Delivery& delivery);
  void watch(const std::shared_ptr<Batch>& batch);
  static constexpr std::int64_t kWatchMs = 50;

  ServerTimers& timers_;
  SocketMaker makeSocket_;
  std::vector<std::shared_ptr<Batch>> batches_;
  std::shared_ptr<bool> alive_;
};

} // namespace qz
