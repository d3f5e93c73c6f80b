#pragma once

#include "platform/core/Problem.h"

#include <optional>
#include <string>

namespace qz {

class QuestionSet;

// The three tabs of the file lists on the left of the Publisher's window.
enum class PublisherPage { Questions, Tests, Answers };
// The panel in front on the right.
enum class FrontPanel { Welcome, QuestionSet, AnswerFile, Merging };

// What a change of tab shows: the panel in front, which panels take input,
// and for the welcome frame its title and text.
struct TabView {
  FrontPanel front = FrontPanel::Welcome;
  std::string title; // the welcome frame's, when it is in front
  std::string text;
  bool questionPanelEnabled = false;
  bool answerPanelEnabled = false;
  bool mergingPanelEnabled = false;
  bool clearAllAnswersMark = false; // advanced handling starts with no file marked
};

// Questions shows a loaded question set, Tests a loaded published test (see
// isPublishedTestName), Answers a loaded answer file or, in advanced handling,
// the merging panel; otherwise the welcome frame tells what the tab is for.
TabView publisherTabView(PublisherPage page, const QuestionSet* loadedSet, bool answerFileLoaded,
                         bool advancedHandling);

// The welcome frame at start; the paragraph about adding locations is added
// when no location was stored.
inline constexpr const char* kWelcomeTitle = "Welcome to Quenza Publisher";
std::string welcomeText(int storedLocationCount);
// The advanced handling's explanation on the Answers tab.
std::string advancedHandlingText();

// A failing step of the window's start: "Unexpected error during startup ("
// number ")" CRLF description CRLF "Try to continue?" (Yes/No, question icon).
Problem startupProblem(int number, const std::string& description);
// An unexpected error in a list click: "Unexpected error (" number ")" CR
// description (error icon).
Problem listClickProblem(int number, const std::string& description);

// The Answers list asks once per run, before the first answer file loads,
// whether to lock other users out of its test.
class AnswerLockOut {
public:
  // The question while it has not been accepted in this run; nothing after.
  std::optional<Problem> question() const;
  void accept() { accepted_ = true; }

private:
  bool accepted_ = false;
};

// Choosing the Publish tab for a published test without names is refused:
// "This is a published test. You cannot" CR "republish it, and it has no
// list of" CR "named users for you to modify." (error icon).
std::optional<Problem> publishTabRefusal(const QuestionSet& loadedSet);

} // namespace qz
