// The multiple-response screen: its record in files and messages, marking
// by its schemes, the answer's bits, the learner's clicks and tries, the
// review's marks and sentences, and its printed page.

#include "DamagedMessages.h"
#include "MemoryChannel.h"
#include "RunningTest.h"
#include "TaggedScreen.h"
#include "model/core/FieldIO.h"
#include "model/core/Identifiers.h"
#include "model/core/KindRegistry.h"
#include "model/core/NMultipleResponse.h"
#include "model/core/QuestionSet.h"
#include "model/core/ResponseRecord.h"
#include "model/core/ScoreBox.h"
#include "testsupport/common/Bytes.h"
#include "testsupport/common/RoleScope.h"
#include "testsupport/core/FakeClock.h"
#include "testsupport/core/RecordingPrintTarget.h"
#include "testsupport/core/ScriptedMessages.h"
#include "testsupport/core/ScriptedRandom.h"
#include "testsupport/model/RecordingHost.h"

#include <gtest/gtest.h>

namespace qz {
namespace {

using test::fixed;
using test::le16;
using test::nuls;
using test::str;

// The jUID written into every recorded and sent screen in this file.
const std::string kId = std::string("QZ001MULTR   ") + "1403260926000100042";

// Everything between the kind tag and the body: the description "Choose", a 16-bit 1, the "AJUID"
// tag and kId, matching the header messages counted in the messages test.
std::string header() { return str("Choose") + le16(1) + str("AJUID") + str(kId); }

// The question area, the scheme and overall score, and three responses.
std::string body(int scheme, int overall,
                 const std::string& howField = fixed("FontFace~Arial", 255)) {
  // Four 16-bit values for the question area, the 255-byte question and how fields and a 16-bit 0;
  // with the scheme and overall score that makes the 524-byte record sent as one message: 8 + 255
  // + 255 + 2 + 2 + 2 = 524.
  std::string b = le16(10) + le16(20) + le16(300) + le16(200);
  b += fixed("Which are even?", 255) + howField + le16(0);
  b += le16(scheme) + le16(overall);
  // Then the count and one 257-byte entry per response: 255 bytes of text and a 16-bit score.
  b += le16(3);
  b += fixed("Two", 255) + le16(10);
  b += fixed("Three", 255) + le16(-5);
  b += nuls(255) + le16(0); // a response made and never filled
  return b;
}

std::shared_ptr<NMultipleResponse> readScreen(const std::string& bytes, QuestionSet* set,
                                              bool* ok = nullptr) {
  // ok, when given, reports whether the read succeeded.
  return test::readTaggedScreen<NMultipleResponse>("MULTR", bytes, set, ok);
}

// A screen with responses of these scores under a scheme.
std::shared_ptr<NMultipleResponse> scored(std::vector<int> scores, int scheme = 1,
                                          int overall = 0) {
  // Responses are named r1, r2, ... by the count after each is made; the default scheme 1 with
  // overall 0 marks per response.
  auto s = std::make_shared<NMultipleResponse>();
  for (const int score : scores) {
    s->setCurrentChoice(s->makeChoice());
    s->setChoiceAnswer("r" + std::to_string(s->choiceCount()));
    s->setChoiceScore(std::to_string(score));
  }
  s->setScheme(std::int16_t(scheme));
  s->setOverallScore(std::int16_t(overall));
  return s;
}

class MultipleResponse : public ::testing::Test {
protected:
  // Every test here runs in the publisher's role, with a fake clock and with scripted message
  // boxes, so MakeChoiceStopsAtTheLargestCount can expect its box.
  test::FakeClock clock;
  test::ScriptedMessages boxes;
  test::RoleScope role{Role::Publish};
  QuestionSet set;
};

TEST_F(MultipleResponse, ARecordReadsAndWritesBackByteForByte) {
  // Schemes outside the editor's list (0, 9 and -2) are read and written back unchanged, so every
  // round trip must match the file byte for byte.
  for (const int scheme : {1, 3, 0, 9, -2}) {
    const std::string file = str("MULTR") + header() + body(scheme, 8);
    auto screen = readScreen(file, &set);
    EXPECT_EQ("Which are even?", screen->question());
    EXPECT_EQ(scheme, screen->scheme()); // kept, whatever the number
    EXPECT_EQ(8, screen->overallScore());
    ASSERT_EQ(3, screen->choiceCount());
    screen->setCurrentChoice(2);
    EXPECT_EQ("Three", screen->choiceAnswer());
    EXPECT_EQ("-5", screen->choiceScore());
    EXPECT_EQ("", screen->choiceFeedback());
    // A fresh read leaves the changed flag clear.
    EXPECT_FALSE(screen->changed());
    BinaryFile out = BinaryFile::inMemory();
    ASSERT_TRUE(screen->writeOut(out));
    EXPECT_EQ(file, out.memoryBytes()) << scheme;
  }
}

TEST_F(MultipleResponse, AHowStoredWithALeadingCrReadsBackWithoutIt) {
  // The how field is stored with a leading carriage return; how() drops it, and the expected
  // written field stays 255 bytes long by ending with a space.
  const std::string stored = fixed("\rFontFace~Arial", 255);
  auto screen = readScreen(str("MULTR") + header() + body(1, 0, stored), &set);
  EXPECT_EQ("FontFace~Arial", screen->how());
  BinaryFile out = BinaryFile::inMemory();
  ASSERT_TRUE(screen->writeOut(out));
  EXPECT_EQ(str("MULTR") + header() + body(1, 0, stored.substr(1) + " "), out.memoryBytes());
}

TEST_F(MultipleResponse, ANewScreenWritesItsDefaults) {
  // A new screen defaults to scheme 1 and overall 0, and its first makeChoice returns 1; feedback
  // set on a response is not kept.
  NMultipleResponse screen;
  EXPECT_EQ(1, screen.scheme());
  EXPECT_EQ(0, screen.overallScore());
  EXPECT_EQ(1, screen.makeChoice());
  screen.setChoiceFeedback("ignored");
  EXPECT_EQ("", screen.choiceFeedback());
  screen.setJUID(kId);
  BinaryFile out = BinaryFile::inMemory();
  ASSERT_TRUE(screen.writeOut(out));
  // The expected bytes: the kind, an empty description, 1, the jUID tag and id, the default area
  // 120, 120, 240, 240, an empty question, the built-in choice style, 0, scheme 1, overall 0, a
  // count of 1 and one empty response scored 0.
  const std::string expected = str("MULTR") + str("") + le16(1) + str("AJUID") + str(kId) +
                               le16(120) + le16(120) + le16(240) + le16(240) + nuls(255) +
                               fixed(kBuiltInChoiceStyle, 255) + le16(0) + le16(1) + le16(0) +
                               le16(1) + nuls(255) + le16(0);
  EXPECT_EQ(expected, out.memoryBytes());
}

TEST_F(MultipleResponse, ResponseCountsPastTheFileAreRefused) {
  std::string b = body(1, 0);
  // Cutting 257 + 1 = 258 bytes removes the whole third response and the last byte of the second
  // one's score, so the stated count of 3 runs past the end of the data.
  b.resize(b.size() - 257 - 1); // the last response is cut short
  bool ok = true;
  readScreen(str("MULTR") + header() + b, &set, &ok);
  EXPECT_FALSE(ok);
}

TEST_F(MultipleResponse, AsMessagesTheRecordTheCountAndEachResponseAreOneMessageEach) {
  auto screen = readScreen(str("MULTR") + header() + body(3, 8), &set);
  test::MemoryChannel mem;
  MessageChannel channel = mem.channel(Role::Publish);
  ASSERT_TRUE(screen->writeOut(channel));
  // Kind, description, "00000", "AJUID", jUID; then the body.
  ASSERT_EQ(5u + 1 + 1 + 3, mem.sent.size());
  EXPECT_EQ(524u, mem.sent[5].size());
  EXPECT_EQ(body(3, 8).substr(0, 524), mem.sent[5]);
  EXPECT_EQ("00003", mem.sent[6]);
  EXPECT_EQ(fixed("Three", 255) + le16(-5), mem.sent[8]);
  EXPECT_EQ(nuls(255) + le16(0), mem.sent[9]);

  // The sent messages come back in the receiver's role; the kind message is dropped first, since
  // newNode is given the kind directly.
  test::RoleScope receiver(Role::Receiver);
  mem.loopBack();
  mem.incoming.pop_front();
  auto copy = std::dynamic_pointer_cast<NMultipleResponse>(newNode("MULTR", &set));
  MessageChannel receiving = mem.channel(Role::Receiver);
  ASSERT_TRUE(copy->readIn(receiving));
  EXPECT_EQ(screen->record(), copy->record());
  EXPECT_EQ(screen->choices(), copy->choices());
  EXPECT_EQ(3, copy->scheme());
  EXPECT_EQ(8, copy->overallScore());
}

TEST_F(MultipleResponse, ShortOrOddMessagesFailTheRead) {
  auto source = scored({1, -1});
  source->setJUID(kId);
  test::MemoryChannel sent;
  MessageChannel out = sent.channel();
  ASSERT_TRUE(source->writeOut(out));
  // good leaves out the kind message, so recordAt = 4 lands on the record after the description,
  // "00000", "AJUID" and the jUID, and the count follows at index 5.
  const std::vector<std::string> good(sent.sent.begin() + 1, sent.sent.end());
  const std::size_t recordAt = 4;
  struct Case {
    const char* what;
    std::function<void(std::vector<std::string>&)> damage;
    bool reads;
  };
  const std::vector<Case> cases = {
      {"as sent", [](auto&) {}, true},
      {"a record one short", [&](auto& m) { m[recordAt].pop_back(); }, false},
      {"a response one short", [&](auto& m) { m.back().pop_back(); }, false},
      {"a response missing", [&](auto& m) { m.pop_back(); }, false},
      {"a negative count", [&](auto& m) { m[recordAt + 1] = "-0001"; }, false},
      {"a count past 16 bits", [&](auto& m) { m[recordAt + 1] = "40000"; }, false},
      {"a count of none",
       [&](auto& m) {
         // Cutting the messages after the record and sending a count of "00000" drops both
         // responses; a screen with no responses must still read.
         m.resize(recordAt + 1);
         m.push_back("00000");
       },
       true},
  };
  // expectDamagedReads damages a copy of the messages for each case and checks whether reading it
  // succeeds.
  test::expectDamagedReads<NMultipleResponse>(good, cases);
}

TEST_F(MultipleResponse, MarkingFollowsTheScheme) {
  struct Case {
    const char* what;
    std::vector<int> scores;
    int scheme;
    int overall;
    std::string answer;
    int value;
    int best;
    int worst;
  };
  // Per-response marking sums the scores of the selected responses: "1010" over 10, 10, -5, -5
  // gives 10 - 5 = 5, best is the sum of the positive scores (20) and worst the sum of the
  // negative ones (-10); schemes 0 and -4 mark in the same way as 1.
  const std::vector<Case> cases = {
      {"per response", {10, 10, -5, -5}, 1, 0, "1010", 5, 20, -10},
      {"per response, none selected", {10, 10, -5, -5}, 1, 0, "", 0, 20, -10},
      {"per response, no wrong ones", {3, 4}, 1, 0, "11", 7, 7, 0},
      {"three ahead: four right", {1, 1, 1, 1, -1}, 3, 8, "11110", 8, 8, 0},
      {"three ahead: three right and one wrong", {1, 1, 1, 1, -1}, 3, 8, "11101", 0, 8, 0},
      {"a zero score counts as wrong", {1, 1, 0}, 2, 6, "111", 0, 6, 0},
      {"two ahead, no responses", {}, 2, 8, "", 0, 8, 0},
      {"per response, no responses", {}, 1, 0, "", 0, -32768, 32767},
      {"scheme 0 marks per response", {10, -5}, 0, 50, "11", 5, 10, -5},
      {"scheme -4 marks per response", {10, -5}, -4, 50, "10", 10, 10, -5},
      {"scheme 7 needs seven ahead", {1, 1, 1, 1, 1, 1, 1, 1}, 7, 5, "11111110", 5, 5, 0},
      {"scheme 7, six ahead", {1, 1, 1, 1, 1, 1, 1, 1}, 7, 5, "11111100", 0, 5, 0},
      {"an answer shorter than the responses", {4, 5, 6}, 1, 0, "1", 4, 15, 0},
  };
  for (const Case& c : cases) {
    auto s = scored(c.scores, c.scheme, c.overall);
    s->setAnswer(c.answer);
    EXPECT_EQ(c.value, s->answervalue()) << c.what;
    EXPECT_EQ(c.best, s->bestAnswerValue()) << c.what;
    EXPECT_EQ(c.worst, s->worstAnswerValue()) << c.what;
    // The empty per-response case gives best -32768 and worst 32767, so the bound is taken against
    // the smaller of the two.
    EXPECT_GE(s->answervalue(), std::min(s->worstAnswerValue(), s->bestAnswerValue())) << c.what;
  }
  EXPECT_FALSE(countsInScores(*scored({})));
  EXPECT_TRUE(countsInScores(*scored({}, 2, 8)));
}

TEST_F(MultipleResponse, SumsPastSixteenBitsAreHeldToTheMarksRange) {
  // Scores from a file are not held to -100..100 by the editor.
  auto high = scored(std::vector<int>(300, 200));
  high->setAnswer(std::string(300, '1'));
  EXPECT_EQ(32767, high->bestAnswerValue());
  EXPECT_EQ(32767, high->answervalue());
  EXPECT_EQ(0, high->worstAnswerValue());
  auto low = scored(std::vector<int>(300, -200));
  low->setAnswer(std::string(300, '1'));
  EXPECT_EQ(-32768, low->worstAnswerValue());
  EXPECT_EQ(-32768, low->answervalue());
  EXPECT_EQ(clampedMark(-40000), -32768);
  EXPECT_EQ(clampedMark(-100), -100);
}

TEST_F(MultipleResponse, AnswerBitKeepsTheAnswerAtOneCharacterPerResponse) {
  auto s = scored({1, 2, 3, 4});
  EXPECT_FALSE(s->answerBit(2));
  const bool changedBefore = s->changed();
  // Bits are numbered from 1; setting bit 2 on an empty answer pads it with '0' to the four
  // responses and leaves the changed flag as it was.
  s->setAnswerBit(2, true);
  EXPECT_EQ("0100", s->answer());
  EXPECT_EQ(changedBefore, s->changed());
  EXPECT_TRUE(s->answerBit(2));
  // Bit 0, bit 5 (past the four responses) and bit -1 are ignored.
  s->setAnswerBit(0, true);
  s->setAnswerBit(5, true);
  s->setAnswerBit(-1, true);
  EXPECT_EQ("0100", s->answer());
  EXPECT_FALSE(s->answerBit(5));
  // The next setAnswerBit cuts an answer that is too long to four characters and pads a short one
  // with '0': "1" with bit 4 set becomes "1001".
  s->setAnswer("111111");
  s->setAnswerBit(1, false);
  EXPECT_EQ("0111", s->answer());
  s->setAnswer("1");
  s->setAnswerBit(4, true);
  EXPECT_EQ("1001", s->answer());
}

TEST_F(MultipleResponse, ReadingTheMarkNeverMovesTheCurrentResponse) {
  auto s = scored({1, 2, 3, 4});
  s->setAnswer("1011");
  s->setCurrentChoice(2);
  // "1011" over scores 1, 2, 3, 4 gives 1 + 3 + 4 = 8, and working it out leaves the current
  // response at 2.
  EXPECT_EQ(8, s->answervalue());
  EXPECT_EQ(2, s->currentChoice());
  EXPECT_EQ("2", s->choiceScore());
}

class ResponseClicks : public MultipleResponse, protected test::RunningTest {
protected:
  ResponseClicks() : RunningTest(1) {}
  // Passes each new screen through RunningTest's shown() before the test uses it.
  std::shared_ptr<NMultipleResponse> scored(std::vector<int> scores) {
    return shown(qz::scored(std::move(scores)));
  }
};

TEST_F(ResponseClicks, ClicksToggleAndATestsTriesAllowThatManyClicksPerResponse) {
  auto s = scored({1, 1, -1, -1});
  // With the running test as its parent, the screen's clicks fall under that test's tries and
  // secured state.
  s->qParent = test.get();
  // click returns true when it changes the answer; the answer is not saved by the click.
  EXPECT_TRUE(s->click(1));
  EXPECT_EQ("1000", s->answer());
  EXPECT_FALSE(s->answerSaved());
  EXPECT_TRUE(s->click(3));
  // Every click, unselecting included, counts a try: clicks on 1, 3, 1 and 2 make 4, and with four
  // responses the fifth click returns false and leaves the answer alone.
  EXPECT_TRUE(s->click(1)); // unselects and counts a try
  EXPECT_EQ("0010", s->answer());
  EXPECT_TRUE(s->click(2));
  EXPECT_EQ(4, s->tries);
  EXPECT_FALSE(s->click(4)); // the fifth click
  EXPECT_EQ("0110", s->answer());
  EXPECT_EQ(4, s->tries);
  EXPECT_EQ(4, host->triesShown);
  // "0110" selects the responses scoring 1 and -1, so the per-response value is 0.
  EXPECT_EQ(0, s->answervalue());

  // A tries setting of 0 lifts the limit, and securing the test stops all further clicks.
  test->setTries(0);
  EXPECT_TRUE(s->click(4)); // unlimited
  test->secure();
  EXPECT_FALSE(s->click(1));
  EXPECT_EQ("0111", s->answer());
}

TEST_F(ResponseClicks, WithoutResponsesClicksAndTheAutomaticAnswerDoNothing) {
  auto empty = scored({});
  EXPECT_FALSE(empty->click(1));
  test::ScriptedRandom random({0.9});
  // fakeAnswer selects one response using the random value; with no responses nothing is selected
  // and no try is counted.
  empty->fakeAnswer(); // draws nothing
  EXPECT_EQ("", empty->answer());
  EXPECT_EQ(0, empty->tries);

  auto s = scored({1, 2, 3});
  // 0.9 x 3 = 2.7, whose whole part 2 plus 1 picks response 3, hence "001".
  s->fakeAnswer(); // 1 + whole part of 0.9 x 3
  EXPECT_EQ("001", s->answer());
  // Numbers 0 and 4 lie outside the three responses, and without a test no click is taken.
  EXPECT_FALSE(s->click(0));
  EXPECT_FALSE(s->click(4));
  host->setTest(nullptr);
  EXPECT_FALSE(s->click(1));
}

TEST_F(ResponseClicks, TheReviewMarksEveryResponseAndExplainsTheMarks) {
  auto s = scored({5, 0, 5, -2});
  s->qParent = test.get();
  // The responses score 5, 0, 5, -2 and the answer selects the first and the fourth; marks appear
  // only once the test is secured and feedback review is on.
  s->setAnswer("1001");
  test->setFeedbackReview(true);
  ChoiceLayout before = s->liveLayout();
  for (const ChoiceRow& row : before.rows)
    EXPECT_EQ(ReviewMark::None, row.mark); // not secured yet
  test->secure();
  const ChoiceLayout review = s->liveLayout();
  ASSERT_EQ(4u, review.rows.size());
  // A positive response selected or a zero-scored one left out is marked right; a positive one
  // left out or a negative one selected is marked wrong, and the four rows cover each case once.
  EXPECT_EQ(ReviewMark::Right, review.rows[0].mark); // right and selected
  EXPECT_EQ(ReviewMark::Right, review.rows[1].mark); // wrong and left out
  EXPECT_EQ(ReviewMark::Wrong, review.rows[2].mark); // right and left out
  EXPECT_EQ(ReviewMark::Wrong, review.rows[3].mark); // wrong and selected
  EXPECT_TRUE(review.rows[0].selected);
  EXPECT_FALSE(review.rows[1].selected);
  EXPECT_EQ(0, review.reviewFeedback);

  // feedback adds one sentence for the numbered response, at the given twip position, to the
  // host's list and makes that response current; number 5 has no response and adds nothing, so the
  // current response stays at 4.
  s->feedback(true, 1, 10, 20);
  s->feedback(true, 2, 0, 0);
  s->feedback(false, 3, 0, 0);
  s->feedback(false, 4, 0, 0);
  s->feedback(true, 5, 0, 0); // no such response
  std::vector<std::string> said;
  for (const auto& f : host->feedback)
    said.push_back(f.text + "@" + std::to_string(f.xTwips) + "," + std::to_string(f.yTwips));
  const std::vector<std::string> expected = {
      "That response was correctly included in your answer.@10,20",
      "You were right not to include that response.@0,0",
      "You should have included this response in your answer.@0,0",
      "You should have left out this incorrect response.@0,0"};
  EXPECT_EQ(expected, said);
  EXPECT_EQ(4, s->currentChoice());

  // Turning feedback review off removes the marks, though the test is still secured.
  test->setFeedbackReview(false);
  for (const ChoiceRow& row : s->liveLayout().rows)
    EXPECT_EQ(ReviewMark::None, row.mark);
}

TEST_F(MultipleResponse, ThePreviewShowsTheRightResponsesSelected) {
  // In the publisher's role, as in this fixture, the layout selects the responses with positive
  // scores (5 and 2) whatever the answer "0110" says.
  auto s = scored({5, 0, -1, 2});
  s->setAnswer("0110");
  std::vector<bool> selected;
  for (const ChoiceRow& row : s->liveLayout().rows)
    selected.push_back(row.selected);
  EXPECT_EQ((std::vector<bool>{true, false, false, true}), selected);
  EXPECT_FALSE(s->click(1)); // the preview takes no answers
}

TEST_F(MultipleResponse, CloneCopiesTheResponsesAndTheScheme) {
  auto source = readScreen(str("MULTR") + header() + body(4, 7), &set);
  source->setAnswer("101");
  QuestionSet other;
  // The copy lives under the other set with an unset jUID and no answer, but keeps the responses,
  // record, scheme, overall score and description.
  auto copy = std::dynamic_pointer_cast<NMultipleResponse>(source->clone(&other));
  ASSERT_TRUE(copy);
  EXPECT_EQ(&other, copy->qParent);
  EXPECT_EQ(unsetJuid(), copy->jUID());
  EXPECT_EQ("", copy->answer());
  ASSERT_EQ(3, copy->choiceCount());
  for (int n = 1; n <= 3; ++n) {
    source->setCurrentChoice(n);
    copy->setCurrentChoice(n);
    EXPECT_EQ(source->choiceAnswer(), copy->choiceAnswer());
    EXPECT_EQ(source->choiceScore(), copy->choiceScore());
  }
  EXPECT_EQ(source->record(), copy->record());
  EXPECT_EQ(4, copy->scheme());
  EXPECT_EQ(7, copy->overallScore());
  EXPECT_EQ("Choose", copy->description());
}

TEST_F(MultipleResponse, MakeChoiceStopsAtTheLargestCount) {
  NMultipleResponse s;
  // After 32767 responses, the next makeChoice shows the overflow box and returns 0 without adding
  // a response.
  for (int i = 0; i < 32767; ++i)
    s.makeChoice();
  boxes.expect("Unable to create choice (6)\rOverflow");
  EXPECT_EQ(0, s.makeChoice());
  EXPECT_EQ(32767, s.choiceCount());
}

TEST_F(MultipleResponse, ThePrintedPageSaysTheSchemeAndListsTheResponses) {
  struct Case {
    int scheme;
    int overall;
    std::vector<std::string> lines;
  };
  // Scheme 1 lists each response with its score in brackets; the other schemes list "(True)" for a
  // positive score and "(False)" otherwise, and write an overall of 1 as "One point".
  const std::vector<Case> cases = {
      {1,
       0,
       {"Points are awarded for each response selected",
        "Scoring per response (no feedback provided)", "Two", "(10)", "Three", "(-5)", "", "(0)"}},
      {3,
       8,
       {"8 points are awarded for getting 3 more responses right than wrong",
        "Possible responses (no feedback provided)", "Two", "(True)", "Three", "(False)", "",
        "(False)"}},
      {2,
       1,
       {"One point is awarded for getting 2 more responses right than wrong",
        "Possible responses (no feedback provided)", "Two", "(True)", "Three", "(False)", "",
        "(False)"}},
  };
  for (const Case& c : cases) {
    auto screen = readScreen(str("MULTR") + header() + body(c.scheme, c.overall), &set);
    test::RecordingPrintTarget printer(test::RecordingPrintTarget::Metrics::Fixed);
    screen->printMe(printer, nullptr, Role::Publish);
    const auto& printed = printer.printed();
    // Four lines come before the listed ones, the fourth being the shuffle note; with fixed
    // metrics each line sits 10 below the one before, from 40 to 60.
    ASSERT_EQ(4u + c.lines.size(), printed.size()) << c.scheme;
    EXPECT_EQ("Multiple Response Question: Choose", printed[1].text);
    EXPECT_EQ("Possible responses not shuffled", printed[3].text);
    EXPECT_EQ(40, printed[3].y);
    for (std::size_t i = 0; i < c.lines.size(); ++i)
      EXPECT_EQ(c.lines[i], printed[4 + i].text) << c.scheme << " " << i;
    EXPECT_EQ(50, printed[4].y);
    EXPECT_FALSE(printed[4].bold);
    EXPECT_EQ(60, printed[5].y);
    // Only the heading above the responses is bold.
    EXPECT_TRUE(printed[5].bold);
    EXPECT_FALSE(printed[6].bold);
  }
}

} // namespace
} // namespace qz
