#include "testsupport/core/DebugRecorder.h"

#include "shell/core/Startup.h"

namespace qz::test {

DebugRecorder::DebugRecorder()
    : previous_(setDebugChannel(this)), previousMode_(startup().DebugMode) {
  startup().DebugMode = true;
}

DebugRecorder::~DebugRecorder() {
  setDebugChannel(previous_);
  startup().DebugMode = previousMode_;
}

void DebugRecorder::obj(const std::string& className, bool created) {
  lines_.push_back((created ? "+ " : "- ") + className);
}

} // namespace qz::test
