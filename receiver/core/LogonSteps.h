#pragma once

#include "model/core/QuestionSet.h"
#include "receiver/core/AnswerSaver.h"
#include "receiver/core/TestList.h"
#include "stage/core/LogonRules.h"

#include <functional>
#include <string>
#include <vector>

namespace qz {

// The logon window's steps from a chosen test to a started run. Each works on
// the current test (currentQuestionSet), replacing or clearing it as the logon does.

// The status strip's sayStatus.
using StatusSayer = std::function<void(const std::string&)>;

// Reads a test until it loads or the learner gives up. Every try reads into a
// fresh test, never one a failed read has half filled. After a failure the
// status strip says `failure` and the learner is asked failure + ". Try
// again?"; No gives nothing.
QuestionSetRef readTestWithRetries(const std::function<bool(QuestionSet&)>& read,
                                   const std::string& failure, const StatusSayer& sayStatus);

// Reads a test file for the learner: the read's notices and its failure are
// shown in order; the switch /a:off turns answer saving off (DontAnswer); a
// test that loaded is kept as the last good file.
bool openTestFile(QuestionSet& test, const std::string& path);

// Disposes of the current test and makes the test in the file current (the
// file preset, "Couldn't load test"). False, with no current test, when the
// learner gave up.
bool chooseTestFile(const std::string& path, const std::string& failure,
                    const StatusSayer& sayStatus);

// Reads the test with this 96-character identity from the question server the
// list was made from (the player panel's rxSocket): the test transfer. The
// reader marks the test's origin with the server's address and ports.
using ServerTestReader = std::function<bool(QuestionSet& test, const std::string& code)>;

// A click on a line of the test list: only lines with item data 0 or more
// count. The current test is replaced by the chosen one ("Couldn't load test
// file" from a folder, "Couldn't load test from Internet" from a server). True
// when a test is now current: turn to "&Identity".
bool chooseListedTest(const TestList& list, int itemData, const ServerTestReader& readFromServer,
                      const StatusSayer& sayStatus);

// The "Who are you?" page as the tab change to it finds it.
struct IdentityPage {
  // No test is chosen: the name box and list hide and the label says so.
  bool noTest = false;
  // Another test than last time: the fields below apply. Otherwise the page
  // stays as it was.
  bool refreshed = false;
  bool showList = false; // the name list shows instead of the name box
  std::string label;     // the note above the name box
  std::vector<std::string> names;
  std::string testIds; // the test the page was filled for
  // The line of `names` that stands for the name box's name, so that the list
  // shows it as chosen; -1 for none.
  int chosenLine = -1;
  // The name box's name is not one of the lines offered: Begin waits until the
  // learner chooses one.
  bool emptyNameBox = false;
  // The fixed name is not one of the test's names: the learner was told, the
  // test is no longer current and the window turns back to "&Test".
  bool rejected = false;
};
// testIds is what the page was filled for last time; namedUserFilter "*" offers all.
IdentityPage enterIdentityPage(const std::string& testIds, const std::string& nameText,
                               bool nameFixed, const std::string& namedUserFilter);

// What a key pressed in the name box does: Enter (13) presses "Begin"; only
// letters A to Z in either case, blanks and backspace go in, except that
// nothing is refused once the text begins with the looping test's phrase.
enum class NameKey { Accept, Refuse, Begin };
NameKey nameKey(int key, const std::string& text);
// A text put into an empty name box by the learner, a paste included: the same
// rule as for typed keys (characters it refuses are dropped), at most 50
// characters.
std::string allowedNameText(const std::string& text);
// The name box's text after the learner turned `before` into `after` by typing,
// pasting or dropping text: only what the edit put in passes the rule of
// allowedNameText; the rest stays as it was written, so a name picked from the
// test's list, fixed by the teacher or kept from last time keeps its hyphens,
// apostrophes and accented letters ("Anne-Marie O'Brien").
std::string editedNameText(const std::string& before, const std::string& after);
inline constexpr std::size_t kNameLength = 50;

// "Begin", with the name box's text, the source listed, the "Already set"
// label of the connection page and the address boxes.
struct BeginRequest {
  std::string nameText;
  std::optional<TestSource> source;
  std::string presetLabel; // the "Already set" text of "&Connection"
  AddressBoxes address;
};
enum class BeginOutcome {
  Ignored,     // no test or no name, or a Begin already under way
  Declined,    // the take-test dialog was cancelled: stay on "&Identity"
  Started,     // the logon record is stored: start the run, unload the window
  LogonFailed, // "Couldn't log onto answer file.": no current test, back to "&Connection"
};
// TakeTest.Really: shows the take-test dialog for the test and name; true for OK.
using TakeTestDialog = std::function<bool(const QuestionSet& test, const std::string& who)>;
// Begin: the printer reminder, the take-test dialog, the settings SourceIP (a
// typed address) and Name, then the logon record through `saver` (question 0;
// none for a test that stores no answers). The window keeps "Begin" unusable
// while it runs; a second Begin meanwhile is ignored.
BeginOutcome begin(const BeginRequest& request, const TakeTestDialog& really,
                   const AnswerSaver& saver);

// The test the logon chose (kept for the run that takes it); nullptr before
// one is chosen or after it was dropped.
QuestionSetRef chosenTest();
// Lets the chosen test go (its screens and resources with it).
void dropChosenTest();

} // namespace qz
