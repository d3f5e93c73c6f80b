/*
 * Checks writeNodeHeader and readNodeHeader against exact bytes and messages. A screen with three
 * item slots, the middle one removed, writes its kind, description, a slot count of 3, only the
 * two filled tag and data pairs, then AJUID and its id. To a file the count is a 16-bit number; to
 * a channel it is a five-digit message. Reading starts after the kind tag, so each test consumes
 * it first, and the items come back numbered without the gap.
 */
#include "MemoryChannel.h"
#include "model/core/NodeHeader.h"
#include "testsupport/common/Bytes.h"
#include "testsupport/core/FakeClock.h"
#include "testsupport/core/ScriptedMessages.h"
#include "testsupport/model/TestKinds.h"

#include <gtest/gtest.h>

namespace qz {
namespace {

using test::le16;
using test::str;

// Used only as the tag of the second item, the one later removed.
const std::string kPic = std::string("QZ001PICCY   ") + "0305261407000100000";
const std::string kId(32, 'S');

// Leaves slots 1 and 3 filled and slot 2 empty, so the writer must skip the blank while still
// counting it in the slot count.
std::shared_ptr<test::StandInScreen> screenWithThreeItemsOneRemoved() {
  auto screen = test::testScreen(nullptr, "Sums");
  screen->setJUID(kId);
  GInstancesArray& items = *screen->instances();
  items.add("TEXT", "000000100020\rTextContent~Hi");
  items.add(kPic, "010010050050");
  items.add("SHEP", "020020030030\rShapeShape~2");
  items.remove(2);
  return screen;
}

TEST(NodeHeader, ThreeSlotsWithOneBlankWriteTwoPairsAndTheJuid) {
  test::ScriptedMessages boxes;
  auto screen = screenWithThreeItemsOneRemoved();
  BinaryFile file = BinaryFile::inMemory();
  ASSERT_TRUE(writeNodeHeader(file, *screen));
  const std::string expected = str("TESTK") + str("Sums") + le16(3) + str("TEXT") +
                               str("000000100020\rTextContent~Hi") + str("SHEP") +
                               str("020020030030\rShapeShape~2") + str("AJUID") + str(kId);
  EXPECT_EQ(expected, file.memoryBytes());
  // Writing clears the items' changed flag.
  EXPECT_FALSE(screen->instances()->changed());

  file.seek(0);
  ASSERT_EQ("TESTK", getString(file));
  auto read = std::make_shared<test::StandInScreen>();
  ASSERT_TRUE(readNodeHeader(file, *read));
  EXPECT_EQ(2, read->instances()->count());
  // Read back, the former third item is item 2.
  EXPECT_EQ("SHEP", read->instances()->what(2));
  EXPECT_EQ(kId, read->jUID());
  EXPECT_EQ("Sums", read->description());
}

TEST(NodeHeader, AsMessagesTheCountHasFiveDigits) {
  test::ScriptedMessages boxes;
  auto screen = screenWithThreeItemsOneRemoved();
  test::MemoryChannel mem;
  MessageChannel channel = mem.channel();
  ASSERT_TRUE(writeNodeHeader(channel, *screen));
  const std::vector<std::string> expected = {"TESTK",
                                             "Sums",
                                             "00003",
                                             "TEXT",
                                             "000000100020\rTextContent~Hi",
                                             "SHEP",
                                             "020020030030\rShapeShape~2",
                                             "AJUID",
                                             kId};
  EXPECT_EQ(expected, mem.sent);
  mem.loopBack();
  mem.incoming.pop_front();
  auto read = std::make_shared<test::StandInScreen>();
  ASSERT_TRUE(readNodeHeader(channel, *read));
  EXPECT_EQ(2, read->instances()->count());
  EXPECT_EQ(kId, read->jUID());

  // With only four sends left, the nine messages cannot all go, so the write reports failure.
  mem.sendsLeft = 4;
  EXPECT_FALSE(writeNodeHeader(channel, *screen));
}

TEST(NodeHeader, AScreenStillWithoutAJuidGetsOneOfItsKind) {
  test::FakeClock clock;
  test::ScriptedMessages boxes;
  BinaryFile file = BinaryFile::inMemory(str("d") + le16(1) + str("AJUID") + str(test::nuls(32)));
  auto read = std::make_shared<test::StandInScreen>();
  ASSERT_TRUE(readNodeHeader(file, *read));
  EXPECT_EQ("TESTK   ", read->jUID().substr(5, 8));
}

TEST(NodeHeader, DamagedCountsFailWithoutAMessage) {
  test::ScriptedMessages boxes;
  // A count of -1, a count of 30000 with one tag, a count of 2 with only one pair, and a
  // description with no count: each is refused and no message box is shown.
  for (const std::string& bytes : {str("d") + le16(-1), str("d") + le16(30000) + str("TEXT"),
                                   str("d") + le16(2) + str("TEXT") + str("x"), str("d")}) {
    BinaryFile file = BinaryFile::inMemory(bytes);
    auto read = std::make_shared<test::StandInScreen>();
    EXPECT_FALSE(readNodeHeader(file, *read));
  }
  EXPECT_TRUE(boxes.shown().empty());
}

} // namespace
} // namespace qz
