/*
 * Carries out the Publisher window's exit steps: the refusal while served tests run, the Really
 * exit question, the release of held sets, and storing the settings and locations.
 */
#include "publisher/core/PublisherExit.h"

#include "publisher/core/PublisherDocuments.h"
#include "publisher/core/PublisherSettings.h"

namespace qz {

std::optional<Problem> exitRefusal(const PublisherDocuments& documents) {
  if (!testsAreServed(documents))
    return std::nullopt;
  return problem("You cannot exit while there\rare Internet tests being run.", Buttons::Ok,
                 Icon::Information);
}

Problem reallyExitQuestion() { return problem("Really exit?", Buttons::YesNo, Icon::Question); }

bool mayExit(const PublisherDocuments& documents,
             const std::function<Answer(const Problem&)>& tell) {
  if (const auto refusal = exitRefusal(documents)) {
    // The refusal's answer is ignored and the question is not asked.
    tell(*refusal);
    return false;
  }
  return tell(reallyExitQuestion()) == Answer::Yes;
}

void releaseAtExit(PublisherDocuments& documents) {
  // The answer panel's test goes before the question panel's set, each through beforeRelease.
  releaseSet(documents, documents.sourceTest);
  releaseSet(documents, documents.loadedSet);
  documents.aliveFlags.clear();
}

void storeAtExit(const PublisherSettings& settings, const LocationList& list) {
  storePublisherSettings(settings);
  storeLocations(list);
}

} // namespace qz
