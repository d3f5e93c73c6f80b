/*
 * These tests cover ActiveTests, the server's numbered table of served tests. Entry 0 always
 * exists with an empty code, real tests are numbered from 1, and an ended test keeps its slot,
 * code and clients, while live-only lookups pass it by. Each added test gets transfer bytes from a
 * builder held in global state; tests that swap the builder restore the old one so later tests are
 * unaffected. The last two tests check LogBoxText: lines go in front of the text, older text is
 * cut to 4096 characters, and control bytes are written out as escapes.
 */
#include "model/core/RPicture.h"
#include "server/core/ActiveTests.h"
#include "server/core/ServerLog.h"
#include "testsupport/model/MultipleChoiceTest.h"
#include "testsupport/model/StandInScreen.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace qz {
namespace {

// Created and modified ids are fixed, so only the published id differs between tests; the
// resulting code is 96 characters.
QuestionSetRef servedTest(const std::string& published, const std::string& name = "Algebra") {
  auto set = std::make_shared<QuestionSet>();
  set->setJUIDCreated(std::string(32, 'C'));
  set->setJUIDModified(std::string(32, 'M'));
  set->setJUIDPublished(published);
  set->setHName(name);
  return set;
}

TEST(ActiveTests, StartsWithEntryZeroOnly) {
  ActiveTests tests;
  EXPECT_EQ(tests.highest(), 0);
  EXPECT_TRUE(tests.empty());
  EXPECT_FALSE(tests.entry(0).live());
  EXPECT_EQ(tests.entry(0).code, "");
  // Only entry 0 exists at first, so entry(1) throws std::out_of_range.
  EXPECT_THROW(tests.entry(1), std::out_of_range);
  // Entry 0's empty code is never matched.
  EXPECT_EQ(tests.entryWithCode(""), 0);
}

// add returns the new entry's number: 1, then 2.
TEST(ActiveTests, AnEndedEntryKeepsItsPlaceCodeAndClients) {
  ActiveTests tests;
  const int first = tests.add(servedTest(std::string(32, '1')), "/srv/a.qis");
  const int second = tests.add(servedTest(std::string(32, '2'), "Second"), "/srv/b.qis");
  ASSERT_EQ(first, 1);
  ASSERT_EQ(second, 2);
  tests.addClient(1, "10.0.0.12", "10.0.0.12 (Ann)");
  const std::string code = tests.entry(1).code;
  ASSERT_EQ(code.size(), 96u);

  // Ending keeps highest() at 2. liveEntryWithCode no longer finds the code, but entryWithCode
  // still does; anyLive() stays true because of entry 2.
  EXPECT_TRUE(tests.endTest(code));
  EXPECT_EQ(tests.highest(), 2);
  EXPECT_FALSE(tests.entry(1).live());
  EXPECT_EQ(tests.entry(1).code, code);
  EXPECT_EQ(tests.entry(1).clients, std::vector<std::string>{"10.0.0.12 (Ann)"});
  EXPECT_EQ(tests.liveEntryWithCode(code), 0);
  EXPECT_EQ(tests.entryWithCode(code), 1);
  EXPECT_TRUE(tests.anyLive());
  EXPECT_FALSE(tests.endTest(code)); // already ended
}

// After endTest the table no longer holds the test, leaving use_count at 1: only held keeps it,
// and it can still be read.
TEST(ActiveTests, AnEndedTestStaysAliveForWhatHoldsIt) {
  ActiveTests tests;
  tests.add(servedTest(std::string(32, '1')), "/srv/a.qis");
  const QuestionSetRef held = tests.entry(1).test;
  tests.endTest(tests.entry(1).code);
  EXPECT_EQ(held.use_count(), 1);
  EXPECT_EQ(held->hName(), "Algebra");
}

// revive makes the entry live again with the new path; the last argument decides whether the old
// client list is kept or emptied.
TEST(ActiveTests, PuttingAgainKeepsOrEmptiesTheClients) {
  for (const bool keep : {true, false}) {
    ActiveTests tests;
    tests.add(servedTest(std::string(32, '1')), "/srv/a.qis");
    tests.addClient(1, "10.0.0.1", "10.0.0.1");
    tests.endTest(tests.entry(1).code);
    tests.revive(1, servedTest(std::string(32, '1')), "/srv/a2.qis", keep);
    EXPECT_TRUE(tests.entry(1).live());
    EXPECT_EQ(tests.entry(1).clients.size(), keep ? 1u : 0u) << keep;
    EXPECT_EQ(tests.entry(1).path, "/srv/a2.qis");
  }
}

// Paths are stored in normalised form, so "../tests" and "./" give the same path, but a difference
// in letter case does not.
TEST(ActiveTests, PathsAreComparedExactlyOnceAbsolute) {
  ActiveTests tests;
  tests.add(servedTest(std::string(32, '1')), "/srv/tests/../tests/a.qis");
  EXPECT_EQ(tests.liveEntryWithPath("/srv/tests/a.qis"), 1);
  EXPECT_EQ(tests.liveEntryWithPath("/srv/tests/./a.qis"), 1);
  EXPECT_EQ(tests.liveEntryWithPath("/srv/tests/A.qis"), 0);
  tests.endTest(tests.entry(1).code);
  EXPECT_EQ(tests.liveEntryWithPath("/srv/tests/a.qis"), 0);
}

// addClient returns false for an address already listed and keeps the first label; entry 0 refuses
// clients.
TEST(ActiveTests, ClientsAreKeptOncePerAddress) {
  ActiveTests tests;
  tests.add(servedTest(std::string(32, '1')), "/srv/a.qis");
  EXPECT_TRUE(tests.addClient(1, "10.0.0.12", "10.0.0.12 (Ann)"));
  EXPECT_FALSE(tests.addClient(1, "10.0.0.12", "10.0.0.12"));
  // A prefix of another address is another address.
  EXPECT_TRUE(tests.addClient(1, "10.0.0.1", "10.0.0.1"));
  EXPECT_EQ(tests.entry(1).clients, (std::vector<std::string>{"10.0.0.12 (Ann)", "10.0.0.1"}));
  EXPECT_FALSE(tests.addClient(0, "10.0.0.9", "10.0.0.9"));
}

// Four changing calls here are counted as 3 announcements; clear() empties the table down to
// highest() of 0.
TEST(ActiveTests, ChangesAreAnnounced) {
  ActiveTests tests;
  int changes = 0;
  tests.onChange = [&] { ++changes; };
  tests.add(servedTest(std::string(32, '1')), "/srv/a.qis");
  tests.addClient(1, "10.0.0.1", "10.0.0.1");
  tests.endTest(tests.entry(1).code);
  tests.clear();
  EXPECT_EQ(changes, 3);
  EXPECT_EQ(tests.highest(), 0);
}

// Puts the programs' transfer builder in place while it lives.
class FramedTransfers {
public:
  // Sets the program's framed builder and keeps the old one, which the destructor puts back.
  FramedTransfers() : previous_(setTestTransferBuilder(framedTestTransfer)) {}
  ~FramedTransfers() { setTestTransferBuilder(previous_); }

private:
  TestTransferBuilder previous_;
};

// With an empty builder the test is still added, but its transfer is refused with
// kUnknownQuestionTypes. The old builder is put back by hand at the end.
TEST(ActiveTests, WithoutATransferBuilderATestIsRefusedWhole) {
  const TestTransferBuilder previous = setTestTransferBuilder({});
  ActiveTests tests;
  tests.add(test::makeTest(test::threeScreenTest()), "/srv/a.qis");
  EXPECT_FALSE(tests.entry(1).transfer.ok());
  EXPECT_EQ(tests.entry(1).transfer.refusal, kUnknownQuestionTypes);
  setTestTransferBuilder(previous);
}

TEST(ActiveTests, ATestWithoutASocketFormIsKeptBackWhole) {
  FramedTransfers framed;
  ActiveTests tests;
  auto set = servedTest(std::string(32, '1'));
  set->addNode(std::make_shared<test::StandInScreen>());
  tests.add(set, "/srv/a.qis");
  EXPECT_FALSE(tests.entry(1).transfer.ok());
  EXPECT_EQ(tests.entry(1).transfer.refusal,
            "Question file contains question types that cannot be sent (TESTK)");
}

TEST(ActiveTests, AServedTestsTransferIsBuiltOnceAndShared) {
  FramedTransfers framed;
  ActiveTests tests;
  tests.add(test::makeTest(test::threeScreenTest()), "/srv/a.qis");
  const TestTransfer& transfer = tests.entry(1).transfer;
  ASSERT_TRUE(transfer.ok());
  // The comparison only pins the first five characters to "00048"; the next five are compared with
  // themselves.
  EXPECT_EQ(transfer.bytes->substr(0, 10), "00048" + transfer.bytes->substr(5, 5));
  // The copied pointer shows that the bytes ending the test left in the entry equal the ones
  // already built.
  const std::shared_ptr<const std::string> held = transfer.bytes;
  tests.endTest(tests.entry(1).code);
  EXPECT_EQ(*held, *tests.entry(1).transfer.bytes);
}

// The old builder is put back straight after add, yet the picture's "Logo" line with level 1 was
// collected, so the transfer is built during add.
TEST(ActiveTests, WhatTheRecordsSayWhileATransferIsBuiltGoesToTheBuildersLog) {
  std::vector<std::pair<std::string, int>> said;
  const TestTransferBuilder previous = setTestTransferBuilder(framedTestTransferLoggingTo(
      [&](const std::string& text, int level) { said.emplace_back(text, level); }));
  ActiveTests tests;
  auto set = test::makeTest(test::threeScreenTest());
  auto picture = std::make_shared<RPicture>();
  picture->setDescription("Logo");
  set->addResource(picture);
  tests.add(set, "/srv/a.qis");
  setTestTransferBuilder(previous);
  ASSERT_TRUE(tests.entry(1).transfer.ok());
  EXPECT_EQ((std::vector<std::pair<std::string, int>>{{"Logo", 1}}), said);
}

// A line is written as the time, a space, the text and CRLF: 9 + 5000 + 2 characters. The next
// line goes in front and the older text is cut to 4096 characters, giving 15 + 4096.
TEST(LogBoxText, NewLinesGoInFrontOfTheFirst4096Characters) {
  LogBoxText box;
  box.sayAt("10:00:00", std::string(5000, 'a'));
  ASSERT_EQ(box.text().size(), 9 + 5000 + 2u);
  box.sayAt("10:00:01", "next");
  EXPECT_EQ(box.text().substr(0, 15), "10:00:01 next\r\n");
  EXPECT_EQ(box.text().size(), 15 + 4096u);
  // takeChanged reports a change once, then false until the next line.
  EXPECT_TRUE(box.takeChanged());
  EXPECT_FALSE(box.takeChanged());
}

// NUL, CR and DEL each become a backslash-x escape with two capital hex digits, so the box never
// acts on them.
TEST(LogBoxText, ControlBytesAreShownNotObeyed) {
  EXPECT_EQ(logSafeText(std::string("A\0B\r\x7F", 5)), "A\\x00B\\x0D\\x7F");
  LogBoxText box;
  box.sayAt("10:00:00", std::string("code\0\0", 6));
  EXPECT_EQ(box.text(), "10:00:00 code\\x00\\x00\r\n");
}

} // namespace
} // namespace qz
