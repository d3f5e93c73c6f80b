#pragma once

#include "platform/core/Problem.h"

#include <functional>
#include <optional>

namespace qz {

// What the answer to an ask did: whether the step goes on (leaves, tries
// again) and a problem that arose doing so, told after the answer.
struct AskOutcome {
  bool goesOn = false;
  std::optional<Problem> problem;
};

// A question core code needs answered and may not put itself (core reports,
// the edge asks): the box with its exact text and choices, and what each
// answer does. The edge puts the box to the person and hands the answer to
// answered, which acts on it.
struct Ask {
  Problem box;
  std::function<AskOutcome(Answer)> answered;
};

// The edge's side, handed to the core part that may need to ask: puts the
// ask and acts on the answer; true when the step goes on.
using Asker = std::function<bool(const Ask&)>;

// Puts the ask's box through the message service, acts on the answer and
// tells the problem that follows, if any; true when the step goes on. Only
// the edge calls it.
bool askThenAct(const Ask& ask);

} // namespace qz
