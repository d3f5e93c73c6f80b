#include "publisher/core/PublisherDocuments.h"

#include <algorithm>

namespace qz {

void releaseSet(PublisherDocuments& documents, QuestionSetRef& set) {
  if (!set)
    return;
  const QuestionSetRef released = std::move(set);
  set.reset();
  if (documents.beforeRelease)
    documents.beforeRelease(*released);
  disposeQuestionSet(released.get());
}

bool testsAreServed(const PublisherDocuments& documents) {
  return std::any_of(documents.activeTests.begin(), documents.activeTests.end(),
                     [](const QuestionSetRef& test) { return test != nullptr; });
}

} // namespace qz
