/*
 * Each send becomes a Batch that owns one Delivery per address and stays in batches_ until its
 * last delivery ends. Socket events drive pump, which writes the text up to one write's size. A
 * deadline timer ends every delivery still open when the limit passes, and the polling in watch
 * ends those that failed without an event. All of these paths end in finished, which counts each
 * delivery off once and reports the batch through the timers. Handlers and timers hold a weak
 * pointer to alive_, so none of them acts once the sender is destroyed.
 */
#include "publisher/core/internet/AdminTextSender.h"

#include "platform/core/Socket.h"
#include "shell/core/Log.h"

#include <algorithm>

namespace qz {

// over is set once, by finished, which also moves the socket out; a null socket therefore also
// means the delivery has ended.
struct AdminTextSender::Delivery {
  std::unique_ptr<Socket> socket;
  std::string address;
  std::size_t written = 0;
  bool over = false;
};

// open counts the deliveries not yet finished. deadline is 0 whenever no limit timer is pending,
// and finished checks that before cancelling.
struct AdminTextSender::Batch {
  std::string text;
  std::vector<std::unique_ptr<Delivery>> deliveries;
  std::size_t open = 0;
  bool allSent = true;
  std::int64_t limitMs = 0;
  ServerTimers::Id deadline = 0;
  std::function<void(bool)> done;
};

AdminTextSender::AdminTextSender(ServerTimers& timers, SocketMaker makeSocket)
    : timers_(timers), makeSocket_(std::move(makeSocket)), alive_(std::make_shared<bool>(true)) {}

// Finished deliveries have already handed their socket to a linger timer, hence the null check.
// Each socket still held loses its handlers before it closes, so no event reaches this object
// afterwards.
AdminTextSender::~AdminTextSender() {
  *alive_ = false;
  for (const auto& batch : batches_) {
    timers_.cancel(batch->deadline);
    for (const auto& delivery : batch->deliveries) {
      if (!delivery->socket)
        continue;
      Socket& socket = *delivery->socket;
      socket.onConnect = {};
      socket.onDisconnect = {};
      socket.onWritable = {};
      socket.onRead = {};
      socket.close();
    }
  }
}

void AdminTextSender::send(const std::vector<std::string>& addresses, int port,
                           const std::string& text, std::int64_t limitMs,
                           std::function<void(bool)> done) {
  auto batch = std::make_shared<Batch>();
  batch->text = text;
  batch->done = std::move(done);
  batch->limitMs = limitMs;
  batches_.push_back(batch);
  std::weak_ptr<bool> alive = alive_;
  for (const std::string& address : addresses) {
    auto delivery = std::make_unique<Delivery>();
    delivery->socket = makeSocket_();
    delivery->address = address;
    batch->deliveries.push_back(std::move(delivery));
  }
  batch->open = batch->deliveries.size();
  for (const auto& owned : batch->deliveries) {
    Delivery& delivery = *owned;
    Socket& socket = *delivery.socket;
    // The handlers hold the Delivery by reference. This stays valid because the deliveries vector
    // is not changed after the loop above and the captured batch owns it.
    socket.onConnect = [this, alive, batch, &delivery] {
      if (!alive.expired())
        pump(batch, delivery);
    };
    socket.onWritable = socket.onConnect;
    socket.onRead = [&socket](std::int32_t length) {
      // A learner sends nothing back on a message connection; what comes is dropped.
      std::string ignored;
      socket.read(ignored, length);
    };
    socket.onDisconnect = [this, alive, batch, &delivery] {
      if (!alive.expired())
        finished(batch, &delivery, false);
    };
    socket.setHostAddress(delivery.address);
    socket.setRemotePort(port);
    // A refusal ends the delivery at once. If every address refuses, the batch completes inside
    // this loop.
    if (const int refused = socket.connect(); refused != 0) {
      writeLog("Message to " + delivery.address + " not sent (" + std::to_string(refused) + ")", 2);
      finished(batch, &delivery, false);
    }
  }
  watch(batch);
  // With no addresses the timer fires at once and, having nothing to count down, finishes the
  // batch itself as a success.
  batch->deadline = timers_.after(batch->deliveries.empty() ? 0 : limitMs, [this, alive, batch] {
    if (alive.expired())
      return;
    // This is cleared first so that finished does not cancel the timer that is running now.
    batch->deadline = 0;
    for (const auto& delivery : batch->deliveries)
      if (!delivery->over)
        finished(batch, delivery.get(), false);
    if (batch->deliveries.empty())
      finished(batch, nullptr, true);
  });
}

void AdminTextSender::watch(const std::shared_ptr<Batch>& batch) {
  // A refused or failed connection ends without an event of its own: the
  // socket is seen back at rest with the reason in lastError.
  std::weak_ptr<bool> alive = alive_;
  std::weak_ptr<Batch> weak = batch;
  // The poll repeats every kWatchMs. Holding the batch only weakly means a completed batch is not
  // kept alive by its poll.
  timers_.after(kWatchMs, [this, alive, weak] {
    const std::shared_ptr<Batch> batch = weak.lock();
    if (alive.expired() || !batch || batch->open == 0)
      return;
    for (const auto& delivery : batch->deliveries) {
      if (delivery->over || !delivery->socket)
        continue;
      const Socket& socket = *delivery->socket;
      if (socket.state() == SocketState::NotInUse && socket.lastError() != 0)
        finished(batch, delivery.get(), false);
    }
    if (batch->open != 0)
      watch(batch);
  });
}

void AdminTextSender::pump(const std::shared_ptr<Batch>& batch, Delivery& delivery) {
  if (delivery.over || !delivery.socket)
    return;
  Socket& socket = *delivery.socket;
  if (!socket.connected())
    return;
  // As much of the text as one write takes.
  const std::size_t size =
      std::min(batch->text.size(), std::size_t(std::max<std::int32_t>(socket.largestSend(), 1)));
  while (delivery.written < size) {
    const std::string_view rest =
        std::string_view(batch->text).substr(delivery.written, size - delivery.written);
    const std::int32_t took = socket.write(rest, std::int32_t(rest.size()));
    if (took <= 0)
      return; // the room-to-write event carries on
    delivery.written += std::size_t(took);
  }
  finished(batch, &delivery, true);
}

void AdminTextSender::finished(const std::shared_ptr<Batch>& batch, Delivery* delivery, bool ok) {
  if (delivery) {
    // A second finish for the same delivery stops here, such as the disconnect event after a
    // successful close or the deadline. This way open drops once per delivery.
    if (delivery->over)
      return;
    delivery->over = true;
    // The socket is shared so the linger timer can own it. The delivery's null socket then tells
    // pump, watch and the destructor to leave it alone.
    std::shared_ptr<Socket> socket(std::move(delivery->socket));
    std::int64_t lingerMs = 0;
    if (ok) {
      // Closed after the last byte was taken: the system sends what it holds
      // before the end, so the socket lingers for the wait limit.
      socket->disconnect();
      lingerMs = batch->limitMs;
    } else {
      writeLog("Message to " + delivery->address + " incomplete", 2);
      socket->cleanup();
      socket->close();
    }
    // This may run inside one of the socket's own handlers, which must not
    // be destroyed while they run: the socket and its handlers go later.
    timers_.after(lingerMs, [socket] {
      socket->onConnect = {};
      socket->onWritable = {};
      socket->onDisconnect = {};
      socket->onRead = {};
    });
    // One failed delivery makes the whole batch report false.
    batch->allSent = batch->allSent && ok;
    --batch->open;
    if (batch->open != 0)
      return;
  }
  if (batch->deadline != 0) {
    timers_.cancel(batch->deadline);
    batch->deadline = 0;
  }
  // A batch already gone from batches_ has reported before, so done is called at most once.
  const auto it = std::find(batches_.begin(), batches_.end(), batch);
  if (it == batches_.end())
    return;
  batches_.erase(it);
  std::weak_ptr<bool> alive = alive_;
  // done runs from the scheduler, not here, so the caller never hears it from inside a socket
  // handler or from within send.
  timers_.after(0, [batch, alive] {
    if (!alive.expired() && batch->done)
      batch->done(batch->allSent);
  });
}

} // namespace qz
