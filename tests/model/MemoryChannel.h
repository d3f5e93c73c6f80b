#pragma once

#include "model/core/MessageChannel.h"

#include <deque>
#include <string>
#include <vector>

namespace qz::test {

// Messages held in memory: what is sent is recorded (and can be read back in
// order); a send or read past the set limits fails as a broken connection would.
class MemoryChannel {
public:
  std::vector<std::string> sent;
  std::deque<std::string> incoming;
  int sendsLeft = -1; // -1: no limit
  // The sender's log the channels carry (none by default).
  MessageChannel::TrafficLog trafficLog;

  // A channel of the given program's side (by default the side of the
  // program the test plays).
  MessageChannel channel(Role side = role()) {
    return MessageChannel(
        side,
        [this](const std::string& text) {
          if (sendsLeft == 0)
            return false;
          if (sendsLeft > 0)
            --sendsLeft;
          sent.push_back(text);
          return true;
        },
        [this](std::string& text) {
          if (incoming.empty())
            return false;
          text = incoming.front();
          incoming.pop_front();
          return true;
        },
        trafficLog);
  }
  // What was sent becomes what is read next.
  void loopBack() {
    incoming.insert(incoming.end(), sent.begin(), sent.end());
    sent.clear();
  }
};

} // namespace qz::test
