#pragma once

#include "platform/core/Problem.h"

#include <functional>
#include <optional>

namespace qz {

class LocationList;
struct PublisherDocuments;
struct PublisherSettings;

// "You cannot exit while there" CR "are Internet tests being run."
// (information icon) while any served test runs; nothing otherwise.
std::optional<Problem> exitRefusal(const PublisherDocuments& documents);
// "Really exit?" (Yes/No, question icon).
Problem reallyExitQuestion();

// The first two steps of closing the window: the refusal, told through
// `tell`, keeps it; otherwise the question is asked through `tell` and only
// Yes lets it close. The window passes qz::tell.
bool mayExit(const PublisherDocuments& documents,
             const std::function<Answer(const Problem&)>& tell);

// Releases sourceTest, then loadedSet (each after beforeRelease), and clears
// the include flags.
void releaseAtExit(PublisherDocuments& documents);

// Stores IPFrom, IPTo, IPCare, the locations with their count (stale keys
// removed) and LongStudent.
void storeAtExit(const PublisherSettings& settings, const LocationList& list);

} // namespace qz
