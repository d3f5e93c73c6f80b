// The multiple-choice screen's record in files and messages, its members and
// its printed page.

#include "MemoryChannel.h"
#include "model/core/FieldIO.h"
#include "model/core/Identifiers.h"
#include "model/core/KindRegistry.h"
#include "model/core/NMultipleChoice.h"
#include "model/core/QFile.h"
#include "model/core/QuestionFileCodec.h"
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

const std::string kId = std::string("QZ001MULTI   ") + "1403260926000100042";
const std::string kTextHow = "010020100030\rTextContent~Hello";

// The screen record and three choices, field by field from the layout.
std::string body(const std::string& howField) {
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
  return str("Sums") + le16(2) + str("TEXT") + str(kTextHow) + str("AJUID") + str(kId);
}

// A screen read from the bytes after its tag.
std::shared_ptr<NMultipleChoice> readScreen(const std::string& bytes, QFile* set,
                                            bool* ok = nullptr) {
  BinaryFile file = BinaryFile::inMemory(bytes);
  EXPECT_EQ("MULTI", GetString(file));
  auto node = NewNode("MULTI", set);
  auto screen = std::dynamic_pointer_cast<NMultipleChoice>(node);
  EXPECT_TRUE(screen);
  const bool read = screen->ReadIn(file);
  if (ok) {
    *ok = read;
  } else {
    EXPECT_TRUE(read);
  }
  if (read) {
    EXPECT_EQ(file.length(), file.position());
  }
  return screen;
}

class MultipleChoice : public ::testing::Test {
protected:
  test::FakeClock clock;
  test::ScriptedMessages boxes;
  test::RoleScope role{Role::Publish};
  QFile set;
};

TEST_F(MultipleChoice, ARecordReadsAndWritesBackByteForByte) {
  const std::string file = str("MULTI") + header() + body(fixed("FontFace~Arial", 255));
  auto screen = readScreen(file, &set);
  EXPECT_EQ("Sums", screen->Description());
  EXPECT_EQ(kId, screen->jUID());
  EXPECT_EQ("What is 2 + 2?", screen->Question());
  EXPECT_EQ("FontFace~Arial", screen->How());
  EXPECT_TRUE(screen->Shuffle());
  EXPECT_EQ(10, screen->left());
  EXPECT_EQ(200, screen->Height());
  ASSERT_EQ(3, screen->ChoiceCount());
  screen->setCurrentChoice(2);
  EXPECT_EQ("Five", screen->ChoiceAnswer());
  EXPECT_EQ("One too many", screen->ChoiceFeedback());
  EXPECT_EQ("-3", screen->ChoiceScore());
  screen->setCurrentChoice(1);
  EXPECT_EQ("", screen->ChoiceFeedback());
  EXPECT_EQ(nuls(255), screen->choices()[0].feedback); // never set stays NUL
  EXPECT_EQ(kTextHow, screen->Instances()->How(1));
  EXPECT_FALSE(screen->Changed());

  BinaryFile out = BinaryFile::inMemory();
  ASSERT_TRUE(screen->WriteOut(out));
  EXPECT_EQ(file, out.memoryBytes());
}

TEST_F(MultipleChoice, AHowStoredWithALeadingCrReadsBackWithoutIt) {
  const std::string stored = fixed("\rFontFace~Arial\rFontSize~12", 255);
  auto screen = readScreen(str("MULTI") + header() + body(stored), &set);
  EXPECT_EQ("FontFace~Arial\rFontSize~12", screen->How());
  // The rest of the field moves up by one character.
  EXPECT_EQ(stored.substr(1) + " ", screen->record().how);
  BinaryFile out = BinaryFile::inMemory();
  ASSERT_TRUE(screen->WriteOut(out));
  EXPECT_EQ(str("MULTI") + header() + body(stored.substr(1) + " "), out.memoryBytes());
}

TEST_F(MultipleChoice, ANewScreenHasItsDefaultsAndWritesNulFieldsWhereNothingWasSet) {
  NMultipleChoice screen;
  EXPECT_EQ(0, screen.ChoiceCount());
  EXPECT_EQ(kNoBestAnswer, screen.BestAnswerValue());
  EXPECT_EQ(kNoWorstAnswer, screen.WorstAnswerValue());
  EXPECT_EQ(std::string(kBuiltInChoiceStyle), screen.How());
  EXPECT_EQ(nuls(255), screen.record().question);
  EXPECT_EQ(1, screen.MakeChoice());
  screen.setJUID(kId);
  BinaryFile out = BinaryFile::inMemory();
  ASSERT_TRUE(screen.WriteOut(out));
  const std::string expected = str("MULTI") + str("") + le16(1) + str("AJUID") + str(kId) +
                               le16(120) + le16(120) + le16(240) + le16(240) + nuls(255) +
                               fixed(kBuiltInChoiceStyle, 255) + le16(0) + le16(1) + nuls(255) +
                               nuls(255) + le16(0);
  EXPECT_EQ(expected, out.memoryBytes());
}

