#pragma once

#include <string>

namespace qz {

// The one rule for what the Publisher treats as a published test: a file
// whose name does not end in ".ego" (any case). The panel's caption, its lock,
// its check boxes, the tab refusal, the grid's double-click and the choice
// between Publish and Save all follow it, so a set named "x.txt" is handled
// the same way everywhere.
bool isPublishedTestName(const std::string& fileName);

} // namespace qz
