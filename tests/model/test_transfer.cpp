// The test transfer: what a question server sends for GET FILE, and the
// learner's program building the test from it.
#include "model/core/KindRegistry.h"
#include "model/core/MdlBitmap.h"
#include "model/core/NErrorGeneric.h"
#include "model/core/NUserAlert.h"
#include "model/core/QuestionFileCodec.h"
#include "model/core/QuestionSet.h"
#include "model/core/RPicture.h"
#include "model/core/TestTransfer.h"
#include "net/core/MessageFrame.h"
#include "platform/net/TcpSocket.h"
#include "receiver/core/LearnerWaits.h"
#include "receiver/core/ServerTestRead.h"
#include "server/core/TestTransferBytes.h"
#include "shell/core/CommandLine.h"
#include "shell/core/Progress.h"
#include "tests/model/MemoryChannel.h"
#include "testsupport/common/BitmapFiles.h"
#include "testsupport/common/RoleScope.h"
#include "testsupport/core/FakeClock.h"
#include "testsupport/core/FakeSocket.h"
#include "testsupport/core/LoopbackPeer.h"
#include "testsupport/core/LoopbackServer.h"
#include "testsupport/core/ScriptedMessages.h"
#include "testsupport/core/StartupScope.h"
#include "testsupport/core/TempDir.h"
#include "testsupport/model/AutomationTest.h"
#include "testsupport/model/KindsTest.h"
#include "testsupport/model/MultipleChoiceTest.h"
#include "testsupport/model/TestKinds.h"

#include <gtest/gtest.h>

namespace qz {
namespace {

using test::RoleScope;

// Each identity is 32 characters, so the three together fill the first 96 characters of every
// header built here; the tests that need only that width use 96 'C's instead.
const std::string kCreated = "QZ001CREATED 1403260926000100000";
const std::string kModified = "QZ001MODIFIED1403260926000100001";
const std::string kPublished = "QZ001PUBLISHD1403260926000100002";

// Counts what the progress window was told.
struct ProgressLog final : ProgressSink {
  // Each maximum call is logged as "max <n> <caption>" and each done call as the bare number, so a
  // test can compare the whole sequence as one vector.
  std::vector<std::string> calls;
  void maximum(std::int32_t max, const std::string& caption) override {
    calls.push_back("max " + std::to_string(max) + " " + caption);
  }
  void done(std::int32_t n) override { calls.push_back(std::to_string(n)); }
};

// A set holding only branding and the three identities; as sent it has no screens, resources or
// names until a test adds them.
std::shared_ptr<QuestionSet> headerSet() {
  auto set = std::make_shared<QuestionSet>();
  set->setBranding("Acme Training");
  set->setJUIDCreated(kCreated);
  set->setJUIDModified(kModified);
  set->setJUIDPublished(kPublished);
  return set;
}

// Every message the set's transfer holds, as the server sends them.
std::vector<std::string> transferMessages(const QuestionSet& set) {
  // The memory channel keeps each sent message as one unframed string, so the returned vector
  // holds the tag and record messages ready to compare between two sets.
  test::MemoryChannel memory;
  MessageChannel channel = memory.channel();
  EXPECT_TRUE(sendTestTransfer(set, channel).sent);
  return memory.sent;
}

// Fixture for the transfer tests: the fake clock, scripted message boxes and temporary directory
// each live for one test.
class Transfer : public ::testing::Test {
protected:
  // Each test starts from an empty command line so no option set elsewhere carries into these
  // tests.
  Transfer() { setCommandLine(""); }
  test::FakeClock clock;
  test::ScriptedMessages boxes;
  test::TempDir dir;

