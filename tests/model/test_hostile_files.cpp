/*
 * Feeds damaged question-set files to openQuestionSet and checks that each is refused with a
 * message or read, never crashing and never leaving a file open. validFile builds a small file of
 * three records through the Header and questionFile helpers. The tests cut it at every length,
 * overwrite every byte with four values, and apply named damages whose box text and log text are
 * compared exactly. Every box is answered No, and the valid-file test switches to Ok, so any
 * question asked while reading gets a fixed answer.
 */
#include "model/core/QuestionSet.h"
#include "model/ui/QuestionSetActions.h"
#include "testsupport/common/QuestionFileBytes.h"
#include "testsupport/core/FakeClock.h"
#include "testsupport/core/LogCapture.h"
#include "testsupport/core/ScriptedMessages.h"
#include "testsupport/model/TestKinds.h"

#include <gtest/gtest.h>

namespace qz {
namespace {

using test::Header;
using test::le16;
using test::le32;
using test::str;

const char* const kPath = "/sets/damaged.ego";

// A small file with a screen of the test kind, an unknown screen and an
// unknown resource.
std::string validFile() {
  Header h;
  h.n = 2;
  h.r = 1;
  h.names = {"Ann"};
  return test::questionFile(h, {str("TESTK") + str("Known") + le16(2) + str("TEXT") +
                                    str("000000100020") + str("AJUID") + str(std::string(32, 'K')) +
                                    le16(5) + str("What?"),
                                str("NEWKD") + str("x") + "\x01\x02",
                                str("NEWRS") + str("A sound") + std::string(32, 'R') + "wav"});
}

class HostileFiles : public ::testing::Test {
protected:
  HostileFiles() { boxes.answerAllWith(Answer::No); }
  test::FakeClock clock;
  test::ScriptedMessages boxes;
  test::TestKinds kinds;

