/*
 * Tests the low-level field readers and writers that the file format and the message channel
 * share. These cover little-endian 16- and 32-bit integers, fixed-width text, length-prefixed
 * strings and their limits, one-character booleans, long texts split into chunks, and two
 * file-name helpers. File tests write into an in-memory BinaryFile, compare its raw bytes with
 * those built by the le16/le32/str helpers, then seek back and read the values. Message tests use
 * a MemoryChannel: what is sent collects in `sent`, `incoming` feeds the receiver, and loopBack
 * moves the one into the other. Failures are caught by errorOf and judged by error number and
 * description.
 */
#include "MemoryChannel.h"
#include "model/core/FieldIO.h"
#include "model/core/FileNames.h"
#include "model/core/FixedText.h"
#include "platform/core/Error.h"
#include "testsupport/common/Bytes.h"
#include "testsupport/core/ScriptedMessages.h"

#include <gtest/gtest.h>

namespace qz {
namespace {

using test::le16;
using test::le32;
using test::str;

// Runs `read` and gives the error it raised (number 0 when none).
template <class F> Error errorOf(F read) {
  // Only Error is caught, so anything else thrown escapes and fails the test; number 0 with an
  // empty description is the no-error marker the callers compare against.
  try {
    read();
  } catch (const Error& e) {
    return e;
  }
  return Error(0, "");
}

TEST(Fields, NumbersAreLittleEndian) {
  BinaryFile f = BinaryFile::inMemory();
  putInt16(f, -2);
  putInt16(f, 0x1234);
  putInt32(f, 0x01020304);
  putInt32(f, -1);
  // Lowest byte first and no padding between fields, so -2 becomes FE FF and 0x1234 becomes 34 12,
  // and the four values fill exactly twelve bytes.
  EXPECT_EQ(le16(-2) + le16(0x1234) + le32(0x01020304) + le32(-1), f.memoryBytes());
  // Writing left the position at the end, so without this seek the reads would hit end of file.
  f.seek(0);
  EXPECT_EQ(-2, getInt16(f));
  EXPECT_EQ(0x1234, getInt16(f));
  EXPECT_EQ(0x01020304, getInt32(f));
  EXPECT_EQ(-1, getInt32(f));
}

TEST(Fields, FixedFieldsHaveThreeStates) {
  // A fixed field has three states: unset (all NULs), set to blanks, or set to text padded with
  // spaces or cut to the width, as "abcdefg" cut to "abcde".
  EXPECT_EQ(std::string(5, '\0'), unsetFixed(5));
  EXPECT_EQ("ab   ", fixedText("ab", 5));
  EXPECT_EQ("abcde", fixedText("abcdefg", 5));
  EXPECT_FALSE(isSetFixed(unsetFixed(5)));
  // All spaces still counts as set; only NULs mean unset.
  EXPECT_TRUE(isSetFixed("     "));
  BinaryFile f = BinaryFile::inMemory();
  putFixed(f, "ab", 4);
  putFixed(f, unsetFixed(3), 3);
  // "ab" is padded to four bytes and the unset three-byte field is written as its NULs, seven
  // bytes in all.
  EXPECT_EQ(std::string("ab  \0\0\0", 7), f.memoryBytes());
  f.seek(4);
  // getFixed gives the raw bytes with no trimming, so an unset field reads back as NULs rather
  // than as empty text.
  EXPECT_EQ(unsetFixed(3), getFixed(f, 3)); // as read: the bytes exactly
}

struct StrCase {
  std::int64_t length;
  const char* error; // nullptr: reads back
};

class StrLengths : public ::testing::TestWithParam<StrCase> {};

TEST_P(StrLengths, ReadOrRefuse) {
  const StrCase c = GetParam();
  // The body is clamped at zero for the negative case and taken modulo 40000 so 0x7FFFFFFF makes
  // only 3647 filler bytes; for refused lengths the body is never read.
  const std::string body(std::size_t(std::max<std::int64_t>(c.length, 0) % 40000), 'x');
  // The trailing "tail" shows that a successful read stops exactly at the end of the string.
  BinaryFile f = BinaryFile::inMemory(le32(c.length) + body + "tail");
  if (!c.error) {
    EXPECT_EQ(body, getString(f));
    EXPECT_EQ("tail", f.readBytes(4));
    return;
  }
  const Error e = errorOf([&] { getString(f); });
  EXPECT_EQ(17, e.number());
  EXPECT_EQ(c.error, e.description());
  // Position 4 means the four length bytes were consumed and the refusal came before any body
  // byte.
  EXPECT_EQ(4, f.position()); // nothing read past the length
}

// 32767 is the largest length accepted and 32768 the first refused; a negative length has its own
// message.
INSTANTIATE_TEST_SUITE_P(
    Cases, StrLengths,
    ::testing::Values(StrCase{0, nullptr}, StrCase{32767, nullptr},
                      StrCase{32768, "File seems corrupted (String too long)"},
                      StrCase{0x7FFFFFFF, "File seems corrupted (String too long)"},
                      StrCase{-1, "File seems corrupted (Negative string length)"}));

TEST(Fields, StrLongerThanTheRestOfTheFileIsCorrupt) {
  // A length of 100 with five bytes behind it is checked against what remains, so it fails as end
  // of file rather than as too long.
  BinaryFile f = BinaryFile::inMemory(le32(100) + "short");
  const Error e = errorOf([&] { getString(f); });
  EXPECT_EQ(17, e.number());
  EXPECT_EQ("File seems corrupted (Unexpected end of file)", e.description());
}

TEST(Fields, PutStringWritesLengthAndBytesAndRefusesWhatNoReaderTakes) {
  BinaryFile f = BinaryFile::inMemory();
  putString(f, "");
  EXPECT_EQ(std::string(4, '\0'), f.memoryBytes());
  // The file now holds the empty string's 4-byte length, then 4 more length bytes and 32767
  // characters.
  putString(f, std::string(32767, 'a'));
  EXPECT_EQ(4 + 4 + 32767, f.length());
  // The writer keeps the reader's 32767 limit and raises overflow; the unchanged length proves the
  // check comes before the length prefix is written.
  const Error e = errorOf([&] { putString(f, std::string(32768, 'a')); });
  EXPECT_EQ(err::overflow, e.number());
  EXPECT_EQ(4 + 4 + 32767, f.length()); // nothing written
}

TEST(Fields, BoolIsOneCharacter) {
  BinaryFile f = BinaryFile::inMemory();
  putBool(f, true);
  putBool(f, false);
  // Booleans are the characters '1' and '0', not binary 1 and 0.
  EXPECT_EQ("10", f.memoryBytes());
  f.seek(0);
  EXPECT_TRUE(getBool(f));
  EXPECT_FALSE(getBool(f));
  // Any other character, here "T", is refused as corruption with number 17.
  BinaryFile bad = BinaryFile::inMemory("T");
  const Error e = errorOf([&] { getBool(bad); });
  EXPECT_EQ(17, e.number());
  EXPECT_EQ("File seems corrupted (Invalid Boolean)", e.description());
}

// Expected shape of a long text of `length` characters once read back: chunk count, tail size and
// the hasChunks flag.
struct LongCase {
  int length;
  std::size_t chunks;
  std::size_t tail;
  bool hasChunks;
};

class LongTexts : public ::testing::TestWithParam<LongCase> {};

// Characters cycle a to z, so a chunk boundary in the wrong place would change the text that is
// compared back.
std::string pattern(int length) {
  std::string text(std::size_t(length), ' ');
  for (int i = 0; i < length; ++i)
    text[std::size_t(i)] = char('a' + i % 26);
  return text;
}

TEST_P(LongTexts, InAFile) {
  const LongCase c = GetParam();
  const std::string text = pattern(c.length);
  const LongText lt = LongText::fromText(text);
  EXPECT_EQ(c.length, longTextLength(lt));
  BinaryFile f = BinaryFile::inMemory();
  putLongText(f, lt);
  // Only the characters are written; the enclosing record keeps the length, which getLongText then
  // takes as its argument.
  EXPECT_EQ(text, f.memoryBytes()); // no length: the record writes it
  f.seek(0);
  LongText back;
  // Reading splits into chunks of 32767 plus a tail: 65535 = 2 x 32767 + 1 gives two chunks and a
  // one-character tail, while 32766 fits in the tail alone.
  getLongText(f, c.length, back);
  EXPECT_EQ(c.chunks, back.chunks.size());
  EXPECT_EQ(c.tail, back.tail.size());
  EXPECT_EQ(c.hasChunks, back.hasChunks);
  EXPECT_EQ(text, back.text());
}

TEST_P(LongTexts, AsMessages) {
  const LongCase c = GetParam();
  const std::string text = pattern(c.length);
  test::MemoryChannel mem;
  MessageChannel ch = mem.channel();
  ASSERT_TRUE(sendLongText(ch, LongText::fromText(text)));
  // One length message, one message per chunk, then the tail message.
  ASSERT_EQ(c.chunks + 2, mem.sent.size());
  char length[16];
  // The length goes first as ten zero-padded digits, 32767 becoming "0000032767".
  std::snprintf(length, sizeof length, "%010d", c.length);
  EXPECT_EQ(length, mem.sent.front());
  EXPECT_EQ(c.tail, mem.sent.back().size()); // the tail goes even when empty
  mem.loopBack();
  LongText back;
  ASSERT_TRUE(receiveLongText(ch, back));
  EXPECT_EQ(c.chunks, back.chunks.size());
  EXPECT_EQ(c.hasChunks, back.hasChunks);
  EXPECT_EQ(text, back.text());
}

// Lengths chosen on either side of the 32767 chunk size.
INSTANTIATE_TEST_SUITE_P(Cases, LongTexts,
                         ::testing::Values(LongCase{0, 0, 0, false},
                                           LongCase{32766, 0, 32766, false},
                                           LongCase{32767, 1, 0, true},
                                           LongCase{65535, 2, 1, true}));

TEST(Fields, LongTextLengthsAreCheckedAgainstTheFile) {
  LongText lt;
  BinaryFile f = BinaryFile::inMemory("abc");
  // A length past the three bytes left and a negative length both fail with 17, and neither
  // attempt moves the position.
  EXPECT_EQ(17, errorOf([&] { getLongText(f, 4, lt); }).number());
  EXPECT_EQ(17, errorOf([&] { getLongText(f, -1, lt); }).number());
  EXPECT_EQ(0, f.position());
}

TEST(Fields, ReceivingALongTextFailsOnAMissingOrBadLength) {
  test::MemoryChannel mem;
  MessageChannel ch = mem.channel();
  LongText lt;
  // An empty channel makes receiving return false rather than throw.
  EXPECT_FALSE(receiveLongText(ch, lt)); // nothing comes
  // Each bad length is followed by an empty message so only the length check can fail: non-digits,
  // empty, negative, or a ten-digit value beyond int range.
  for (const char* bad : {"abc", "", "-0000000001", "9999999999"}) {
    mem.incoming = {bad, ""};
    EXPECT_FALSE(receiveLongText(ch, lt)) << bad;
  }
  const std::string chunk(32767, 'c');
  // 32768 needs one full chunk and a one-character tail, so a receive that ends after the chunk
  // fails.
  mem.incoming = {"0000032768", chunk}; // the tail never comes
  EXPECT_FALSE(receiveLongText(ch, lt));
  mem.incoming = {"0000032768", chunk, "t"};
  ASSERT_TRUE(receiveLongText(ch, lt));
  ASSERT_EQ(1u, lt.chunks.size());
  EXPECT_EQ(chunk, lt.chunks[0]);
  EXPECT_EQ("t", lt.tail);
}

// A chunk message shorter or longer than a chunk, or a tail that is not the
// rest of the length, is refused rather than padded or kept.
TEST(Fields, ReceivingALongTextRefusesMessagesOfTheWrongSize) {
  const std::string chunk(32767, 'c');
  struct Case {
    const char* what;
    std::vector<std::string> messages;
  };
  // "0000065535" needs two full chunks, "0000032770" a three-character tail, and "0000000005" a
  // tail of all five characters with no chunk.
  const Case cases[] = {
      {"a short chunk", {"0000032768", "short chunk", "t"}},
      {"an empty chunk", {"0000065535", "", chunk, "t"}},
      {"a long chunk", {"0000032768", chunk + "x", "t"}},
      {"a short tail", {"0000032770", chunk, "ta"}},
      {"a long tail", {"0000032768", chunk, "tail"}},
      {"a tail where none is due", {"0000000000", "x"}},
      {"a short tail alone", {"0000000005", "abc"}},
  };
  for (const Case& c : cases) {
    test::MemoryChannel mem;
    MessageChannel ch = mem.channel();
    mem.incoming = {c.messages.begin(), c.messages.end()};
    LongText lt;
    EXPECT_FALSE(receiveLongText(ch, lt)) << c.what;
  }
}

TEST(Fields, SendingStopsAtTheFirstFailedMessage) {
  test::MemoryChannel mem;
  // Two messages get through; 70000 characters would need four (length, two chunks, a
  // 4466-character tail), and sending stops after the first failure.
  mem.sendsLeft = 2;
  MessageChannel ch = mem.channel();
  EXPECT_FALSE(sendLongText(ch, LongText::fromText(pattern(70000))));
  EXPECT_EQ(2u, mem.sent.size());
}

TEST(Fields, BoolMessages) {
  test::MemoryChannel mem;
  MessageChannel ch = mem.channel();
  ASSERT_TRUE(sendBool(ch, true));
  ASSERT_TRUE(sendBool(ch, false));
  EXPECT_EQ((std::vector<std::string>{"1", "0"}), mem.sent);
  // Receiving is looser than sending: "-1" and "True" read as true, "false" and "0.0" as false.
  mem.incoming = {"1", "0", "-1", "True", "false", "0.0"};
  const bool expected[] = {true, false, true, true, false, false};
  for (const bool want : expected) {
    // Starting from the opposite value makes a receive that leaves the value untouched fail the
    // check.
    bool value = !want;
    ASSERT_TRUE(receiveBool(ch, value));
    EXPECT_EQ(want, value);
  }
  bool value = true;
  EXPECT_FALSE(receiveBool(ch, value)); // no message: the value stays
  EXPECT_TRUE(value);
  mem.incoming = {"yes"};
  // A message that is no boolean raises typeMismatch instead of returning false.
  EXPECT_EQ(err::typeMismatch, errorOf([&] { receiveBool(ch, value); }).number());
}

TEST(FileNames, AddBackslashAndFolderOf) {
  // A slash is added only when missing, and the empty string becomes "/".
  EXPECT_EQ("/", addBackslash(""));
  EXPECT_EQ("/tests/", addBackslash("/tests"));
  EXPECT_EQ("/tests/", addBackslash("/tests/"));
  // Surrounding quotes are dropped and the folder keeps its trailing slash; a bare name or one in
  // the root folder gives "", and dots in folder names are kept.
  EXPECT_EQ("/tests/", folderOf("\"/tests/a.qis\""));
  EXPECT_EQ("", folderOf("a.qis"));
  EXPECT_EQ("", folderOf("/a.qis"));
  EXPECT_EQ("", folderOf("\"\""));
  EXPECT_EQ("/home/my.sets/", folderOf("/home/my.sets/x.ego"));
}

TEST(FileNames, CheckFileExtensionLooksAtTheNameOnly) {
  // Box capture is on so the last check can prove that checkFileExtension reports through its
  // Outcome and shows nothing.
  test::ScriptedMessages boxes;
  EXPECT_TRUE(checkFileExtension("set.ego").ok());
  EXPECT_TRUE(checkFileExtension("set.txt").ok());
  EXPECT_TRUE(checkFileExtension("/home/my.sets/set.ego").ok());
  // A second dot in the file name counts as a wrong extension, while dots in folder names are
  // ignored; "\r" splits the box text into lines.
  const Outcome wrong = checkFileExtension("set.old.ego");
  ASSERT_FALSE(wrong.ok());
  EXPECT_EQ("Error: That filename (set.old.ego)\rname had the wrong extension.",
            wrong.problem->box.text);
  const Outcome none = checkFileExtension("/home/my.sets/set");
  ASSERT_FALSE(none.ok());
  EXPECT_EQ("Error: That filename (/home/my.sets/set)\rhad no extension.", none.problem->box.text);
  EXPECT_EQ(Icon::Exclamation, none.problem->box.icon);
  EXPECT_TRUE(boxes.shown().empty()); // the check only reports
}

} // namespace
} // namespace qz
