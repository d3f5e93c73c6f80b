/*
 * Exercises the members that screens and resources share: the once-only 32-character jUID, change
 * tracking and menu refresh, cloning into another set, turning typed scores into clamped, coloured
 * score boxes, and which screens count in scores. It also checks how unknown screen and resource
 * kinds refuse work while keeping their bytes. Message windows are caught by the fixture's boxes,
 * so a test names the text it expects and then checks the last window's title and icon.
 */
#include "MemoryChannel.h"
#include "model/core/NErrorGeneric.h"
#include "model/core/QuestionSet.h"
#include "model/core/RErrorGeneric.h"
#include "model/core/ScoreBox.h"
#include "testsupport/common/Bytes.h"
#include "testsupport/common/RoleScope.h"
#include "testsupport/core/FakeClock.h"
#include "testsupport/core/ScriptedMessages.h"
#include "testsupport/model/RecordingHost.h"
#include "testsupport/model/TestKinds.h"

#include <gtest/gtest.h>

namespace qz {
namespace {

// Each test gets its own fake clock, message recorder and test kinds, and they live as long as the
// test.
class Members : public ::testing::Test {
protected:
  test::FakeClock clock;
  test::ScriptedMessages boxes;
  test::TestKinds kinds;
};

// A 31-character jUID raises a critical window and leaves the value unset. A 32-character one sets
// it. A second 32-character one only warns, with an exclamation icon and no title, and the first
// value stays.
TEST_F(Members, AJuidIsSetOnceAndOnlyWithThirtyTwoCharacters) {
  auto screen = test::testScreen(nullptr);
  EXPECT_EQ(unsetJuid(), screen->jUID());
  boxes.expect("Trying to set jUID to\rlength other than 32");
  screen->setJUID(std::string(31, 'x'));
  EXPECT_EQ("Critical error", boxes.last().title);
  EXPECT_EQ(Icon::Critical, boxes.last().icon);
  EXPECT_EQ(unsetJuid(), screen->jUID());
  const std::string first(32, 'a');
  screen->setJUID(first);
  EXPECT_EQ(first, screen->jUID());
  boxes.expect("The program tried to change\ran existing question jUID");
  screen->setJUID(std::string(32, 'b'));
  EXPECT_EQ(Icon::Exclamation, boxes.last().icon);
  EXPECT_EQ("", boxes.last().title);
  EXPECT_EQ(first, screen->jUID());
}

TEST_F(Members, ChangesSetTheFlagOnceAndRefreshTheMenuOnce) {
  const auto host = std::make_shared<test::RecordingHost>(ShownFor::Designer);
  const int& refreshes = host->changes;
  auto screen = std::make_shared<test::StandInScreen>();
  screen->setHost(host);
  EXPECT_FALSE(screen->changed());
  // Only the switch from unchanged to changed refreshes the menu, so two equal questions and then
  // a different one still give one refresh.
  screen->setQuestion("Why?");
  screen->setQuestion("Why?");
  EXPECT_TRUE(screen->changed());
  EXPECT_EQ(1, refreshes);
  screen->setQuestion("How?");
  EXPECT_EQ(1, refreshes); // already changed

  auto other = std::make_shared<test::StandInScreen>();
  other->setHost(host);
  other->setDescription("d");
  EXPECT_TRUE(other->changed());
  EXPECT_EQ(1, refreshes); // the description never refreshes the menu
}

TEST_F(Members, ChangedIsTheOwnFlagOrThePlacedItems) {
  auto screen = std::make_shared<test::StandInScreen>();
  // Adding a placed item alone marks the screen changed. Writing it out clears that, and editing
  // the item's how marks it again.
  screen->instances()->add("TEXT", "000000010010");
  EXPECT_TRUE(screen->changed());
  BinaryFile file = BinaryFile::inMemory();
  ASSERT_TRUE(screen->writeOut(file));
  EXPECT_FALSE(screen->changed());
  screen->instances()->setHow(1, "001001010010");
  EXPECT_TRUE(screen->changed());

  // The kind tag written first is read here with getString, because readIn takes the bytes after
  // it.
  file.seek(0);
  auto read = std::make_shared<test::StandInScreen>();
  ASSERT_EQ(test::kTestScreen, getString(file));
  ASSERT_TRUE(read->readIn(file));
  EXPECT_FALSE(read->changed());
  EXPECT_EQ(1, read->instances()->count());
}

TEST_F(Members, CloneCopiesContentButNotIdentityOrAnswers) {
  QuestionSet set;
  auto screen = test::testScreen(&set, "First");
  screen->setJUID(makeUID("TESTK"));
  screen->setQuestion("Q");
  screen->best = 7;
  screen->tries = 2;
  screen->instances()->add("TEXT", "t");
  QuestionSet other;
  // The copy takes the new parent and keeps the description, best value and placed items. It
  // starts with an unset jUID and no tries, and its item list is a separate object.
  const auto copy = screen->clone(&other);
  ASSERT_TRUE(copy);
  EXPECT_EQ(&other, copy->qParent);
  EXPECT_EQ(unsetJuid(), copy->jUID());
  EXPECT_EQ("First", copy->description());
  EXPECT_EQ(0, copy->tries);
  EXPECT_EQ(7, copy->bestAnswerValue());
  EXPECT_EQ("t", copy->instances()->how(1));
  EXPECT_NE(screen->instances(), copy->instances());
}

// One row of the table: the typed text, the value it clamps to, the text the box keeps and its
// colour.
struct ScoreCase {
  const char* typed;
  int value;
  const char* text;
  std::uint32_t colour; // 0x00BBGGRR
};

class ScoreBoxes : public ::testing::TestWithParam<ScoreCase> {};

TEST_P(ScoreBoxes, ClampAndColour) {
  const ScoreCase c = GetParam();
  const ScoreBoxEntry entry = scoreBoxEntry(c.typed);
  EXPECT_EQ(c.value, entry.value);
  EXPECT_EQ(c.text, entry.text);
  EXPECT_EQ(c.colour, entry.colour) << std::hex << entry.colour;
}

// Red goes in the low byte, as the field's layout needs, so rgb(0, 128, 0) is 0x008000.
constexpr std::uint32_t rgb(int r, int g, int b) {
  return std::uint32_t(r) | (std::uint32_t(g) << 8) | (std::uint32_t(b) << 16);
}

// Values clamp to -100..100, and a clamped box shows the clamped text, as 250 shows 100. Otherwise
// the typed text stays: 12.5 keeps its text with value 12, abc gives 0, and -25x takes its leading
// -25. Equal values get equal colours, as both -100 rows and both 0 rows show.
INSTANTIATE_TEST_SUITE_P(Table, ScoreBoxes,
                         ::testing::Values(ScoreCase{"250", 100, "100", rgb(0, 128, 0)},
                                           ScoreCase{"-250", -100, "-100", rgb(128, 64, 0)},
                                           ScoreCase{"-0", 0, "-0", rgb(128, 128, 128)},
                                           ScoreCase{"50", 50, "50", rgb(0, 64, 64)},
                                           ScoreCase{"-100", -100, "-100", rgb(128, 64, 0)},
                                           ScoreCase{"12.5", 12, "12.5", rgb(0, 15, 113)},
                                           ScoreCase{"abc", 0, "abc", rgb(128, 128, 128)},
                                           ScoreCase{"-25x", -25, "-25x", rgb(32, 16, 96)}));

TEST_F(Members, AScreenWithoutChoicesNeverCounts) {
  auto screen = std::make_shared<test::StandInScreen>();
  screen->best = 5;
  // A best value of 5 counts and -1 does not, and an unknown screen never counts. The no-answer
  // marks are the 16-bit limits.
  EXPECT_TRUE(countsInScores(*screen));
  screen->best = -1;
  EXPECT_FALSE(countsInScores(*screen));
  NErrorGeneric unknown;
  EXPECT_FALSE(countsInScores(unknown));
  EXPECT_EQ(-32768, kNoBestAnswer);
  EXPECT_EQ(32767, kNoWorstAnswer);
}

TEST_F(Members, AnUnknownScreenAnswersNeutrallyAndRefusesWhatItCannotDo) {
  // An unknown screen gives fixed neutral answers and ignores setAnswerSaved(false). It has no
  // placed items and no configuration, and it raises an icon-less window when asked for a jUID or
  // a clone.
  NErrorGeneric screen;
  EXPECT_EQ("ERROR", screen.kind());
  EXPECT_EQ("Unsupported node type", screen.description());
  EXPECT_EQ("-", screen.answer());
  EXPECT_EQ(0, screen.answervalue());
  EXPECT_FALSE(screen.answerable());
  EXPECT_TRUE(screen.answerSaved());
  screen.setAnswerSaved(false);
  EXPECT_TRUE(screen.answerSaved());
  EXPECT_FALSE(screen.changed());
  EXPECT_TRUE(screen.queryLeave());
  EXPECT_TRUE(screen.resjUIDS().empty());
  EXPECT_EQ(nullptr, screen.instances());
  EXPECT_EQ(nullptr, screen.configure());

  boxes.expect("Generic question type has no jUID!");
  EXPECT_EQ("", screen.jUID());
  boxes.expect("Can't duplicate that type of screen,\rpossibly due to version differences.");
  EXPECT_EQ(nullptr, screen.clone(nullptr));
  EXPECT_EQ(Icon::None, boxes.last().icon);

  // With three raw bytes, a read of length 0 fails with one problem and a read of length 3 keeps
  // them. writeOut then returns exactly those bytes.
  BinaryFile raw = BinaryFile::inMemory("abc");
  std::vector<Problem> problems;
  EXPECT_FALSE(screen.readIn(raw, 0, problems));
  ASSERT_EQ(1u, problems.size());
  EXPECT_EQ("Unable to read the default screen (9)\rSubscript out of range", problems[0].box.text);
  problems.clear();
  ASSERT_TRUE(screen.readIn(raw, 3, problems));
  EXPECT_TRUE(problems.empty());
  BinaryFile out = BinaryFile::inMemory();
  ASSERT_TRUE(screen.writeOut(out));
  EXPECT_EQ("abc", out.memoryBytes());

  test::MemoryChannel mem;
  MessageChannel channel = mem.channel();
  // Sending by channel only raises a window: writeOut still returns true and no message leaves.
  boxes.expect("Serious error trying to send an\runknown generic screen by Internet.");
  EXPECT_TRUE(screen.writeOut(channel));
  EXPECT_TRUE(mem.sent.empty());
}

// A program that must not stop for a window (a server, a batch) keeps what
// an unknown screen or resource would have said; nothing is shown.
TEST_F(Members, WhatUnknownKindsRefuseGoesToTheInstalledSink) {
  std::vector<std::string> kept;
  // setProblemSink returns the sink it replaces. That sink is put back before the checks, so later
  // tests see windows again.
  const ProblemSink previous =
      setProblemSink([&](const Problem& p) { kept.push_back(p.box.text); });
  NErrorGeneric screen;
  EXPECT_EQ("", screen.jUID());
  EXPECT_EQ(nullptr, screen.clone(nullptr));
  RErrorGeneric resource;
  resource.configure();
  setProblemSink(previous);
  EXPECT_TRUE(boxes.shown().empty());
  EXPECT_EQ((std::vector<std::string>{
                "Generic question type has no jUID!",
                "Can't duplicate that type of screen,\rpossibly due to version differences.",
                "This resource cannot be configured by this version of Quenza."}),
            kept);
}

TEST_F(Members, AnUnknownResourceKeepsItsRecordByteForByte) {
  const std::string juid(32, 'J');
  // The record is a tag, a description, a 32-character jUID and trailing bytes. Read with its full
  // length, it keeps all of them and writes back the same bytes.
  const std::string record = test::str("LONGTAG7") + test::str("My doc") + juid + "rest\x01";
  BinaryFile in = BinaryFile::inMemory(record);
  RErrorGeneric resource;
  EXPECT_EQ("Unsupported resource type", resource.description());
  ASSERT_TRUE(resource.readIn(in, std::int64_t(record.size())));
  EXPECT_EQ("My doc", resource.description());
  EXPECT_EQ(juid, resource.jUID());
  EXPECT_EQ("LONGTAG7", resource.recordTag());
  EXPECT_FALSE(resource.changed() || resource.instanceAble());
  BinaryFile out = BinaryFile::inMemory();
  ASSERT_TRUE(resource.writeOut(out));
  EXPECT_EQ(record, out.memoryBytes());

  BinaryFile shortRecord = BinaryFile::inMemory(record);
  // Ten bytes cannot hold the record's fields, so this read fails.
  EXPECT_FALSE(RErrorGeneric().readIn(shortRecord, 10));
  boxes.expect("This resource cannot be configured by this version of Quenza.");
  resource.configure();
}

TEST_F(Members, SocketFormsBelongToOneProgramEach) {
  auto screen = test::testScreen(nullptr, "d");
  screen->setJUID(std::string(32, 'a'));
  test::MemoryChannel mem;
  MessageChannel sending = mem.channel(Role::Publish);
  MessageChannel receiving = mem.channel(Role::Receiver);
  {
    // In the receiver, writing by channel is refused with a window, and writing a file with the
    // receiver role writes nothing.
    test::RoleScope receiver(Role::Receiver);
    boxes.expect("NTestScreen:WriteOut(socket) accessed in error");
    EXPECT_FALSE(screen->writeOut(receiving));
    BinaryFile file = BinaryFile::inMemory();
    EXPECT_FALSE(screen->writeOut(file, Role::Receiver)); // the header writer is the publisher's
    EXPECT_EQ(0, file.length());
  }
  ASSERT_TRUE(screen->writeOut(sending));
  boxes.expect("NTestScreen:ReadIn(socket) accessed in error");
  EXPECT_FALSE(test::testScreen(nullptr)->readIn(sending));
  mem.loopBack();
  // loopBack turns what was sent into incoming messages. The kind tag comes first and is dropped,
  // because readIn starts after it.
  mem.incoming.pop_front(); // the tag is the reader's
  test::RoleScope receiver(Role::Receiver);
  auto read = std::make_shared<test::StandInScreen>();
  ASSERT_TRUE(read->readIn(receiving));
  EXPECT_EQ("d", read->description());
  EXPECT_EQ(std::string(32, 'a'), read->jUID());
}

} // namespace
} // namespace qz
