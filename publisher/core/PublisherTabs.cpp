/*
 * Works out what the Publisher's right-hand side shows when the user changes tabs, and builds the
 * fixed texts and message boxes of its main window. publisherTabView picks the panel in front and
 * the one that takes input from the page, the loaded set and the answer-file state. Otherwise it
 * falls back to the welcome frame with that tab's explanation. The explanations are built from
 * shared sentences, with "\r" ending a line and "\r\r" leaving a blank line. AnswerLockOut holds
 * the only state, whether the lock-out warning was accepted in this run.
 */
#include "publisher/core/PublisherTabs.h"

#include "model/core/QuestionSet.h"
#include "publisher/core/publishing/PublishedTestName.h"

namespace qz {

namespace {

// Shared by the Questions and Tests explanations; it starts with a space because it is appended
// straight after the tab's first sentence.
constexpr const char* kAddLocationsHint =
    " To add more locations where these files may be found, select Add/Remove Locations from the "
    "File menu.";
// Also shared by those two tabs only; the Answers text words its own loading sentence, adding that
// the file is locked while it loads.
constexpr const char* kLoadedAtOnce =
    "As soon as you select a file it will be loaded, ready for use. This may take a few seconds.";

std::string questionsText() {
  return std::string("The Questions tab allows you to select a question set from the list of "
                     "files available in your chosen locations.") +
         kAddLocationsHint + "\r\r" + kLoadedAtOnce +
         "\r\rYou can examine the contents of a question set, including examining and printing "
         "individual questions. You can then select how to publish questions from the set, if "
         "you wish to make a test ready for students to use as teaching, assessment or revision "
         "material.";
}

std::string testsText() {
  return std::string("The Tests tab allows you to select a published test from the list of files "
                     "available in your chosen locations.") +
         kAddLocationsHint + "\r\r" + kLoadedAtOnce +
         "\r\rYou can examine the contents of a test, including examining and printing individual "
         "questions. If the test was published for named users, you can also choose to add new "
         "names to the list.";
}

std::string answersText() {
  return std::string("Selecting the Answers tab shows you a list of the answer files available in "
                     "your chosen locations.") +
         kAddLocationsHint +
         "\r\rSelecting one of the answer files in the list will load the answers ready for "
         "analysis. This can take a few seconds, during which time nobody else will be able to "
         "access the answer file; for this reason you are advised against analysing an answer "
         "file while its corresponding test is still being used.\r\rOnce you have loaded an "
         "answer file you can also load the corresponding test, so that you can analyse student "
         "performance in the context of the original questions.\r\rYou can also access advanced "
         "answer file manipulation tools from this tab.";
}

} // namespace

TabView publisherTabView(PublisherPage page, const QuestionSet* loadedSet, bool answerFileLoaded,
                         bool advancedHandling) {
  TabView view;
  // The Answers tab never looks at loadedSet, and advanced handling wins over a loaded answer
  // file, so the merging panel comes forward even when a file is loaded.
  if (page == PublisherPage::Answers) {
    if (advancedHandling) {
      view.front = FrontPanel::Merging;
      view.mergingPanelEnabled = true;
      view.clearAllAnswersMark = true;
    } else if (answerFileLoaded) {
      view.front = FrontPanel::AnswerFile;
      view.answerPanelEnabled = true;
    } else {
      // With neither, the welcome frame explains the tab; front stays Welcome from TabView's
      // default and no panel is enabled.
      view.title = "Manipulating answer files";
      view.text = answersText();
    }
    return view;
  }
  const bool wantsPublished = page == PublisherPage::Tests;
  // Example: with a published test loaded, the Tests tab gives true == true and shows it. The
  // Questions tab gives true == false and falls through to the explanation, leaving the set loaded
  // but hidden.
  if (loadedSet && isPublishedTestName(loadedSet->fileName()) == wantsPublished) {
    view.front = FrontPanel::QuestionSet;
    view.questionPanelEnabled = true;
    return view;
  }
  // Only Questions and Tests reach here, so any page other than Tests gets the question-set
  // wording.
  view.title = wantsPublished ? "Handling published tests" : "Handling question sets";
  view.text = wantsPublished ? testsText() : questionsText();
  return view;
}

std::string welcomeText(int storedLocationCount) {
  std::string text =
      "This program allows teachers and trainers to handle question and answer files associated "
      "with the Quenza Question System. These include question set templates, published tests "
      "made up of questions taken from templates, and answers generated when students take a "
      "published test.\r\rThe tabs to the left allow you to select three functions: you can "
      "select Questions in which case you will be presented with a list of currently available "
      "question sets, Tests in which case you will be able to select from a list of the tests "
      "that have already been published, or Answers in which case you will be able to select "
      "from a list of answer files.";
  // Only a count of exactly 0 adds the first-use paragraph, after a blank line following the
  // three-tabs text.
  if (storedLocationCount == 0)
    text += "\r\rIf this is the first time that you have used the software then it is likely "
            "that there won't be any locations set up yet. If this is the case you should choose "
            "the Add/Remove Locations from the File menu, and add the locations of some question "
            "sets.";
  return text;
}

std::string advancedHandlingText() {
  return "You have selected advanced handling of answer files.\r\rAt present the only feature "
         "available here is the ability to merge a number of answer files that all refer to the "
         "same test. This may occur where a test has been taken on a number of non-networked "
         "machines, or where answer files have been stored in students' own disk space for "
         "additional security.";
}

// The number goes into the text and also as the problem's last argument; lines break with CRLF
// here, unlike the single CR of listClickProblem.
Problem startupProblem(int number, const std::string& description) {
  return problem("Unexpected error during startup (" + std::to_string(number) + ")\r\n" +
                     description + "\r\nTry to continue?",
                 Buttons::YesNo, Icon::Question, {}, number);
}

Problem listClickProblem(int number, const std::string& description) {
  return problem("Unexpected error (" + std::to_string(number) + ")\r" + description, Buttons::Ok,
                 Icon::Critical, {}, number);
}

std::optional<Problem> AnswerLockOut::question() const {
  // Once accept has been called the same object never asks again, so the window must keep one
  // AnswerLockOut for the whole run rather than a fresh one per click.
  if (accepted_)
    return std::nullopt;
  return problem("Are you sure? While you are analysing\ra question file other users, "
                 "including\rstudents, will be locked out.",
                 Buttons::YesNo, Icon::Question);
}

std::optional<Problem> publishTabRefusal(const QuestionSet& loadedSet) {
  // A question set may always be published, and a published test with at least one name may be
  // opened for its name list; only a published test with no names is refused.
  if (!isPublishedTestName(loadedSet.fileName()) || loadedSet.nameCount() > 0)
    return std::nullopt;
  return problem("This is a published test. You cannot\rrepublish it, and it has no list "
                 "of\rnamed users for you to modify.",
                 Buttons::Ok, Icon::Critical);
}

} // namespace qz
