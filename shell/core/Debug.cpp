/*
 * Forwards diagnostics to one installed channel, and only in debug mode, and keeps the counter
 * table the debug window shows.
 */
#include "shell/core/Debug.h"

#include "shell/core/Startup.h"

#include <cstdio>

namespace qz {

namespace {
DebugChannel* gChannel = nullptr;
}

// Returns the channel it replaces so a caller can put it back; passing nullptr stops all
// forwarding.
DebugChannel* setDebugChannel(DebugChannel* channel) {
  DebugChannel* previous = gChannel;
  gChannel = channel;
  return previous;
}

void debugSay(const std::string& text) {
  if (startup().debugMode && gChannel)
    gChannel->say(text);
}

void debugObj(const std::string& className, bool created) {
  if (startup().debugMode && gChannel)
    gChannel->obj(className, created);
}

void DebugCounters::count(const std::string& className, bool created) {
  Entry* found = nullptr;
  for (auto& entry : entries_) {
    if (entry.name == className) {
      found = &entry;
      break;
    }
  }
  // A name seen for the first time is appended at zero, so the table keeps first-report order. An
  // empty name lands on the hidden entry 0.
  if (!found) {
    entries_.push_back(Entry{0, className});
    found = &entries_.back();
  }
  found->count = std::int16_t(found->count + (created ? 1 : -1));
}

std::string DebugCounters::text() const {
  std::string result = "Object counts:";
  for (std::size_t i = 1; i < entries_.size(); ++i) {
    char number[16];
    const int count = entries_[i].count;
    // The sign is written separately so that -3 shows as "-03" and 7 as "07".
    std::snprintf(number, sizeof number, count < 0 ? "-%02d" : "%02d", count < 0 ? -count : count);
    result += "\r\n";
    result += number;
    result += " " + entries_[i].name;
  }
  return result;
}

void DebugCounters::clear() { entries_.assign(1, Entry{0, {}}); }

std::string prependDebugLine(const std::string& line, const std::string& previous) {
  return line + "\r\n" + previous.substr(0, 4096);
}

} // namespace qz
