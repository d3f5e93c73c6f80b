// Every record of the multiple-choice kind through the file form and the
// message form, byte for byte against bytes written down once from the
// writers, so that a change to either form shows here.

#include "MemoryChannel.h"
#include "model/core/BinaryFile.h"
#include "model/core/FieldIO.h"
#include "model/core/KindRegistry.h"
#include "model/core/NMultipleChoice.h"
#include "testsupport/common/Bytes.h"
#include "testsupport/common/RoleScope.h"
#include "testsupport/core/FakeClock.h"
#include "testsupport/core/ScriptedMessages.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace qz {
namespace {

// The fixed identifier every screen from newScreen carries and every header record repeats, so the
// identifier bytes are the same in all cases.
const std::string kId = std::string("QZ001MULTI   ") + "1403260926000100042";

// Each byte becomes two lowercase digits, high half first, so a failed comparison prints readable
// text. The cast to unsigned char keeps a byte such as 0xe9 from going negative before the shift,
// so it gives "e9".
std::string hexOf(const std::string& bytes) {
  static const char digits[] = "0123456789abcdef";
  std::string hex;
  for (const char c : bytes) {
    const auto u = static_cast<unsigned char>(c);
    hex += digits[u >> 4];
    hex += digits[u & 15];
  }
  return hex;
}

// Reads two digits at a time. The test i + 1 < size drops an odd trailing digit instead of reading
// past the end. An empty entry gives no bytes, which is how "" in a message list stands for an
// empty message.
std::string bytesOf(const std::string& hex) {
  std::string bytes;
  for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
    bytes += char(std::stoi(hex.substr(i, 2), nullptr, 16));
  return bytes;
}

// Long runs of one byte written as "<count>*<byte>" between bars, so that a
// 255-byte field of blanks stays readable: "41|253*20|42" is A, 253 blanks, B.
std::string expand(const std::string& compact) {
  std::string hex;
  std::size_t at = 0;
  // The test uses <= so that an empty input, or a bar at the very end, still gives one last part,
  // which may be empty, before the break. Trace of "41|253*20|42": the parts "41", "253*20" and
  // "42" give 41, then 20 repeated 253 times, then 42.
  while (at <= compact.size()) {
    const std::size_t bar = compact.find('|', at);
    const std::string part =
        compact.substr(at, bar == std::string::npos ? std::string::npos : bar - at);
    const std::size_t star = part.find('*');
    if (star == std::string::npos) {
      hex += part;
    } else {
      // The count is the text before the star. Everything after the star is repeated, so the unit
      // may be longer than one byte: "3*0a0b" gives 0a0b three times.
      const int count = std::stoi(part.substr(0, star));
      for (int i = 0; i < count; ++i)
        hex += part.substr(star + 1);
    }
    if (bar == std::string::npos)
      break;
    at = bar + 1;
  }
  return bytesOf(hex);
}

// The node header of a screen without description or placed items, after its tag.
std::string headerBytes() {
  // The file form of the header fields, in the same order as the message form used below ("",
  // "00001", "AJUID", kId). The pair count of 1 matches the single name and identifier pair that
  // follows.
  return test::str("") + test::le16(1) + test::str("AJUID") + test::str(kId);
}

// Both the file and each message entry are written in expand's compact form. The first message is
// the kind, which the reading test leaves out.
struct RecordCase {
  const char* what;
  std::function<std::shared_ptr<NMultipleChoice>()> make;
  const char* file;                  // the whole record, from its kind tag on
  std::vector<const char*> messages; // one entry per message
};

// Sets the fixed identifier, so the written bytes never depend on an identifier made at run time.
std::shared_ptr<NMultipleChoice> newScreen() {
  auto screen = std::make_shared<NMultipleChoice>();
  screen->setJUID(kId);
  return screen;
}

// makeChoice returns the new choice's index. The setters act on the current choice, so it must be
// selected first or they would fill a different choice.
void addChoice(NMultipleChoice& screen, const std::string& answer, const std::string& feedback,
               const std::string& score) {
  const int n = screen.makeChoice();
  screen.setCurrentChoice(n);
  screen.setChoiceAnswer(answer);
  screen.setChoiceFeedback(feedback);
  screen.setChoiceScore(score);
}

// Built once on first use, so both the writing test and the reading test walk the same table. Each
// entry's bytes are compared whole and never taken apart.
const std::vector<RecordCase>& cases() {
  static const std::vector<RecordCase> table = {
      {"a new screen: NUL question, the built-in style with its leading CR, no choices",
       [] { return newScreen(); },
       "050000004d554c544900000000010005000000414a55494420000000515a3030314d554c54492020"
       "203134303332363039323630303031303030343278007800f000f0|256*00|0d466f6e7446616365"
       "7e417269616c0d466f6e7453697a657e3130|228*20|00000000",
       {"4d554c5449", "", "3030303031", "414a554944",
        "515a3030314d554c544920202031343033323630393236303030313030303432",
        "78007800f000f0|256*00|0d466f6e74466163657e417269616c0d466f6e7453697a657e3130|228"
        "*20|0000",
        "3030303030"}},
      {"a choice made and never filled",
       [] {
         // The choice is left at its defaults, so the expected bytes show what an empty choice
         // record writes.
         auto screen = newScreen();
         screen->makeChoice();
         return screen;
       },
       "050000004d554c544900000000010005000000414a55494420000000515a3030314d554c54492020"
       "203134303332363039323630303031303030343278007800f000f0|256*00|0d466f6e7446616365"
       "7e417269616c0d466f6e7453697a657e3130|228*20|000001|513*00",
       {"4d554c5449", "", "3030303031", "414a554944",
        "515a3030314d554c544920202031343033323630393236303030313030303432",
        "78007800f000f0|256*00|0d466f6e74466163657e417269616c0d466f6e7453697a657e3130|228"
        "*20|0000",
        "3030303031", "512*00"}},
      {"a filled screen with a placed item, three choices and a text cut to its field",
       [] {
         auto screen = newScreen();
         screen->setDescription("Sums");
         screen->instances()->add("TEXT", "010020100030\rTextContent~Hello");
         screen->setQuestion("What is 2 + 2?");
         screen->setHow("FontFace~Arial\rFontSize~12");
         screen->setLeft(10);
         screen->setTop(20);
         screen->setWidth(300);
         screen->setHeight(200);
         screen->setShuffle(true);
         addChoice(*screen, "Four", "Right", "5");
         addChoice(*screen, "Five", "One too many", "-3");
         // An accented answer in single-byte characters, and a 300-character feedback longer than
         // its field, so the expected bytes show the text cut to the field.
         addChoice(*screen, "Caf\xE9 na\xEFve", std::string(300, 'x'), "0");
         return screen;
       },
       "050000004d554c54490400000053756d73020004000000544558541e000000303130303230313030"
       "3033300d54657874436f6e74656e747e48656c6c6f05000000414a55494420000000515a3030314d"
       "554c5449202020313430333236303932363030303130303034320a0014002c01c800576861742069"
       "732032202b20323f|241*20|466f6e74466163657e417269616c0d466f6e7453697a657e3132|229"
       "*20|ffff0300466f7572|251*20|5269676874|250*20|050046697665|251*20|4f6e6520746f6f"
       "206d616e79|243*20|fdff436166e9206e61ef7665|245*20|255*78|0000",
       {"4d554c5449", "53756d73", "3030303032", "54455854",
        "3031303032303130303033300d54657874436f6e74656e747e48656c6c6f", "414a554944",
        "515a3030314d554c544920202031343033323630393236303030313030303432",
        "0a0014002c01c800576861742069732032202b20323f|241*20|466f6e74466163657e417269616c"
        "0d466f6e7453697a657e3132|229*20|ffff",
        "3030303033", "466f7572|251*20|5269676874|250*20|0500",
        "46697665|251*20|4f6e6520746f6f206d616e79|243*20|fdff",
        "436166e9206e61ef7665|245*20|255*78|0000"}},
      {"the extremes of every number",
       [] {
         auto screen = newScreen();
         // 255 characters fills the question field. The numbers sit at the 16-bit limits, with -1
         // and 0 for the size, so that sign and byte order show in both forms.
         screen->setQuestion(std::string(255, 'q'));
         screen->setHow("");
         screen->setLeft(-32768);
         screen->setTop(32767);
         screen->setWidth(-1);
         screen->setHeight(0);
         addChoice(*screen, "top", "", "32767");
         addChoice(*screen, "bottom", " padded ", "-32768");
         return screen;
       },
       "050000004d554c544900000000010005000000414a55494420000000515a3030314d554c54492020"
       "20313430333236303932363030303130303034320080ff7fffff0000|255*71|255*20|000002007"
       "46f70|507*20|ff7f626f74746f6d|250*20|706164646564|248*20|0080",
       {"4d554c5449", "", "3030303031", "414a554944",
        "515a3030314d554c544920202031343033323630393236303030313030303432",
        "0080ff7fffff0000|255*71|255*20|0000", "3030303032", "746f70|507*20|ff7f",
        "626f74746f6d|250*20|706164646564|248*20|0080"}},
  };
  return table;
}

class RecordAdapters : public ::testing::Test {
protected:
  // Every test in the fixture runs with a fake clock, scripted message boxes and the Publish role
  // held for the whole test.
  test::FakeClock clock;
  test::ScriptedMessages boxes;
  test::RoleScope role{Role::Publish};
};

TEST_F(RecordAdapters, EveryRecordIsWrittenAsBeforeInBothForms) {
  for (const RecordCase& c : cases()) {
    auto screen = c.make();
    BinaryFile file = BinaryFile::inMemory();
    // ASSERT stops the case when a write fails, so partial output is never compared.
    ASSERT_TRUE(screen->writeOut(file)) << c.what;
    test::MemoryChannel mem;
    MessageChannel channel = mem.channel();
    ASSERT_TRUE(screen->writeOut(channel)) << c.what;
    // Both sides are compared as hex so a mismatch prints readable digits.
    EXPECT_EQ(hexOf(expand(c.file)), hexOf(file.memoryBytes())) << c.what;
    std::vector<std::string> expected;
    for (const char* m : c.messages)
      expected.push_back(hexOf(expand(m)));
    std::vector<std::string> sent;
    // Each sent message becomes one entry, so both the count and the order of the messages must
    // match.
    for (const auto& m : mem.sent)
      sent.push_back(hexOf(m));
    EXPECT_EQ(expected, sent) << c.what;
  }
}

// What a reader of either form makes of the bytes: the written record, with
// a style stored with a leading CR moved up by one character.
TEST_F(RecordAdapters, BothFormsReadBackTheSameScreen) {
  for (const RecordCase& c : cases()) {
    auto written = c.make();
    // The expectation comes from the written screen. A style that starts with CR reads back moved
    // left by one with a blank at the end, so the expectation is changed the same way. An empty
    // style is fine here, because index 0 of an empty std::string is the null character.
    ScreenRecord expected = written->record();
    if (expected.how[0] == '\r')
      expected.how = expected.how.substr(1) + ' ';

    BinaryFile file = BinaryFile::inMemory(expand(c.file));
    // The file starts with its kind tag. It is taken off here as a caller would, so readIn starts
    // just after it.
    ASSERT_EQ("MULTI", getString(file)) << c.what;
    NMultipleChoice fromFile;
    ASSERT_TRUE(fromFile.readIn(file)) << c.what;
    // Checks that the reader used every byte and left none over.
    EXPECT_EQ(file.length(), file.position()) << c.what;

    // The message reader runs in the Receiver role, held until the end of this case.
    test::RoleScope receiver(Role::Receiver);
    test::MemoryChannel mem;
    for (std::size_t i = 1; i < c.messages.size(); ++i) // the kind is the caller's
      mem.incoming.push_back(expand(c.messages[i]));
    MessageChannel channel = mem.channel();
    NMultipleChoice fromMessages;
    ASSERT_TRUE(fromMessages.readIn(channel)) << c.what;
    // Checks that the message reader used up every queued message.
    EXPECT_TRUE(mem.incoming.empty()) << c.what;

    // Both readers are held to the same expectations, so the two forms must agree.
    for (const NMultipleChoice* read : {&fromFile, &fromMessages}) {
      EXPECT_EQ(written->description(), read->description()) << c.what;
      EXPECT_EQ(kId, read->jUID()) << c.what;
      EXPECT_EQ(hexOf(expected.bytes()), hexOf(read->record().bytes())) << c.what;
      EXPECT_EQ(written->choices(), read->choices()) << c.what;
    }
  }
}

// The choice count: 16 bits in both forms; none below 1; a count the file
// cannot hold, or a message count past 16 bits, is refused.
TEST_F(RecordAdapters, ChoiceCountsFollowOneRuleInBothForms) {
  // Default records, used only as filler so that the choice count is the one thing that changes.
  const std::string record = ScreenRecord().bytes();
  const std::string choice = ChoiceRecord().bytes();
  struct Case {
    const char* count;  // as a message
    int fileCount;      // as the file's 16-bit number
    int choicesPresent; // records that follow
    bool reads;
    int choices;
  };
  // For example, {"00003", 3, 2, false} announces three choices but gives two, so both readers
  // fail on the missing third. "-0003" and "-32768" read as no choices at all.
  const Case table[] = {
      {"00000", 0, 0, true, 0},       {"00002", 2, 2, true, 2},  {"-0003", -3, 0, true, 0},
      {"-32768", -32768, 0, true, 0}, {"00003", 3, 2, false, 0}, {"32767", 32767, 1, false, 0},
  };
  for (const Case& c : table) {
    const std::string header = headerBytes();
    // The same fields in the same order for both forms: header, screen record, count, then each
    // choice record.
    std::string bytes = header + record + test::le16(c.fileCount);
    test::MemoryChannel mem;
    mem.incoming = {"", "00001", "AJUID", kId, record, c.count};
    for (int i = 0; i < c.choicesPresent; ++i) {
      bytes += choice;
      mem.incoming.push_back(choice);
    }
    BinaryFile file = BinaryFile::inMemory(bytes);
    NMultipleChoice fromFile;
    EXPECT_EQ(c.reads, fromFile.readIn(file).ok()) << c.count;
    test::RoleScope receiver(Role::Receiver);
    MessageChannel channel = mem.channel();
    NMultipleChoice fromMessages;
    EXPECT_EQ(c.reads, fromMessages.readIn(channel)) << c.count;
    if (c.reads) {
      EXPECT_EQ(c.choices, fromFile.choiceCount()) << c.count;
      EXPECT_EQ(c.choices, fromMessages.choiceCount()) << c.count;
    }
  }
  // These counts fit only in message text, since the file's count field is 16 bits, so only the
  // message reader is checked.
  for (const char* past : {"32768", "40000", "-32769"}) {
    test::RoleScope receiver(Role::Receiver);
    test::MemoryChannel mem;
    mem.incoming = {"", "00001", "AJUID", kId, record, past};
    MessageChannel channel = mem.channel();
    NMultipleChoice screen;
    EXPECT_FALSE(screen.readIn(channel)) << past;
  }
}

// The placed-item pairs of the node header: a 16-bit count in both forms, and
// a count below 0 is refused by both.
TEST_F(RecordAdapters, HeaderPairCountsFollowOneRuleInBothForms) {
  const std::string record = ScreenRecord().bytes();
  struct Case {
    const char* count;
    int fileCount;
    bool reads;
  };
  // A count of 1 matches the one pair given. -1 is refused. 2 fails because only one pair follows.
  const Case table[] = {{"00001", 1, true}, {"-0001", -1, false}, {"00002", 2, false}};
  for (const Case& c : table) {
    // Description "d", the pair count, one pair, an empty screen record, and a choice count of 0.
    BinaryFile file =
        BinaryFile::inMemory(test::str("d") + test::le16(c.fileCount) + test::str("AJUID") +
                             test::str(kId) + record + test::le16(0));
    NMultipleChoice fromFile;
    EXPECT_EQ(c.reads, fromFile.readIn(file).ok()) << c.count;
    test::RoleScope receiver(Role::Receiver);
    test::MemoryChannel mem;
    mem.incoming = {"d", c.count, "AJUID", kId, record, "00000"};
    MessageChannel channel = mem.channel();
    NMultipleChoice fromMessages;
    EXPECT_EQ(c.reads, fromMessages.readIn(channel)) << c.count;
  }
}

} // namespace
} // namespace qz
