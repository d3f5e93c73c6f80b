#pragma once

#include "platform/core/Problem.h"

#include <string>
#include <vector>

namespace qz {

// One include flag per screen of the loaded set, numbered from 1: an
// included screen goes into the test to be published. All are included after
// a load.
class AliveFlags {
public:
  AliveFlags() = default;
  explicit AliveFlags(int count) { reset(count); }

  // Sizes the flags to `count` screens, every one included.
  void reset(int count);
  int count() const { return int(flags_.size()); }

  // Is screen n included: a number beyond the last flag counts as included,
  // one below 1 names no screen and is not.
  bool isNodeAlive(int n) const;
  // Nothing for a number outside 1..count.
  void set(int n, bool included);
  // Flips screen n; its new flag (false outside 1..count).
  bool toggle(int n);
  void includeAll();
  bool allIncluded() const;

private:
  std::vector<char> flags_;
};

// What "Include All" first tells: that every question is already included
// (nothing to ask), or the question whose Yes includes them all.
Problem includeAllBox(const AliveFlags& flags);

// Does a double-click on a question row flip its flag: only for a question
// set, and not while the question pop-up's tag is set (the double-click then
// belongs to the pop-up's right-button click).
bool togglesOnDoubleClick(const std::string& fileName, const std::string& popupTag);

} // namespace qz
