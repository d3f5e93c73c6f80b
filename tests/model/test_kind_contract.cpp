// What every registered screen and resource kind must do, one table over the
// kind registry with a filled sample of each kind (KindSamples.h): its record
// reads back byte for byte from a file in either program and from the
// socket form in the Receiver, a record cut short is refused in both forms,
// a screen's socket side belongs to one program each, a resource's socket
// form is the same code in both, and a screen's printed page is the
// Publisher's, with the head every page shares. The kinds' own layouts,
// messages and pages are pinned by each kind's tests.

#include "MemoryChannel.h"
#include "NotedPicture.h"
#include "model/core/BinaryFile.h"
#include "model/core/FieldIO.h"
#include "model/core/KindRegistry.h"
#include "model/core/QuestionSet.h"
#include "shell/core/KindCatalogue.h"
#include "testsupport/common/RoleScope.h"
#include "testsupport/core/FakeClock.h"
#include "testsupport/core/RecordingPrintTarget.h"
#include "testsupport/core/ScriptedMessages.h"
#include "testsupport/model/KindSamples.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace qz {
namespace {

// The tags of the registered kinds: screen kinds, resource kinds or both.
std::vector<std::string> registeredTags(bool screens, bool resources) {
  ensureBuiltInKinds();
  std::vector<std::string> tags;
  for (const bool screen : {true, false}) {
    if (screen ? !screens : !resources)
      continue;
    for (const KindDescription& kind : describedKinds(screen))
      tags.push_back(kind.tag);
  }
  return tags;
}

std::string tagName(const ::testing::TestParamInfo<std::string>& info) { return info.param; }

// A screen or a resource, through the record members both share.
class Specimen {
public:
  // The kind's filled sample; empty when the kind has none.
  static Specimen sampleOf(const std::string& tag, QuestionSet* set) {
    Specimen s;
    if (const test::KindSample* sample = test::kindSample(tag)) {
      if (sample->screen)
        s.screen_ = sample->screen(set);
      if (sample->resource)
        s.resource_ = sample->resource();
    }
    return s;
  }
  // What a reader of either form makes for the tag before reading the record.
  static Specimen toRead(const std::string& tag, QuestionSet* set) {
    Specimen s;
    if (kindEntry(tag) && kindEntry(tag)->screen)
      s.screen_ = newNode(tag, set);
    else
      s.resource_ = newResourceToRead(tag);
    return s;
  }

  explicit operator bool() const { return screen_ || resource_; }
  Node* screen() const { return screen_.get(); }
  std::string kind() const { return screen_ ? screen_->kind() : resource_->kind(); }
  std::string className() const { return screen_ ? screen_->className() : resource_->className(); }
  bool isGeneric() const { return screen_ ? screen_->isGeneric() : resource_->isGeneric(); }
  bool hasSocketForm() const {
    return screen_ ? screen_->hasSocketForm() : resource_->hasSocketForm();
  }
  bool changed() const { return screen_ ? screen_->changed() : resource_->changed(); }
  template <class Target> bool writeOut(Target& to) {
    return screen_ ? screen_->writeOut(to) : resource_->writeOut(to);
  }
  // A screen's record in a file written for a program's side.
  bool writeOut(BinaryFile& file, Role side) {
    return screen_ ? screen_->writeOut(file, side) : resource_->writeOut(file);
  }
  template <class Source> bool readIn(Source& from) {
    return screen_ ? bool(screen_->readIn(from)) : bool(resource_->readIn(from));
  }

  // The file record, from the tag on, as the program in force writes it.
  std::string fileRecord() {
    BinaryFile file = BinaryFile::inMemory();
    EXPECT_TRUE(writeOut(file)) << kind();
    return file.memoryBytes();
  }
  // The socket form, from the tag on, as the program in force sends it.
  std::vector<std::string> messages() {
    test::MemoryChannel wire;
    MessageChannel channel = wire.channel();
    EXPECT_TRUE(writeOut(channel)) << kind();
    return wire.sent;
  }

private:
  std::shared_ptr<Node> screen_;
  std::shared_ptr<Resource> resource_;
};

class KindContract : public ::testing::TestWithParam<std::string> {
protected:
  // The kind's sample; a kind without one fails the test that asks.
  Specimen sample() {
    Specimen s = Specimen::sampleOf(GetParam(), &set);
    EXPECT_TRUE(s) << GetParam() << " has no sample in KindSamples.cpp";
    return s;
  }
  // A file record's reader: the tag, then the kind's own reader. Whether it
  // read, and whether it took every byte.
  struct FileRead {
    Specimen read;
    bool ok = false;
    bool whole = false;
  };
  FileRead readFile(const std::string& bytes) {
    BinaryFile file = BinaryFile::inMemory(bytes);
    EXPECT_EQ(GetParam(), getString(file));
    FileRead result{Specimen::toRead(GetParam(), &set)};
    result.ok = result.read.readIn(file);
    result.whole = file.position() == file.length();
    return result;
  }
  // The socket form's reader: the transfer takes the tag, the kind the rest.
  // Whether it read, and whether it took every message.
  struct SocketRead {
    Specimen read;
    bool ok = false;
    bool whole = false;
  };
  SocketRead readMessages(const std::vector<std::string>& messages) {
    test::MemoryChannel wire;
    wire.incoming.assign(messages.begin() + 1, messages.end());
    MessageChannel channel = wire.channel();
    SocketRead result{Specimen::toRead(GetParam(), &set)};
    result.ok = result.read.readIn(channel);
    result.whole = wire.incoming.empty();
    return result;
  }

