#pragma once

#include "testsupport/core/StartupScope.h"
#include "testsupport/core/TempDir.h"

#include <string>

namespace qz::test {

// While it lives, the log goes to a file of its own at the given level.
class LogCapture {
public:
  explicit LogCapture(int level = 4);
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  // The log's lines without their times, each ending in CR LF.
  std::string text() const;
  bool contains(const std::string& line) const;

private:
  TempDir dir_;
  StartupScope startup_;
};

} // namespace qz::test
