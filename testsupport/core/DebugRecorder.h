#pragma once

#include "shell/core/Debug.h"
#include "testsupport/core/StartupScope.h"

#include <string>
#include <vector>

namespace qz::test {

// Stands in for the debug window while it lives, with debug mode on, and
// keeps every line said to it.
class DebugRecorder final : public DebugChannel {
public:
  DebugRecorder();
  ~DebugRecorder() override;
  DebugRecorder(const DebugRecorder&) = delete;
  DebugRecorder& operator=(const DebugRecorder&) = delete;

  const std::vector<std::string>& lines() const { return lines_; }
  void clear() { lines_.clear(); }

  void say(const std::string& text) override { lines_.push_back(text); }
  void obj(const std::string& className, bool created) override;

private:
  std::vector<std::string> lines_;
  StartupScope startup_;
  DebugChannel* previous_;
};

} // namespace qz::test
