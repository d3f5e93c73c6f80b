// The hot-spot screen: its spots and their editing, its record in files and
// messages, marking, the learner's clicks and the outlines they leave, and
// its printed page with the spot map.

#include "MemoryChannel.h"
#include "NotedPicture.h"
#include "RunningTest.h"
#include "TaggedScreen.h"
#include "model/core/FieldIO.h"
#include "model/core/Identifiers.h"
#include "model/core/KindRegistry.h"
#include "model/core/NHotSpot1.h"
#include "model/core/QuestionSet.h"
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

// Identifier written after AJUID in every record here; it is compared as bytes.
const std::string kId = std::string("QZ001HOTS1   ") + "1403260926000100042";

// Description "Find it", one pair, and AJUID with kId: the common start of every HOTS1 record in
// these tests.
std::string header() { return str("Find it") + le16(1) + str("AJUID") + str(kId); }

// One spot as the file holds it: four 16-bit coordinates, a 255-byte unset field, feedback as
// 255-byte fixed text (unset when empty) and a 16-bit score, 520 bytes in all.
std::string spotBytes(int left, int top, int width, int height, const std::string& feedback,
                      int score) {
  return le16(left) + le16(top) + le16(width) + le16(height) + nuls(255) +
         (feedback.empty() ? nuls(255) : fixed(feedback, 255)) + le16(score);
}

std::shared_ptr<NHotSpot1> readScreen(const std::string& bytes, QuestionSet* set,
                                      bool* ok = nullptr) {
  return test::readTaggedScreen<NHotSpot1>("HOTS1", bytes, set, ok);
}

// A screen with spots of these scores, spot i at (10 i, 20 i), 30 x 40.
std::shared_ptr<NHotSpot1> spotted(std::vector<int> scores) {
  // makeSpot numbers spots from 1, so spot n sits at (10n, 20n).
  auto s = std::make_shared<NHotSpot1>();
  for (const int score : scores) {
    const int n = s->makeSpot();
    s->setCurrentSpot(n);
    s->setLeft(std::int16_t(10 * n));
    s->setTop(std::int16_t(20 * n));
    s->setWidth(30);
    s->setHeight(40);
    s->setSpotScore(std::to_string(score));
    s->setSpotFeedback("About spot " + std::to_string(n));
  }
  return s;
}

class HotSpot : public ::testing::Test {
protected:
  test::FakeClock clock;
  test::ScriptedMessages boxes;
  test::RoleScope role{Role::Publish};
  QuestionSet set;
};

// The second spot has empty feedback and a negative score, so an unset field and a negative number
// must both write back unchanged.
TEST_F(HotSpot, ARecordReadsAndWritesBackByteForByte) {
  const std::string file = str("HOTS1") + header() + le16(2) +
                           spotBytes(5, 6, 70, 80, "Well found", 40) +
                           spotBytes(100, 110, 20, 30, "", -20);
  auto screen = readScreen(file, &set);
  ASSERT_EQ(2, screen->spotCount());
  // After reading, spot 1 is current, so the getters show spot 1.
  EXPECT_EQ(1, screen->currentSpot());
  EXPECT_EQ(5, screen->left());
  EXPECT_EQ(80, screen->height());
  EXPECT_EQ("Well found", screen->spotFeedback());
  EXPECT_EQ("40", screen->spotScore());
  screen->setCurrentSpot(2);
  EXPECT_EQ("", screen->spotFeedback());
  // Best and worst answers are the highest and lowest spot scores, 40 and -20.
  EXPECT_EQ(40, screen->bestAnswerValue());
  EXPECT_EQ(-20, screen->worstAnswerValue());
  // Reading leaves the screen unchanged, and writeOut must give back exactly the bytes read.
  EXPECT_FALSE(screen->changed());
  BinaryFile out = BinaryFile::inMemory();
  ASSERT_TRUE(screen->writeOut(out));
  EXPECT_EQ(file, out.memoryBytes());

  // Without spots nothing follows the count.
  const std::string none = str("HOTS1") + header() + le16(0);
  auto empty = readScreen(none, &set);
  EXPECT_EQ(0, empty->spotCount());
  // Without spots there is no best or worst answer, and the screen does not count in scores.
  EXPECT_EQ(kNoBestAnswer, empty->bestAnswerValue());
  EXPECT_EQ(kNoWorstAnswer, empty->worstAnswerValue());
  EXPECT_FALSE(countsInScores(*empty));
  BinaryFile again = BinaryFile::inMemory();
  ASSERT_TRUE(empty->writeOut(again));
  EXPECT_EQ(none, again.memoryBytes());
}

