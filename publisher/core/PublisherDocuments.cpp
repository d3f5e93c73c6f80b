/*
 * Releases a held question set through the documents' hook and tells whether any served test is
 * live.
 */
#include "publisher/core/PublisherDocuments.h"

namespace qz {

void releaseSet(PublisherDocuments& documents, QuestionSetRef& set) {
  if (!set)
    return;
  // The reference is cleared before the hook runs.
  const QuestionSetRef released = std::move(set);
  set.reset();
  if (documents.beforeRelease)
    documents.beforeRelease(*released);
  disposeQuestionSet(released.get());
}

bool testsAreServed(const PublisherDocuments& documents) {
  return documents.servedTests && documents.servedTests->anyLive();
}

} // namespace qz
