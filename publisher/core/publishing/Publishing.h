#pragma once

#include "model/core/QuestionSet.h"
#include "platform/core/CommonDialog.h"
#include "platform/core/Problem.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace qz {

class AliveFlags;
class SettingsPanel;
struct PublishConfirmation;

// What the Publish tab holds beside the settings.
struct PublishChoices {
  bool useNames = false;          // "Use the list of names" ticked
  std::vector<std::string> names; // the names list, in its order
};

// What publishing asks of the window along the way. Every step is needed.
struct PublishSteps {
  // Shows a problem (a warning, a question) when it arises; the answer given.
  std::function<Answer(const Problem&)> tell;
  // Shows the publish confirmation; true for OK. Not asked while DontDate
  // says today.
  std::function<bool(const PublishConfirmation&)> confirm;
  // The new test's path (the save dialog); nothing when cancelled.
  std::function<std::optional<std::string>(const QuestionSet& test)> chooseTarget;
};

enum class PublishEnd {
  Published,    // a new published test was written
  NamesSaved,   // a published test's revised names were written into its own file
  NotConfirmed, // the confirmation, the save dialog or the revise question said no
  Failed,       // told through the steps; nothing (further) was saved
  NotRun,       // the Receiver publishes nothing
};

struct PublishResult {
  PublishEnd end = PublishEnd::NotRun;
  std::string path; // the file written
};

// Publishes the loaded set, or saves a loaded published test's revised names.
//
// A question set (see isPublishedTestName) with at least one screen included
// becomes a new published test: a copy with the panel's settings, only the
// included screens and only the resources they place, the names list as its
// names when "Use the list of names" is ticked and no names otherwise (the
// list shows the set's own names when it is loaded), room for 32767
// answerers, and a new published identity (the created part is kept). The
// target must be a new file. With no screen included, emptyTestRefusal is
// told and nothing is asked or written. A published test gets its names replaced by the list and is
// written into its own file with its identity, settings and screens unchanged.
//
// The loaded set is never changed: its file, names, settings, screens and
// resources stay as they were, and its screens still belong to it. After
// Published the window offers the new file's folder as a location. A file
// written is kept as the setting LastGood.
PublishResult publishTest(const QuestionSet& loaded, const AliveFlags& alive,
                          const SettingsPanel& panel, const PublishChoices& choices,
                          const PublishSteps& steps);

// Why a set with every screen excluded is not published: "You haven't
// selected any questions." CR "The test would be empty" (warning icon).
Problem emptyTestRefusal();

// Takes from a copy the screens that are not included and then the resources
// that no remaining screen places. A removal that fails stops that kind of
// removal; its warning is returned and publishing may go on with the rest.
std::vector<Problem> dropExcluded(QuestionSet& copy, const AliveFlags& alive);

// The save dialog for a new published test: the set's name with ".qis" in
// place of ".ego" (see unusedTestName), published tests only.
FileDialogRequest publishDialogRequest(const QuestionSet& test);

// The first of stem ".qis", stem "2.qis", stem "3.qis", ... that names no
// file (nor a link) yet (unusedFileName).
std::string unusedTestName(const std::string& stem);

} // namespace qz