TEST_F(HotSpot, SpotCountsPastTheFileAreRefused) {
  bool ok = true;
  // A count of 3 with only one spot's bytes runs out of data, so the read fails.
  readScreen(str("HOTS1") + header() + le16(3) + spotBytes(1, 2, 3, 4, "x", 0), &set, &ok);
  EXPECT_FALSE(ok);
  // A negative count in a file means none.
  auto screen = readScreen(str("HOTS1") + header() + le16(-2), &set);
  EXPECT_EQ(0, screen->spotCount());
}

TEST_F(HotSpot, AsMessagesTwoSpotsAreThreeMessages) {
  auto screen = spotted({40, -20});
  screen->setJUID(kId);
  test::MemoryChannel mem;
  MessageChannel channel = mem.channel();
  ASSERT_TRUE(screen->writeOut(channel));
  // Kind, description, "00001", "AJUID", jUID; then the body.
  ASSERT_EQ(5u + 3, mem.sent.size());
  // The count goes as five zero-padded digits, and each spot as its 520-byte record.
  EXPECT_EQ("00002", mem.sent[5]);
  EXPECT_EQ(520u, mem.sent[6].size());
  EXPECT_EQ(screen->spots()[1].bytes(), mem.sent[7]);

  test::RoleScope receiver(Role::Receiver);
  // The first message, the kind, is dropped to leave what readIn expects.
  const std::vector<std::string> good(mem.sent.begin() + 1, mem.sent.end());
  struct Case {
    const char* what;
    std::function<void(std::vector<std::string>&)> damage;
    bool reads;
  };
  // Extra bytes after a spot are accepted and ignored; a short spot, a missing spot, no count, a
  // negative count or one above 32767 are refused.
  const std::vector<Case> cases = {
      {"as sent", [](auto&) {}, true},
      {"a longer spot message", [](auto& m) { m.back() += "xyz"; }, true},
      {"a spot one short", [](auto& m) { m.back().pop_back(); }, false},
      {"a spot missing", [](auto& m) { m.pop_back(); }, false},
      {"no count", [](auto& m) { m.resize(4); }, false},
      {"a negative count", [](auto& m) { m[4] = "-1"; }, false},
      {"a count past 16 bits", [](auto& m) { m[4] = "32768"; }, false},
  };
  for (const Case& c : cases) {
    std::vector<std::string> messages = good;
    c.damage(messages);
    test::MemoryChannel in;
    in.incoming.assign(messages.begin(), messages.end());
    MessageChannel inChannel = in.channel();
    NHotSpot1 copy;
    EXPECT_EQ(c.reads, copy.readIn(inChannel)) << c.what;
    if (c.reads) {
      EXPECT_EQ(screen->spots(), copy.spots()) << c.what;
    }
  }
}

TEST_F(HotSpot, MakeAndKillSpotKeepTheCurrentSpotMeaningful) {
  auto two = spotted({1, 2});
  const bool changed = two->changed();
  // A new spot gets the next number and does not count as a change; it starts at left 120, height
  // 240 and score 0.
  EXPECT_EQ(3, two->makeSpot());
  EXPECT_EQ(changed, two->changed()); // making a spot is not a change
  two->setCurrentSpot(3);
  EXPECT_EQ("120", std::to_string(two->left()));
  EXPECT_EQ(240, two->height());
  EXPECT_EQ("0", two->spotScore());

  // scoresOf leaves the last spot current, which is why the loop selects currentAfter again before
  // the final comparison.
  const auto scoresOf = [](NHotSpot1& s) {
    std::string all;
    for (int n = 1; n <= s.spotCount(); ++n) {
      s.setCurrentSpot(n);
      all += s.spotScore() + ",";
    }
    return all;
  };
  struct Case {
    int current;
    std::string left;
    int currentAfter;
  };
  // Killing spot 2 of 3 keeps 2 current (the old third), killing 3 steps back to 2, and killing 1
  // keeps 1 current (the old second).
  for (const Case& c : {Case{2, "1,3,", 2}, Case{3, "1,2,", 2}, Case{1, "2,3,", 1}}) {
    auto s = spotted({1, 2, 3});
    s->setCurrentSpot(c.current);
    s->killSpot();
    EXPECT_EQ(c.currentAfter, s->currentSpot()) << c.current;
    const std::string after = s->spotScore();
    EXPECT_EQ(c.left, scoresOf(*s)) << c.current;
    s->setCurrentSpot(c.currentAfter);
    EXPECT_EQ(after, s->spotScore());
  }
  auto only = spotted({5});
  // The last spot cannot be killed: a box is shown and the count stays 1.
  boxes.expect("You cannot delete all the hot spots!");
  only->killSpot();
  EXPECT_EQ(1, only->spotCount());
}

