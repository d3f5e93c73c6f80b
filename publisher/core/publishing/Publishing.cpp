/*
 * Publishes a loaded question set as a new test file, or writes a published test's revised names
 * back into that test's own file, always working on a clone so the loaded set is left as it was.
 * publishTest picks the path by the clone's file name. publishNew reads the panel's settings in,
 * drops what is excluded, confirms, sets the names and the answerer room, then asks for a new
 * target. reviseNames asks once and saves in place. Every message and question goes through the
 * PublishSteps callbacks.
 */
#include "publisher/core/publishing/Publishing.h"

#include "model/core/FileNames.h"
#include "model/core/QuestionFileCodec.h"
#include "model/core/QuestionFileSaveShown.h"
#include "platform/core/Error.h"
#include "platform/core/Role.h"
#include "publisher/core/UnusedName.h"
#include "publisher/core/publishing/AliveFlags.h"
#include "publisher/core/publishing/DontDate.h"
#include "publisher/core/publishing/PublishConfirmation.h"
#include "publisher/core/publishing/PublishedTestName.h"
#include "publisher/core/publishing/SettingsPanel.h"
#include "shell/core/TextUtils.h"

#include <filesystem>

namespace qz {

namespace {

// Every new published test gets this room for answerers, the largest value an int16 holds.
constexpr std::int16_t kPublishedAnswerers = 32767;

bool isFile(const std::string& path) {
  std::error_code ec;
  // symlink_status looks at a link itself, so a link whose target is gone still counts as taken;
  // the error_code form gives false on failure instead of throwing.
  return std::filesystem::exists(std::filesystem::symlink_status(path, ec));
}

// Tells every problem of a save in order. True when it was written without a
// problem.
bool written(const SaveReport& report, const PublishSteps& steps) {
  for (const Problem& p : report.problems)
    steps.tell(p);
  return report.ok();
}

bool anyIncluded(const QuestionSet& set, const AliveFlags& alive) {
  for (int i = 1; i <= set.nodes.count(); ++i)
    if (alive.isNodeAlive(i))
      return true;
  return false;
}

PublishResult publishNew(QuestionSet& copy, const AliveFlags& alive, const SettingsPanel& panel,
                         const PublishChoices& choices, const PublishSteps& steps) {
  // A test without screens cannot be taken, and the Publisher itself refuses
  // to open one: it is never written.
  if (!anyIncluded(copy, alive)) {
    steps.tell(emptyTestRefusal());
    return {PublishEnd::Failed, {}};
  }
  // Settings go into the copy before the confirmation, which then shows the name just read from
  // the panel.
  readSettingsPanel(panel, copy);
  for (const Problem& warning : dropExcluded(copy, alive))
    steps.tell(warning);

  const bool confirmed =
      confirmationSilencedToday() ||
      steps.confirm(publishConfirmation(choices.useNames, copy.hName(), copy.dontAnswer()));
  if (!confirmed)
    return {PublishEnd::NotConfirmed, {}};

  // The list is the test's names: it showed the set's own names when the
  // set was loaded, so they go only as the list now holds them.
  copy.flushNames();
  // With the box unticked the names just flushed stay empty, so the test carries no names.
  if (choices.useNames) {
    for (const std::string& name : choices.names)
      copy.addName(name);
  }
  copy.setMaxAnswers(kPublishedAnswerers);

  const std::optional<std::string> target = steps.chooseTarget(copy);
  // An empty path is treated the same as a cancelled dialog.
  if (!target || target->empty())
    return {PublishEnd::NotConfirmed, {}};
  // A published test is always a new file: one already there may have
  // answer files that name it.
  if (isFile(*target)) {
    steps.tell(problem("Cannot save to " + *target + ". That file already exists.", Buttons::Ok,
                       Icon::Exclamation));
    return {PublishEnd::Failed, {}};
  }
  if (const Outcome name = checkFileExtension(*target); !name.ok()) {
    steps.tell(*name.problem);
    return {PublishEnd::Failed, {}};
  }
  // Problems from the save are told even when it still counts as ok; only a report that is not ok
  // fails the publish.
  if (!written(saveQuestionFileShown(copy, *target, false), steps))
    return {PublishEnd::Failed, {}};
  return {PublishEnd::Published, *target};
}

PublishResult reviseNames(QuestionSet& copy, const PublishChoices& choices,
                          const PublishSteps& steps) {
  // An empty list is refused before the question is asked, and this ends as NotConfirmed rather
  // than Failed.
  if (choices.names.empty()) {
    steps.tell(problem("You need to build or import\ra list of names first.", Buttons::Ok,
                       Icon::Exclamation));
    return {PublishEnd::NotConfirmed, {}};
  }
  Problem question = problem("Really save these revised names?", Buttons::YesNo);
  question.box.defaultButton = 2;
  if (steps.tell(question) != Answer::Yes)
    return {PublishEnd::NotConfirmed, {}};
  copy.flushNames();
  for (const std::string& name : choices.names)
    copy.addName(name);
  // With no target path the test is saved under its own file name, which the result reports.
  if (!written(saveQuestionFileShown(copy, std::nullopt, true), steps))
    return {PublishEnd::Failed, {}};
  return {PublishEnd::NamesSaved, copy.fileName()};
}

} // namespace

Problem emptyTestRefusal() {
  return problem("You haven't selected any questions.\rThe test would be empty", Buttons::Ok,
                 Icon::Exclamation);
}

std::vector<Problem> dropExcluded(QuestionSet& copy, const AliveFlags& alive) {
  std::vector<Problem> warnings;
  // Removing from the end keeps the numbers of screens not yet visited valid; going upwards, each
  // removal would shift the rest down by one.
  for (int i = copy.nodes.count(); i >= 1; --i) {
    if (alive.isNodeAlive(i))
      continue;
    if (!copy.removeNode(i).ok()) {
      warnings.push_back(problem("Trouble removing unwanted screen.\rTest may be published "
                                 "incorrectly.",
                                 Buttons::Ok, Icon::Exclamation));
      // A failed removal stops only further screen removals, not the resource pass below.
      break;
    }
  }
  // Resources are checked once the screens are gone, so one placed only by an excluded screen
  // counts as unused.
  for (int j = copy.resources.count(); j >= 1; --j) {
    if (isResourceUsed(*copy.resources.item(j), copy))
      continue;
    if (!copy.removeResource(j).ok()) {
      warnings.push_back(problem("Trouble removing unused resource.\rTest may be published "
                                 "incorrectly.",
                                 Buttons::Ok, Icon::Exclamation));
      break;
    }
  }
  return warnings;
}

FileDialogRequest publishDialogRequest(const QuestionSet& test) {
  FileDialogRequest request;
  request.initialFolder = commonDialogFolder();
  const std::string& fileName = test.fileName();
  request.fileName = fileName;
  // Upper-casing lets ".ego" match in any case, and the position check accepts it only as the
  // suffix. For example, "Quiz.ego" gives the stem "Quiz", then "Quiz.qis", or "Quiz2.qis" if that
  // is taken. Any other name is offered unchanged.
  const auto ego = upperCase(fileName).rfind(".EGO");
  if (ego != std::string::npos && ego + 4 == fileName.size())
    request.fileName = unusedTestName(fileName.substr(0, ego));
  request.filter = "Published Tests (*.qis)|*.qis";
  return request;
}

std::string unusedTestName(const std::string& stem) {
  // Publishing never replaces a file.
  return unusedFileName(stem, ".qis");
}

PublishResult publishTest(const QuestionSet& loaded, const AliveFlags& alive,
                          const SettingsPanel& panel, const PublishChoices& choices,
                          const PublishSteps& steps) {
  // Outside the Publisher this returns the default result, NotRun, with nothing asked.
  if (!isPublish())
    return {};
  auto copy = loaded.clone();
  if (!copy.ok()) {
    steps.tell(*copy.problem);
    return {PublishEnd::Failed, {}};
  }
  // The copy shares the loaded set's screens and resources; dropping it at
  // the end leaves them with the loaded set, which stays usable.
  PublishResult result{PublishEnd::Failed, {}};
  try {
    result = isPublishedTestName(copy.value->fileName())
                 ? reviseNames(*copy.value, choices, steps)
                 : publishNew(*copy.value, alive, panel, choices, steps);
  } catch (const std::exception& e) {
    // Any std::exception becomes one Error box with its number; result stays Failed and the clone
    // is still disposed below.
    const Error error = errorOf(e, OtherFailures::AsInvalidCall);
    steps.tell(problem("Error (" + std::to_string(error.number()) + ")\r" + error.description(),
                       Buttons::Ok, Icon::Critical, {}, error.number()));
  }
  disposeQuestionSet(copy.value.get());
  return result;
}

} // namespace qz
