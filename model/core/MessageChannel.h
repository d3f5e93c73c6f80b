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

  MessageChannel(Role side, Writer writer, Reader reader)
      : side_(side), writer_(std::move(writer)), reader_(std::move(reader)) {}

  Role side() const { return side_; }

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
};

} // namespace qz