TEST_F(HotSpot, SpotPropertiesAddressOnlyExistingSpots) {
  auto s = spotted({7, 8});
  s->setCurrentSpot(2);
  // Numbers 0, 3 and -1 name no spot and are ignored, so spot 2 stays current.
  s->setCurrentSpot(0);
  s->setCurrentSpot(3);
  s->setCurrentSpot(-1);
  EXPECT_EQ(2, s->currentSpot());
  EXPECT_EQ("8", s->spotScore());
  // "12.5" is kept as 12, and feedback is cut to 255 characters, its fixed field's width.
  s->setSpotScore("12.5");
  EXPECT_EQ("12", s->spotScore());
  s->setSpotFeedback(std::string(300, 'f'));
  EXPECT_EQ(std::string(255, 'f'), s->spotFeedback());

  NHotSpot1 empty;
  EXPECT_EQ("", empty.spotScore());
  // With no spot, setters change nothing and do not mark the screen changed.
  empty.setLeft(5); // no spot: nothing to change
  EXPECT_FALSE(empty.changed());
}

TEST_F(HotSpot, AnAnswerNamingNoSpotChangesNothing) {
  auto s = spotted({40, -20, 0});
  s->setAnswer("2");
  EXPECT_EQ("2", s->answer());
  EXPECT_EQ(-20, s->answervalue());
  // Answers naming no existing spot are ignored, keeping answer "2" and value -20.
  for (const char* bad : {"0", "4", "-1", "abc", ""}) {
    s->setAnswer(bad);
    EXPECT_EQ("2", s->answer()) << bad;
    EXPECT_EQ(-20, s->answervalue()) << bad;
  }
  const auto host = std::make_shared<test::RecordingHost>();
  NHotSpot1 unanswered;
  unanswered.setHost(host);
  unanswered.makeSpot();
  // Without an answer, feedback reports nothing; with answer 2 the host gets spot 2's feedback.
  unanswered.feedback(1, 1);
  EXPECT_TRUE(host->feedback.empty());
  s->setHost(host);
  s->feedback(1, 1);
  ASSERT_EQ(1u, host->feedback.size());
  EXPECT_EQ("About spot 2", host->feedback[0].text);
}

class SpotClicks : public HotSpot, protected test::RunningTest {
protected:
  SpotClicks() : RunningTest(2) {}
  // Hides the free spotted so screens in this fixture come back shown within the running test,
  // built with 2 as its tries.
  std::shared_ptr<NHotSpot1> spotted(std::vector<int> scores) {
    return shown(qz::spotted(std::move(scores)));
  }
};

TEST_F(SpotClicks, ClicksAnswerUntilTheTriesAreUsed) {
  auto s = spotted({40, -20, 0});
  s->qParent = test.get();
  // Each click uses a try, even one on the same spot; the third is refused and the answer stays
  // "2".
  EXPECT_TRUE(s->click(2));
  EXPECT_EQ("2", s->answer());
  EXPECT_FALSE(s->answerSaved());
  EXPECT_TRUE(s->click(2));  // the same spot again counts too
  EXPECT_FALSE(s->click(1)); // the third click
  EXPECT_EQ("2", s->answer());
  EXPECT_EQ(2, s->tries);
  EXPECT_EQ(2, host->triesShown);
  // With tries set to 0 clicks are taken again, spot 4 does not exist, and after secure every
  // click is refused.
  test->setTries(0);
  EXPECT_TRUE(s->click(1));
  EXPECT_EQ(40, s->answervalue());
  EXPECT_FALSE(s->click(4));
  test->secure();
  EXPECT_FALSE(s->click(3));
  EXPECT_EQ("1", s->answer());
}

