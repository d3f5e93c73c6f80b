// The multiple-choice screen's record in files and messages, its members and
// its printed page.

#include "DamagedMessages.h"
#include "MemoryChannel.h"
#include "TaggedScreen.h"
#include "model/core/FieldIO.h"
#include "model/core/Identifiers.h"
#include "model/core/KindRegistry.h"
#include "model/core/NMultipleChoice.h"
#include "model/core/QuestionFileCodec.h"
#include "model/core/QuestionSet.h"
#include "model/core/ScoreBox.h"
#include "testsupport/common/Bytes.h"
#include "testsupport/common/RoleScope.h"
#include "testsupport/core/FakeClock.h"
#include "testsupport/core/RecordingPrintTarget.h"
#include "testsupport/core/ScriptedMessages.h"
#include "testsupport/core/TempDir.h"
#include "testsupport/model/MultipleChoiceTest.h"

#include <gtest/gtest.h>

namespace qz {
namespace {

using test::fixed;
using test::le16;
using test::nuls;
using test::str;

// A 32-character jUID, the length setJUID accepts.
const std::string kId = std::string("QZ001MULTI   ") + "1403260926000100042";
// The how of the one TEXT item that the header places.
const std::string kTextHow = "010020100030\rTextContent~Hello";

// The screen record and three choices, field by field from the layout.
std::string body(const std::string& howField) {
  // Four 16-bit values come first, read back as left 10 and height 200. Then come the
  // 255-character question and how, the shuffle flag and the choice count. Each choice is a
  // 255-character answer, a 255-character feedback and a 16-bit score, 512 bytes in all.
  std::string b = le16(10) + le16(20) + le16(300) + le16(200);
  b += fixed("What is 2 + 2?", 255);
  b += howField;
  b += le16(-1); // shuffle
  b += le16(3);
  b += fixed("Four", 255) + nuls(255) + le16(5); // feedback never set
  b += fixed("Five", 255) + fixed("One too many", 255) + le16(-3);
  b += nuls(255) + nuls(255) + le16(0); // a choice made and never filled
  return b;
}

std::string header() {
  // The description, a pair count of 2, then the TEXT item's pair and the AJUID pair carrying kId.
  return str("Sums") + le16(2) + str("TEXT") + str(kTextHow) + str("AJUID") + str(kId);
}

// A screen read from the bytes after its tag.
std::shared_ptr<NMultipleChoice> readScreen(const std::string& bytes, QuestionSet* set,
                                            bool* ok = nullptr) {
  // The helper reads the MULTI tag and then the screen. When ok is given, it reports whether the
  // read succeeded.
  return test::readTaggedScreen<NMultipleChoice>("MULTI", bytes, set, ok, true);
}

class MultipleChoice : public ::testing::Test {
protected:
  test::FakeClock clock;
  test::ScriptedMessages boxes;
  test::RoleScope role{Role::Publish};
  QuestionSet set;
};

TEST_F(MultipleChoice, ARecordReadsAndWritesBackByteForByte) {
  const std::string file = str("MULTI") + header() + body(fixed("FontFace~Arial", 255));
  auto screen = readScreen(file, &set);
  EXPECT_EQ("Sums", screen->description());
  EXPECT_EQ(kId, screen->jUID());
  EXPECT_EQ("What is 2 + 2?", screen->question());
  EXPECT_EQ("FontFace~Arial", screen->how());
  // A stored shuffle of -1 reads as true.
  EXPECT_TRUE(screen->shuffle());
  EXPECT_EQ(10, screen->left());
  EXPECT_EQ(200, screen->height());
  ASSERT_EQ(3, screen->choiceCount());
  screen->setCurrentChoice(2);
  EXPECT_EQ("Five", screen->choiceAnswer());
  EXPECT_EQ("One too many", screen->choiceFeedback());
  EXPECT_EQ("-3", screen->choiceScore());
  screen->setCurrentChoice(1);
  // A NUL-filled feedback reads as empty but is kept as NUL bytes, which lets the record write
  // back unchanged.
  EXPECT_EQ("", screen->choiceFeedback());
  EXPECT_EQ(nuls(255), screen->choices()[0].feedback); // never set stays NUL
  EXPECT_EQ(kTextHow, screen->instances()->how(1));
  EXPECT_FALSE(screen->changed());

  BinaryFile out = BinaryFile::inMemory();
  ASSERT_TRUE(screen->writeOut(out));
  EXPECT_EQ(file, out.memoryBytes());
}

TEST_F(MultipleChoice, AHowStoredWithALeadingCrReadsBackWithoutIt) {
  const std::string stored = fixed("\rFontFace~Arial\rFontSize~12", 255);
  auto screen = readScreen(str("MULTI") + header() + body(stored), &set);
  EXPECT_EQ("FontFace~Arial\rFontSize~12", screen->how());
  // The rest of the field moves up by one character.
  EXPECT_EQ(stored.substr(1) + " ", screen->record().how);
  BinaryFile out = BinaryFile::inMemory();
  ASSERT_TRUE(screen->writeOut(out));
  // The stored field is now the shifted text padded with one space to 255 characters, so the
  // written bytes differ from those read by that shift only.
  EXPECT_EQ(str("MULTI") + header() + body(stored.substr(1) + " "), out.memoryBytes());
}

TEST_F(MultipleChoice, ANewScreenHasItsDefaultsAndWritesNulFieldsWhereNothingWasSet) {
  NMultipleChoice screen;
  EXPECT_EQ(0, screen.choiceCount());
  EXPECT_EQ(kNoBestAnswer, screen.bestAnswerValue());
  EXPECT_EQ(kNoWorstAnswer, screen.worstAnswerValue());
  EXPECT_EQ(std::string(kBuiltInChoiceStyle), screen.how());
  EXPECT_EQ(nuls(255), screen.record().question);
  // makeChoice returns the new choice's number, here 1.
  EXPECT_EQ(1, screen.makeChoice());
  screen.setJUID(kId);
  BinaryFile out = BinaryFile::inMemory();
  ASSERT_TRUE(screen.writeOut(out));
  // The expected bytes are an empty description, one pair (the jUID), the default 120, 120, 240,
  // 240 rectangle and a NUL question. Then come the built-in style as how, shuffle 0, a count of
  // 1, and the one choice's NUL answer and feedback with score 0.
  const std::string expected = str("MULTI") + str("") + le16(1) + str("AJUID") + str(kId) +
                               le16(120) + le16(120) + le16(240) + le16(240) + nuls(255) +
                               fixed(kBuiltInChoiceStyle, 255) + le16(0) + le16(1) + nuls(255) +
                               nuls(255) + le16(0);
  EXPECT_EQ(expected, out.memoryBytes());
}

TEST_F(MultipleChoice, ChoiceCountsPastTheFileAreRefused) {
  std::string b = body(fixed("", 255));
  // Cutting 1024 bytes leaves one choice while the count still says 3, so the read must fail.
  b.resize(b.size() - 2 * 512); // two of the three choices are missing
  bool ok = true;
  readScreen(str("MULTI") + header() + b, &set, &ok);
  EXPECT_FALSE(ok);
}

TEST_F(MultipleChoice, AsMessagesTheRecordTheCountAndEachChoiceAreOneMessageEach) {
  auto screen = readScreen(str("MULTI") + header() + body(fixed("FontFace~Arial", 255)), &set);
  test::MemoryChannel mem;
  MessageChannel channel = mem.channel(Role::Publish);
  ASSERT_TRUE(screen->writeOut(channel));
  // Kind, description, pair count, one pair, the jUID pair; then the body.
  ASSERT_EQ(7u + 1 + 1 + 3, mem.sent.size());
  EXPECT_EQ("00002", mem.sent[2]);
  EXPECT_EQ(520u, mem.sent[7].size());
  EXPECT_EQ(screen->record().bytes(), mem.sent[7]);
  EXPECT_EQ("00003", mem.sent[8]);
  for (std::size_t i = 9; i < 12; ++i)
    EXPECT_EQ(512u, mem.sent[i].size());
  EXPECT_EQ(screen->choices()[1].bytes(), mem.sent[10]);

  test::RoleScope receiver(Role::Receiver);
  mem.loopBack();
  mem.incoming.pop_front(); // the kind, which the test reader takes
  auto copy = std::dynamic_pointer_cast<NMultipleChoice>(newNode("MULTI", &set));
  MessageChannel receiving = mem.channel(Role::Receiver);
  ASSERT_TRUE(copy->readIn(receiving));
  // Record, choices and jUID all match, so the message form carries the whole screen.
  EXPECT_EQ(screen->record(), copy->record());
  EXPECT_EQ(screen->choices(), copy->choices());
  EXPECT_EQ(kId, copy->jUID());
}

TEST_F(MultipleChoice, ShortOrMissingMessagesAreRefused) {
  NMultipleChoice source;
  source.setJUID(kId);
  source.makeChoice();
  test::MemoryChannel sent;
  MessageChannel out = sent.channel();
  ASSERT_TRUE(source.writeOut(out));
  // The kind message is left out, because the reader under test starts after it.
  const std::vector<std::string> good(sent.sent.begin() + 1, sent.sent.end());
  const std::size_t recordAt = 4; // description, "00001", "AJUID", jUID, record
  struct Case {
    const char* what;
    std::function<void(std::vector<std::string>&)> damage;
    bool reads;
  };
  // A record message longer than expected still reads. A record one byte short, a missing count, a
  // short last choice or a missing choice each makes the read fail.
  const std::vector<Case> cases = {
      {"as sent", [](auto&) {}, true},
      {"a longer record message", [&](auto& m) { m[recordAt] += "xyz"; }, true},
      {"a record one short", [&](auto& m) { m[recordAt].pop_back(); }, false},
      {"no count", [&](auto& m) { m.resize(recordAt + 1); }, false},
      {"a choice one short", [&](auto& m) { m.back().pop_back(); }, false},
      {"a choice missing", [&](auto& m) { m.pop_back(); }, false},
  };
  test::expectDamagedReads<NMultipleChoice>(good, cases);
}

TEST_F(MultipleChoice, AssignmentsTrackChangesAndKeepTheFieldsRules) {
  NMultipleChoice screen;
  EXPECT_FALSE(screen.changed());
  // question() trims the spaces while the record keeps them, padded to 255 characters, and 300
  // characters are cut to 255.
  screen.setQuestion("  Why?  ");
  EXPECT_TRUE(screen.changed());
  EXPECT_EQ("Why?", screen.question());
  EXPECT_EQ(fixed("  Why?  ", 255), screen.record().question);
  screen.setQuestion(std::string(300, 'q'));
  EXPECT_EQ(std::string(255, 'q'), screen.question());
  screen.makeChoice();
  screen.setCurrentChoice(1);
  const struct {
    const char* typed;
    const char* stored;
  } scores[] = {{"7.5", "8"}, {"-2.5", "-2"}, {"abc", "0"}, {"12x", "12"}, {"99999", "32767"}};
  for (const auto& s : scores) {
    screen.setChoiceScore(s.typed);
    EXPECT_EQ(s.stored, screen.choiceScore()) << s.typed;
  }
  screen.setCurrentChoice(5); // no such choice: the current one stays
  EXPECT_EQ(1, screen.currentChoice());
}

TEST_F(MultipleChoice, KillChoiceDeletesTheCurrentChoiceButNeverTheLast) {
  const auto threeChoices = [] {
    auto s = std::make_shared<NMultipleChoice>();
    for (const char* text : {"a", "b", "c"}) {
      s->setCurrentChoice(s->makeChoice());
      s->setChoiceAnswer(text);
    }
    return s;
  };
  const auto answers = [](NMultipleChoice& s) {
    std::string all;
    for (int n = 1; n <= s.choiceCount(); ++n) {
      s.setCurrentChoice(n);
      all += s.choiceAnswer();
    }
    return all;
  };
  auto middle = threeChoices();
  middle->setCurrentChoice(2);
  // Deleting keeps the current number, which now names the choice after the deleted one. Deleting
  // the last choice moves the current choice back to the new last one.
  middle->killChoice();
  EXPECT_EQ(2, middle->currentChoice());
  EXPECT_EQ("c", middle->choiceAnswer());
  EXPECT_EQ("ac", answers(*middle));

  auto last = threeChoices();
  last->setCurrentChoice(3);
  last->killChoice();
  EXPECT_EQ(2, last->choiceCount());
  EXPECT_EQ(2, last->currentChoice());
  EXPECT_EQ("ab", answers(*last));

  NMultipleChoice only;
  only.makeChoice();
  // The only choice cannot be deleted: an icon-less window says so and the count stays 1.
  boxes.expect("You cannot delete all the choices!");
  only.killChoice();
  EXPECT_EQ(1, only.choiceCount());
  EXPECT_EQ(Icon::None, boxes.last().icon);
}

TEST_F(MultipleChoice, CloneCopiesTheContentButNotTheRunOrTheIdentifier) {
  auto source = readScreen(str("MULTI") + header() + body(fixed("FontFace~Arial", 255)), &set);
  // The source has an answer, while the copy starts without one and without an identifier.
  source->setAnswer("1");
  source->setCurrentChoice(1);
  QuestionSet other;
  auto copy = std::dynamic_pointer_cast<NMultipleChoice>(source->clone(&other));
  ASSERT_TRUE(copy);
  EXPECT_EQ(&other, copy->qParent);
  EXPECT_EQ(unsetJuid(), copy->jUID());
  EXPECT_EQ("", copy->answer());
  EXPECT_EQ(3, copy->choiceCount());
  EXPECT_EQ(3, source->currentChoice()); // left on the last choice
  for (int n = 1; n <= 3; ++n) {
    source->setCurrentChoice(n);
    copy->setCurrentChoice(n);
    EXPECT_EQ(source->choiceAnswer(), copy->choiceAnswer());
    EXPECT_EQ(source->choiceFeedback(), copy->choiceFeedback());
    EXPECT_EQ(source->choiceScore(), copy->choiceScore());
  }
  EXPECT_EQ(source->question(), copy->question());
  EXPECT_EQ(source->how(), copy->how());
  EXPECT_EQ(source->shuffle(), copy->shuffle());
  EXPECT_EQ(source->width(), copy->width());
  EXPECT_EQ("Sums", copy->description());
  EXPECT_EQ(kTextHow, copy->instances()->how(1));
}

TEST_F(MultipleChoice, ThePrintedPageListsEveryChoiceWithScoreAndFeedback) {
  auto screen = readScreen(str("MULTI") + header() + body(fixed("FontFace~Arial", 255)), &set);
  // Fixed metrics make the printed positions predictable, so the y values can be checked.
  test::RecordingPrintTarget printer(test::RecordingPrintTarget::Metrics::Fixed);
  screen->printMe(printer, nullptr, Role::Publish);
  const std::vector<std::string> texts = printer.texts();
  // A choice without feedback prints its score alone after its answer, as (5). With feedback, the
  // score runs into it, as (-3)One too many. The empty third choice prints an empty answer and
  // (0).
  const std::vector<std::string> expected = {"",
                                             "Multiple Choice Question: Sums",
                                             "Printed from Quenza Publisher (1.1.21)",
                                             "Possible responses randomly shuffled",
                                             "Feedback and scoring",
                                             "Four",
                                             "(5)",
                                             "Five",
                                             "(-3)One too many",
                                             "",
                                             "(0)"};
  EXPECT_EQ(expected, texts);
  // The shuffle line sits at y 40 in plain type, and the bold heading below it sits at 50.
  EXPECT_EQ(40, printer.printed()[3].y);
  EXPECT_FALSE(printer.printed()[3].bold);
  EXPECT_EQ(50, printer.printed()[4].y);
  EXPECT_TRUE(printer.printed()[4].bold);
  EXPECT_FALSE(printer.printed()[5].bold);

  // With shuffle off, the same line says so instead.
  screen->setShuffle(false);
  test::RecordingPrintTarget again(test::RecordingPrintTarget::Metrics::Fixed);
  screen->printMe(again, nullptr, Role::Publish);
  EXPECT_EQ("Possible responses not shuffled", again.printed()[3].text);
}

TEST_F(MultipleChoice, OurWriterMakesAPublishedTestTheReceiverReads) {
  test::TempDir dir;
  const std::string path = dir.file("demo.qis");
  // The file is written while the fixture's publisher role holds, as the next line checks, and is
  // then read in the receiver.
  ASSERT_TRUE(test::writePublishedTest(path, test::threeScreenTest()));
  EXPECT_EQ(Role::Publish, qz::role());
  test::RoleScope receiver(Role::Receiver);
  QuestionSet test;
  ASSERT_TRUE(readQuestionFile(test, path, ReadPurpose::Learner).ok);
  ASSERT_EQ(3, test.nodes.count());
  auto third = std::dynamic_pointer_cast<NMultipleChoice>(test.nodes.item(3));
  ASSERT_TRUE(third);
  EXPECT_EQ("Prime numbers", third->description());
  EXPECT_EQ(5, third->choiceCount());
  EXPECT_TRUE(third->shuffle());
  EXPECT_EQ(5, third->bestAnswerValue());
  EXPECT_EQ(2, third->instances()->count());
  // The screens read point back to the set that read them.
  EXPECT_EQ(&test, third->qParent);
}

} // namespace
} // namespace qz
