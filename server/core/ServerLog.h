#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace qz {

// Where the question server tells what it does. Level 0 is the problems box
// (problems, refusals, answers and what the server told each peer), level 1
// the traffic box (connections and traffic).
enum class ServerLogLevel { Problems = 0, Traffic = 1 };

// The grid of server sockets: a row per socket number, and these columns.
namespace servergrid {
inline constexpr int number = 0; // the socket's number
inline constexpr int status = 1; // the latest status text
inline constexpr int state = 2;  // the socket's state number, refreshed by its window
} // namespace servergrid

// What a diagnostics window implements to hear the server. The server calls
// it only while one is installed (ServerLog::setSink); it never waits for it.
// Texts may hold any byte (a test code holds NULs): a window shows them
// through logSafeText.
class ServerLogSink {
public:
  virtual ~ServerLogSink() = default;
  // One line of the log, without its time (LogBoxText adds it).
  virtual void tcpTextSay(std::string_view text, ServerLogLevel level) = 0;
  // One cell of the socket grid. A row or column the window does not have is
  // ignored, never an error.
  virtual void tcpGridSay(int row, int column, std::string_view text) = 0;
  // The grid needs rows 0 to rows - 1 (a new socket number); a grid never
  // shrinks.
  virtual void tcpGridRows(int rows) { (void)rows; }
};

// The server's outlet: says nothing while no sink is installed (no window
// shown), so a quiet server costs nothing.
class ServerLog {
public:
  void setSink(ServerLogSink* sink) { sink_ = sink; }
  ServerLogSink* sink() const { return sink_; }
  bool listening() const { return sink_ != nullptr; }

  void tcpTextSay(std::string_view text, ServerLogLevel level) const {
    if (sink_)
      sink_->tcpTextSay(text, level);
  }
  void tcpGridSay(int row, int column, std::string_view text) const {
    if (sink_)
      sink_->tcpGridSay(row, column, text);
  }
  void tcpGridRows(int rows) const {
    if (sink_)
      sink_->tcpGridRows(rows);
  }

  // A reply that could not be written, or a request whose handling failed,
  // is signalled by a beep as well as logged, window shown or not. The
  // program installs the beep; without one it is silent.
  void setBeeper(std::function<void()> beeper) { beeper_ = std::move(beeper); }
  void beep() const {
    if (beeper_)
      beeper_();
  }

private:
  ServerLogSink* sink_ = nullptr;
  std::function<void()> beeper_;
};

// A text as a log shows it: every byte below 32 and 127 become "\xNN" (two
// capital hexadecimal digits), so a NUL neither ends nor hides a line.
std::string logSafeText(std::string_view text);

// The text of one log box: each new line ("hh:nn:ss", a blank, the text made
// log-safe, CRLF) goes in front of the first 4096 characters of the old text;
// the rest of the old text is dropped. A window repaints the box from text()
// at most every kRepaintMs, and only when something changed since it last did.
class LogBoxText {
public:
  static constexpr std::size_t kKeep = 4096;
  static constexpr std::int64_t kRepaintMs = 100;

  // Adds a line stamped with the clock's time of day.
  void say(std::string_view text);
  // Adds a line stamped with the given "hh:nn:ss".
  void sayAt(std::string_view timeOfDay, std::string_view text);
  // Puts a text in front as it is (the "Facts" button's line).
  void prepend(std::string_view text);
  void clear();

  const std::string& text() const { return text_; }
  // True once after each change: whether the box needs repainting.
  bool takeChanged();

private:
  std::string text_;
  bool changed_ = false;
};

} // namespace qz
