// The user alert: its record in files and messages, its time and click
// rules, how it ends once, and its printed page.

#include "MemoryChannel.h"
#include "model/core/FieldIO.h"
#include "model/core/KindRegistry.h"
#include "model/core/NUserAlert.h"
#include "model/core/QuestionSet.h"
#include "testsupport/common/Bytes.h"
#include "testsupport/common/RoleScope.h"
#include "testsupport/core/RecordingPrintTarget.h"
#include "testsupport/core/ScriptedMessages.h"
#include "testsupport/model/RecordingHost.h"

#include <gtest/gtest.h>

namespace qz {
namespace {

using test::le16;
using test::str;

// The alert's identity, 32 characters, carried in the record after the AJUID tag.
const std::string kId = std::string("QZ001ALERT   ") + "1403260926000100042";

// The record as it follows the ALERT tag, up to the time: the description, the 16-bit value 2, the
// TEXT item with its layout string and the AJUID identity; tests append the seconds and the close
// flag as 16-bit values.
std::string header() {
  return str("Welcome") + le16(2) + str("TEXT") + str("010020100030\rTextContent~Hi") +
         str("AJUID") + str(kId);
}

class UserAlert : public ::testing::Test {
protected:
  test::ScriptedMessages boxes;
  test::RoleScope role{Role::Publish};
  QuestionSet set;

