/*
 * Wraps the question set's reading, saving and editing in the steps a person sees. readShown runs
 * a read under progress and, on success, gives the kinds their pictures; opened then tells the
 * read's problems and remembers a good file. Save As and Publish share saveUnderChosenName, which
 * ends in saveQuestionSet. The removals share confirmed and done, so a refused confirmation counts
 * as success and only a failed outcome is told.
 */
#include "model/ui/QuestionSetActions.h"

#include "model/core/FileNames.h"
#include "model/core/QuestionFileSaveShown.h"
#include "model/ui/TypePictures.h"
#include "platform/core/CommonDialog.h"
#include "platform/core/Error.h"
#include "platform/core/Problem.h"
#include "platform/core/Role.h"
#include "shell/core/Progress.h"
#include "shell/core/TextUtils.h"

#include <filesystem>

namespace qz {

namespace {

template <class Read> ReadReport readShown(QuestionSet& set, Read read) {
  const ReadReport report = whileShowingProgress(read);
  // Pictures are assigned only to a set that was read successfully.
  if (report.ok)
    assignTypePictures(set);
  return report;
}

bool opened(const ReadReport& report, const std::string& path, const QuestionSet& set) {
  // A false answer from tellInOrder drops the open even when the report itself is ok.
  if (!tellInOrder(report.problems) || !report.ok)
    return false;
  // The set's own file name is remembered in preference to the path asked for, which is used only
  // when the set has none.
  rememberGoodQuestionFile(set.fileName().empty() ? path : set.fileName());
  return true;
}

bool isFile(const std::string& path) {
  std::error_code ec;
  return std::filesystem::is_regular_file(path, ec);
}

std::string numberText(int n) { return std::to_string(n); }

// Asks for a new file name and saves there; a name already taken is refused
// with "Cannot save to " + the path + takenText.
bool saveUnderChosenName(QuestionSet& set, FileDialogRequest request, const std::string& takenText,
                         bool keepPublished) {
  request.initialFolder = commonDialogFolder();
  const auto chosen = commonDialog().saveFile(request);
  // A cancelled dialog or an empty name saves nothing and returns false.
  if (!chosen || chosen->empty())
    return false;
  const std::string& path = *chosen;
  // An existing file is refused outright, before the extension check, so nothing is overwritten
  // here.
  if (isFile(path)) {
    tell(problem("Cannot save to " + path + takenText, Buttons::Ok, Icon::Exclamation));
    return false;
  }
  if (const Outcome name = checkFileExtension(path); !name.ok()) {
    tell(*name.problem);
    return false;
  }
  if (!saveQuestionSet(set, path, keepPublished))
    return false;
  // The set takes the new name only after the save succeeded; a failed save leaves its old name.
  set.setFileName(path);
  return true;
}

bool confirmed(bool noConfirm) {
  return noConfirm || tell(problem("Are you sure? You cannot undo this operation.", Buttons::YesNo,
                                   Icon::Exclamation)) == Answer::Yes;
}

bool done(const Outcome& outcome) {
  if (outcome.ok())
    return true;
  tell(*outcome.problem);
  return false;
}

} // namespace

ReadReport readQuestionSetShown(QuestionSet& set, const std::string& path, ReadPurpose purpose) {
  return readShown(set, [&](ProgressSink& progress) {
    return readQuestionFile(set, path, purpose, ReadDepth::Whole, &progress);
  });
}

bool openQuestionSet(QuestionSet& set, const std::string& path) {
  return opened(readQuestionSetShown(set, path, ReadPurpose::Publisher), path, set);
}

bool openQuestionSet(QuestionSet& set, BinaryFile& file, const std::string& path) {
  const ReadReport report = readShown(set, [&](ProgressSink& progress) {
    return readQuestionFile(set, file, path, ReadPurpose::Publisher, ReadDepth::Whole, &progress);
  });
  return opened(report, path, set);
}

bool saveQuestionSet(QuestionSet& set, const std::optional<std::string>& target,
                     bool keepPublished) {
  // Returns false without saving unless isPublish() holds.
  if (!isPublish())
    return false;
  const SaveReport report = saveQuestionFileShown(set, target, keepPublished);
  tellInOrder(report.problems);
  return report.ok();
}

bool saveQuestionSetAs(QuestionSet& set) {
  try {
    FileDialogRequest request;
    request.fileName = set.fileName();
    request.filter = "Question Sets (*.ego)|*.ego";
    // keepPublished is true here and false for Publish; the taken text follows the path, giving
    // "Cannot save to x.ego.\rThat file already exists.".
    return saveUnderChosenName(set, request, ".\rThat file already exists.", true);
  } catch (const std::exception& e) {
    const Error error = errorOf(e, OtherFailures::AsInvalidCall);
    tell(problem("Unexpected error during Save As (" + numberText(error.number()) + ")\r" +
                 error.description()));
    return false;
  }
}

bool publishQuestionSet(QuestionSet& set) {
  try {
    FileDialogRequest request;
    const std::string& fileName = set.fileName();
    request.fileName = fileName;
    // The match ignores case, so "Quiz.Ego" is proposed as "Quiz.qis"; a name without ".ego" is
    // proposed unchanged.
    const auto ego = upperCase(fileName).find(".EGO");
    if (ego != std::string::npos)
      request.fileName = fileName.substr(0, ego) + ".qis";
    request.filter = "Published Tests (*.qis)|*.qis";
    return saveUnderChosenName(set, request, ". That file already exists.", false);
  } catch (const std::exception& e) {
    const Error error = errorOf(e, OtherFailures::AsInvalidCall);
    tell(problem("Unexpected error during Publish (" + numberText(error.number()) + ")\r" +
                     error.description(),
                 Buttons::Ok, Icon::Critical));
    return false;
  }
}

bool readyToClose(QuestionSet& set) {
  if (!set.changed())
    return true;
  switch (tell(problem("Save changes to file: " + set.hName() + "?", Buttons::YesNoCancel,
                       Icon::Question))) {
  case Answer::Yes:
    // A set that has never been saved goes through the Save As dialog; otherwise it is saved to
    // its own file with keepPublished true.
    return set.fileName().empty() ? saveQuestionSetAs(set)
                                  : saveQuestionSet(set, std::nullopt, true);
  case Answer::No:
    return true;
  // Cancel, or any other answer, keeps the set open.
  default:
    return false;
  }
}

void addScreen(QuestionSet& set, NodeRef node, std::optional<int> before,
               std::optional<int> after) {
  done(set.addNode(std::move(node), before, after));
}

bool removeScreen(QuestionSet& set, int index, bool noConfirm) {
  // Answering No makes confirmed false and the whole expression true, so nothing is removed yet
  // true is returned; only a failed removal returns false.
  return !confirmed(noConfirm) || done(set.removeNode(index));
}

bool removeResource(QuestionSet& set, int index, bool noConfirm) {
  return !confirmed(noConfirm) || done(set.removeResource(index));
}

bool removeResource(QuestionSet& set, const std::string& key, bool noConfirm) {
  return !confirmed(noConfirm) || done(set.removeResource(key));
}

QuestionSetRef cloneQuestionSet(const QuestionSet& set) {
  auto copy = set.clone();
  // A failed clone is told here, so callers only need to check for nullptr.
  if (!copy.ok()) {
    tell(*copy.problem);
    return nullptr;
  }
  return copy.value;
}

} // namespace qz