TEST_F(MultipleChoice, ChoiceCountsPastTheFileAreRefused) {
  std::string b = body(fixed("", 255));
  b.resize(b.size() - 2 * 512); // two of the three choices are missing
  bool ok = true;
  readScreen(str("MULTI") + header() + b, &set, &ok);
  EXPECT_FALSE(ok);
}

TEST_F(MultipleChoice, AsMessagesTheRecordTheCountAndEachChoiceAreOneMessageEach) {
  auto screen = readScreen(str("MULTI") + header() + body(fixed("FontFace~Arial", 255)), &set);
  test::MemoryChannel mem;
  MessageChannel channel = mem.channel();
  ASSERT_TRUE(screen->WriteOut(channel));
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
  auto copy = std::dynamic_pointer_cast<NMultipleChoice>(NewNode("MULTI", &set));
  ASSERT_TRUE(copy->ReadIn(channel));
  EXPECT_EQ(screen->record(), copy->record());
  EXPECT_EQ(screen->choices(), copy->choices());
  EXPECT_EQ(kId, copy->jUID());
}

TEST_F(MultipleChoice, ShortOrMissingMessagesAreRefused) {
  NMultipleChoice source;
  source.setJUID(kId);
  source.MakeChoice();
  test::MemoryChannel sent;
  MessageChannel out = sent.channel();
  ASSERT_TRUE(source.WriteOut(out));
  const std::vector<std::string> good(sent.sent.begin() + 1, sent.sent.end());
  const std::size_t recordAt = 4; // description, "00001", "AJUID", jUID, record
  struct Case {
    const char* what;
    std::function<void(std::vector<std::string>&)> damage;
    bool reads;
  };
  const std::vector<Case> cases = {
      {"as sent", [](auto&) {}, true},
      {"a longer record message", [&](auto& m) { m[recordAt] += "xyz"; }, true},
      {"a record one short", [&](auto& m) { m[recordAt].pop_back(); }, false},
      {"no count", [&](auto& m) { m.resize(recordAt + 1); }, false},
      {"a choice one short", [&](auto& m) { m.back().pop_back(); }, false},
      {"a choice missing", [&](auto& m) { m.pop_back(); }, false},
  };
  test::RoleScope receiver(Role::Receiver);
  for (const Case& c : cases) {
    std::vector<std::string> messages = good;
    c.damage(messages);
    test::MemoryChannel mem;
    mem.incoming.assign(messages.begin(), messages.end());
    MessageChannel in = mem.channel();
    NMultipleChoice screen;
    EXPECT_EQ(c.reads, screen.ReadIn(in)) << c.what;
  }
}

TEST_F(MultipleChoice, EachBuildRefusesTheOtherBuildsSocketSide) {
  NMultipleChoice screen;
  test::MemoryChannel mem;
  MessageChannel channel = mem.channel();
  boxes.expect("NMultipleChoice:ReadIn(socket) accessed in error");
  EXPECT_FALSE(screen.ReadIn(channel));
  EXPECT_EQ(Icon::Critical, boxes.last().icon);
  test::RoleScope receiver(Role::Receiver);
  boxes.expect("NMultipleChoice:WriteOut(socket) accessed in error");
  EXPECT_FALSE(screen.WriteOut(channel));
  BinaryFile file = BinaryFile::inMemory();
  EXPECT_FALSE(screen.WriteOut(file)); // the Receiver writes no question files
  EXPECT_TRUE(mem.sent.empty());
}

TEST_F(MultipleChoice, AssignmentsTrackChangesAndKeepTheFieldsRules) {
  NMultipleChoice screen;
  EXPECT_FALSE(screen.Changed());
  screen.setQuestion("  Why?  ");
  EXPECT_TRUE(screen.Changed());
  EXPECT_EQ("Why?", screen.Question());
  EXPECT_EQ(fixed("  Why?  ", 255), screen.record().question);
  screen.setQuestion(std::string(300, 'q'));
  EXPECT_EQ(std::string(255, 'q'), screen.Question());
  screen.MakeChoice();
  screen.setCurrentChoice(1);
  const struct {
    const char* typed;
    const char* stored;
  } scores[] = {{"7.5", "8"}, {"-2.5", "-2"}, {"abc", "0"}, {"12x", "12"}, {"99999", "32767"}};
  for (const auto& s : scores) {
    screen.setChoiceScore(s.typed);
    EXPECT_EQ(s.stored, screen.ChoiceScore()) << s.typed;
  }
  screen.setCurrentChoice(5); // no such choice: the current one stays
  EXPECT_EQ(1, screen.currentChoice());
}

