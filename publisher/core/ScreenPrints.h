#pragma once

#include "platform/core/Problem.h"

#include <string>

namespace qz {

class Node;
class PrintTarget;
class QuestionSet;
class ScreenPreview;

// "Show Question": when the stage may leave what it shows, shows the screen
// there as the learner sees it. False when nothing was shown (the stage's
// screen stays, or the screen has no form). A failure comes back as
// "Unexpected error (" n ")" CR description (warning icon).
Result<bool> showQuestion(ScreenPreview& stage, Node& screen);

// "Print Question": shows the screen, prints its page with the stage's image
// on a job the caller opened, ends the job and closes the stage. Nothing is
// printed, and the job is abandoned, when the screen is not shown. A failure
// abandons the job; while showing it comes back as showQuestion's, while
// printing as "Error in printing (" n ")" CR description.
Outcome printQuestion(PrintTarget& job, ScreenPreview& stage, Node& screen);
// The same on a job from openPrintJob (the printer, or a PDF file where there
// is none); nothing when declined.
Outcome printQuestionJob(ScreenPreview& stage, Node& screen);

// The question menu's two commands on a screen: "Show Question" and "Print Question".
enum class ScreenCommand { Show, Print };
// The command on the screen the menu's tag names (menuScreen): showQuestion, or
// printQuestionJob. Nothing happens when the tag names no screen. A failure
// comes back as they report it.
Outcome showOrPrintMenuScreen(ScreenCommand command, ScreenPreview& stage, const std::string& tag,
                              const QuestionSet* loaded, const QuestionSet* sourceTest);

// The administrative print-all: every screen of the set that has a form, one
// page each, in order, with the stage's image of it; a screen without a form
// takes no page, and no page follows the last. Ends the job; a failure
// abandons it, closes the stage and comes back as "Error (" n ")" CR description.
Outcome printAllScreens(PrintTarget& job, ScreenPreview& stage, const QuestionSet& set);
// The same on a job from openPrintJob; nothing when declined.
Outcome printAllScreensJob(ScreenPreview& stage, const QuestionSet& set);

// The question asked before the print-all: "Administrative feature!" CR
// "Print all nodes in loaded set?" (Yes/No, warning icon).
MessageRequest printAllQuestion();

// The publish panel's buttons keep their last five right-clicks, newest
// first: "D" without Shift, Ctrl or Alt, "U" with any of them. Every mouse-up
// cuts the letters to five; a right-button one first adds its letter.
void noteButtonClick(std::string& clicks, bool rightButton, bool modifierHeld);
// Do a button's clicks form the build's access code for the print-all?
bool asksPrintAll(const std::string& clicks);

} // namespace qz
