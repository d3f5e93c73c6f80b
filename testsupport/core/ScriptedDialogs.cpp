/*
 * Installs itself as the common dialog service while it lives and answers each dialog from a
 * first-in, first-out queue of scripted results. Open and save dialogs share one queue of path
 * steps; printer, font and colour dialogs each draw from their own. File, font and colour requests
 * are logged before their queue is consulted, so an unexpected dialog still shows in requests() or
 * the offered lists.
 */
#include "testsupport/core/ScriptedDialogs.h"

#include <gtest/gtest.h>

namespace qz::test {

// Keeps the service it replaced so the destructor can put it back, letting scripts nest and unwind
// in reverse order.
ScriptedDialogs::ScriptedDialogs() : previous_(setCommonDialog(this)) {}

ScriptedDialogs::~ScriptedDialogs() {
  setCommonDialog(previous_);
  // The previous service is restored before the check, so a failing expectation still leaves the
  // right service installed.
  EXPECT_TRUE(paths_.empty() && printers_.empty() && fonts_.empty() && colours_.empty())
      << "scripted dialog results never used";
}

ScriptedDialogs& ScriptedDialogs::choose(std::optional<std::string> path) {
  paths_.push_back({std::move(path), false});
  return *this;
}

// Queues a proposal step instead of a path; next() builds the path from the request it meets.
ScriptedDialogs& ScriptedDialogs::acceptProposal() {
  paths_.push_back({std::nullopt, true});
  return *this;
}

ScriptedDialogs& ScriptedDialogs::printer(std::optional<PrintSetup> setup) {
  printers_.push_back(setup);
  return *this;
}

ScriptedDialogs& ScriptedDialogs::font(std::optional<FontChoice> choice) {
  fonts_.push_back(std::move(choice));
  return *this;
}

ScriptedDialogs& ScriptedDialogs::colour(std::optional<std::uint32_t> choice) {
  colours_.push_back(choice);
  return *this;
}

std::optional<FontChoice> ScriptedDialogs::chooseFont(const FontChoice& initial) {
  fontsOffered_.push_back(initial);
  if (fonts_.empty()) {
    ADD_FAILURE() << "unexpected font dialog";
    return std::nullopt;
  }
  auto choice = fonts_.front();
  fonts_.pop_front();
  return choice;
}

std::optional<std::uint32_t> ScriptedDialogs::chooseColour(std::uint32_t initial) {
  coloursOffered_.push_back(initial);
  if (colours_.empty()) {
    ADD_FAILURE() << "unexpected colour dialog";
    return std::nullopt;
  }
  auto choice = colours_.front();
  colours_.pop_front();
  return choice;
}

std::optional<std::string> ScriptedDialogs::next(const FileDialogRequest& request) {
  requests_.push_back(request);
  if (paths_.empty()) {
    ADD_FAILURE() << "unexpected file dialog: " << request.title;
    return std::nullopt;
  }
  PathStep step = paths_.front();
  paths_.pop_front();
  if (!step.proposal)
    return step.path;
  // A name that already has a '/' or a request with no initial folder gives the proposed name
  // unchanged.
  if (request.fileName.find('/') != std::string::npos || request.initialFolder.empty())
    return request.fileName;
  std::string folder = request.initialFolder;
  // Adds the separator only when missing: folder "/tmp/x" and name "a.txt" give "/tmp/x/a.txt",
  // and "/tmp/x/" gives the same.
  if (folder.back() != '/')
    folder += '/';
  return folder + request.fileName;
}

std::optional<std::string> ScriptedDialogs::openFile(const FileDialogRequest& request) {
  return next(request);
}

std::optional<std::string> ScriptedDialogs::saveFile(const FileDialogRequest& request) {
  return next(request);
}

std::optional<PrintSetup> ScriptedDialogs::printSetup(const std::string& title) {
  if (printers_.empty()) {
    ADD_FAILURE() << "unexpected printer dialog: " << title;
    return std::nullopt;
  }
  auto setup = printers_.front();
  printers_.pop_front();
  return setup;
}

} // namespace qz::test
