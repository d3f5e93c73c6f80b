#pragma once

#include "model/core/QuestionSet.h"
#include "publisher/core/analysis/AnswerAnalysis.h"
#include "publisher/core/analysis/AnswerSet.h"
#include "server/core/ActiveTests.h"

#include <cstdint>

#include <functional>
#include <vector>

namespace qz {

// What the Publisher's main window holds for the life of the program.
struct PublisherDocuments {
  QuestionSetRef loadedSet;     // the set or test in the question-set panel; none at start
  std::vector<bool> aliveFlags; // one include flag per screen of loadedSet
  QuestionSetRef sourceTest;    // the test loaded beside an answer file
  // The tests served over the Internet (Internet mode), live or ended: the
  // question service's table; none while there is no service.
  const ActiveTests* servedTests = nullptr;
  // The answer file in the answer panel (its path empty while none is) and
  // its statistics (its attempts' totals in ascending order and the texts of
  // the Whole Test tab), as the last analysis left them.
  AnswerSet answerSet;
  AnswerStatistics answerStatistics;
  // Called with a set just before it is released, so that the stage can close
  // if it shows one of that set's screens.
  std::function<void(const QuestionSet&)> beforeRelease;
};

// Releases the set through disposeQuestionSet, after beforeRelease, and
// clears the reference. Nothing happens when it is empty.
void releaseSet(PublisherDocuments& documents, QuestionSetRef& set);

// Does any entry of servedTests still hold a live test.
bool testsAreServed(const PublisherDocuments& documents);

} // namespace qz
