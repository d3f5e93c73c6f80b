#pragma once

#include "platform/core/Role.h"

#include <functional>
#include <string>

namespace qz {

// A connection that carries one framed message per value, as records travel
// between the question server and the learner's program. The transport
// decides what sending and reading mean (framing, waiting, retries); the model
// only sees whole messages and whether each one got through.
//
// A channel belongs to one program's side: the Publisher's sends records, the
// Receiver's reads them, and each refuses the other's records.
//
// Wiring to the socket transport (net/core/MdlIP.h) in the learner's program,
// which tells the learner each problem:
//   MessageChannel channel(Role::Receiver,
//       [&](const std::string& t) { return tell(ipWrite(socket, t, learnerWaits())); },
//       [&](std::string& t) { return tell(ipRead(socket, t, learnerWaits())); });
class MessageChannel {
public:
  using Writer = std::function<bool(const std::string& text)>;
  using Reader = std::function<bool(std::string& text)>;
  // The sender's diagnostics log as the records see it while they are sent:
  // level 0 for problems, 1 for connections and traffic. Only the question
  // server gives one; without it the lines go nowhere.
  using TrafficLog = std::function<void(const std::string& text, int level)>;

  MessageChannel(Role side, Writer writer, Reader reader, TrafficLog trafficLog = {})
      : side_(side), writer_(std::move(writer)), reader_(std::move(reader)),
        trafficLog_(std::move(trafficLog)) {}

  Role side() const { return side_; }

  // A line for the sender's log, if it keeps one.
  void logTraffic(const std::string& text, int level) const {
    if (trafficLog_)
      trafficLog_(text, level);
  }

  // True when the whole message was sent.
  bool send(const std::string& text) { return writer_ && writer_(text); }
  // True when a message came; `text` is then its content (else emptied).
  bool receive(std::string& text) {
    text.clear();
    return reader_ && reader_(text);
  }

private:
  Role side_;
  Writer writer_;
  Reader reader_;
  TrafficLog trafficLog_;
};

} // namespace qz