  // The demonstration test written as a published test file.
  std::string publishedFile() {
    const std::string path = dir.file("maths.qis");
    test::TestSpec spec = test::threeScreenTest();
    // Two names and a 25 second time limit give the header and the name messages something to
    // carry beyond the defaults.
    spec.names = {"Ann Lee", "Bo Li"};
    spec.timeLimit = 25;
    spec.feedbackFinal = true;
    EXPECT_TRUE(test::writePublishedTest(path, spec));
    return path;
  }
};

TEST_F(Transfer, TheHeaderFieldsInOrderAndTheNameByItsLength) {
  const auto set = headerSet();
  set->setHName("Sums > 3 & more");
  set->setTimeLimit(20);
  set->setFeedbackEach(true);
  set->setTries(2);
  set->setAllowJump(false);
  set->setMaxAnswers(7);
  set->addName("Ann");
  set->addName("Bo");
  set->setFeedbackPrefs("a>b");
  set->setMoreParameters("x>y>z");
  set->setDontAnswer(true);
  set->setCoerceMultrStyle(4);
  // The name goes URL-encoded and is 19 characters long, which the third count, 00019, gives; the
  // two zero counts before it are the screen and resource counts, as the set has neither. After
  // the name come ">"-separated fields: 20 is the time limit, 2 the tries, 7 the most answers, the
  // next 2 the name count, then preferences, more parameters, DontAnswer and the coerce style,
  // closed by %HEADEREND.
  const std::string name = "Sums+%3E+3+%26+more";
  EXPECT_EQ(kCreated + kModified + kPublished + "00000" + "00000" + "00019" + name +
                "10>20>True>False>False>2>True>False>True>7>2>ab>xyz>True>4>%HEADEREND",
            transferHeader(*set));

  // Read back: the name is found by its length, and the ">" left out of the
  // preferences keeps DontAnswer in its place.
  RoleScope receiver(Role::Receiver);
  test::MemoryChannel memory;
  // The receiver reads the branding first, then the header, then as many name messages as the
  // header's name count says: here two.
  memory.incoming = {"Acme Training", transferHeader(*set), "Ann", "Bo"};
  MessageChannel channel = memory.channel();
  ProgressLog progress;
  QuestionSet read;
  const TransferRead got = receiveTestTransfer(read, channel, progress);
  // Streaming the reason makes a failed assertion say why the read failed.
  ASSERT_EQ(TransferReadResult::Read, got.result) << got.reason;
  EXPECT_TRUE(got.notices.empty());
  EXPECT_EQ("Sums > 3 & more", read.hName());
  EXPECT_EQ("ab", read.feedbackPrefs());
  EXPECT_EQ("xyz", read.moreParameters());
  EXPECT_TRUE(read.dontAnswer());
  EXPECT_EQ(4, read.coerceMultrStyle());
  EXPECT_EQ(20, read.timeLimit());
  EXPECT_EQ(2, read.tries());
  EXPECT_FALSE(read.allowJump());
  EXPECT_TRUE(read.feedbackEach());
  EXPECT_EQ(7, read.maxAnswers());
  EXPECT_EQ(kPublished, read.jUIDPublished());
  // Names are numbered from 1, so name(2) is the second one sent.
  EXPECT_EQ("Bo", read.name(2));
  // A set read from a transfer has no file path; its file name reads "IP" instead, and the read
  // leaves it marked unchanged.
  EXPECT_EQ("IP", read.fileName());
  EXPECT_FALSE(read.changed());
  // The progress window gets a maximum of 2 with the caption "Loading File" and is stepped to 1
  // and 2 for this set of two names and no screens or resources.
  EXPECT_EQ((std::vector<std::string>{"max 2 Loading File", "1", "2"}), progress.calls);
}

TEST_F(Transfer, TheOlderHeaderEndsAfterTheNameCountAndANewerOneIsWarnedOf) {
  RoleScope receiver(Role::Receiver);
  // The fixed part: the three identities, zero screens and resources, and a name of 4 characters,
  // "Quiz".
  const std::string fixed =
      kCreated + kModified + kPublished + "00000" + "00000" + "00004" + "Quiz";
  struct Case {
    const char* what;
    std::string fields;
    std::size_t notices;
  };
  // The older header stops after its eleventh field, the name count 0; the current one adds empty
  // preferences, empty more parameters, DontAnswer and the coerce style; the newer one has one
  // field more, which the reader still accepts but reports in one notice.
  const Case cases[] = {
      {"older", "10>0>False>False>True>3>True>True>True>100>0>%HEADEREND", 0},
      {"current", "10>0>False>False>True>3>True>True>True>100>0>>>False>0>%HEADEREND", 0},
      {"newer", "10>0>False>False>True>3>True>True>True>100>0>>>False>0>Extra>%HEADEREND", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    test::MemoryChannel memory;
    memory.incoming = {"Brand", fixed + c.fields};
    MessageChannel channel = memory.channel();
    ProgressLog progress;
    QuestionSet read;
    const TransferRead got = receiveTestTransfer(read, channel, progress);
    ASSERT_EQ(TransferReadResult::Read, got.result) << got.reason;
    ASSERT_EQ(c.notices, got.notices.size());
    if (c.notices) {
      EXPECT_EQ("Warning. This question set may be intended\rfor a newer version of Quenza "
                "Receiver.",
                got.notices[0].box.text);
    }
    EXPECT_EQ("Quiz", read.hName());
    // The fifth field is True in every case, so feedbackFinal reads true; DontAnswer is False or,
    // in the older header, absent, and reads false either way.
    EXPECT_TRUE(read.feedbackFinal());
    EXPECT_FALSE(read.dontAnswer());
  }
}

// Headers a hostile or broken server might send: each fails the read, and
// nothing is made from what they claim.
TEST_F(Transfer, HostileHeadersFailTheRead) {
  RoleScope receiver(Role::Receiver);
  // The ids are 96 characters and a full fixed part adds three 5-digit counts, 111 characters in
  // all, so the 13 zeros of the third case leave it 2 short.
  const std::string ids = kCreated + kModified + kPublished;
  const std::string fields = "10>0>False>False>False>3>True>True>True>100>0>>>False>0>%HEADEREND";
  // Puts a chosen name count into the eleventh field of an otherwise current header.
  const auto fieldsWithNames = [](const std::string& k) {
    return "10>0>False>False>False>3>True>True>True>100>" + k + ">>>False>0>%HEADEREND";
  };
  struct Case {
    const char* what;
    std::vector<std::string> messages;
  };
  // A name length of 5 against the 4 characters of "Quiz" leaves the name running into the end;
  // 99999 runs past the header altogether. A count of 3 names with only "A" following, or one
  // screen with no message after the header, runs out of messages.
  const Case cases[] = {
      {"no messages", {}},
      {"branding only", {"Brand"}},
      {"header shorter than its fixed part", {"Brand", ids + "0000000000000"}},
      {"empty header", {"Brand", ""}},
      {"screen count over 32767", {"Brand", ids + "32768" + "00000" + "00000" + fields}},
      {"resource count of 99999", {"Brand", ids + "00000" + "99999" + "00000" + fields}},
      {"negative screen count", {"Brand", ids + "-0001" + "00000" + "00000" + fields}},
      {"name length past the header", {"Brand", ids + "00000" + "00000" + "99999" + "Quiz>"}},
      {"name length one past", {"Brand", ids + "00000" + "00000" + "00005" + "Quiz"}},
      {"fields missing", {"Brand", ids + "00000" + "00000" + "00000" + "10>0>False"}},
      {"no end of the name count",
       {"Brand", ids + "00000" + "00000" + "00000" + "10>0>a>b>c>3>d>e>f>100"}},
      {"name count over 32767", {"Brand", ids + "000000000000000" + fieldsWithNames("40000")}},
      {"negative name count", {"Brand", ids + "000000000000000" + fieldsWithNames("-3")}},
      {"fewer names than counted", {"Brand", ids + "000000000000000" + fieldsWithNames("3"), "A"}},
      {"a screen that never comes", {"Brand", ids + "00001" + "0000000000" + fields}},
      {"a screen of an unknown kind", {"Brand", ids + "00001" + "0000000000" + fields, "ZZZZZ"}},
      {"a resource of an unknown kind",
       {"Brand", ids + "00000" + "00001" + "00000" + fields, "ZZZZZ"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    test::MemoryChannel memory;
    memory.incoming.assign(c.messages.begin(), c.messages.end());
    MessageChannel channel = memory.channel();
    ProgressLog progress;
    QuestionSet read;
    const TransferRead got = receiveTestTransfer(read, channel, progress);
    // Every case must fail with a reason, not as an unexpected error, and leave the set empty,
    // with no screens, resources or file name, so nothing the header claims is kept.
    EXPECT_EQ(TransferReadResult::Failed, got.result);
    EXPECT_FALSE(got.reason.empty());
    EXPECT_FALSE(got.unexpected);
    EXPECT_EQ(0, read.nodes.count());
    EXPECT_EQ(0, read.resources.count());
    EXPECT_TRUE(read.fileName().empty());
  }
}

TEST_F(Transfer, UnavailableIsNotATest) {
  RoleScope receiver(Role::Receiver);
  test::MemoryChannel memory;
  // The server's unavailable reply arrives as the first message; the read reports Unavailable
  // rather than Failed, and the set gets no file name.
  memory.incoming = {kTestUnavailableReply};
  MessageChannel channel = memory.channel();
  ProgressLog progress;
  QuestionSet read;
  EXPECT_EQ(TransferReadResult::Unavailable, receiveTestTransfer(read, channel, progress).result);
  EXPECT_TRUE(read.fileName().empty());
}

// The bytes a server sends are the frames of each message in order: branding,
// header, names, then each screen's record messages.
TEST_F(Transfer, TheBytesAreTheFramesOfEveryMessage) {
  RoleScope publish(Role::Publish);
  QuestionSet test;
  ASSERT_TRUE(readQuestionFile(test, publishedFile(), ReadPurpose::Publisher).ok);
  // framedTestTransfer builds the whole byte string up front; ok and an empty refusal mean every
  // record found a message form.
  const TestTransfer transfer = framedTestTransfer(test);
  ASSERT_TRUE(transfer.ok());
  EXPECT_EQ("", transfer.refusal);

  std::string expected = messageFrame(test.branding()) + messageFrame(transferHeader(test)) +
                         messageFrame("Ann Lee") + messageFrame("Bo Li");
  // Each screen's messages are taken from its own writeOut and framed here one by one, so the
  // comparison holds whatever the record lengths.
  for (const NodeRef& node : test.nodes) {
    test::MemoryChannel memory;
    MessageChannel channel = memory.channel();
    ASSERT_TRUE(node->writeOut(channel));
    // A multiple-choice screen's first message is its kind tag.
    EXPECT_EQ("MULTI", memory.sent.front());
    for (const std::string& message : memory.sent)
      expected += messageFrame(message);
  }
  EXPECT_EQ(expected, *transfer.bytes);
  // The first frame spelt out: length, checksum, the 48-character branding.
  EXPECT_EQ("00048" + fiveDigits(messageChecksum(test.branding())) + test.branding(),
            transfer.bytes->substr(0, 58));
}

TEST_F(Transfer, ATestWithoutScreensIsItsBrandingAndHeader) {
  RoleScope publish(Role::Publish);
  const auto set = headerSet();
  set->setHName("Empty");
  // With no screens and no names added, nothing follows the header frame.
  const TestTransfer transfer = framedTestTransfer(*set);
  ASSERT_TRUE(transfer.ok());
  EXPECT_EQ(messageFrame(set->branding()) + messageFrame(transferHeader(*set)), *transfer.bytes);
}

// A test that cannot go whole is not offered at all: no bytes, the reason
// for the server's log.
TEST_F(Transfer, KindsWithoutAMessageFormMakeTheTestUnavailable) {
  RoleScope publish(Role::Publish);
  test::TestKinds kinds;
  struct Case {
    const char* what;
    std::function<void(QuestionSet&)> fill;
    std::string line;
  };
  // Each case adds one screen or resource to a valid three-screen test; that single record keeps
  // the whole test back, and the refusal says whether the kind is unknown or only lacks a message
  // form, with the kind's tag in brackets.
  const Case cases[] = {
      {"unknown screen", [](QuestionSet& s) { s.addNode(newNode("ZZZZZ", &s)); },
       "Question file contains generic / unknown question types"},
      {"screen kind without a message form",
       [](QuestionSet& s) { s.addNode(newNode(test::kTestScreen, &s)); },
       "Question file contains question types that cannot be sent (TESTK)"},
      {"unknown resource", [](QuestionSet& s) { s.addResource(newResource("ZZZZZ")); },
       "Question file contains generic / unknown resource types"},
      {"resource kind without a message form",
       [](QuestionSet& s) { s.addResource(newResource(test::kTestResource)); },
       "Question file contains resource types that cannot be sent (TESTR)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::shared_ptr<QuestionSet> set = test::makeTest(test::threeScreenTest());
    c.fill(*set);
    const TestTransfer transfer = framedTestTransfer(*set);
    EXPECT_FALSE(transfer.ok());
    EXPECT_EQ(c.line, transfer.refusal);
    test::MemoryChannel memory;
    MessageChannel channel = memory.channel();
    // sendTestTransfer checks for a refusal before writing, so the channel receives not even the
    // branding.
    EXPECT_FALSE(sendTestTransfer(*set, channel).sent);
    EXPECT_TRUE(memory.sent.empty()) << "nothing at all is sent";
  }
}

// The learner's program reads the test over TCP from a server that answers
// GET FILE with the transfer bytes, and has the same test as a read of the
// file would give.
TEST_F(Transfer, TheLearnerRebuildsTheTestAsTheFileReadDoes) {
  const std::string path = publishedFile();
  RoleScope role(Role::Publish);
  QuestionSet served;
  ASSERT_TRUE(readQuestionFile(served, path, ReadPurpose::Publisher).ok);
  const std::string bytes = *framedTestTransfer(served).bytes;
  // The request carries the set's identities; the loopback server answers only that exact request
  // and gives nothing to any other.
  const std::string code = served.jUIDs();
  test::LoopbackServer server([&](const std::string& request) -> std::optional<std::string> {
    if (request == "GET FILE " + code)
      return bytes;
    return std::nullopt;
  });

  role.switchTo(Role::Receiver);
  QuestionSet fromFile;
  // The file is read again as the learner's program reads it, as the reference the transferred set
  // must match.
  ASSERT_TRUE(readQuestionFile(fromFile, path, ReadPurpose::Learner).ok);
  QuestionSet fromServer;
  TcpSocket socket;
  socket.setHostAddress("127.0.0.1");
  socket.setRemotePort(server.port());
  clock.pauseInRealTime(true);
  // 1014 is passed through unchanged and comes back as the third part of the set's origin.
  const StepOutcome read = readServerTest(fromServer, socket, code, 1014, learnerWaits());
  ASSERT_TRUE(read.ok);
  EXPECT_TRUE(read.problems.empty());
  EXPECT_TRUE(boxes.shown().empty());
  EXPECT_EQ(std::vector<std::string>{"GET FILE " + code}, server.requests());
  // The learner's program closes the connection itself once the test has come.
  EXPECT_FALSE(socket.connected());
  EXPECT_EQ(TestOrigin::onServer("127.0.0.1", server.port(), 1014), fromServer.origin());
  EXPECT_EQ("IP", fromServer.fileName());
  EXPECT_FALSE(fromServer.changed());

  // The header is compared through transferHeader, so every header field a set would send must
  // match.
  EXPECT_EQ(fromFile.branding(), fromServer.branding());
  EXPECT_EQ(transferHeader(fromFile), transferHeader(fromServer));
  ASSERT_EQ(fromFile.nodes.count(), fromServer.nodes.count());
  // Screens are numbered from 1 to count.
  for (int i = 1; i <= fromFile.nodes.count(); ++i) {
    // A file without screen identities gives each read new ones; the learner
    // has the server's.
    EXPECT_EQ(served.nodes.item(i)->jUID(), fromServer.nodes.item(i)->jUID());
    EXPECT_EQ(fromFile.nodes.item(i)->description(), fromServer.nodes.item(i)->description());
    EXPECT_EQ(fromFile.nodes.item(i)->answer(), fromServer.nodes.item(i)->answer());
    EXPECT_EQ(fromFile.nodes.item(i)->bestAnswerValue(),
              fromServer.nodes.item(i)->bestAnswerValue());
    // Each rebuilt screen points back at the set it was read into.
    EXPECT_EQ(fromServer.nodes.item(i)->qParent, &fromServer);
    EXPECT_EQ(fromFile.nodes.item(i)->pict, fromServer.nodes.item(i)->pict);
    EXPECT_EQ(fromFile.nodes.item(i)->smallPict, fromServer.nodes.item(i)->smallPict);
  }
  // Every record says the same as the server's when sent on.
  role.switchTo(Role::Publish);
  EXPECT_EQ(transferMessages(served), transferMessages(fromServer));
}

TEST_F(Transfer, EveryScreenKindAndResourceCrossesWhole) {
  RoleScope role(Role::Publish);
  // The kinds test is extended with an alert, an automation question and a picture resource made
  // from a BMP, so those kinds are sent as well.
  const auto made = test::makeKindsTest(test::kindsTest());
  auto alert = std::make_shared<NUserAlert>();
  alert->qParent = made.get();
  alert->setDescription("Break");
  alert->setTimeToShow("0010");
  made->addNode(alert);
  test::AutomationSpec task;
  task.task = test::skyTask();
  test::addAutomationQuestion(*made, task);
  auto picture = std::make_shared<RPicture>();
  picture->setDescription("Map");
  const BitmapRead bitmap = readBitmapBytes(test::bmpFile({}));
  ASSERT_TRUE(bitmap.ok());
  picture->takeBitmap(*bitmap.bitmap);
  made->addResource(picture);
  // Served as the Publisher serves it: read from its published file.
  const std::string path = dir.file("kinds.qis");
  ASSERT_TRUE(writeQuestionFile(*made, path).ok());
  QuestionSet fromFile;
  ASSERT_TRUE(readQuestionFile(fromFile, path, ReadPurpose::Publisher).ok);
  // No refusal: each record read from the file has a message form, so the send below is not kept
  // back.
  ASSERT_EQ(std::nullopt, transferRefusal(fromFile));

  test::MemoryChannel wire;
  MessageChannel channel = wire.channel(Role::Publish);
  ASSERT_TRUE(sendTestTransfer(fromFile, channel).sent);
  const std::vector<std::string> sent = wire.sent;
  // loopBack turns what was sent into what the receiving channel reads, in the same order.
  wire.loopBack();

  role.switchTo(Role::Receiver);
  QuestionSet received;
  ProgressLog progress;
  MessageChannel receiving = wire.channel(Role::Receiver);
  ASSERT_EQ(TransferReadResult::Read, receiveTestTransfer(received, receiving, progress).result);
  // The receiver consumes exactly what was sent, with no message left over.
  EXPECT_TRUE(wire.incoming.empty());
  ASSERT_EQ(fromFile.nodes.count(), received.nodes.count());
  // Kinds are compared position by position, so the order of screens must survive too.
  for (int i = 1; i <= fromFile.nodes.count(); ++i)
    EXPECT_EQ(fromFile.nodes.item(i)->kind(), received.nodes.item(i)->kind());
  EXPECT_EQ(fromFile.resources.count(), received.resources.count());
  // Sent on again, every record says what the server's did.
  role.switchTo(Role::Publish);
  EXPECT_EQ(sent, transferMessages(received));
}

TEST_F(Transfer, TheLearnerIsToldWhatWentWrong) {
  RoleScope receiver(Role::Receiver);
  const std::string ids = kCreated + kModified + kPublished;
  struct Case {
    const char* what;
    std::string arrives;
    std::string box;
  };
  // The header message is 116 characters, 96 of identity, three 5-digit counts and "10>0>";
  // framed, it gains a 10-character prefix of length and checksum.
  const std::string header = messageFrame(ids + "00001" + "00000" + "00000" + "10>0>");
  // Each case leaves the learner one problem box; the reader's reason is wrapped in the Internet
  // failure message, except for the unavailable reply, which has its own text.
  const Case cases[] = {
      {"unavailable", messageFrame("Test unavailable"), "This test was unavailable."},
      {"short header", messageFrame("Brand") + messageFrame(ids),
       "Failed to read or write to Internet (The test's header is too short)."},
      {"counts too large",
       messageFrame("Brand") + messageFrame(ids + "40000" + "00000" + "00000" + "10>0>"),
       "Failed to read or write to Internet (The test's header gives an impossible screen "
       "count)."},
      {"the server closes midway", messageFrame("Brand") + header.substr(0, 60),
       "Failed to read or write to Internet (The server closed the connection before all had "
       "come)."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    test::FakeSocket socket;
    socket.arrive(c.arrives);
    // The transfer stops midway: the learner is asked whether to keep
    // waiting, and meanwhile the server closes.
    const std::string what = c.what;
    if (what == "the server closes midway")
      boxes.expect("Waiting for data from host (Received 0 of 116). Keep trying?", Answer::Yes,
                   [&socket] { socket.closeByPeer(); });
    QuestionSet read;
    const StepOutcome outcome =
        readServerTest(read, socket, std::string(96, 'C'), 1014, learnerWaits());
    EXPECT_FALSE(outcome.ok);
    ASSERT_EQ(1u, outcome.problems.size());
    EXPECT_EQ(c.box, outcome.problems[0].box.text);
    EXPECT_EQ("GET FILE " + std::string(96, 'C'), socket.written());
    // When the peer has closed, the learner's program makes no disconnect call of its own; each
    // other failure disconnects once.
    EXPECT_EQ(what == "the server closes midway" ? 0 : 1, socket.disconnectCalls());
    // A failed read leaves the set without a server origin.
    EXPECT_FALSE(read.origin().fromServer());
  }
}

// On the loopback network: a server that sends part of the test, then
// nothing, and holds the connection open.
TEST_F(Transfer, ALearnerWhoseTransferStopsMidwayIsToldWhy) {
  RoleScope role(Role::Receiver);
  test::StartupScope startup;
  // One retry with a backoff of 1 keeps the wait short before the learner is asked whether to keep
  // trying.
  startup.values().netRetries = 1;
  startup.values().netBackoff = 1;
  const std::string code(96, 'C');
  const std::string header = messageFrame(code + "00001" + "00000" + "00000" + "10>0>");
  // The peer waits for the 9 characters of "GET FILE " plus the code, answers with the branding
  // frame and the first 60 characters of the header frame, then sends nothing more.
  test::LoopbackPeer server({test::LoopbackPeer::bytes(9 + code.size()),
                             {messageFrame("Brand") + header.substr(0, 60)},
                             std::chrono::milliseconds(0),
                             false});
  TcpSocket socket;
  socket.setHostAddress("127.0.0.1");
  socket.setRemotePort(server.port());
  clock.pauseInRealTime(true);
  // Answering No to the wait prompt ends the read with the stopped-sending reason instead of
  // waiting again.
  boxes.expect("Waiting for data from host (Received 0 of 116). Keep trying?", Answer::No);
  QuestionSet read;
  const StepOutcome outcome = readServerTest(read, socket, code, 1014, learnerWaits());
  EXPECT_FALSE(outcome.ok);
  ASSERT_EQ(1u, outcome.problems.size());
  EXPECT_EQ(
      "Failed to read or write to Internet (The server stopped sending and the wait ran out).",
      outcome.problems[0].box.text);
}

} // namespace
} // namespace qz
