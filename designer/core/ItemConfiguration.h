#pragma once

#include "platform/core/Problem.h"

#include <functional>

namespace qz {

class QuestionSet;
class ScreenFace;

// Closes the screen form loaded last among those the stage holds (with a
// beep); does nothing when none is open. The windows provide it.
using LastScreenFormCloser = std::function<void()>;

// Configures screen `index` (1-based) of the current set: first closes the
// screen form loaded last (at most one), then gives the screen's form,
// attached to it, for the window to show (not modally). When the screen has
// no form: the problem "This node cannot be configured," CR "Possibly due to
// version differences.". A number that names no screen of the current set
// (or no current set) is error 9.
Result<ScreenFace*> configureNode(int index, const LastScreenFormCloser& closeLastScreenForm);

// Opens the dialog of resource `index` (1-based) of the current set (an
// unknown kind explains that it cannot be configured). A number that names no
// resource is error 9.
Outcome configureResource(int index);

// The designer's reference check is not part of this system: it answers that
// every reference holds, with the refusal the window tells.
struct ReferenceCheck {
  bool ok = true;
  Problem refusal;
};
ReferenceCheck checkReferences(const QuestionSet& set);

} // namespace qz
