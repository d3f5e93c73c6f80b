#pragma once

#include <array>
#include <string>

namespace qz {

class QuestionSet;

// The rules of the logon window ("Quenza Logon") and its take-test dialog that
// need no widgets. The window shows and forwards; these decide.

// updateBeginButton: "Begin" is usable exactly when a test is chosen and the
// name, trimmed of blanks, is not empty.
bool beginUsable(bool testChosen, const std::string& nameText);

// The four address boxes of "Via Internet".
using AddressBoxes = std::array<std::string, 4>;

// What a key pressed in address box `box` (0..3) does.
enum class AddressKey {
  Accept, // goes into the box as typed
  Refuse, // beep; the key is dropped
  MoveOn, // the focus moves to box + 1, whose text becomes the digit with the
          // caret after it; the key is dropped in this box
};
// Only digits and backspace (8) are taken. A digit typed into one of the first
// three boxes that already holds three characters, not all of them selected,
// moves on. `selected` is the length of the box's selection.
AddressKey addressKey(int box, int key, const std::string& text, int selected);
// "IP Address:" is selected once all four boxes hold text (a change never
// unselects it); on entering a box it is unselected when any box is empty.
bool addressComplete(const AddressBoxes& boxes);
// The boxes joined with ".".
std::string dottedAddress(const AddressBoxes& boxes);

// Begin's printer reminder: for a test named "Module..." that shows the
// performance at the end.
bool printerReminderNeeded(const QuestionSet& test);
extern const char* const kPrinterReminder;
extern const char* const kPrinterReminderTitle;

// showProblem: the problem frame's label gains the problem under what it held
// (its design text first), so problems accumulate; the logon stays blocked
// until the learner chooses another source.
extern const char* const kProblemIntro;
std::string withProblem(const std::string& label, const std::string& problem);

// The logon record's text: a new identifier of kind "ANSWERER" followed by the
// name exactly as typed.
std::string logonRecordText(const std::string& nameText);

// doSize: the heights and tops (twips) of the logon window grown by `extra`
// (below 0 counts as 0).
struct LogonSizes {
  int window = 6450;
  int tabs = 5295;
  int buttonsTop = 4800; // the four connection buttons, "Begin" and "Rejoin"
  int testList = 3375;
  int nameList = 3180;
  int sourceFrames = 3615; // "Via Network", "Via Internet", "Via Code"
  int testFrame = 4695;
  int nameFrame = 4215;
  int presetFrame = 4095;
  int problemFrame = 6255;
  int folderList = 2505;
  int fileList = 2865;
  bool operator==(const LogonSizes&) const = default;
};
LogonSizes logonSizes(int extra);

} // namespace qz