TEST_F(MultipleChoice, KillChoiceDeletesTheCurrentChoiceButNeverTheLast) {
  const auto threeChoices = [] {
    auto s = std::make_shared<NMultipleChoice>();
    for (const char* text : {"a", "b", "c"}) {
      s->setCurrentChoice(s->MakeChoice());
      s->setChoiceAnswer(text);
    }
    return s;
  };
  const auto answers = [](NMultipleChoice& s) {
    std::string all;
    for (int n = 1; n <= s.ChoiceCount(); ++n) {
      s.setCurrentChoice(n);
      all += s.ChoiceAnswer();
    }
    return all;
  };
  auto middle = threeChoices();
  middle->setCurrentChoice(2);
  middle->KillChoice();
  EXPECT_EQ(2, middle->currentChoice());
  EXPECT_EQ("c", middle->ChoiceAnswer());
  EXPECT_EQ("ac", answers(*middle));

  auto last = threeChoices();
  last->setCurrentChoice(3);
  last->KillChoice();
  EXPECT_EQ(2, last->ChoiceCount());
  EXPECT_EQ(2, last->currentChoice());
  EXPECT_EQ("ab", answers(*last));

  NMultipleChoice only;
  only.MakeChoice();
  boxes.expect("You cannot delete all the choices!");
  only.KillChoice();
  EXPECT_EQ(1, only.ChoiceCount());
  EXPECT_EQ(Icon::None, boxes.last().icon);
}

TEST_F(MultipleChoice, CloneCopiesTheContentButNotTheRunOrTheIdentifier) {
  auto source = readScreen(str("MULTI") + header() + body(fixed("FontFace~Arial", 255)), &set);
  source->setAnswer("1");
  source->setCurrentChoice(1);
  QFile other;
  auto copy = std::dynamic_pointer_cast<NMultipleChoice>(source->Clone(&other));
  ASSERT_TRUE(copy);
  EXPECT_EQ(&other, copy->QParent);
  EXPECT_EQ(unsetJuid(), copy->jUID());
  EXPECT_EQ("", copy->Answer());
  EXPECT_EQ(3, copy->ChoiceCount());
  EXPECT_EQ(3, source->currentChoice()); // left on the last choice
  for (int n = 1; n <= 3; ++n) {
    source->setCurrentChoice(n);
    copy->setCurrentChoice(n);
    EXPECT_EQ(source->ChoiceAnswer(), copy->ChoiceAnswer());
    EXPECT_EQ(source->ChoiceFeedback(), copy->ChoiceFeedback());
    EXPECT_EQ(source->ChoiceScore(), copy->ChoiceScore());
  }
  EXPECT_EQ(source->Question(), copy->Question());
  EXPECT_EQ(source->How(), copy->How());
  EXPECT_EQ(source->Shuffle(), copy->Shuffle());
  EXPECT_EQ(source->Width(), copy->Width());
  EXPECT_EQ("Sums", copy->Description());
  EXPECT_EQ(kTextHow, copy->Instances()->How(1));
}

TEST_F(MultipleChoice, ThePrintedPageListsEveryChoiceWithScoreAndFeedback) {
  auto screen = readScreen(str("MULTI") + header() + body(fixed("FontFace~Arial", 255)), &set);
  test::RecordingPrintTarget printer(test::RecordingPrintTarget::Metrics::Fixed);
  screen->PrintMe(printer, nullptr);
  std::vector<std::string> texts;
  for (const auto& line : printer.printed())
    texts.push_back(line.text);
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
  EXPECT_EQ(40, printer.printed()[3].y);
  EXPECT_FALSE(printer.printed()[3].bold);
  EXPECT_EQ(50, printer.printed()[4].y);
  EXPECT_TRUE(printer.printed()[4].bold);
  EXPECT_FALSE(printer.printed()[5].bold);

  screen->setShuffle(false);
  test::RecordingPrintTarget again(test::RecordingPrintTarget::Metrics::Fixed);
  screen->PrintMe(again, nullptr);
  EXPECT_EQ("Possible responses not shuffled", again.printed()[3].text);
  test::RoleScope receiver(Role::Receiver);
  test::RecordingPrintTarget none(test::RecordingPrintTarget::Metrics::Fixed);
  screen->PrintMe(none, nullptr);
  EXPECT_TRUE(none.printed().empty());
}

TEST_F(MultipleChoice, OurWriterMakesAPublishedTestTheReceiverReads) {
  test::TempDir dir;
  const std::string path = dir.file("demo.qis");
  ASSERT_TRUE(test::writePublishedTest(path, test::threeScreenTest()));
  EXPECT_EQ(Role::Publish, qz::role());
  test::RoleScope receiver(Role::Receiver);
  QFile test;
  ASSERT_TRUE(readQuestionFile(test, path).ok);
  ASSERT_EQ(3, test.Nodes.Count());
  auto third = std::dynamic_pointer_cast<NMultipleChoice>(test.Nodes.Item(3));
  ASSERT_TRUE(third);
  EXPECT_EQ("Prime numbers", third->Description());
  EXPECT_EQ(5, third->ChoiceCount());
  EXPECT_TRUE(third->Shuffle());
  EXPECT_EQ(5, third->BestAnswerValue());
  EXPECT_EQ(2, third->Instances()->Count());
  EXPECT_EQ(&test, third->QParent);
}

} // namespace
} // namespace qz
