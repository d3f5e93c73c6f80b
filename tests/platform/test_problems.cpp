#include "platform/core/Ask.h"
#include "platform/core/Problem.h"
#include "testsupport/core/ScriptedMessages.h"

#include <gtest/gtest.h>

namespace qz {
namespace {

// A problem's box is shown exactly as it was made: text, buttons, icon, title.
TEST(Problems, TellShowsTheBoxAsMade) {
  test::ScriptedMessages boxes;
  boxes.expect("Cannot open x.\rFile does not exist.", Answer::Ok);
  const Problem p =
      problem("Cannot open x.\rFile does not exist.", Buttons::Ok, Icon::Critical, "Title", 53);
  EXPECT_EQ(53, p.number);
  EXPECT_FALSE(p.asks());
  EXPECT_EQ(Answer::Ok, tell(p));
  EXPECT_EQ(Icon::Critical, boxes.last().icon);
  EXPECT_EQ("Title", boxes.last().title);
  EXPECT_EQ(Buttons::Ok, boxes.last().buttons);
}

// An ask is put as made, its answer goes to what it does, and the problem
// that follows is told after it, only when there is one.
TEST(Problems, AnAskIsPutAndItsAnswerActedOn) {
  struct Case {
    Answer answer;
    bool goesOn;
    bool problemAfter;
  };
  for (const Case c : {Case{Answer::Yes, true, true}, Case{Answer::Yes, true, false},
                       Case{Answer::No, false, false}}) {
    test::ScriptedMessages boxes;
    boxes.expect("Leave?", c.answer);
    if (c.problemAfter)
      boxes.expect("It did not close.");
    std::vector<Answer> heard;
    const Ask ask{problem("Leave?", Buttons::YesNo, Icon::Question), [&](Answer a) {
                    heard.push_back(a);
                    AskOutcome outcome{a == Answer::Yes, {}};
                    if (c.problemAfter)
                      outcome.problem =
                          problem("It did not close.", Buttons::Ok, Icon::Exclamation);
                    return outcome;
                  }};
    EXPECT_EQ(c.goesOn, askThenAct(ask));
    EXPECT_EQ(std::vector<Answer>{c.answer}, heard);
    ASSERT_EQ(c.problemAfter ? 2u : 1u, boxes.shown().size());
    EXPECT_EQ(Buttons::YesNo, boxes.shown()[0].buttons);
    EXPECT_EQ(Icon::Question, boxes.shown()[0].icon);
  }
}

// Problems are told in order; a question answered with anything that does not
// go on ends the telling there, and the rest are never shown.
TEST(Problems, TellingInOrderStopsAtAQuestionThatIsDeclined) {
  const std::vector<Problem> problems = {
      problem("first"), problem("go on?", Buttons::YesNo, Icon::Question), problem("last")};
  struct Case {
    Answer answer;
    bool goesOn;
  };
  for (const Case c : {Case{Answer::Yes, true}, Case{Answer::No, false}}) {
    test::ScriptedMessages boxes;
    boxes.expect("first").expect("go on?", c.answer);
    if (c.goesOn)
      boxes.expect("last");
    EXPECT_EQ(c.goesOn, tellInOrder(problems));
    EXPECT_EQ(c.goesOn ? 3u : 2u, boxes.shown().size());
  }
  test::ScriptedMessages none;
  EXPECT_TRUE(tellInOrder({}));
  EXPECT_TRUE(none.shown().empty());
}

// A program that must not stop for a window keeps the problems that arise
// deep inside an operation; the programs' sink shows them; without any sink
// no box is shown (they go to the error stream).
TEST(Problems, ASinkKeepsWhatWouldHaveBeenShown) {
  test::ScriptedMessages boxes;
  std::vector<Problem> kept;
  const ProblemSink previous = setProblemSink([&](const Problem& p) { kept.push_back(p); });
  reportProblem(problem("deep down"));
  EXPECT_TRUE(boxes.shown().empty());
  ASSERT_EQ(1u, kept.size());
  EXPECT_EQ("deep down", kept[0].box.text);
  setProblemSink(previous);
  boxes.expect("shown now");
  reportProblem(problem("shown now"));
  EXPECT_EQ(1u, kept.size());
  setProblemSink({});
  reportProblem(problem("no box"));
  EXPECT_EQ(1u, boxes.shown().size());
  setProblemSink(previous);
}

} // namespace
} // namespace qz