TEST_F(SpotClicks, FeedbackAfterEachAttemptAndInTheReview) {
  auto s = spotted({40, -20});
  s->qParent = test.get();
  // With feedback after each attempt, the click reports spot 2's feedback at once; reviewFeedback
  // stays 0 until review is on and the test is secured.
  test->setFeedbackEach(true);
  s->click(2);
  ASSERT_EQ(1u, host->feedback.size());
  EXPECT_EQ("About spot 2", host->feedback[0].text);
  EXPECT_EQ(0, s->spotLayout(true).reviewFeedback);
  test->setFeedbackReview(true);
  test->secure();
  const SpotLayout review = s->spotLayout(true);
  EXPECT_EQ(2, review.reviewFeedback);
}

TEST_F(SpotClicks, WithoutSpotsClicksAndTheAutomaticAnswerDoNothing) {
  NHotSpot1 empty;
  // The empty screen draws no number, so 0.99 stays for the next fakeAnswer: 1 + floor(0.99 x 3) =
  // 3.
  test::ScriptedRandom random({0.99});
  empty.fakeAnswer(); // draws nothing
  EXPECT_FALSE(empty.click(1));
  EXPECT_EQ("", empty.answer());
  EXPECT_EQ(0, empty.tries);
  auto s = spotted({1, 2, 3});
  s->fakeAnswer(); // 1 + whole part of 0.99 x 3
  EXPECT_EQ("3", s->answer());
}

TEST_F(SpotClicks, OutlinesShowTheAnswerAndEveryRegionWhileHovering) {
  auto s = spotted({40, -20, 0});
  s->qParent = test.get();
  // While hovering every outline shows; otherwise only the answered spot's outline shows.
  EXPECT_EQ((std::vector<bool>{true, true, true}), s->outlinesShown(true));
  EXPECT_EQ((std::vector<bool>{false, false, false}), s->outlinesShown(false));
  s->click(2);
  EXPECT_EQ((std::vector<bool>{false, true, false}), s->outlinesShown(false));
  std::vector<bool> marked;
  for (const SpotShow& spot : s->spotLayout(true).spots)
    marked.push_back(spot.marked);
  EXPECT_EQ((std::vector<bool>{false, true, false}), marked);
}

TEST_F(HotSpot, ThePreviewMarksTheScoringSpotsAndTheLayoutViewNamesThem) {
  auto s = spotted({40, -20, 5});
  // The live layout marks the spots with positive scores (40 and 5) but not spot 2, even though it
  // is the answer.
  s->setAnswer("2");
  const SpotLayout live = s->spotLayout(true);
  ASSERT_EQ(3u, live.spots.size());
  EXPECT_TRUE(live.spots[0].marked);
  EXPECT_FALSE(live.spots[1].marked);
  EXPECT_TRUE(live.spots[2].marked);
  EXPECT_EQ(20, live.spots[1].left);
  EXPECT_EQ(40, live.spots[1].top);
  const SpotLayout layout = s->spotLayout(false);
  // The layout view captions each spot with its number and feedback, joined by "\r"; showCount is
  // 2 here, the number of marked spots.
  EXPECT_EQ("Region for hot spot 3\rAbout spot 3", layout.spots[2].caption);
  EXPECT_EQ(2, s->showCount());
}

TEST_F(HotSpot, CloneCopiesTheSpots) {
  auto source = spotted({40, -20});
  source->setDescription("Find it");
  source->setCurrentSpot(1);
  QuestionSet other;
  // The copy's qParent is the target set, and cloning leaves the source's current spot on its last
  // spot.
  auto copy = std::dynamic_pointer_cast<NHotSpot1>(source->clone(&other));
  ASSERT_TRUE(copy);
  EXPECT_EQ(&other, copy->qParent);
  EXPECT_EQ(2, source->currentSpot()); // left on the last spot
  ASSERT_EQ(2, copy->spotCount());
  for (int n = 1; n <= 2; ++n) {
    source->setCurrentSpot(n);
    copy->setCurrentSpot(n);
    EXPECT_EQ(source->left(), copy->left());
    EXPECT_EQ(source->top(), copy->top());
    EXPECT_EQ(source->width(), copy->width());
    EXPECT_EQ(source->height(), copy->height());
    EXPECT_EQ(source->spotScore(), copy->spotScore());
    EXPECT_EQ(source->spotFeedback(), copy->spotFeedback());
  }
  EXPECT_EQ("Find it", copy->description());
}