  test::FakeClock clock;
  test::ScriptedMessages boxes;
  test::RoleScope role{Role::Publish};
  QuestionSet set;
};

class ScreenKindContract : public KindContract {};
class ResourceKindContract : public KindContract {};

TEST_P(KindContract, TheKindHasASampleAndTheRegistryMakesItAsItself) {
  Specimen s = sample();
  ASSERT_TRUE(s);
  EXPECT_EQ(GetParam(), s.kind());
  EXPECT_EQ(kindEntry(GetParam())->className, s.className());
  Specimen made = Specimen::toRead(GetParam(), &set);
  EXPECT_EQ(GetParam(), made.kind());
  EXPECT_FALSE(made.isGeneric());
  EXPECT_TRUE(made.hasSocketForm()); // every kind of this version travels to learners
}

TEST_P(KindContract, AFileRecordReadsBackByteForByteInEitherProgram) {
  Specimen s = sample();
  ASSERT_TRUE(s);
  const std::string record = s.fileRecord();
  EXPECT_FALSE(s.changed());
  for (const Role program : {Role::Publish, Role::Receiver}) {
    SCOPED_TRACE(program == Role::Publish ? "read by the Publisher" : "read by the Receiver");
    role.switchTo(program);
    FileRead back = readFile(record);
    ASSERT_TRUE(back.ok);
    EXPECT_TRUE(back.whole);
    EXPECT_FALSE(back.read.changed());
    role.switchTo(Role::Publish);
    EXPECT_EQ(record, back.read.fileRecord());
  }
}

TEST_P(KindContract, TheSocketFormReadsBackAsTheSameRecord) {
  Specimen s = sample();
  ASSERT_TRUE(s);
  const std::string record = s.fileRecord();
  const std::vector<std::string> sent = s.messages();
  ASSERT_FALSE(sent.empty());
  EXPECT_EQ(GetParam(), sent.front());
  EXPECT_FALSE(s.changed());

  role.switchTo(Role::Receiver);
  SocketRead back = readMessages(sent);
  ASSERT_TRUE(back.ok);
  EXPECT_TRUE(back.whole);
  EXPECT_FALSE(back.read.changed());
  // Sent on, it says what the server said; saved, every field of the file came through.
  role.switchTo(Role::Publish);
  EXPECT_EQ(sent, back.read.messages());
  EXPECT_EQ(record, back.read.fileRecord());
}

TEST_P(KindContract, ARecordCutShortIsRefusedInEitherForm) {
  Specimen s = sample();
  ASSERT_TRUE(s);
  const std::string record = s.fileRecord();
  const std::size_t afterTag = 4 + GetParam().size();
  for (std::size_t keep = afterTag; keep < record.size(); ++keep)
    EXPECT_FALSE(readFile(record.substr(0, keep)).ok) << keep << " of " << record.size();

  const std::vector<std::string> sent = s.messages();
  role.switchTo(Role::Receiver);
  for (std::size_t keep = 1; keep < sent.size(); ++keep) {
    const std::vector<std::string> cut(sent.begin(), sent.begin() + std::ptrdiff_t(keep));
    EXPECT_FALSE(readMessages(cut).ok) << keep << " of " << sent.size() << " messages";
  }
}

TEST_P(ScreenKindContract, EachProgramRefusesTheOtherProgramsSocketSide) {
  Specimen s = sample();
  ASSERT_TRUE(s);
  const std::vector<std::string> sent = s.messages();

  // The Publisher sends tests and reads none.
  test::MemoryChannel in;
  in.incoming.assign(sent.begin() + 1, sent.end());
  MessageChannel inChannel = in.channel(Role::Publish);
  Specimen reader = Specimen::toRead(GetParam(), &set);
  boxes.expect(s.className() + ":ReadIn(socket) accessed in error");
  EXPECT_FALSE(reader.readIn(inChannel));
  EXPECT_EQ(Icon::Critical, boxes.last().icon);
  EXPECT_EQ(sent.size() - 1, in.incoming.size()); // nothing taken

  // The Receiver reads tests and sends none, nor writes question files.
  role.switchTo(Role::Receiver);
  test::MemoryChannel out;
  MessageChannel outChannel = out.channel(Role::Receiver);
  boxes.expect(s.className() + ":WriteOut(socket) accessed in error");
  EXPECT_FALSE(s.writeOut(outChannel));
  EXPECT_EQ(Icon::Critical, boxes.last().icon);
  EXPECT_TRUE(out.sent.empty());
  BinaryFile file = BinaryFile::inMemory();
  EXPECT_FALSE(s.writeOut(file, Role::Receiver));
  EXPECT_EQ(0, file.length());
}

// A resource's socket form is one code in both programs: only the test
// transfer reaches it, and only the Publisher sends and only the Receiver
// reads tests, so neither program refuses the other's side.
TEST_P(ResourceKindContract, BothProgramsShareTheSocketForm) {
  Specimen s = sample();
  ASSERT_TRUE(s);
  const std::string record = s.fileRecord();
  const std::vector<std::string> sent = s.messages();
  SocketRead byPublisher = readMessages(sent);
  ASSERT_TRUE(byPublisher.ok);
  EXPECT_TRUE(byPublisher.whole);
  EXPECT_EQ(record, byPublisher.read.fileRecord());

  role.switchTo(Role::Receiver);
  EXPECT_EQ(sent, s.messages());
  EXPECT_EQ(record, s.fileRecord());
  EXPECT_TRUE(boxes.shown().empty());
}

TEST_P(ScreenKindContract, ThePageIsThePublishersAndOpensWithTheCommonHead) {
  Specimen s = sample();
  ASSERT_TRUE(s);
  Node& screen = *s.screen();
  screen.pict = std::make_shared<test::NotedPicture>(32, 32);
  const test::NotedPicture stage(490, 430);
  test::RecordingPrintTarget printer(test::RecordingPrintTarget::Metrics::Fixed);
  screen.printMe(printer, &stage, Role::Publish);

  const auto& printed = printer.printed();
  ASSERT_LE(3u, printed.size());
  EXPECT_EQ("", printed[0].text);
  EXPECT_EQ(test::kindSample(GetParam())->pageTitle + screen.description(), printed[1].text);
  EXPECT_EQ(30, printed[1].y);
  EXPECT_EQ(12, printed[1].fontSize);
  EXPECT_EQ("Printed from Quenza Publisher (1.1.21)", printed[2].text);
  EXPECT_EQ(36, printed[2].y);
  EXPECT_EQ(6, printed[2].fontSize);
  // The kind's picture above the title; the stage at the foot of the page,
  // centred and outlined.
  ASSERT_LE(2u, printer.pictures().size());
  EXPECT_EQ("95,5,20,20", printer.pictures().front());
  int x = 0, y = 0, w = 0, h = 0;
  ASSERT_EQ(4, std::sscanf(printer.pictures().back().c_str(), "%d,%d,%d,%d", &x, &y, &w, &h));
  EXPECT_NEAR(297 - 15, y + h, 1);
  EXPECT_NEAR(210, 2 * x + w, 1);
  EXPECT_FALSE(printer.boxes().empty());

  role.switchTo(Role::Receiver);
  test::RecordingPrintTarget none(test::RecordingPrintTarget::Metrics::Fixed);
  screen.printMe(none, &stage, Role::Receiver);
  EXPECT_TRUE(none.printed().empty());
  EXPECT_TRUE(none.pictures().empty());
  EXPECT_TRUE(none.boxes().empty());
}

INSTANTIATE_TEST_SUITE_P(Registered, KindContract, ::testing::ValuesIn(registeredTags(true, true)),
                         tagName);
INSTANTIATE_TEST_SUITE_P(Registered, ScreenKindContract,
                         ::testing::ValuesIn(registeredTags(true, false)), tagName);
INSTANTIATE_TEST_SUITE_P(Registered, ResourceKindContract,
                         ::testing::ValuesIn(registeredTags(false, true)), tagName);

} // namespace
} // namespace qz
