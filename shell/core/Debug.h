#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace qz {

// The debug window as the rest of the program sees it: diagnostic lines and
// live object counts. The widget layer installs the window.
class DebugChannel {
public:
  virtual ~DebugChannel() = default;
  virtual void say(const std::string& text) = 0;
  virtual void obj(const std::string& className, bool created) = 0;
};
DebugChannel* setDebugChannel(DebugChannel* channel);

// Report to the debug window only in debug mode; otherwise nothing happens.
void debugSay(const std::string& text);
void debugObj(const std::string& className, bool created);

// The debug window's counter table: entry 0 is never shown; names keep the
// order in which they were first reported.
class DebugCounters {
public:
  void count(const std::string& className, bool created);
  // "Object counts:" then, per entry, CR LF, the count with at least two
  // digits, a blank and the name.
  std::string text() const;
  void clear();

private:
  struct Entry {
    std::int16_t count;
    std::string name;
  };
  std::vector<Entry> entries_{Entry{0, {}}};
};

// The "Each" tab's text after adding a line: the line, CR LF, and the first
// 4096 characters of what it held before.
std::string prependDebugLine(const std::string& line, const std::string& previous);

} // namespace qz
