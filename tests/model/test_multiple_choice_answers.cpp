// The learner's side of a multiple-choice screen: marks, clicks under the
// test's rules, the shuffle and the feedback.

#include "model/core/ChoiceShuffle.h"
#include "model/core/NMultipleChoice.h"
#include "model/core/QuestionSet.h"
#include "testsupport/core/FakeClock.h"
#include "testsupport/core/ScriptedMessages.h"
#include "testsupport/core/ScriptedRandom.h"
#include "testsupport/model/RecordingHost.h"

#include <gtest/gtest.h>

namespace qz {
namespace {

// Scores 5, -3 and 0; each choice's feedback names it.
std::shared_ptr<NMultipleChoice> scoredScreen(const std::shared_ptr<ScreenHost>& host,
                                              QuestionSet* set, int count = 3) {
  // Choice n gets the answer "Choice n", the feedback "Feedback n" and the next score in a cycle
  // of six, so count may go past three.
  auto screen = std::make_shared<NMultipleChoice>();
  screen->setHost(host);
  screen->qParent = set;
  const int scores[] = {5, -3, 0, 1, 2, 3};
  for (int i = 0; i < count; ++i) {
    const int n = screen->makeChoice();
    screen->setCurrentChoice(n);
    screen->setChoiceAnswer("Choice " + std::to_string(n));
    screen->setChoiceFeedback("Feedback " + std::to_string(n));
    screen->setChoiceScore(std::to_string(scores[i % 6]));
  }
  return screen;
}

// A view that records what the screen tells it.
class RecordingView final : public ChoiceView {
public:
  void showChosen(int choice) override { chosen.push_back(choice); }
  // Choice n is placed at x 1500 × n, y 3000, so a pop-up's position shows which choice it came
  // from.
  std::pair<int, int> choicePoint(int choice) const override { return {1500 * choice, 3000}; }
  void screenGone() override { gone = true; }
  std::vector<int> chosen;
  bool gone = false;
};

class Answers : public ::testing::Test {
protected:
  // Zero tries is the unlimited case, as the rules table below shows.
  Answers() { test->setTries(0); }
  // The feedback pop-ups asked for, as "text@x,y".
  std::vector<std::string> feedback() const {
    std::vector<std::string> said;
    for (const auto& f : host->feedback)
      said.push_back(f.text + "@" + std::to_string(f.xTwips) + "," + std::to_string(f.yTwips));
    return said;
  }
  test::FakeClock clock;
  test::ScriptedMessages boxes;
  QuestionSetRef test = std::make_shared<QuestionSet>();
  // The host shows screens to a learner within the fixture's test.
  std::shared_ptr<test::RecordingHost> host =
      std::make_shared<test::RecordingHost>(ShownFor::Learner, test.get());
};

TEST_F(Answers, BestWorstAndTheMarkOfTheAnswer) {
  auto screen = scoredScreen(host, test.get());
  EXPECT_EQ(5, screen->bestAnswerValue());
  EXPECT_EQ(-3, screen->worstAnswerValue());
  // click returns true when it changes the answer. The answer is the choice's number, and its mark
  // is that choice's score.
  EXPECT_TRUE(screen->click(2));
  EXPECT_EQ("2", screen->answer());
  EXPECT_EQ(-3, screen->answervalue());
  screen->setAnswer("3");
  EXPECT_EQ(0, screen->answervalue());
  // A number that names no choice changes nothing.
  for (const char* bad : {"0", "4", "-1", "", "x"})
    screen->setAnswer(bad);
  EXPECT_EQ("3", screen->answer());
  EXPECT_EQ(0, screen->answervalue());
}

TEST_F(Answers, AClickAnswersCountsATryAndTellsTheViewAndThePanel) {
  auto screen = scoredScreen(host, test.get());
  RecordingView view;
  screen->setView(&view);
  EXPECT_TRUE(screen->answerSaved());
  EXPECT_TRUE(screen->click(1));
  // A click leaves the answer unsaved, counts a try, and tells the view which choice was clicked
  // and the host the new try count.
  EXPECT_FALSE(screen->answerSaved());
  EXPECT_EQ(1, screen->tries);
  EXPECT_EQ(std::vector<int>{1}, view.chosen);
  EXPECT_EQ(1, host->triesShown);
  EXPECT_TRUE(host->feedback.empty()); // the test gives no feedback after each attempt
  screen->setAnswerSaved(true);
  // The chosen choice again: nothing happens and no try counts.
  EXPECT_FALSE(screen->click(1));
  EXPECT_EQ(1, screen->tries);
  EXPECT_TRUE(screen->answerSaved());
  EXPECT_EQ(1, host->triesShown);
  EXPECT_TRUE(screen->click(3));
  EXPECT_EQ(2, screen->tries);
  EXPECT_EQ((std::vector<int>{1, 3}), view.chosen);
  // Destroying the screen tells its view that it is gone.
  screen.reset();
  EXPECT_TRUE(view.gone);
}

TEST_F(Answers, TheTestsRulesDecideWhetherAClickCounts) {
  struct Case {
    const char* what;
    int tries;
    bool secured;
    int clicks; // on choices 1, 2, 3, 1, 2, ... in turn
    int counted;
  };
  // Clicking 1, 2, 3 in turn changes the answer on every click, so only the rules stop one. Two
  // tries count two of five clicks, zero tries count all, and a secured test counts none.
  const Case cases[] = {
      {"two tries", 2, false, 5, 2},
      {"unlimited tries", 0, false, 7, 7},
      {"one try", 1, false, 3, 1},
      {"a secured test", 0, true, 3, 0},
  };
  for (const Case& c : cases) {
    QuestionSetRef run = std::make_shared<QuestionSet>();
    run->setTries(std::int16_t(c.tries));
    if (c.secured)
      run->secure();
    // Each case uses its own test, put on the host before the screen is made.
    host->setTest(run.get());
    auto screen = scoredScreen(host, run.get());
    int counted = 0;
    for (int i = 0; i < c.clicks; ++i)
      counted += screen->click(1 + i % 3) ? 1 : 0;
    EXPECT_EQ(c.counted, counted) << c.what;
    EXPECT_EQ(c.counted, screen->tries) << c.what;
  }
}

TEST_F(Answers, ClicksNeedATestAndTheReceiver) {
  auto screen = scoredScreen(host, test.get());
  // A preview is not the learner. With no test on the host, a click is refused too, leaving no try
  // and no answer.
  host->setShownFor(ShownFor::Preview);
  EXPECT_FALSE(screen->click(1));
  host->setShownFor(ShownFor::Learner);
  host->setTest(nullptr);
  EXPECT_FALSE(screen->click(1));
  EXPECT_EQ(0, screen->tries);
  EXPECT_EQ("", screen->answer());
}

TEST_F(Answers, FeedbackAfterEachAttemptPopsUpBesideTheButton) {
  test->setFeedbackEach(true);
  auto screen = scoredScreen(host, test.get());
  RecordingView view;
  screen->setView(&view);
  screen->click(2);
  // The view places choice 2 at (3000, 3000), and that is where its feedback pops up.
  EXPECT_EQ(std::vector<std::string>{"Feedback 2@3000,3000"}, feedback());
  screen->setView(nullptr);
}

TEST_F(Answers, FeedbackShowsTheAnsweredChoicesTextOrNothing) {
  auto screen = scoredScreen(host, test.get());
  // With no answer, the pop-up is asked for with empty text. After answering 3, it carries choice
  // 3's feedback.
  screen->feedback(10, 20);
  screen->setAnswer("3");
  screen->feedback(30, 40);
  EXPECT_EQ((std::vector<std::string>{"@10,20", "Feedback 3@30,40"}), feedback());
}

TEST_F(Answers, FakeAnswerClicksARandomChoice) {
  auto screen = scoredScreen(host, test.get());
  {
    test::ScriptedRandom random({0.6}); // 1 + int(0.6 x 3) = 2
    screen->fakeAnswer();
  }
  EXPECT_EQ("2", screen->answer());
  EXPECT_EQ(1, screen->tries);
  {
    test::ScriptedRandom random({0.5}); // 2 again: the chosen choice, nothing changes
    screen->fakeAnswer();
  }
  EXPECT_EQ(1, screen->tries);
  NMultipleChoice empty;
  empty.fakeAnswer(); // no choices: nothing to click
  EXPECT_EQ("", empty.answer());
  // In a preview a fake answer changes nothing, even with a random value that would pick choice 1.
  host->setShownFor(ShownFor::Preview);
  test::ScriptedRandom random({0.0});
  screen->fakeAnswer();
  EXPECT_EQ("2", screen->answer());
}

TEST_F(Answers, TheShuffleFollowsItsRuleAndRepeatsOnEveryShowing) {
  // Independently of the screen: the generator restarted from the seed, and
  // for each position i the entries i and j = int(next x n) swap.
  const auto expectedOrder = [](int n, std::int16_t seed) {
    // The engine is seeded with the screen's seed. Each draw divided by 2^32 lies in [0, 1), so
    // the swap index stays within 0..n-1.
    std::mt19937 engine{std::uint32_t(seed)};
    std::vector<int> order;
    for (int i = 1; i <= n; ++i)
      order.push_back(i);
    for (int i = 0; i < n; ++i)
      std::swap(order[std::size_t(i)], order[std::size_t(double(engine()) / 4294967296.0 * n)]);
    return order;
  };
  auto screen = scoredScreen(host, test.get(), 5);
  screen->setShuffle(true);
  std::vector<int> first;
  {
    test::ScriptedRandom random({0.25}, 0.99); // the seed: 1 + int(0.25 x 32767) = 8192
    for (const ChoiceRow& row : screen->liveLayout().rows)
      first.push_back(row.choice);
  }
  // The seed is drawn at the first showing and kept. The second showing, with a different random
  // value, repeats the order, and showCount counts both showings.
  EXPECT_EQ(8192, screen->shuffleSeed());
  EXPECT_EQ(expectedOrder(5, 8192), first);
  // shuffledOrder must agree with the independent rule, and with five choices the order differs
  // from the stored one.
  EXPECT_EQ(shuffledOrder(5, 8192), first);
  EXPECT_NE(storedOrder(5), first);
  std::vector<int> second;
  {
    test::ScriptedRandom random({0.75});
    for (const ChoiceRow& row : screen->liveLayout().rows)
      second.push_back(row.choice);
  }
  EXPECT_EQ(first, second);
  EXPECT_EQ(8192, screen->shuffleSeed());
  EXPECT_EQ(2, screen->showCount());
}

// Without shuffle, with a single choice, or in a preview, the stored order stays. A preview draws
// no seed, leaving it 0.
TEST_F(Answers, TheStoredOrderStaysWithoutShuffleWithOneChoiceAndInThePublisher) {
  test::ScriptedRandom random({0.5});
  auto plain = scoredScreen(host, test.get(), 4);
  auto one = scoredScreen(host, test.get(), 1);
  one->setShuffle(true);
  auto previewed = scoredScreen(host, test.get(), 4);
  previewed->setShuffle(true);
  const auto order = [](NMultipleChoice& s) {
    std::vector<int> o;
    for (const ChoiceRow& row : s.liveLayout().rows)
      o.push_back(row.choice);
    return o;
  };
  EXPECT_EQ(storedOrder(4), order(*plain));
  EXPECT_EQ(storedOrder(1), order(*one));
  host->setShownFor(ShownFor::Preview);
  EXPECT_EQ(storedOrder(4), order(*previewed));
  EXPECT_EQ(0, previewed->shuffleSeed());
}

TEST_F(Answers, TheLayoutMarksTheAnswerForTheLearnerAndTheScoringChoicesInThePreview) {
  auto screen = scoredScreen(host, test.get(), 4); // scores 5, -3, 0, 1
  screen->setAnswer("2");
  std::vector<bool> selected;
  std::vector<bool> chosen;
  for (const ChoiceRow& row : screen->liveLayout().rows) {
    selected.push_back(row.selected);
    chosen.push_back(row.chosen);
  }
  // For the learner, selected and chosen both mark the answer, choice 2.
  EXPECT_EQ((std::vector<bool>{false, true, false, false}), selected);
  EXPECT_EQ(selected, chosen);
  host->setShownFor(ShownFor::Preview);
  selected.clear();
  for (const ChoiceRow& row : screen->liveLayout().rows) {
    selected.push_back(row.selected);
    EXPECT_FALSE(row.chosen);
  }
  // In the preview, selected marks the choices scoring above zero, 5 and 1, and nothing is chosen.
  EXPECT_EQ((std::vector<bool>{true, false, false, true}), selected);
}

TEST_F(Answers, InTheReviewTheChosenChoicesFeedbackPopsUpOnlyWhenTheTestSaysSo) {
  auto screen = scoredScreen(host, test.get());
  screen->setAnswer("3");
  test->secure();
  // In a secured test the review feedback is 0 until feedback in review is on. Then it names the
  // answered choice and follows a change of answer.
  EXPECT_EQ(0, screen->liveLayout().reviewFeedback);
  test->setFeedbackReview(true);
  EXPECT_EQ(3, screen->liveLayout().reviewFeedback);
  screen->setAnswer("1");
  EXPECT_EQ(1, screen->liveLayout().reviewFeedback);
}

TEST_F(Answers, RowsSpreadEvenlyDownTheRegion) {
  // Region 200 high; the question is 20 high at 100, three rows of 20.
  const auto places = NMultipleChoice::spreadRows(200, 100, 20, {20, 20, 20});
  ASSERT_EQ(3u, places.size());
  EXPECT_EQ(160, places[0].optionTop);
  EXPECT_EQ(220, places[1].optionTop);
  EXPECT_EQ(280, places[2].optionTop); // the last ends at the region's foot, 300
  // Here the button sits 4 above its row.
  EXPECT_EQ(276, places[2].buttonTop);
  // Too little room: the rows are pulled up.
  const auto tight = NMultipleChoice::spreadRows(40, 100, 20, {20, 20});
  EXPECT_EQ(110, tight[0].optionTop);
  EXPECT_EQ(120, tight[1].optionTop);
  // No rows give no places.
  EXPECT_TRUE(NMultipleChoice::spreadRows(40, 0, 0, {}).empty());
}

} // namespace
} // namespace qz
