// Showing and printing single screens, and printing every screen of a set.
#include "publisher/core/ScreenPrints.h"
#include "tests/publisher/PreviewDouble.h"
#include "tests/publisher/PrintDoubles.h"
#include "testsupport/common/RoleScope.h"
#include "testsupport/core/RecordingPrinter.h"

#include <gtest/gtest.h>

namespace qz {
namespace {

using test::PagedJob;
using test::PreviewDouble;

// Each test starts with four page screens, one to four, in one set. job records the printed pages,
// and stage logs what the preview is asked to do.
class ScreenPrintsTest : public ::testing::Test {
protected:
  ScreenPrintsTest() {
    for (const char* name : {"one", "two", "three", "four"})
      screens.push_back(test::addPageScreen(set, name));
  }
  // Pages are numbered from 1.
  std::vector<std::string> pageTexts(int p) const { return job.textsOn(p); }

  test::RoleScope role{Role::Publish};
  QuestionSet set;
  std::vector<std::shared_ptr<test::PageScreen>> screens;
  PagedJob job;
  PreviewDouble stage;
};

TEST_F(ScreenPrintsTest, PrintAllPrintsOnePagePerScreenWithNoPageAfterTheLast) {
  // Each screen is shown on the stage, printed, and the stage closed before the next. A page is
  // started between screens but not after the last, so four screens make four pages.
  ASSERT_TRUE(printAllScreens(job, stage, set).ok());
  EXPECT_EQ(job.page(), 4);
  for (int p = 1; p <= 4; ++p)
    EXPECT_EQ(pageTexts(p),
              std::vector<std::string>{"Page of " + screens[std::size_t(p - 1)]->description()});
  // On success the job is ended once and never abandoned.
  EXPECT_EQ(job.ends, 1);
  EXPECT_FALSE(job.abandoned);
  // Screens print with the stage's own image.
  EXPECT_EQ(screens[0]->printedWith, stage.image.get());
  EXPECT_EQ(stage.log, (std::vector<std::string>{"show one", "close", "show two", "close",
                                                 "show three", "close", "show four", "close"}));
}

TEST_F(ScreenPrintsTest, PrintAllSkipsAScreenWithoutAForm) {
  struct Case {
    std::set<std::string> formless;
    std::vector<std::string> pages;
  };
  const Case cases[] = {
      {{"two"}, {"one", "three", "four"}},
      {{"one"}, {"two", "three", "four"}},
      {{"four"}, {"one", "two", "three"}},
      {{"one", "two", "three", "four"}, {}},
  };
  for (const Case& c : cases) {
    // job is rebuilt for each case because it keeps its pages and end count. Each case replaces
    // the stage's formless set, and the stage's log is not checked here.
    job = PagedJob();
    stage.formless = c.formless;
    ASSERT_TRUE(printAllScreens(job, stage, set).ok());
    std::vector<std::string> printed;
    for (int p = 1; p <= job.page(); ++p) {
      // Each line becomes the screen name tagged with its page, so order and page placement are
      // compared at once: without two, three lands on page 2.
      for (const auto& text : pageTexts(p))
        printed.push_back(text.substr(std::string("Page of ").size()) + "@" + std::to_string(p));
    }
    std::vector<std::string> expected;
    for (std::size_t i = 0; i < c.pages.size(); ++i)
      expected.push_back(c.pages[i] + "@" + std::to_string(i + 1));
    EXPECT_EQ(printed, expected);
    // With every screen formless, the job still sits on page 1 and is ended once.
    EXPECT_EQ(job.page(), std::max<int>(1, int(c.pages.size())));
    EXPECT_EQ(job.ends, 1);
  }
}

TEST_F(ScreenPrintsTest, AnErrorInPrintAllAbandonsTheJobAndClosesTheStage) {
  struct Case {
    const char* name;
    int failingScreen; // -1: the printer breaks down instead
    int failAfterLines;
  };
  // failingScreen is an index, so 2 is the screen named three. failAfterLines lets two lines
  // through before the job itself fails.
  for (const Case c : {Case{"a screen throws", 2, 0}, Case{"the printer breaks down", -1, 2}}) {
    SCOPED_TRACE(c.name);
    job = PagedJob();
    job.failAfterLines = c.failAfterLines;
    stage.log.clear();
    // The fixture outlives the loop, so each case clears the flags the last one set.
    for (auto& s : screens)
      s->failPrinting = false;
    if (c.failingScreen >= 0)
      screens[std::size_t(c.failingScreen)]->failPrinting = true;

    const Outcome outcome = printAllScreens(job, stage, set);
    ASSERT_FALSE(outcome.ok());
    // Both kinds of failure give the same "Error (482)" text, without the "in printing" that
    // printQuestion adds.
    EXPECT_EQ(outcome.problem->box.text, "Error (482)\r" + errorDescription(482));
    // The job is abandoned rather than ended, the stage is closed, and printing stops before
    // screen four is shown.
    EXPECT_TRUE(job.abandoned);
    EXPECT_EQ(job.ends, 0);
    EXPECT_EQ(stage.shown, nullptr);
    EXPECT_NE(std::find(stage.log.begin(), stage.log.end(), "show two"), stage.log.end());
    EXPECT_EQ(std::find(stage.log.begin(), stage.log.end(), "show four"), stage.log.end());
  }
}

TEST_F(ScreenPrintsTest, ShowQuestionLeavesAScreenThatRefusesToBeLeft) {
  // With leaving false the current screen refuses to be left. showQuestion asks, shows nothing,
  // and still returns ok with false.
  stage.leaving = false;
  const Result<bool> refused = showQuestion(stage, *screens[1]);
  ASSERT_TRUE(refused.ok());
  EXPECT_FALSE(refused.value);
  EXPECT_EQ(stage.log, std::vector<std::string>{"leave?"});

  stage.leaving = true;
  EXPECT_TRUE(showQuestion(stage, *screens[1]).value);
  EXPECT_EQ(stage.shown, screens[1].get());
}

TEST_F(ScreenPrintsTest, AFailureWhileShowingIsUnexpectedAndPrintsNothing) {
  // failLeaving makes the leave question itself fail with error 17. showQuestion returns it as an
  // unexpected error with the exclamation icon.
  stage.failLeaving = true;
  const Result<bool> shown = showQuestion(stage, *screens[1]);
  ASSERT_FALSE(shown.ok());
  EXPECT_EQ(shown.problem->box.text, "Unexpected error (17)\rFile seems corrupted (test)");
  EXPECT_EQ(shown.problem->box.icon, Icon::Exclamation);

  // printQuestion passes the same problem on and abandons the job without printing.
  const Outcome printed = printQuestion(job, stage, *screens[1]);
  ASSERT_FALSE(printed.ok());
  EXPECT_EQ(printed.problem->box.text, "Unexpected error (17)\rFile seems corrupted (test)");
  EXPECT_TRUE(job.printed().empty());
  EXPECT_TRUE(job.abandoned);
}

TEST_F(ScreenPrintsTest, PrintQuestionPrintsTheShownScreenAndClosesTheStage) {
  // One page is printed, the job is ended, and the stage is closed afterwards.
  ASSERT_TRUE(printQuestion(job, stage, *screens[2]).ok());
  EXPECT_EQ(pageTexts(1), std::vector<std::string>{"Page of three"});
  EXPECT_EQ(job.page(), 1);
  EXPECT_EQ(job.ends, 1);
  EXPECT_EQ(stage.shown, nullptr);
  EXPECT_EQ(screens[2]->printedWith, stage.image.get());
}

TEST_F(ScreenPrintsTest, PrintQuestionWithNothingShownPrintsNothing) {
  struct Case {
    const char* name;
    bool leaving;
    bool formless;
  };
  // Nothing shown, for either cause, is not an error: the outcome is ok, yet the job is abandoned
  // rather than ended.
  for (const Case c : {Case{"refuses to be left", false, false}, Case{"no form", true, true}}) {
    SCOPED_TRACE(c.name);
    job = PagedJob();
    stage.leaving = c.leaving;
    stage.formless = c.formless ? std::set<std::string>{"three"} : std::set<std::string>{};
    EXPECT_TRUE(printQuestion(job, stage, *screens[2]).ok());
    EXPECT_TRUE(job.printed().empty());
    EXPECT_TRUE(job.abandoned);
    EXPECT_EQ(job.ends, 0);
  }
}

TEST_F(ScreenPrintsTest, AnErrorInPrintQuestionAbandonsTheJob) {
  screens[0]->failPrinting = true;
  const Outcome outcome = printQuestion(job, stage, *screens[0]);
  ASSERT_FALSE(outcome.ok());
  // printQuestion adds "in printing" to the error text, unlike printAllScreens.
  EXPECT_EQ(outcome.problem->box.text, "Error in printing (482)\r" + errorDescription(482));
  EXPECT_TRUE(job.abandoned);
  EXPECT_EQ(job.ends, 0);
  EXPECT_EQ(stage.shown, nullptr);
}

TEST_F(ScreenPrintsTest, TheMenuShowsOrPrintsTheScreenItsTagNames) {
  using Failure = test::RecordingPrintTarget::Failure;
  using Strings = std::vector<std::string>;
  struct Case {
    const char* name;
    ScreenCommand command;
    const char* tag;
    // A tag of Active plus n picks screen n of the loaded set, passed as the fourth argument. A
    // bare number picks screen n of the set passed last. A tag past the screens, or an Active tag
    // with no loaded set, does nothing at all.
    bool loaded; // the set is the loaded one ("Active" n), else the test beside the answers
    Failure failure;
    Strings stageLog;
    Strings printed;  // the lines of the ended job
    const char* told; // "": nothing
  };
  // With Failure::AtEnd the page still prints, and the failure at the end is reported with this
  // text.
  const std::string printerError = "Error in printing (482)\r" + errorDescription(482);
  const Case cases[] = {
      {"show from the loaded set",
       ScreenCommand::Show,
       "Active2",
       true,
       Failure::None,
       {"leave?", "show two"},
       {},
       ""},
      {"show from the test beside the answers",
       ScreenCommand::Show,
       "4",
       false,
       Failure::None,
       {"leave?", "show four"},
       {},
       ""},
      {"print from the loaded set",
       ScreenCommand::Print,
       "Active3",
       true,
       Failure::None,
       {"leave?", "show three", "close"},
       {"Page of three"},
       ""},
      {"print from the test beside the answers",
       ScreenCommand::Print,
       "1",
       false,
       Failure::None,
       {"leave?", "show one", "close"},
       {"Page of one"},
       ""},
      {"a tag beyond the screens shows nothing",
       ScreenCommand::Show,
       "Active5",
       true,
       Failure::None,
       {},
       {},
       ""},
      {"a tag beyond the screens prints nothing",
       ScreenCommand::Print,
       "9",
       false,
       Failure::None,
       {},
       {},
       ""},
      {"no loaded set", ScreenCommand::Show, "Active2", false, Failure::None, {}, {}, ""},
      {"a printer that fails",
       ScreenCommand::Print,
       "Active2",
       true,
       Failure::AtEnd,
       {"leave?", "show two", "close"},
       {"Page of two"},
       printerError.c_str()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh stage for each case makes every log start empty.
    PreviewDouble fresh;
    // The printer is not passed to the call; its lines and open count are read after it.
    test::RecordingPrinter printer(c.failure);
    const Outcome outcome = showOrPrintMenuScreen(
        c.command, fresh, c.tag, c.loaded ? &set : nullptr, c.loaded ? nullptr : &set);
    // An empty told means no problem was reported.
    EXPECT_EQ(outcome.problem ? outcome.problem->box.text : "", c.told);
    EXPECT_EQ(fresh.log, c.stageLog);
    EXPECT_EQ(printer.lines(), c.printed);
    // The printer is opened once, only when a Print command reached a shown screen, and never for
    // Show.
    EXPECT_EQ(printer.opened(), c.command == ScreenCommand::Print && !c.stageLog.empty() ? 1 : 0);
  }
}

TEST(PrintAllClicks, TheLastFiveRightClicksFormTheAccessCode) {
  struct Click {
    bool right;
    bool modifier;
  };
  // A right click without the modifier is kept as D and with it as U, and left clicks are not
  // kept. Only the newest five letters stay, newest first, and only DUUDD asks to print all. For
  // example, d, d, u, u, d read back from the newest gives D, U, U, D, D.
  const Click d{true, false}, u{true, true}, left{false, false};
  struct Case {
    const char* name;
    std::vector<Click> clicks;
    const char* kept;
    bool asks;
  };
  // The newest click comes first in the kept letters.
  const Case cases[] = {
      {"the code", {d, d, u, u, d}, "DUUDD", true},
      {"the code after older clicks", {u, u, d, d, u, u, d}, "DUUDD", true},
      {"a left click keeps the code", {d, d, u, u, d, left}, "DUUDD", true},
      {"one click too many", {d, d, u, u, d, d}, "DDUUD", false},
      {"too few", {d, u, u, d}, "DUUD", false},
      {"modifiers swapped", {u, u, d, d, u}, "UDDUU", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string kept;
    for (const Click& click : c.clicks)
      noteButtonClick(kept, click.right, click.modifier);
    EXPECT_EQ(kept, c.kept);
    EXPECT_EQ(asksPrintAll(kept), c.asks);
  }
  // The question text separates its two lines with a carriage return.
  EXPECT_EQ(printAllQuestion().text, "Administrative feature!\rPrint all nodes in loaded set?");
}

} // namespace
} // namespace qz
