#pragma once

#include "platform/core/Problem.h"

#include <functional>
#include <memory>

namespace qz {

class QuestionSet;
class ScreenFace;
class ScreenHost;

// Closes the screen form loaded last among those the stage holds (with a
// beep); does nothing when none is open. The windows provide it.
using LastScreenFormCloser = std::function<void()>;

// Configures screen `index` (1-based) of the set: first closes the screen
// form loaded last (at most one), then gives the screen (in the designer's
// world, `host`) its form, attached to it, for the window to show (not
// modally). When the screen has no form: the problem "This node cannot be
// configured," CR "Possibly due to version differences.". A number that
// names no screen of the set (or no set) is error 9.
Result<ScreenFace*> configureNode(QuestionSet* set, int index,
                                  const std::shared_ptr<ScreenHost>& host,
                                  const LastScreenFormCloser& closeLastScreenForm);

// Opens the dialog of resource `index` (1-based) of the set through the
// designer's world (an unknown kind explains that it cannot be configured).
// A number that names no resource (or no set) is error 9.
Outcome configureResource(QuestionSet* set, int index, ScreenHost& host);

// The designer's reference check is not part of this system: it answers that
// every reference holds, with the refusal the window tells.
struct ReferenceCheck {
  bool ok = true;
  Problem refusal;
};
ReferenceCheck checkReferences(const QuestionSet& set);

} // namespace qz