TEST_F(HotSpot, MakeSpotStopsAtTheLargestCount) {
  NHotSpot1 s;
  // 32767 is the largest count; the next makeSpot shows an overflow box and gives 0.
  for (int i = 0; i < 32767; ++i)
    s.makeSpot();
  boxes.expect("Unable to create hot spot (6)\rOverflow");
  EXPECT_EQ(0, s.makeSpot());
  EXPECT_EQ(32767, s.spotCount());
}

using StagePicture = test::NotedPicture;

TEST_F(HotSpot, ThePrintedPageListsTheSpotsAndMapsThemBesideTheStagePicture) {
  auto s = std::make_shared<NHotSpot1>();
  s->setDescription("Find it");
  s->setCurrentSpot(s->makeSpot());
  s->setLeft(84);
  s->setTop(86);
  s->setWidth(42);
  s->setHeight(43);
  s->setSpotScore("40");
  s->setSpotFeedback("The whole of this feedback is far too long for the left half of a page, so "
                     "it has to wrap before the map");
  s->setCurrentSpot(s->makeSpot());
  s->setSpotScore("-20");
  // 168 x 172 pixels: drawn 172 mm high, its top at 297 - (15 + 172) = 110 mm.
  const StagePicture stage(168, 172);
  test::RecordingPrintTarget printer(test::RecordingPrintTarget::Metrics::Fixed);
  s->printMe(printer, &stage, Role::Publish);
  const std::vector<std::string> texts = printer.texts();
  const std::vector<std::string> expected = {"",
                                             "Hot Spot Question: Find it",
                                             "Printed from Quenza Publisher (1.1.21)",
                                             "Feedback and scoring (see map below)",
                                             "Hot Spot 1",
                                             "(40)The whole of this feedback is far too long "
                                             "for the left half of a page, so it has to wrap ",
                                             "before the map",
                                             "Hot Spot 2",
                                             "(-20)",
                                             "1",
                                             "2"};
  EXPECT_EQ(expected, texts);
  // The "Feedback and scoring" heading is bold at y 40, while the spot lines after it are not.
  EXPECT_TRUE(printer.printed()[3].bold);
  EXPECT_EQ(40, printer.printed()[3].y);
  EXPECT_FALSE(printer.printed()[4].bold);
  ASSERT_EQ(1u, printer.pictures().size());
  // The stage picture is drawn at x 21, y 110, at its full 168 x 172.
  EXPECT_EQ("21,110,168,172", printer.pictures()[0]);
  // The stage's outline, the 57 mm map, then each spot's box under its number.
  ASSERT_EQ(4u, printer.boxes().size());
  // The map is a 57 mm square from (143, 50); spot 1 maps to 171.5, 78.5, 185.75, 92.75, and each
  // value drops its fraction in the box.
  EXPECT_EQ("143,50,200,107", printer.boxes()[1]);
  EXPECT_EQ("171,78,185,92", printer.boxes()[2]); // 143 + 84 x 57 / 168 = 171.5
  const auto& one = printer.printed()[9];
  EXPECT_DOUBLE_EQ(171.5, one.x);
  // Spot number "1" is drawn unrounded at the spot's mapped top-left, in 6-point type.
  EXPECT_DOUBLE_EQ(50 + 86 * 57.0 / 172, one.y);
  EXPECT_EQ(6, one.fontSize);
  EXPECT_EQ("183,89,265,169", printer.boxes()[3]); // the second spot at 120, 120
}

TEST_F(HotSpot, NoMapWithoutAStagePictureOrRoomForIt) {
  auto s = spotted({40});
  test::RecordingPrintTarget noStage(test::RecordingPrintTarget::Metrics::Fixed);
  s->printMe(noStage, nullptr, Role::Publish);
  EXPECT_TRUE(noStage.boxes().empty());
  const StagePicture empty(0, 0);
  test::RecordingPrintTarget emptyStage(test::RecordingPrintTarget::Metrics::Fixed);
  s->printMe(emptyStage, &empty, Role::Publish);
  EXPECT_TRUE(emptyStage.boxes().empty());
  // spotMapSide gives 57 for (210, 110) and half the width less 10 for (210, 250); with (210, 53)
  // it gives zero or less, so no map is drawn.
  EXPECT_DOUBLE_EQ(57, spotMapSide(210, 110));
  EXPECT_DOUBLE_EQ(95, spotMapSide(210, 250)); // the page's half less 10 mm
  EXPECT_GE(0, spotMapSide(210, 53));
}

} // namespace
} // namespace qz