  // Reads the bytes as a file and gives the last box's text ("" for a success).
  std::string read(const std::string& bytes) {
    boxes.clear();
    // Comparing the open count before and after proves that every path through openQuestionSet,
    // refusal included, closes what it opened.
    const int open = BinaryFile::openCount();
    QuestionSet set;
    BinaryFile file = BinaryFile::inMemory(bytes);
    const bool ok = openQuestionSet(set, file, kPath);
    EXPECT_EQ(open, BinaryFile::openCount());
    if (ok)
      return "";
    // "(no box)" tells a silent refusal apart from one that showed a message.
    return boxes.shown().empty() ? "(no box)" : boxes.last().text;
  }
};

TEST_F(HostileFiles, TheValidFileReads) {
  boxes.answerAllWith(Answer::Ok);
  EXPECT_EQ("", read(validFile()));
}

TEST_F(HostileFiles, EveryCutShortFileIsRefused) {
  const std::string whole = validFile();
  // Every prefix shorter than the whole file, the empty one included, must be refused with a box.
  for (std::size_t length = 0; length < whole.size(); ++length) {
    const std::string text = read(whole.substr(0, length));
    EXPECT_NE("", text) << length;
    EXPECT_NE("(no box)", text) << length;
  }
}

TEST_F(HostileFiles, EveryDamagedByteIsSurvived) {
  const std::string whole = validFile();
  for (std::size_t at = 0; at < whole.size(); ++at) {
    for (const char bad : {'\xFF', '\x80', '\x00', '\x7F'}) {
      std::string bytes = whole;
      bytes[at] = bad;
      // The result is not checked; only that read returns and its open-count check holds.
      read(bytes); // refused or read: never a crash, never a file left open
    }
  }
}

struct Damage {
  const char* name;
  std::string bytes;
  std::string message;
  // What the log says of it: why a record could not be read.
  std::string logged = {};
};

// Box text for an error 17 raised while opening, with the corruption detail in parentheses.
std::string couldNotOpen(const std::string& detail) {
  return std::string("Couldn't open ") + kPath + "\r(17) File seems corrupted (" + detail + ")";
}

// The header declares one record, and the table follows "OFFSETS:" as given, so each test controls
// the offsets exactly.
std::string withTable(const std::string& records, const std::string& table) {
  Header h;
  h.n = 1;
  return h.bytes() + records + "OFFSETS:" + table;
}

std::vector<Damage> damages() {
  Header negativeName;
  negativeName.encodedName = "";
  std::string negativeNameBytes = negativeName.bytes();
  // Byte position of the 32-bit length overwritten with -1 here and with 32768 further down.
  const std::size_t nameAt = 4 + 65 + 48 + 96 + 4;
  negativeNameBytes.replace(nameAt, 4, le32(-1));

  Header manyNames;
  manyNames.names = {"a"};
  std::string manyNamesBytes = manyNames.bytes();
  const std::size_t countAt = 4 + 65 + 48 + 96 + 4 + 4 + 10 + 20;
  // A 16-bit count raised to 32767 after one name, far more names than the remaining bytes could
  // hold.
  manyNamesBytes.replace(countAt, 2, le16(32767));

  Header negativeCount;
  negativeCount.n = -1;

  Header hugeString;
  std::string hugeBytes = hugeString.bytes();
  hugeBytes.replace(nameAt, 4, le32(32768));

  const std::string record = str("TESTK") + str("d") + le16(1) + str("AJUID") +
                             str(std::string(32, 'K')) + le16(1) + str("q");
  Header one;
  one.n = 1;
  const std::string base = one.bytes();
  // Offsets go into the table as eight zero-padded digits, 12 becoming "00000012".
  const auto at = [&](std::size_t p) {
    char n[16];
    std::snprintf(n, sizeof n, "%08zu", p);
    return std::string(n);
  };
  // Offsets count from 1, so the record right after the header starts at the header's size plus
  // one and ends at start plus the record's size.
  const std::size_t start = base.size() + 1;
  const std::size_t end = start + record.size();

  // A record whose question claims more bytes than its window holds.
  const std::string overlong = str("TESTK") + str("d") + le16(1) + str("AJUID") +
                               str(std::string(32, 'K')) + le16(1) + le32(30000) + "q";
  // A record whose header promises more pairs than it holds.
  const std::string shortHeader = str("TESTK") + str("d") + le16(5) + str("AJUID");
  const auto whyNot = [](const std::string& detail) {
    return std::string("Unable to read question 1 of ") + kPath + ": (17) File seems corrupted (" +
           detail + ")\r\n";
  };
  // The table must follow the last record exactly: one stray byte or no table gives "Offsets not
  // at expected position." Offsets that run backwards, pass the table, hold a non-digit or point
  // into the header give "Bad record offset". Damage inside a record gives a different box and
  // logs a line naming question 1.
  return {
      {"negative string length", negativeNameBytes, couldNotOpen("Negative string length")},
      {"string too long", hugeBytes, couldNotOpen("String too long")},
      {"more names than bytes", manyNamesBytes, couldNotOpen("Too many names")},
      {"negative record count", negativeCount.bytes(), couldNotOpen("Negative record count")},
      {"one byte after the table", withTable(record, at(start) + at(end)) + "x",
       std::string("Cannot open ") + kPath + ".\rOffsets not at expected position."},
      {"table missing", base + record,
       std::string("Cannot open ") + kPath + ".\rOffsets not at expected position."},
      {"offsets backwards", withTable(record, at(end) + at(start)),
       couldNotOpen("Bad record offset")},
      {"offset past the table", withTable(record, at(start) + at(end + 50)),
       couldNotOpen("Bad record offset")},
      {"offset not a number", withTable(record, "0000001x" + at(end)),
       couldNotOpen("Bad record offset")},
      {"record inside the header", withTable(record, at(1) + at(end)),
       couldNotOpen("Bad record offset")},
      {"record longer than its window",
       withTable(overlong, at(start) + at(start + overlong.size())),
       "Unable to read question 1. File may be corrupted.", whyNot("Unexpected end of file")},
      {"header shorter than its pairs",
       withTable(shortHeader, at(start) + at(start + shortHeader.size())),
       "Unable to read question 1. File may be corrupted.",
       whyNot("Record not in its kind's layout")},
  };
}

TEST_F(HostileFiles, EachDamageGetsItsMessage) {
  // A fresh LogCapture per damage keeps each log text to that one read, and damages with no
  // `logged` value expect an empty log.
  for (const Damage& d : damages()) {
    test::LogCapture log;
    EXPECT_EQ(d.message, read(d.bytes)) << d.name;
    EXPECT_EQ(d.logged, log.text()) << d.name;
  }
}

} // namespace
} // namespace qz
