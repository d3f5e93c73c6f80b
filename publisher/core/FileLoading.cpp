/*
 * Loads a question or answer file for the publisher in two steps. prepareLoad reads the file into
 * a PreparedLoad without touching the open documents and collects the problems to show. swapIn
 * then replaces the matching document with what was read. A name ending in .ans, in any case, is
 * read as answers and analysed. Any other file is read as a question set while progress shows, and
 * it is kept only if it loaded, was accepted and has questions.
 */
#include "publisher/core/FileLoading.h"

#include "model/core/QuestionFileCodec.h"
#include "platform/core/Error.h"
#include "publisher/core/PublisherDocuments.h"
#include "publisher/core/analysis/AnswerReading.h"
#include "publisher/core/publishing/PublishedTestName.h"
#include "shell/core/CommandLine.h"
#include "shell/core/Locations.h"
#include "shell/core/Log.h"
#include "shell/core/Progress.h"

#include <filesystem>

namespace qz {

namespace {

std::string absolutePath(const std::string& path) {
  // A relative path is made absolute against the working directory; if that fails, the path comes
  // back unchanged.
  if (path.empty() || path.front() == '/')
    return path;
  std::error_code ec;
  const std::filesystem::path whole = std::filesystem::absolute(path, ec);
  return ec ? path : whole.string();
}

} // namespace

std::string unquotedPath(std::string path) {
  // At most one quote is removed at each end, and each end is checked on its own: "\"a b\"" gives
  // "a b", and a lone leading quote is dropped as well.
  if (!path.empty() && path.front() == '"')
    path.erase(0, 1);
  if (!path.empty() && path.back() == '"')
    path.pop_back();
  return path;
}

bool isAnswerFileName(const std::string& path) {
  // Only the last four bytes are upper-cased and compared, so "x.Ans" counts but "x.ans " does
  // not.
  if (path.size() < 4)
    return false;
  std::string tail = path.substr(path.size() - 4);
  for (char& c : tail) {
    if (c >= 'a' && c <= 'z')
      c = char(c - 'a' + 'A');
  }
  return tail == ".ANS";
}

std::string commandLineLoadPath() {
  const std::string line = commandLineFile();
  if (line.empty())
    return {};
  return absolutePath(unquotedPath(line));
}

namespace {

Problem unableToLoad(const std::string& path, const std::optional<Problem>& reason) {
  Problem told = problem("Unable to load file " + path, Buttons::Ok, Icon::Critical);
  // The reason's text follows after two carriage returns, and its title and number replace the
  // generic ones.
  if (reason) {
    told.box.text += "\r\r" + reason->box.text;
    told.box.title = reason->box.title;
    told.number = reason->number;
  }
  return told;
}

} // namespace

PreparedLoad prepareLoad(const std::string& path, const AcceptRead& accept,
                         const TryAgain& tryAgain) {
  PreparedLoad load;
  load.path = absolutePath(unquotedPath(path));

  if (isAnswerFileName(load.path)) {
    const Outcome read = readAnswerFile(load.path, load.answers, tryAgain);
    if (read.ok()) {
      load.statistics = analyseAnswers(load.answers);
      load.kind = LoadedKind::AnswerFile;
    } else if (!read.problem->asks()) {
      load.problems.push_back(*read.problem);
    }
    return load;
  }

  auto set = std::make_shared<QuestionSet>();
  ReadReport report;
  try {
    report = whileShowingProgress([&](ProgressSink& progress) {
      return readQuestionFile(*set, load.path, ReadPurpose::Publisher, ReadDepth::Whole, &progress);
    });
  } catch (const Error& e) {
    // An error thrown while reading becomes a critical problem that gives the error number, its
    // description and the file.
    report.ok = false;
    report.problems.push_back(problem("Error (" + std::to_string(e.number()) + ")\r" +
                                          e.description() + "\rLoading file " + load.path,
                                      Buttons::Ok, Icon::Critical, "Error loading file",
                                      e.number()));
  }
  if (!report.ok) {
    disposeQuestionSet(set.get());
    // One box says both that the file did not load and why.
    std::optional<Problem> reason;
    if (!report.problems.empty()) {
      // The last problem becomes the reason given in the failure box. Earlier problems that do not
      // ask are shown on their own before it.
      reason = std::move(report.problems.back());
      report.problems.pop_back();
    }
    for (Problem& earlier : report.problems)
      if (!earlier.asks())
        load.problems.push_back(std::move(earlier));
    load.problems.push_back(unableToLoad(load.path, reason));
    return load;
  }
  // Warnings from a read that succeeded go to accept, and a refusal drops the set without adding a
  // problem.
  if (!report.problems.empty() && !accept(report.problems)) {
    disposeQuestionSet(set.get());
    return load;
  }
  // The file is remembered as good before its question count is checked, so a file with no
  // questions is still remembered.
  rememberGoodQuestionFile(load.path);
  if (set->nodes.count() == 0) {
    disposeQuestionSet(set.get());
    load.problems.push_back(
        problem("File " + load.path + " has no questions.\rPublisher cannot use this file.",
                Buttons::Ok, Icon::Critical, "Cannot use this file"));
    return load;
  }
  // Screens shown from the panel behave as in a review, not a running test.
  set->secure();
  // Each node starts alive, one flag per node.
  load.aliveFlags.assign(std::size_t(set->nodes.count()), true);
  load.set = std::move(set);
  load.kind = LoadedKind::QuestionFile;
  return load;
}

void swapIn(PublisherDocuments& documents, PreparedLoad&& load) {
  switch (load.kind) {
  // A failed or refused load leaves the documents as they were and considers no location.
  case LoadedKind::Nothing:
    return;
  case LoadedKind::AnswerFile:
    // Answers replace what was in sourceTest, and a question set replaces loadedSet; each old set
    // is released before the new one moves in.
    releaseSet(documents, documents.sourceTest);
    documents.answerSet = std::move(load.answers);
    documents.answerStatistics = std::move(load.statistics);
    break;
  case LoadedKind::QuestionFile:
    releaseSet(documents, documents.loadedSet);
    documents.loadedSet = std::move(load.set);
    documents.aliveFlags = std::move(load.aliveFlags);
    break;
  }
  // Only a file that loaded is worth remembering its folder for.
  writeLog("Considering adding location " + load.path, 2);
  considerLocation(load.path);
}

namespace {

std::vector<std::string> namesOf(const QuestionSet& set) {
  std::vector<std::string> names;
  for (int i = 1; i <= set.nameCount(); ++i)
    names.push_back(set.name(i));
  return names;
}

} // namespace

QuestionPanelLook questionPanelLook(const QuestionSet& set) {
  QuestionPanelLook look;
  const bool published = isPublishedTestName(set.fileName());
  look.locked = published;
  look.behaviourBoxesEnabled = !published;
  // A published test shows its names only when it has some. The names label then invites editing,
  // the use-names control is hidden and the button saves instead of publishing.
  if (published) {
    look.caption = "Published test";
    if (set.nameCount() > 0) {
      look.namesLabel = "You can modify the list of names associated with the published test.";
      look.useNamesVisible = false;
      look.publishCaption = "&Save";
      look.names = namesOf(set);
    }
  } else {
    look.caption = "Question set";
    look.namesLabel = "You can import or build a list of names to be used with the published test.";
    look.useNamesVisible = true;
    look.publishCaption = "&Publish...";
    // Publishing writes the list alone, so names the set carries are shown
    // there, where they can be seen, changed or left out.
    if (set.nameCount() > 0)
      look.names = namesOf(set);
  }
  return look;
}

} // namespace qz
