/*
 * Shows and prints question screens through a ScreenPreview stage, and keeps the click sequence
 * that opens the administrative print-all. Printing a screen means showing it on the stage, taking
 * the stage's picture for the screen's printMe, then closing the stage. A job is ended with endDoc
 * on success and abandoned with killDoc on a failure before that. Errors thrown on the way are
 * caught here and returned as problems.
 */
#include "publisher/core/ScreenPrints.h"

#include "BuildSettings.h"
#include "model/core/QuestionSet.h"
#include "platform/core/Error.h"
#include "platform/core/PrintJob.h"
#include "publisher/core/QuestionMenu.h"
#include "publisher/core/ScreenPreview.h"

namespace qz {

namespace {

constexpr std::size_t kClicksKept = 5;

Error printerFailure() { return Error(err::printerError, errorDescription(err::printerError)); }

void throwIfFailed(const PrintTarget& job) {
  if (job.failed())
    throw printerFailure();
}

Problem numbered(const std::string& lead, const Error& e) {
  return problem(lead + std::to_string(e.number()) + ")\r" + e.description(), Buttons::Ok,
                 Icon::None, {}, e.number());
}

// One screen's page: shown on the stage, printed with the stage's image.
// False, with nothing printed, for a screen that has no form.
bool printScreen(PrintTarget& job, ScreenPreview& stage, Node& screen, bool newPageFirst) {
  if (!stage.show(screen))
    return false;
  const PictureRef picture = stage.picture();
  if (newPageFirst)
    job.newPage();
  screen.printMe(job, picture.get(), Role::Publish);
  stage.close();
  throwIfFailed(job);
  return true;
}

} // namespace

Result<bool> showQuestion(ScreenPreview& stage, Node& screen) {
  Result<bool> shown;
  try {
    // mayLeave is asked first; when it answers false, show is never called and the result is false
    // with no problem.
    shown.value = stage.mayLeave() && stage.show(screen);
  } catch (const Error& e) {
    shown.problem =
        problem("Unexpected error (" + std::to_string(e.number()) + ")\r" + e.description(),
                Buttons::Ok, Icon::Exclamation, {}, e.number());
  }
  return shown;
}

Outcome printQuestion(PrintTarget& job, ScreenPreview& stage, Node& screen) {
  const Result<bool> shown = showQuestion(stage, screen);
  // When the screen was not shown, or showing it failed, the caller's job is abandoned and
  // showQuestion's problem, if any, is passed on unchanged.
  if (!shown.ok() || !shown.value) {
    job.killDoc();
    return {shown.problem};
  }
  bool ended = false;
  try {
    const PictureRef picture = stage.picture();
    screen.printMe(job, picture.get(), Role::Publish);
    throwIfFailed(job);
    // Set before endDoc, so a failure from endDoc or from closing the stage does not also kill a
    // document that has already ended.
    ended = true;
    job.endDoc();
    stage.close();
    throwIfFailed(job);
  } catch (const Error& e) {
    if (!ended)
      job.killDoc();
    stage.close();
    return {numbered("Error in printing (", e)};
  }
  return {};
}

Outcome printQuestionJob(ScreenPreview& stage, Node& screen) {
  std::unique_ptr<PrintTarget> job = openPrintJob("Question");
  if (!job)
    return {};
  return printQuestion(*job, stage, screen);
}

Outcome showOrPrintMenuScreen(ScreenCommand command, ScreenPreview& stage, const std::string& tag,
                              const QuestionSet* loaded, const QuestionSet* sourceTest) {
  Node* screen = menuScreen(tag, loaded, sourceTest);
  // A tag that names no screen is not an error: an empty Outcome comes back.
  if (!screen)
    return {};
  if (command == ScreenCommand::Print)
    return printQuestionJob(stage, *screen);
  return {showQuestion(stage, *screen).problem};
}

Outcome printAllScreens(PrintTarget& job, ScreenPreview& stage, const QuestionSet& set) {
  bool ended = false;
  try {
    // Example: for screens A (no form), B and C, the pages come out as B, break, C; A takes no
    // page and B gets no break before it.
    bool anyPrinted = false;
    for (const NodeRef& screen : set.nodes) {
      // The page break goes before each page but the first, so the job ends
      // on the last screen's page and a formless screen takes none.
      if (printScreen(job, stage, *screen, anyPrinted))
        anyPrinted = true;
    }
    ended = true;
    job.endDoc();
    throwIfFailed(job);
  } catch (const Error& e) {
    if (!ended)
      job.killDoc();
    stage.close();
    return {numbered("Error (", e)};
  }
  return {};
}

Outcome printAllScreensJob(ScreenPreview& stage, const QuestionSet& set) {
  std::unique_ptr<PrintTarget> job = openPrintJob("Question set");
  if (!job)
    return {};
  return printAllScreens(*job, stage, set);
}

MessageRequest printAllQuestion() {
  return MessageRequest{"Administrative feature!\rPrint all nodes in loaded set?",
                        Buttons::YesNo,
                        Icon::Exclamation,
                        {},
                        1};
}

void noteButtonClick(std::string& clicks, bool rightButton, bool modifierHeld) {
  // Letters go in at the front, so clicks[0] is the newest; a left-button release adds nothing but
  // still trims.
  if (rightButton)
    clicks.insert(clicks.begin(), modifierHeld ? 'U' : 'D');
  if (clicks.size() > kClicksKept)
    clicks.resize(kClicksKept);
}

// Only an exact match counts: the kept right-clicks, newest first, must equal the code letter for
// letter.
bool asksPrintAll(const std::string& clicks) { return clicks == build::kPrintAllAccessCode; }

} // namespace qz
