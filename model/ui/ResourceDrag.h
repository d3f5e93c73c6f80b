#pragma once

namespace qz {

// A resource dragged from the designer's resource list carries its jUID
// under this type, so that a screen form it is dropped on can take it.
inline constexpr const char* kResourceDragType = "application/x-quenza-resource";

} // namespace qz
