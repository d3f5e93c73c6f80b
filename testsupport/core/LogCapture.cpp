/*
 * Sets the log path and level in the scope's values to a file in the temporary directory. text()
 * reads that file back with each line's leading time removed.
 */
#include "testsupport/core/LogCapture.h"

#include <cstdint>

namespace qz::test {

LogCapture::LogCapture(int level) {
  startup_.values().logPath = dir_.file("run.log");
  startup_.values().logLevel = std::int16_t(level);
}

LogCapture::~LogCapture() = default;

std::string LogCapture::text() const {
  const std::string all = readFileBytes(dir_.file("run.log"));
  std::string lines;
  std::size_t start = 0;
  // Only pieces ended by CR LF count as lines, so a trailing piece without one is left out.
  for (std::size_t end; (end = all.find("\r\n", start)) != std::string::npos; start = end + 2) {
    const std::string line = all.substr(start, end - start); // "hh:mm:ss text"
    const std::size_t blank = line.find(' ');
    // Drops everything up to and including the first blank, so "12:00:01 started" becomes
    // "started". A line with no blank is kept whole.
    lines += (blank == std::string::npos ? line : line.substr(blank + 1)) + "\r\n";
  }
  return lines;
}

bool LogCapture::contains(const std::string& line) const {
  // The search includes the line ending, so text that is only the start of a longer line does not
  // match.
  return text().find(line + "\r\n") != std::string::npos;
}

} // namespace qz::test
