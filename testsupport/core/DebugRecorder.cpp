#include "testsupport/core/DebugRecorder.h"

#include "shell/core/Startup.h"

namespace qz::test {

DebugRecorder::DebugRecorder()
    : previous_(setDebugChannel(this)), previousMode_(startup().debugMode) {
  startup().debugMode = true;
}

DebugRecorder::~DebugRecorder() {
  setDebugChannel(previous_);
  startup().debugMode = previousMode_;
}

void DebugRecorder::obj(const std::string& className, bool created) {
  lines_.push_back((created ? "+ " : "- ") + className);
}

} // namespace qz::test