  // Makes an alert through the kind registry with set as its parent and reads it from the given
  // bytes, reporting success through ok; the alert is returned even when the read fails.
  std::shared_ptr<NUserAlert> read(const std::string& afterTag, bool* ok) {
    auto alert = std::dynamic_pointer_cast<NUserAlert>(newNode("ALERT", &set));
    EXPECT_TRUE(alert);
    BinaryFile file = BinaryFile::inMemory(afterTag);
    *ok = alert->readIn(file).ok();
    return alert;
  }
};

TEST_F(UserAlert, AFileRecordReadsAndWritesBackByteForByte) {
  // Close flags of -1 and 1 both read as close on click, and writing back reproduces the bytes, so
  // the flag is stored as read rather than reduced to 0 or 1.
  for (const auto& [seconds, close] : {std::pair{7, -1}, std::pair{0, 0}, std::pair{-3, 1}}) {
    const std::string record = header() + le16(seconds) + le16(close);
    bool ok = false;
    auto alert = read(record, &ok);
    ASSERT_TRUE(ok);
    EXPECT_EQ("Welcome", alert->description());
    EXPECT_EQ(kId, alert->jUID());
    EXPECT_EQ(seconds, alert->timeToShowSeconds());
    EXPECT_EQ(close != 0, alert->closeOnClick());
    EXPECT_FALSE(alert->changed());
    BinaryFile out = BinaryFile::inMemory();
    ASSERT_TRUE(alert->writeOut(out));
    EXPECT_EQ(str("ALERT") + record, out.memoryBytes());
  }
  bool ok = true;
  // Without the close flag the record is short and the read fails.
  read(header() + le16(7), &ok);
  EXPECT_FALSE(ok);
}

TEST_F(UserAlert, TheSocketFormIsTheSecondsAndAYOrN) {
  NUserAlert alert;
  alert.setJUID(kId);
  alert.setTimeToShow("7");
  alert.setCloseOnClick(true);
  test::MemoryChannel wire;
  auto channel = wire.channel();
  ASSERT_TRUE(alert.writeOut(channel));
  // The seconds go as a five-digit string and the close flag as Y, the last two messages of the
  // record.
  ASSERT_LE(2u, wire.sent.size());
  EXPECT_EQ("00007", wire.sent[wire.sent.size() - 2]);
  EXPECT_EQ("Y", wire.sent.back());
  EXPECT_FALSE(alert.changed());

  test::RoleScope receiver(Role::Receiver);
  struct Case {
    const char* seconds;
    const char* close;
    bool ok;
    int value;
    bool closes;
  };
  // Seconds must fit in a signed 16 bits, and a leading minus is allowed; only an upper-case Y
  // closes on click, so "y" reads as false.
  const Case cases[] = {
      {"00007", "Y", true, 7, true},    {"00012", "N", true, 12, false},
      {"-00005", "y", true, -5, false}, {"32767", "Y", true, 32767, true},
      {"32768", "Y", false, 0, false},  {"-32769", "Y", false, 0, false},
      {"seven", "Y", false, 0, false},  {"", "Y", false, 0, false},
  };
  for (const Case& c : cases) {
    // Clearing after loopBack drops what the previous case left, so each case starts from an empty
    // wire.
    wire.loopBack();
    wire.incoming.clear();
    NUserAlert copy;
    NUserAlert source;
    source.setJUID(kId);
    {
      test::RoleScope publish(Role::Publish);
      auto out = wire.channel();
      ASSERT_TRUE(source.writeOut(out));
    }
    // The record is written from a valid source, then its last two messages are swapped for the
    // case's seconds and close flag.
    wire.sent.pop_back();
    wire.sent.pop_back();
    wire.sent.push_back(c.seconds);
    wire.sent.push_back(c.close);
    wire.loopBack();
    wire.incoming.pop_front(); // the tag is the test reader's
    auto in = wire.channel();
    EXPECT_EQ(c.ok, copy.readIn(in)) << c.seconds;
    if (c.ok) {
      EXPECT_EQ(c.value, copy.timeToShowSeconds()) << c.seconds;
      EXPECT_EQ(c.closes, copy.closeOnClick()) << c.seconds;
    }
  }
}

TEST_F(UserAlert, TimeToShowTakesNumbersWithin16BitsAndReadsForeverForNone) {
  NUserAlert alert;
  EXPECT_EQ("Forever", alert.timeToShow());
  // Text is rounded to whole seconds with halves going to the even neighbour, 2.5 to 2 and 3.5 to
  // 4, and clamped to the 16-bit range; text with no number, empty included, reads as Forever.
  const std::pair<const char*, const char*> cases[] = {
      {"12", "12"},       {"not a number", "Forever"}, {"2.5", "2"},   {"3.5", "4"},
      {"70000", "32767"}, {"-70000", "-32768"},        {"0010", "10"}, {"", "Forever"},
  };
  for (const auto& [text, reads] : cases) {
    alert.setTimeToShow(text);
    EXPECT_EQ(reads, alert.timeToShow()) << text;
  }
  NUserAlert fresh;
  // A fresh alert already holds what "0" gives, so setting it is no change; setting "5" is one.
  fresh.setTimeToShow("0");
  EXPECT_FALSE(fresh.changed());
  fresh.setTimeToShow("5");
  EXPECT_TRUE(fresh.changed());
  // An alert has no answer: it reads "-", is not answerable, and counts as saved whatever it is
  // told.
  EXPECT_EQ("-", fresh.answer());
  EXPECT_FALSE(fresh.answerable());
  fresh.setAnswerSaved(false);
  EXPECT_TRUE(fresh.answerSaved());
}

TEST_F(UserAlert, TheTimeBoxJudgesTheValueNotItsLength) {
  // The box lifts values below 1 to 1 and caps them at 999, keeps a valid entry as typed, and
  // shows Forever for text that is not a number, storing 0 for it.
  const std::tuple<const char*, const char*, const char*> cases[] = {
      {"-5", "1", "1"},      {"1000", "999", "999"},  {"0010", "0010", "0010"},
      {"999", "999", "999"}, {"abc", "Forever", "0"}, {"Forever", "Forever", "0"},
      {"30", "30", "30"},
  };
  for (const auto& [typed, box, time] : cases) {
    const AlertTimeEntry entry = judgeAlertTime(typed);
    EXPECT_EQ(box, entry.boxText) << typed;
    EXPECT_EQ(time, entry.timeToShow) << typed;
  }
  NUserAlert alert;
  alert.setTimeToShow(judgeAlertTime("0010").timeToShow);
  EXPECT_EQ(10, alert.timeToShowSeconds());
}

// The stage's countdown and moving on as the alert sees them.
struct Countdown {
  // The helpers read the recording host's log: started counts countdowns begun, seconds is the
  // latest one's length, and moves counts how often the stage moved on.
  explicit Countdown(ShownFor shownFor) : host(std::make_shared<test::RecordingHost>(shownFor)) {}
  int started() const { return int(host->countdowns.size()); }
  int seconds() const { return host->countdowns.back().seconds; }
  // The last countdown started runs out.
  void ended() const { host->countdowns.back().ended(); }
  int moves() const { return host->moves; }
  std::shared_ptr<test::RecordingHost> host;
};

TEST_F(UserAlert, AnAlertEndsOnceByClickOrCountdown) {
  Countdown stage(ShownFor::Learner);
  NUserAlert alert;
  alert.setHost(stage.host);
  alert.qParent = &set;
  alert.setTimeToShow("3");
  alert.setCloseOnClick(true);
  EXPECT_FALSE(alert.click()); // not shown yet
  // Showing with false starts no countdown; only show(true) starts one, with the alert's seconds.
  alert.show(false);
  EXPECT_EQ(0, stage.started());
  alert.show(true);
  EXPECT_EQ(1, alert.showCount());
  ASSERT_EQ(1, stage.started());
  EXPECT_EQ(3, stage.seconds());
  EXPECT_TRUE(alert.click());
  EXPECT_FALSE(alert.click()); // the second click of a double click
  alert.hide();
  stage.ended(); // the countdown runs out after the click
  // The click already moved the stage on once, so the later end of the countdown adds nothing.
  EXPECT_EQ(1, stage.moves());

  alert.show(true); // shown again: it can end again, once
  stage.ended();
  stage.ended();
  EXPECT_FALSE(alert.click());
  // Two endings and a click after them still make only one move for this showing.
  EXPECT_EQ(2, stage.moves());
}

TEST_F(UserAlert, NoCountdownInASecuredTestOrWithoutTimeAndThePreviewStays) {
  Countdown stage(ShownFor::Preview);
  NUserAlert alert;
  alert.setHost(stage.host);
  alert.qParent = &set;
  alert.setCloseOnClick(true);
  alert.show(true);
  EXPECT_EQ(0, stage.started());
  alert.setTimeToShow("10");
  // Even with a time set, a secured test starts no countdown.
  set.secure();
  alert.show(true);
  EXPECT_EQ(0, stage.started());
  EXPECT_TRUE(alert.click()); // a click still ends it
  alert.hide();
  EXPECT_EQ(0, stage.moves()); // the Publisher's preview stays
  {
    // This alert starts a countdown and is destroyed while it runs; that countdown is the one
    // started() counts.
    auto gone = std::make_unique<NUserAlert>();
    gone->setHost(stage.host);
    gone->setTimeToShow("1");
    gone->show(true);
  }
  stage.host->setShownFor(ShownFor::Learner);
  ASSERT_EQ(1, stage.started());
  stage.ended(); // the alert is gone: nothing happens
  EXPECT_EQ(0, stage.moves());
}

TEST_F(UserAlert, ThePrintedPageSaysHowLongTheAlertStays) {
  struct Case {
    const char* seconds;
    bool close;
    std::vector<std::string> lines;
  };
  // A positive time gets a line of its own; without one, closing on click decides between "until
  // user clicks" and "indefinitely", except that a negative time with a click reads as time or
  // click.
  const Case cases[] = {
      {"10",
       true,
       {"Time to show: 10 seconds", "Shown until time expires or user clicks on screen"}},
      {"0", true, {"Shown until user clicks on screen"}},
      {"0", false, {"Shown indefinitely"}},
      {"-4", false, {"Shown indefinitely"}},
      {"-4", true, {"Shown until time expires or user clicks on screen"}},
      {"5", false, {"Time to show: 5 seconds", "Shown until time expires"}},
  };
  for (const Case& c : cases) {
    NUserAlert alert;
    alert.setDescription("Welcome");
    alert.setTimeToShow(c.seconds);
    alert.setCloseOnClick(c.close);
    test::RecordingPrintTarget printer(test::RecordingPrintTarget::Metrics::Fixed);
    alert.printMe(printer, nullptr, Role::Publish);
    const std::vector<std::string> texts = printer.texts();
    std::vector<std::string> expected = {"", "User Alert: Welcome",
                                         "Printed from Quenza Publisher (1.1.21)"};
    expected.insert(expected.end(), c.lines.begin(), c.lines.end());
    EXPECT_EQ(expected, texts) << c.seconds;
    // When there are two lines, the first sits at y 40 and the second below it.
    if (c.lines.size() == 2) {
      EXPECT_EQ(40, printer.printed()[3].y);
      EXPECT_GT(printer.printed()[4].y, 40);
    }
    EXPECT_EQ(10, printer.printed().back().fontSize);
  }
}

TEST_F(UserAlert, ACloneCopiesTheContentButNotTheIdentifier) {
  bool ok = false;
  auto alert = read(header() + le16(9) + le16(-1), &ok);
  ASSERT_TRUE(ok);
  QuestionSet other;
  // The clone is parented to other and keeps the content, but its identity differs from kId.
  auto copy = std::dynamic_pointer_cast<NUserAlert>(alert->clone(&other));
  ASSERT_TRUE(copy);
  EXPECT_EQ(&other, copy->qParent);
  EXPECT_EQ(9, copy->timeToShowSeconds());
  EXPECT_TRUE(copy->closeOnClick());
  EXPECT_EQ("Welcome", copy->description());
  EXPECT_EQ(1, copy->instances()->count());
  EXPECT_NE(kId, copy->jUID());
}

} // namespace
} // namespace qz
