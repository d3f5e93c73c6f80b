#pragma once

#include "model/core/QuestionSet.h"
#include "publisher/core/AnswerSet.h"

#include <cstdint>

#include <functional>
#include <vector>

namespace qz {

// What the Publisher's main window holds for the life of the program.
struct PublisherDocuments {
  QuestionSetRef loadedSet;     // the set or test in the question-set panel; none at start
  std::vector<bool> aliveFlags; // one include flag per screen of loadedSet
  QuestionSetRef sourceTest;    // the test loaded beside an answer file
  // The answer file in the answer panel (its path empty while none is) and
  // its attempts' totals in ascending order, as the last analysis left them.
  AnswerSet answerSet;
  std::vector<std::int32_t> sortedTotals;
  // The tests served over the Internet; an entry that is not empty still runs
  // one. The question server fills it; it is empty until then.
  std::vector<QuestionSetRef> activeTests;
  // Called with a set just before it is released, so that the stage can close
  // if it shows one of that set's screens.
  std::function<void(const QuestionSet&)> beforeRelease;
};

// Releases the set through disposeQuestionSet, after beforeRelease, and
// clears the reference. Nothing happens when it is empty.
void releaseSet(PublisherDocuments& documents, QuestionSetRef& set);

// Does any entry of activeTests still hold a test.
bool testsAreServed(const PublisherDocuments& documents);

} // namespace qz
