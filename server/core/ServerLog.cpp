/*
 * Builds the text of one log box newest line first. Each line is stamped with a time of day, made
 * log-safe and put in front of at most kKeep characters of the older text. Every change sets a
 * flag that takeChanged reports once, which is how a window decides whether to repaint.
 */
#include "server/core/ServerLog.h"

#include "platform/core/Clock.h"

namespace qz {

std::string logSafeText(std::string_view text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string safe;
  safe.reserve(text.size());
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 32 || byte == 127) {
      safe += "\\x";
      // For example, ESC (27) gives 27 >> 4 = 1 and 27 & 15 = 11, so it is shown as "\x1B".
      safe += kHex[byte >> 4];
      safe += kHex[byte & 15];
    } else {
      safe += c;
    }
  }
  return safe;
}

void LogBoxText::say(std::string_view text) { sayAt(clock().now().timeOfDay(), text); }

void LogBoxText::sayAt(std::string_view timeOfDay, std::string_view text) {
  std::string line(timeOfDay);
  line += ' ';
  line += logSafeText(text);
  line += "\r\n";
  // Copies at most 4096 characters of the old text, cutting at that count even in the middle of a
  // line; shorter old text is kept whole.
  line.append(text_, 0, kKeep);
  text_ = std::move(line);
  changed_ = true;
}

void LogBoxText::prepend(std::string_view text) {
  text_.insert(0, text);
  changed_ = true;
}

void LogBoxText::clear() {
  text_.clear();
  changed_ = true;
}

bool LogBoxText::takeChanged() {
  const bool was = changed_;
  changed_ = false;
  return was;
}

} // namespace qz
