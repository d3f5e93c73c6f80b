/*
 * Holds the logon window's decisions as plain functions over strings and numbers. They cover when
 * Begin may be used, how keys in the four address boxes behave, the printer reminder, the problem
 * text, the logon record and the window's grown sizes.
 */
#include "stage/core/LogonRules.h"

#include "model/core/Identifiers.h"
#include "model/core/QuestionSet.h"

#include <algorithm>

namespace qz {

const char* const kPrinterReminder =
    "Remember - if you want to print a summary of\ryour performance at the end of this test, "
    "then\ryou will need to have a printer correctly\rconfigured and connected to your computer.";
const char* const kPrinterReminderTitle = "Is your printer connected?";

const char* const kProblemIntro =
    "Because of the problem described below, it has not been possible for you to start answering "
    "questions using this software. You should take note of what you were doing at the time, and "
    "consult your teacher, tutor or trainer. If the problem persists you should seek the advice "
    "of your technical support staff.";

std::string withProblem(const std::string& label, const std::string& problem) {
  return label + "\r\r" + problem;
}

bool beginUsable(bool testChosen, const std::string& nameText) {
  // Only spaces count as blanks: a name of "  " leaves Begin unusable.
  return testChosen && nameText.find_first_not_of(' ') != std::string::npos;
}

AddressKey addressKey(int box, int key, const std::string& text, int selected) {
  const bool digit = key >= '0' && key <= '9';
  if (!digit && key != 8)
    return AddressKey::Refuse;
  // Box 3 never moves on. In box 0 holding "192" with nothing selected a digit moves on; with all
  // three selected it replaces them.
  if (digit && box >= 0 && box <= 2 && text.size() >= 3 && selected < int(text.size()))
    return AddressKey::MoveOn;
  return AddressKey::Accept;
}

bool addressComplete(const AddressBoxes& boxes) {
  return std::none_of(boxes.begin(), boxes.end(), [](const auto& b) { return b.empty(); });
}

std::string dottedAddress(const AddressBoxes& boxes) {
  return boxes[0] + "." + boxes[1] + "." + boxes[2] + "." + boxes[3];
}

bool printerReminderNeeded(const QuestionSet& test) {
  // A case-sensitive prefix test, so "Modules" also matches.
  return test.hName().compare(0, 6, "Module") == 0 && test.feedbackFinal();
}

std::string logonRecordText(const std::string& nameText) { return makeUID("ANSWERER") + nameText; }

LogonSizes logonSizes(int extra) {
  // Negative extra counts as 0.
  const int e = std::max(0, extra);
  LogonSizes s;
  // Every height and top grows by the same amount: extra 300 makes window 6750 and tabs 5595.
  for (int* value :
       {&s.window, &s.tabs, &s.buttonsTop, &s.testList, &s.nameList, &s.sourceFrames, &s.testFrame,
        &s.nameFrame, &s.presetFrame, &s.problemFrame, &s.folderList, &s.fileList})
    *value += e;
  return s;
}

} // namespace qz
