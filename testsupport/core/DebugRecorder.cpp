/*
 * Installs itself as the debug channel for its lifetime, with debug mode on, and restores the
 * previous channel afterwards.
 */
#include "testsupport/core/DebugRecorder.h"

namespace qz::test {

DebugRecorder::DebugRecorder() : previous_(setDebugChannel(this)) {
  startup_.values().debugMode = true;
}

DebugRecorder::~DebugRecorder() { setDebugChannel(previous_); }

// Object lines read "+ Name" on creation and "- Name" on destruction.
void DebugRecorder::obj(const std::string& className, bool created) {
  lines_.push_back((created ? "+ " : "- ") + className);
}

} // namespace qz::test
