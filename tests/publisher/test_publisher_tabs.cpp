// Which panel a change of tab brings to the front, the welcome texts, the
// Answers list's one lock-out question and the Publish tab's refusal.
#include "model/core/QuestionSet.h"
#include "publisher/core/PublisherTabs.h"

#include <gtest/gtest.h>

namespace qz {
namespace {

// True when text begins with start. compare(0, n, start) takes at most n characters from text, so
// a text shorter than start compares unequal and gives false.
bool startsWith(const std::string& text, const std::string& start) {
  return text.compare(0, start.size(), start) == 0;
}

// Each row names a tab and the file loaded, with nullptr for none. It also sets whether an answer
// file is loaded and whether the advanced view is asked for, then gives the panel expected in
// front and the welcome title. The file's extension decides whether the tab shows it. ".EGO" in
// capitals still counts as a question set, while a ".qis" on the Questions tab falls back to the
// welcome. On the Tests tab both ".qis" and ".txt" show.
TEST(PublisherTabs, EachTabShowsItsOwnKindOfFileOrTellsWhatItIsFor) {
  QuestionSet set, test, txt;
  set.setFileName("/s/unit.EGO");
  test.setFileName("/s/unit.qis");
  txt.setFileName("/s/unit.txt");
  struct Case {
    PublisherPage page;
    const QuestionSet* loaded;
    bool answerLoaded;
    bool advanced;
    FrontPanel front;
    const char* title;
  };
  // The Tests row with answerLoaded true still gives the welcome, and the Answers tab ignores a
  // loaded question set. There, only the answer flag brings a panel forward, and the advanced flag
  // then picks Merging over AnswerFile.
  const Case cases[] = {
      {PublisherPage::Questions, nullptr, false, false, FrontPanel::Welcome,
       "Handling question sets"},
      {PublisherPage::Questions, &set, false, false, FrontPanel::QuestionSet, ""},
      {PublisherPage::Questions, &test, false, false, FrontPanel::Welcome,
       "Handling question sets"},
      {PublisherPage::Tests, &test, false, false, FrontPanel::QuestionSet, ""},
      {PublisherPage::Tests, &txt, false, false, FrontPanel::QuestionSet, ""},
      {PublisherPage::Tests, &set, true, false, FrontPanel::Welcome, "Handling published tests"},
      {PublisherPage::Answers, &set, false, false, FrontPanel::Welcome,
       "Manipulating answer files"},
      {PublisherPage::Answers, nullptr, true, false, FrontPanel::AnswerFile, ""},
      {PublisherPage::Answers, nullptr, true, true, FrontPanel::Merging, ""},
  };
  for (const Case& c : cases) {
    // Failures are labelled with the expected title and the front panel as its enum number, since
    // several rows share an empty title.
    SCOPED_TRACE(std::string(c.title) + " " + std::to_string(int(c.front)));
    const TabView view = publisherTabView(c.page, c.loaded, c.answerLoaded, c.advanced);
    EXPECT_EQ(c.front, view.front);
    EXPECT_EQ(c.title, view.title);
    // Only the welcome panel carries text, and each other panel enables exactly its own flag. The
    // clear-all-answers mark goes with Merging alone.
    EXPECT_EQ(c.front == FrontPanel::Welcome, !view.text.empty());
    EXPECT_EQ(c.front == FrontPanel::QuestionSet, view.questionPanelEnabled);
    EXPECT_EQ(c.front == FrontPanel::AnswerFile, view.answerPanelEnabled);
    EXPECT_EQ(c.front == FrontPanel::Merging, view.mergingPanelEnabled);
    EXPECT_EQ(c.front == FrontPanel::Merging, view.clearAllAnswersMark);
  }
  // The Tests and Questions welcomes each open with a sentence naming their own tab.
  EXPECT_TRUE(startsWith(publisherTabView(PublisherPage::Tests, nullptr, false, false).text,
                         "The Tests tab allows you to select a published test"));
  EXPECT_TRUE(startsWith(publisherTabView(PublisherPage::Questions, nullptr, false, false).text,
                         "The Questions tab allows you to select a question set"));
}

TEST(PublisherTabs, TheWelcomeAsksForLocationsOnlyWhenNoneWereStored) {
  // The hint begins with two carriage returns, so it stands apart from the text before it.
  const std::string hint = "\r\rIf this is the first time that you have used the software";
  // With argument 0 the welcome carries the hint; with 2 it does not.
  EXPECT_NE(std::string::npos, welcomeText(0).find(hint));
  EXPECT_EQ(std::string::npos, welcomeText(2).find(hint));
  // The text for 2 equals the start of the text for 0, so the hint is only appended and the rest
  // is shared.
  EXPECT_TRUE(startsWith(welcomeText(2), welcomeText(0).substr(0, welcomeText(2).size())));
}

TEST(PublisherTabs, TheLockOutIsAskedUntilAcceptedOnce) {
  AnswerLockOut lockOut;
  // question() returns the box while acceptance is pending, and asking does not use it up.
  ASSERT_TRUE(lockOut.question());
  EXPECT_EQ("Are you sure? While you are analysing\ra question file other users, including\r"
            "students, will be locked out.",
            lockOut.question()->box.text);
  EXPECT_EQ(Buttons::YesNo, lockOut.question()->box.buttons);
  EXPECT_TRUE(lockOut.question()); // a No leaves it to be asked again
  // Only accept() stops the question; after it, question() returns nothing.
  lockOut.accept();
  EXPECT_FALSE(lockOut.question());
}

// A ".ego" set and a ".qis" test holding one name are not refused. A ".txt" test with no names is
// refused with a critical box.
TEST(PublisherTabs, OnlyAPublishedTestWithoutNamesRefusesThePublishTab) {
  QuestionSet set, bare, named;
  set.setFileName("/s/unit.ego");
  bare.setFileName("/s/unit.txt");
  named.setFileName("/s/unit.qis");
  named.addName("Ann");
  EXPECT_FALSE(publishTabRefusal(set));
  EXPECT_FALSE(publishTabRefusal(named));
  const auto refusal = publishTabRefusal(bare);
  ASSERT_TRUE(refusal);
  EXPECT_EQ("This is a published test. You cannot\rrepublish it, and it has no list of\rnamed "
            "users for you to modify.",
            refusal->box.text);
  EXPECT_EQ(Icon::Critical, refusal->box.icon);
}

TEST(PublisherTabs, StartAndClickErrorsCarryTheirNumberAndDescription) {
  // startupProblem puts the number in parentheses and separates its three lines with "\r\n",
  // asking Yes/No with a question icon. listClickProblem uses a single "\r", a critical icon and
  // asks nothing.
  const Problem start = startupProblem(53, "File not found");
  EXPECT_EQ("Unexpected error during startup (53)\r\nFile not found\r\nTry to continue?",
            start.box.text);
  EXPECT_EQ(Buttons::YesNo, start.box.buttons);
  EXPECT_EQ(Icon::Question, start.box.icon);
  const Problem click = listClickProblem(9, "Subscript out of range");
  EXPECT_EQ("Unexpected error (9)\rSubscript out of range", click.box.text);
  EXPECT_EQ(Icon::Critical, click.box.icon);
}

} // namespace
} // namespace qz
