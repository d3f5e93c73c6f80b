// The question server's requests, each as a learner's program or a stranger
// might send it: whole, split at every byte, dripped, and followed by another
// request. However the bytes arrive, the replies, the closing and the answer
// file come out the same.
#include "ServerTesting.h"
#include "platform/net/TcpSocket.h"
#include "testsupport/core/FileSizeLimit.h"
#include "testsupport/core/RawLearner.h"
#include "testsupport/core/ServiceUntil.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace qz {
namespace {

using namespace test;

// Every expected reply in the tables below is written as frame(text), so replies are compared in
// their framed form, byte for byte.
std::string frame(const std::string& text) { return messageFrame(text); }

// Logon text sent as an answer's text. When it starts a new attempt it is stored as the record
// "1/0/0/" + kLogon, as the table's rows expect.
const std::string kLogon = kLogonId + "Ann Lee";

// One request and what it must lead to, however its bytes arrive. Every test that walks rows()
// checks a delivery against these fields.
struct Row {
  const char* what;
  std::string request;
  std::string replies; // what the learner reads
  bool closed;         // the server ends the connection
  // The expected records of the second test's answer file after the exchange, in file order. An
  // empty list means nothing may be written.
  std::vector<std::string> records;
  bool outOfSync = false; // the answer file belongs to another test
};

// The table is rebuilt on each call, and each delivery runs in a fresh world. In that world the
// first test (kFirstCode) has ended and the second is live, so rows for either test can be read
// against that setup.
std::vector<Row> rows() {
  // The reply to an answer sent for the ended first test. It quotes that test's code.
  const std::string unavailableFirst =
      "The test (" + kFirstCode + ") you tried to answer was unavailable.";
  // Worked cases: GET INFO entries 1 and 2 are the two tests. Entry 0, entry 7 and a 20-digit
  // entry are all answered "Test finished" and the connection stays open. A non-digit or signed
  // entry gets no reply and is closed. An answer with first number 0 starts attempt 1 and is
  // answered "00001". A first number of 65537 is refused. Letters in the number fields act like
  // zeros, so that row stores the same record as the logon.
  return {
      {"the number of tests, ended ones included", "GET TESTS", frame("00002"), false, {}},
      {"an ended test's information", "GET INFO 1", frame("Test finished"), false, {}},
      {"a live test's code and name", "GET INFO 2", frame(kSecondCode + kSecondName), false, {}},
      {"entry 0", "GET INFO 0", frame("Test finished"), false, {}},
      {"an entry past the table", "GET INFO 7", frame("Test finished"), false, {}},
      {"a huge entry", "GET INFO 99999999999999999999", frame("Test finished"), false, {}},
      {"an entry that is no number", "GET INFO x", "", true, {}},
      {"an entry with a sign", "GET INFO +2", "", true, {}},
      {"a live test's file",
       "GET FILE " + kSecondCode,
       transferOf(*servedTest(kSecondCreated, kSecondName, "")),
       false,
       {}},
      {"an ended test's file", "GET FILE " + kFirstCode, frame("Test unavailable"), false, {}},
      {"an unknown test's file",
       "GET FILE " + std::string(96, 'Z'),
       frame("Test unavailable"),
       false,
       {}},
      {"small letters", "get tests", "", true, {}},
      {"another GET", "GET SOMETHING", "", true, {}},
      {"another PUT", "PUTTING", "", true, {}},
      {"nothing a command begins with", "HELLO", "", true, {}},
      {"a logon record",
       putAnswer(kSecondCode, "    0", "    0", "    0", kLogon),
       frame("00001"),
       false,
       {"1/0/0/" + kLogon}},
      {"an answer to an ended test",
       putAnswer(kFirstCode, "    0", "    0", "    0", kLogon),
       frame(unavailableFirst),
       false,
       {}},
      {"a slot in a new answer file",
       putAnswer(kSecondCode, "    2", "    1", "    3", "a"),
       frame("Critical error saving answer. Answer file has disappeared or been emptied."),
       false,
       {}},
      {"a question the test has not",
       putAnswer(kSecondCode, "    0", "   99", "    0", "a"),
       frame("Invalid answer request."),
       false,
       {}},
      {"a slot past 16 bits",
       putAnswer(kSecondCode, "65537", "    0", "    0", kLogon),
       frame("Invalid answer request."),
       false,
       {}},
      {"numbers that are not numbers",
       putAnswer(kSecondCode, "  abc", "    x", "    -", kLogon),
       frame("00001"),
       false,
       {"1/0/0/" + kLogon}},
      {"an answer file of another test",
       putAnswer(kSecondCode, "    0", "    0", "    0", kLogon),
       frame("The answer file and question file are out of sync. Cannot save answers."),
       false,
       {"1/0/0/other"},
       true},
  };
}

// The bytes of a request's fixed part: what must all be in before the gap
// may end it.
std::size_t fixedLength(const std::string& request) {
  // Starts at one byte, so the empty prefix is never asked about. The prefix grows until
  // requestProgress stops reporting FixedPartComing. If it never stops, the whole request's length
  // is returned.
  std::size_t n = 1;
  while (n < request.size() &&
         requestProgress(request.substr(0, n)) == RequestProgress::FixedPartComing)
    ++n;
  return n;
}

// What one learner saw. The defaulted == lets EXPECT_EQ compare replies, the close and the records
// together.
struct Seen {
  std::string replies;
  bool closed = false;
  std::vector<std::string> records;
  bool operator==(const Seen&) const = default;
};

// Prints a Seen when a comparison fails. Replies and records pass through logSafeText so framing
// bytes don't garble the test output.
std::ostream& operator<<(std::ostream& out, const Seen& seen) {
  out << logSafeText(seen.replies) << (seen.closed ? " (closed)" : "");
  for (const auto& r : seen.records)
    out << " [" << logSafeText(r) << "]";
  return out;
}

// Sends the pieces, each after the pause before it, then lets the gap pass.
Seen deliver(const Row& row, const std::vector<std::pair<std::int64_t, std::string>>& pieces,
             const std::string& tail = {}) {
  // A new world for every delivery, so no reply, record or client list carries over from another
  // row or split.
  ServerWorld world;
  // Before the learner connects, a record is saved through a test named "Other" into the second
  // test's answer path. The row's own answer then finds a file that does not match its test.
  if (row.outOfSync) {
    auto other = servedTest(kFirstCreated, "Other", world.dir.file("second.qis"));
    EXPECT_EQ("00001", saveAnswerRequest(*other, 0, 0, "other", 0));
  }
  MemoryNet::Client& learner = world.learner();
  // Each pause advances the world's clock before its piece is sent. A first pause of 0 sends at
  // once.
  for (const auto& [pause, bytes] : pieces) {
    world.pass(pause);
    learner.send(bytes);
  }
  // The tail is sent only after the first request has been fully handled. It therefore tests what
  // a connection does after a reply, not a longer first request.
  world.settle();
  if (!tail.empty()) {
    learner.send(tail);
    world.settle();
  }
  return {learner.received(), learner.closedByServer(), world.records()};
}

// Baseline: each row's request sent in one piece must give exactly the row's replies, close and
// records.
TEST(ServerProtocol, EachRequestWhole) {
  for (const Row& row : rows()) {
    SCOPED_TRACE(row.what);
    const Seen seen = deliver(row, {{0, row.request}});
    EXPECT_EQ((Seen{row.replies, row.closed, row.records}), seen);
  }
}

// Splitting at 1 through size-1 keeps both pieces non-empty. ASSERT_EQ ends the whole test at the
// first failing split and reports where it was.
TEST(ServerProtocol, EachRequestSplitAtEveryByte) {
  for (const Row& row : rows()) {
    SCOPED_TRACE(row.what);
    const Seen whole{row.replies, row.closed, row.records};
    for (std::size_t at = 1; at < row.request.size(); ++at) {
      // The second piece comes well within the gap.
      const Seen seen =
          deliver(row, {{0, row.request.substr(0, at)}, {30, row.request.substr(at)}});
      ASSERT_EQ(whole, seen) << "split at " << at;
    }
  }
}

// The fixed part goes one byte per 100 ms and the rest goes with its last byte. So only pauses
// inside the fixed part are tried here.
TEST(ServerProtocol, EachRequestDrippedAByteEvery100Ms) {
  for (const Row& row : rows()) {
    SCOPED_TRACE(row.what);
    // Clamps the length so substr(fixed - 1) below stays within the request.
    const std::size_t fixed = std::min(fixedLength(row.request), row.request.size());
    std::vector<std::pair<std::int64_t, std::string>> pieces;
    // Sends bytes 0 to fixed-2 alone. The last byte of the fixed part is left for the final piece.
    for (std::size_t k = 0; k + 1 < fixed; ++k)
      pieces.push_back({100, row.request.substr(k, 1)});
    // What follows the fixed part travels with its last byte.
    pieces.push_back({100, row.request.substr(fixed - 1)});
    EXPECT_EQ((Seen{row.replies, row.closed, row.records}), deliver(row, pieces));
  }
}

TEST(ServerProtocol, EachRequestFollowedByAnother) {
  for (const Row& row : rows()) {
    SCOPED_TRACE(row.what);
    // After a stored answer whatever comes is the rest of it, stored again
    // whole; otherwise a closed connection takes nothing more and an open one
    // answers the next request.
    Seen expected{row.replies + (row.closed ? "" : frame("00002")), row.closed, row.records};
    // The reply is checked from its eleventh byte on. When a record was stored and the reply is a
    // slot reply, the extra bytes count as the rest of the answer. No second reply is added, and a
    // further record is expected: for the logon row, {"1/0/0/Ann Lee", "1/0/0/Ann LeeGET TESTS"}.
    if (!row.records.empty() && isSlotReply(row.replies.substr(10))) {
      expected.replies = row.replies;
      expected.records.push_back(row.records.back() + "GET TESTS");
    }
    EXPECT_EQ(expected, deliver(row, {{0, row.request}}, "GET TESTS"));
  }
}

// Rows with no recognisable command are skipped, since they are closed whatever the address.
// Out-of-sync rows are also skipped, because this world writes no foreign record.
TEST(ServerProtocol, EachCommandIsRefusedOutsideTheRange) {
  for (const Row& row : rows()) {
    const RequestCommand command = requestCommand(row.request);
    if (command == RequestCommand::None || row.outOfSync)
      continue;
    SCOPED_TRACE(row.what);
    ServerWorld world;
    world.server.setRange({true, "127.0.0.1", "127.0.0.254"});
    MemoryNet::Client& stranger = world.learner("127.0.1.5");
    stranger.send(row.request);
    world.settle();
    // A refused stranger gets the refusal frame, the connection stays open and nothing is stored.
    // The log names the command and the address.
    EXPECT_EQ(frame("You may not connect to this question server."), stranger.received());
    EXPECT_FALSE(stranger.closedByServer());
    EXPECT_TRUE(world.records().empty());
    EXPECT_TRUE(world.recording.has("Refusing an unauthorised " +
                                    std::string(commandName(command)) + " from 127.0.1.5"));
    // Inside the range the same request is served.
    MemoryNet::Client& learner = world.learner("127.0.0.9");
    learner.send(row.request);
    world.settle();
    EXPECT_EQ(row.replies, learner.received());
  }
}

TEST(ServerProtocol, AnUnreadableRangeRefusesEveryone) {
  for (const auto& [from, to] : std::vector<std::pair<std::string, std::string>>{
           {"", ""}, {"127.0.0", "127.0.0.254"}, {"127.0.0.1", "localhost"}}) {
    ServerWorld world;
    world.server.setRange({true, from, to});
    MemoryNet::Client& learner = world.learner("127.0.0.9");
    learner.send("GET TESTS");
    world.settle();
    EXPECT_EQ(frame("You may not connect to this question server."), learner.received()) << from;
  }
}

TEST(ServerProtocol, AConnectionClosedMidRequestIsAnsweredNothingAndStoresNothing) {
  const std::string request = putAnswer(kSecondCode, "    0", "    0", "    0", kLogon);
  // Closes after 5 bytes, after 127 bytes and after the whole request. Even the complete answer is
  // closed only 20 ms after it arrives. None of the three may reply, store a record or add a
  // client to the second test.
  for (const std::size_t at : {std::size_t(5), std::size_t(127), request.size()}) {
    ServerWorld world;
    MemoryNet::Client& learner = world.learner();
    learner.send(request.substr(0, at));
    world.pass(20);
    learner.close();
    world.pass(100);
    EXPECT_EQ("", learner.received()) << at;
    EXPECT_TRUE(world.records().empty()) << at;
    EXPECT_TRUE(world.tests.entry(2).clients.empty()) << at;
    EXPECT_TRUE(world.recording.has("Client has disconnected from socket 1"));
  }
}

// Each split gets a fresh world and a 300 ms pause before the rest is sent. The replies and
// records must match an unbroken request.
TEST(ServerProtocol, APauseOf300MsAnywhereInsideARequestDoesNotCutIt) {
  const std::string answer = putAnswer(kSecondCode, "    0", "    0", "    0", kLogon);
  struct Case {
    std::string request;
    std::string reply;
    std::vector<std::string> records;
  };
  const Case cases[] = {
      {answer, frame("00001"), {"1/0/0/" + kLogon}},
      {"GET INFO 12", frame("Test finished"), {}},
      {"GET FILE " + kSecondCode, transferOf(*servedTest(kSecondCreated, kSecondName, "")), {}},
  };
  for (const Case& c : cases) {
    for (std::size_t at = 1; at < c.request.size(); ++at) {
      // The trace shows at most the first 12 bytes of the request and where the pause fell.
      SCOPED_TRACE(logSafeText(c.request.substr(0, 12)) + " paused after " + std::to_string(at));
      ServerWorld world;
      MemoryNet::Client& learner = world.learner();
      learner.send(c.request.substr(0, at));
      world.pass(300);
      learner.send(c.request.substr(at));
      world.settle();
      ASSERT_EQ(c.reply, learner.received());
      ASSERT_EQ(c.records, world.records());
      // The "Peer ... sent" line is logged only when bytes are taken as the rest of an answer that
      // was already stored. Its absence shows the pause never cut the request.
      ASSERT_FALSE(world.recording.hasPrefix("Peer (127.0.0.7) sent "));
    }
  }
}

// Bytes that come longer than the gap after the rest of an answer, and begin
// no request, are the rest of that answer: the whole text is stored again as
// a later record of the same attempt and question, without another reply,
// whether they come alone, with the close, in two pieces or while the answer
// still waits for its file.
TEST(ServerProtocol, TheRestOfAnAnswerAfterALongPauseIsStoredWithIt) {
  const std::string logon = putAnswer(kSecondCode, "    0", "    0", "    0", kLogon);
  const std::string answer = putAnswer(kSecondCode, "    1", "    1", "   10", "Answer text");
  // 130 bytes store the first two characters of the logon text. So the text starts at byte 128 of
  // these requests. The 133-byte cut stores "Answe" and the 140-byte cut stores 12 characters,
  // which agrees.
  const std::string cutLogon = "1/0/0/" + kLogon.substr(0, 2);
  struct Case {
    const char* what;
    std::string request;
    std::vector<std::size_t> cuts; // where the pauses fall
    bool closesWithTheRest = false;
    bool fileHeld = false;
    std::vector<std::string> records;
  };
  const Case cases[] = {
      {"a logon", logon, {130}, false, false, {cutLogon, "1/0/0/" + kLogon}},
      {"an answer",
       answer,
       {133},
       false,
       false,
       {"1/0/0/" + kLogon, "1/1/10/Answe", "1/1/10/Answer text"}},
      {"the rest with the close", logon, {130}, true, false, {cutLogon, "1/0/0/" + kLogon}},
      {"two pauses",
       logon,
       {130, 140},
       false,
       false,
       {cutLogon, "1/0/0/" + kLogon.substr(0, 12), "1/0/0/" + kLogon}},
      {"the answer waiting for its file", logon, {130}, false, true, {"1/0/0/" + kLogon}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ServerWorld world;
    // The same value is set in every case before any bytes are sent.
    world.startupScope.values().netBackoff = 1;
    // An answer to question 1 needs attempt 1 to exist already. Its logon is saved directly, so
    // that case's records start with the full logon.
    if (c.request == answer) {
      ASSERT_EQ("00001", saveAnswerRequest(*world.tests.entry(2).test, 0, 0, kLogon, 0));
    }
    std::optional<BinaryFile> held;
    // The answer file is opened for update before the learner connects and is held until
    // held.reset() below. While it is held the cut part is never stored, and the case expects only
    // the full logon record.
    if (c.fileHeld)
      held = openAnswerFile(world.answerPath(), AnswerFileUse::Update);
    MemoryNet::Client& learner = world.learner();
    std::size_t from = 0;
    // After each piece the clock runs 100 ms past the gap. The request so far ends and is stored.
    for (const std::size_t cut : c.cuts) {
      learner.send(c.request.substr(from, cut - from));
      world.pass(world.gap() + 100);
      from = cut;
    }
    // Bytes and close are queued without notice, then announced together, so the server finds the
    // rest and the close in one go.
    if (c.closesWithTheRest) {
      learner.sendUnannounced(c.request.substr(from));
      learner.closeUnannounced();
      learner.announce();
    } else {
      learner.send(c.request.substr(from));
    }
    world.settle();
    // Releases a held file. The next 3000 ms give a waiting save time to complete.
    held.reset();
    world.pass(3000);
    // One reply frame, however many records the cuts produced.
    EXPECT_EQ(frame("00001"), learner.received());
    EXPECT_EQ(c.records, world.records());
    if (!c.closesWithTheRest) {
      EXPECT_FALSE(learner.closedByServer()) << "the connection serves on";
    }
    // The logged count is the bytes after the last cut. For the logon that is its size minus 130.
    EXPECT_TRUE(world.recording.hasPrefix("Peer (127.0.0.7) sent " +
                                          std::to_string(c.request.size() - c.cuts.back()) +
                                          " more characters of its answer to question "));
  }
  // Bytes after an answer that was not stored continue nothing.
  ServerWorld world;
  MemoryNet::Client& learner = world.learner();
  const std::string stranger = putAnswer(kSecondCode, "    1", "    1", "   10", "Answer text");
  learner.send(stranger.substr(0, 133));
  world.pass(world.gap() + 100);
  learner.send(stranger.substr(133));
  world.settle();
  EXPECT_EQ(frame("Critical error saving answer. Answer file has disappeared or been emptied."),
            learner.received());
  EXPECT_TRUE(learner.closedByServer());
  EXPECT_TRUE(world.records().empty());
}

// A learner's program sends one request a connection: whatever comes after
// a stored answer is its rest, even when it begins as a request would.
TEST(ServerProtocol, TheRestOfAnAnswerIsItsRestWhateverItBeginsWith) {
  // Rests that look like the start of a request, a whole request, or a request with more after it.
  // After a stored answer, each is appended to the answer's text as it stands: "Say GET TESTS and
  // more".
  const std::vector<std::string> rests{"P",
                                       "G",
                                       "GET",
                                       "PUT ANSWE",
                                       "GET TESTS and more",
                                       putAnswer(kSecondCode, "    1", "    1", "   10", "2")};
  for (const std::string& rest : rests) {
    for (const bool withTheClose : {false, true}) {
      SCOPED_TRACE(logSafeText(rest.substr(0, 20)) + (withTheClose ? " with the close" : ""));
      ServerWorld world;
      ASSERT_EQ("00001", saveAnswerRequest(*world.tests.entry(2).test, 0, 0, kLogon, 0));
      MemoryNet::Client& learner = world.learner();
      // The first part stores "1/1/10/Say " once the gap passes. Every case then expects that
      // record followed by the full text.
      learner.send(putAnswer(kSecondCode, "    1", "    1", "   10", "Say "));
      world.pass(world.gap() + 100);
      if (withTheClose) {
        learner.sendUnannounced(rest);
        learner.closeUnannounced();
        learner.announce();
      } else {
        learner.send(rest);
      }
      world.settle();
      EXPECT_EQ(frame("00001"), learner.received());
      EXPECT_EQ((std::vector<std::string>{"1/0/0/" + kLogon, "1/1/10/Say ", "1/1/10/Say " + rest}),
                world.records());
      if (!withTheClose) {
        EXPECT_FALSE(learner.closedByServer()) << "the connection serves on";
      }
    }
  }
}

// The rest of an older try that comes after the learner's next answer to the
// same question was stored would count in its place: it is logged instead.
TEST(ServerProtocol, TheRestOfAnOlderTryDoesNotOverrideANewerAnswer) {
  struct Case {
    const char* what;
    std::string newer; // answered on another connection before the rest comes
    bool restStored;
  };
  // The first case answers the same attempt and question as the older try, so its rest is logged
  // and dropped, leaving 3 records. The second answers question 3, so the rest is stored as a 4th
  // record.
  const Case cases[] = {
      {"a newer answer to the same question",
       putAnswer(kSecondCode, "    1", "    1", "   -5", "No"), false},
      {"an answer to another question", putAnswer(kSecondCode, "    1", "    3", "    5", "Yes"),
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ServerWorld world;
    ASSERT_EQ("00001", saveAnswerRequest(*world.tests.entry(2).test, 0, 0, kLogon, 0));
    MemoryNet::Client& older = world.learner();
    // Older try: attempt 1, question 1. Its first part is stored as "Yes, bec" once the gap
    // passes.
    older.send(putAnswer(kSecondCode, "    1", "    1", "   10", "Yes, bec"));
    world.pass(world.gap() + 100);
    MemoryNet::Client& newer = world.learner();
    newer.send(c.newer);
    world.settle();
    // The rest reaches the older connection only after the newer answer has been stored.
    older.send("ause it is");
    world.settle();
    EXPECT_EQ(frame("00001"), older.received());
    EXPECT_EQ(frame("00001"), newer.received());
    const std::vector<std::string> records = world.records();
    ASSERT_EQ(c.restStored ? 4u : 3u, records.size());
    EXPECT_EQ(c.restStored, records.back() == "1/1/10/Yes, because it is") << records.back();
    EXPECT_EQ(
        !c.restStored,
        world.recording.has("The rest of (127.0.0.7)'s answer to question 1 of attempt 1 was "
                            "not stored: a later answer to that question was stored before it"));
  }
}

// A rest that finds the file held, the disk full or the file at its size
// limit waits, however long, and is stored whole once it can be.
TEST(ServerProtocol, TheRestOfAnAnswerWaitsForRoomAndIsStoredWhole) {
  // In each case a rest arrives while saving cannot go ahead. After 30 s it must still be one
  // parked save, and after the fault clears it is stored whole.
  enum class Fault { Held, DiskFull, SizeLimit };
  struct Case {
    const char* what;
    Fault fault;
  };
  const Case cases[] = {
      {"the file held by another program", Fault::Held},
      {"a full disk", Fault::DiskFull},
      {"the file-size limit", Fault::SizeLimit},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ServerWorld world;
    ASSERT_EQ("00001", saveAnswerRequest(*world.tests.entry(2).test, 0, 0, kLogon, 0));
    bool diskFull = false;
    // Saves go through this saver. While diskFull is set, each record gets a failed try carrying
    // code 61 and "Disk full". Otherwise the normal one-pass save runs.
    world.server.setAnswerSaver([&](QuestionSet& test, const std::vector<ServerRecord>& records,
                                    const ServerSaveSteps& steps) {
      if (diskFull)
        return std::vector<ServerSaveTry>(
            records.size(),
            ServerSaveTry{"Trouble saving answers (61)Disk full", false, 61, "Disk full"});
      return saveAnswerRequestsOnce(test, records, steps);
    });
    MemoryNet::Client& learner = world.learner();
    // 1205 bytes of text. The first 472 go in the request, which is stored once the gap passes.
    // The other 733 form the rest.
    const std::string text(1205, 'w');
    learner.send(putAnswer(kSecondCode, "    1", "    1", "   10", text.substr(0, 472)));
    world.pass(world.gap() + 100);
    {
      std::optional<HeldAnswerFile> held;
      std::optional<FileSizeLimit> limit;
      switch (c.fault) {
      case Fault::Held:
        held.emplace(world.answerPath());
        break;
      case Fault::DiskFull:
        diskFull = true;
        break;
      case Fault::SizeLimit:
        // The limit is set to the file's present size, so any growth is refused.
        limit.emplace(std::int64_t(std::filesystem::file_size(world.answerPath())));
        break;
      }
      learner.send(text.substr(472));
      world.settle();
      world.pass(30000);
      EXPECT_EQ(1u, world.server.parkedSaves());
      // Unless the file is held, its records can be read, and they are still the logon and the
      // 472-character part.
      if (!held) {
        EXPECT_EQ(2u, world.records().size()) << "the file as it was";
      }
      // The disk is cleared before the scope ends. Leaving the scope releases any held file or
      // size limit, and the next 2100 ms let the parked save finish.
      diskFull = false;
    }
    world.pass(2100);
    EXPECT_EQ(0u, world.server.parkedSaves());
    EXPECT_EQ((std::vector<std::string>{"1/0/0/" + kLogon, "1/1/10/" + text.substr(0, 472),
                                        "1/1/10/" + text}),
              world.records());
    EXPECT_EQ(frame("00001"), learner.received());
  }
}

TEST(ServerProtocol, RequestsOfAFixedLengthAreAnsweredAtOnce) {
  // Requests whose end is known from their bytes alone. No time is passed before take(), so each
  // is answered the moment it arrives.
  const struct {
    const char* what;
    std::string request;
    std::string reply;
  } cases[] = {
      {"the list", "GET TESTS", frame("00002")},
      {"the list and what came with it", "GET TESTSGET INFO 2", frame("00002")},
      {"a test's file", "GET FILE " + kSecondCode,
       transferOf(*servedTest(kSecondCreated, kSecondName, ""))},
      {"a file named with more", "GET FILE " + kSecondCode + "x", frame("Test unavailable")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ServerWorld world;
    MemoryNet::Client& learner = world.learner();
    learner.send(c.request);
    // No time passes.
    EXPECT_EQ(c.reply, learner.take());
    EXPECT_TRUE(learner.open());
    // The next request begins afresh.
    learner.send("GET INFO 1");
    world.settle();
    EXPECT_EQ(frame("Test finished"), learner.take());
  }
}

// The server's events may run late: a close, or the rest of a request, can
// be with its socket when the gap's timer runs and before their events do.
TEST(ServerProtocol, WhatCameDuringTheGapCountsBeforeTheGapEndsARequest) {
  // In both cases the gap is about to end when the close or the rest is queued without notice. The
  // server must act on what the socket already holds when its timer runs.
  const std::string answer = putAnswer(kSecondCode, "    0", "    0", "    0", kLogon);
  {
    SCOPED_TRACE("closed just before the gap ran out");
    ServerWorld world;
    MemoryNet::Client& learner = world.learner();
    learner.send(answer);
    // Closing unannounced 1 ms before the gap runs out must still drop the whole answer.
    // Announcing the close afterwards does not store it late.
    world.pass(world.gap() - 1);
    learner.closeUnannounced();
    world.settle();
    EXPECT_EQ("", learner.received());
    EXPECT_TRUE(world.records().empty());
    EXPECT_TRUE(world.tests.entry(2).clients.empty());
    EXPECT_TRUE(world.recording.has("Client has disconnected from socket 1"));
    learner.announce();
    EXPECT_TRUE(world.records().empty());
  }
  {
    SCOPED_TRACE("the rest came just before the gap ran out");
    ServerWorld world;
    MemoryNet::Client& learner = world.learner();
    learner.send(answer.substr(0, 130));
    world.pass(world.gap() - 1);
    // The rest waits on the socket when the gap's last millisecond passes. No reply comes until it
    // is announced, and then the full logon is stored as one record.
    learner.sendUnannounced(answer.substr(130));
    world.pass(1);
    EXPECT_EQ("", learner.received());
    learner.announce();
    world.settle();
    EXPECT_EQ(frame("00001"), learner.received());
    EXPECT_EQ(std::vector<std::string>{"1/0/0/" + kLogon}, world.records());
  }
}

TEST(ServerProtocol, AnAttemptTakesAnswersOnlyFromTheAddressThatLoggedItOn) {
  const std::string invalid = frame("Invalid answer request.");
  const std::string elsewhere = frame(kAttemptBegunElsewhere);
  struct Case {
    const char* what;
    const char* from;
    std::string request;
    std::string reply;
    std::string logged;
  };
  const Case cases[] = {
      {"an answer from the learner", "10.0.0.12",
       putAnswer(kSecondCode, "    1", "    1", "   10", "3"), frame("00001"), ""},
      {"an answer from another address", "10.0.0.1",
       putAnswer(kSecondCode, "    1", "    1", "   10", "3"), elsewhere,
       "Refusing an answer from 10.0.0.1 to attempt 1, which 10.0.0.12 logged on (begun from "
       "another computer)"},
      {"a second logon from another address", "10.0.0.1",
       putAnswer(kSecondCode, "    1", "    0", "    0", kLogonId + "Eve"), invalid,
       "Refusing a second logon record for attempt 1 from 10.0.0.1"},
      {"a second logon whose question reads as 0", "10.0.0.12",
       putAnswer(kSecondCode, "    1", "0x001", "    0", kLogonId + "Eve"), invalid,
       "Refusing a second logon record for attempt 1 from 10.0.0.12"},
      {"a new attempt from another address", "10.0.0.1",
       putAnswer(kSecondCode, "    0", "    0", "    0", kLogonId + "Bo"), frame("00002"), ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ServerWorld world;
    MemoryNet::Client& ann = world.learner("10.0.0.12");
    ann.send(putAnswer(kSecondCode, "    0", "    0", "    0", kLogon));
    world.settle();
    ASSERT_EQ(frame("00001"), ann.received());
    MemoryNet::Client& peer = world.learner(c.from);
    peer.send(c.request);
    world.settle();
    EXPECT_EQ(c.reply, peer.received());
    // Stored exactly when the reply is neither refusal. A stored answer from a second address adds
    // a second client to the test.
    const bool stored = c.reply != invalid && c.reply != elsewhere;
    EXPECT_EQ(stored ? 2u : 1u, world.records().size());
    EXPECT_EQ(stored && std::string(c.from) != "10.0.0.12" ? 2u : 1u,
              world.tests.entry(2).clients.size());
    if (!stored) {
      EXPECT_TRUE(world.recording.has(c.logged));
    }
  }
}

TEST(ServerProtocol, AnAttemptFromBeforeTheServerStartedBelongsToItsFirstAnswer) {
  ServerWorld world;
  ASSERT_EQ("00001", saveAnswerRequest(*world.tests.entry(2).test, 0, 0, kLogon, 0));
  MemoryNet::Client& ann = world.learner("10.0.0.12");
  ann.send(putAnswer(kSecondCode, "    1", "    1", "   10", "3"));
  world.settle();
  MemoryNet::Client& eve = world.learner("10.0.0.66");
  eve.send(putAnswer(kSecondCode, "    1", "    1", "   -5", "1"));
  world.settle();
  EXPECT_EQ(frame("00001"), ann.received());
  EXPECT_EQ(frame(kAttemptBegunElsewhere), eve.received());
  EXPECT_EQ((std::vector<std::string>{"1/0/0/" + kLogon, "1/1/10/3"}), world.records());
}

TEST(ServerProtocol, ALearnersListAsksSeveralOnOneConnection) {
  ServerWorld world;
  MemoryNet::Client& learner = world.learner();
  // Each request is handled before the next is sent. take() then returns all three frames, joined
  // in order.
  for (const char* request : {"GET TESTS", "GET INFO 1", "GET INFO 2"}) {
    learner.send(request);
    world.settle();
  }
  EXPECT_EQ(frame("00002") + frame("Test finished") + frame(kSecondCode + kSecondName),
            learner.take());
  EXPECT_FALSE(learner.closedByServer());
}

TEST(ServerProtocol, ClientsAreListedByTheirFirstAnswer) {
  ServerWorld world;
  // Bo's attempt was logged on before this server started.
  ASSERT_EQ("00001", saveAnswerRequest(*world.tests.entry(2).test, 0, 0, kLogon, 0));
  MemoryNet::Client& ann = world.learner("10.0.0.12");
  ann.send(putAnswer(kSecondCode, "    0", "    0", "    0", kLogon));
  world.settle();
  // A second connection from Ann's address answering attempt 2 adds no entry to the list.
  MemoryNet::Client& annAgain = world.learner("10.0.0.12");
  annAgain.send(putAnswer(kSecondCode, "    2", "    1", "   10", "3"));
  world.settle();
  MemoryNet::Client& bo = world.learner("10.0.0.1");
  bo.send(putAnswer(kSecondCode, "    1", "    3", "    5", "2"));
  world.settle();
  EXPECT_EQ(frame("00002"), ann.received());
  EXPECT_EQ(frame("00002"), annAgain.received());
  EXPECT_EQ(frame("00001"), bo.received());
  // Clients appear in the order of their first stored answer. Only a logon gives a name, so Bo's
  // address stands alone, and the ended first test lists no one.
  EXPECT_EQ((std::vector<std::string>{"10.0.0.12 (Ann Lee)", "10.0.0.1"}),
            world.tests.entry(2).clients);
  EXPECT_TRUE(world.tests.entry(1).clients.empty());
}

TEST(ServerProtocol, AnAnswerWithNoTestsServedGetsAnEmptyFrameAndTheEnd) {
  ServerWorld world;
  // With no tests served, an answer gets an empty frame and the connection is closed. A new
  // connection's file request gets nothing and is closed too.
  world.tests.clear();
  MemoryNet::Client& learner = world.learner();
  learner.send(putAnswer(kSecondCode, "    0", "    0", "    0", kLogon));
  world.settle();
  EXPECT_EQ(frame(""), learner.received());
  EXPECT_TRUE(learner.closedByServer());
  learner.send("GET FILE " + kSecondCode);
  MemoryNet::Client& other = world.learner();
  other.send("GET FILE " + kSecondCode);
  world.settle();
  EXPECT_EQ("", other.received());
  EXPECT_TRUE(other.closedByServer());
}

TEST(ServerProtocol, ARequestOverTheLimitIsUnrecognised) {
  ServerWorld world;
  MemoryNet::Client& learner = world.learner();
  // With 65535 text bytes the request is still read, and question 99 gets the refusal. One more
  // byte makes it unrecognised: no reply, and the connection is closed.
  learner.send(putAnswer(kSecondCode, "    0", "   99", "    1", std::string(65535, 'x')));
  world.settle();
  EXPECT_EQ(frame("Invalid answer request."), learner.take());
  learner.send(putAnswer(kSecondCode, "    0", "   99", "    1", std::string(65536, 'x')));
  world.settle();
  EXPECT_EQ("", learner.take());
  EXPECT_TRUE(learner.closedByServer());
}

TEST(ServerProtocol, TheLogTellsWhatHappened) {
  ServerWorld world;
  MemoryNet::Client& learner = world.learner("10.0.0.12");
  learner.send("GET INFO 2");
  world.settle();
  learner.send("GET FILE " + std::string(96, 'Z'));
  world.settle();
  learner.send("get tests");
  world.settle();
  // Each entry checked below must appear in the log's lines after three requests: an answered GET
  // INFO, a request for an unknown file and a lowercase request.
  const auto& log = world.recording;
  EXPECT_TRUE(log.has("Incoming (1) redirected to 1 now 0=2"));
  EXPECT_TRUE(log.has("Told peer (10.0.0.12) \"" + kSecondCode + kSecondName + "\"."));
  EXPECT_TRUE(log.has("A test (" + std::string(96, 'Z') +
                      ") requested by an Internet client was unavailable."));
  EXPECT_TRUE(log.has("Peer (10.0.0.12) said unrecognised get tests."));
  EXPECT_TRUE(log.has("Peer of (1) says GET INFO 2..."));
  EXPECT_EQ(2, log.rows);
}

// The same table over the loopback network, a raw client on its own thread
// and the server on the system's sockets and clock: whole, split once inside
// the fixed part, and from an address outside the range.
TEST(ServerProtocolOnLoopback, EachRequestFromARawClient) {
  RoleScope role{Role::Publish};
  // Files are served as the transferOf bytes, so replies match the table's expected transfers. The
  // previous builder is put back after the loop.
  const TestTransferBuilder previous = setTestTransferBuilder([](const QuestionSet& test) {
    return TestTransfer{std::make_shared<const std::string>(transferOf(test)), {}};
  });
  for (const Row& row : rows()) {
    for (const std::string& from : {std::string("127.0.0.7"), std::string("127.0.1.5")}) {
      SCOPED_TRACE(std::string(row.what) + " from " + from);
      AnswerFolder dir;
      if (row.outOfSync) {
        auto other = servedTest(kFirstCreated, "Other", dir.file("second.qis"));
        ASSERT_EQ("00001", saveAnswerRequest(*other, 0, 0, "other", 0));
      }
      ActiveTests tests;
      tests.add(servedTest(kFirstCreated, "Decimals", dir.file("first.qis")),
                dir.file("first.qis"));
      tests.add(servedTest(kSecondCreated, kSecondName, dir.file("second.qis")),
                dir.file("second.qis"));
      // The first test is ended, so its info and file requests get the replies the table expects.
      tests.endTest(kFirstCode);
      ServerLog log;
      ServerTimers timers;
      timers.runWithEventLoop();
      QuestionServer server(tests, log, timers, [] { return std::make_unique<TcpSocket>(); });
      // A short gap keeps the table quick; what the gap is worth is tested above.
      ServerLimits limits;
      // A 50 ms gap. Each request therefore goes in one piece, as the client thread below notes.
      limits.requestGapMs = 50;
      server.setLimits(limits);
      server.setRange({true, "127.0.0.1", "127.0.0.254"});
      // 0 means the server is listening. The port is read back from the listener so the client can
      // reach it.
      ASSERT_EQ(0, server.startListening());
      const auto port = std::uint16_t(server.listener().localPort());
      // Rows without a recognised command are not refused by address, so from outside they still
      // get their usual outcome.
      const bool outside =
          from == "127.0.1.5" && requestCommand(row.request) != RequestCommand::None;
      std::string received;
      bool closed = false;
      std::atomic<bool> done{false};
      std::thread client([&] {
        RawLearner learner(from, port, 5000);
        // In one piece: the short gap must not end a request that a busy
        // machine was slow to send (requests in pieces are the in-memory
        // tests' to try).
        learner.send(row.request);
        // The client reads exactly as many bytes as it expects. A short read records "(short)",
        // which fails the comparison.
        const std::size_t expected =
            outside ? messageFrame("You may not connect to this question server.").size()
                    : row.replies.size();
        if (expected > 0)
          received = learner.readBytes(expected).value_or("(short)");
        // Only where the server ends the connection: elsewhere the read
        // would wait out its time.
        if (!outside && row.closed)
          closed = learner.closedByServer();
        done = true;
      });
      // Runs the server's events on this thread until the client is done, for at most 10 seconds.
      // received and closed are read only after join.
      test::serviceUntil([&] { return done.load(); }, std::chrono::seconds(10));
      client.join();
      server.stopListening();
      // Read after listening stops, from the second test's answer file.
      ServerWorld::Records records{dir.file("second.ans")};
      if (outside) {
        EXPECT_EQ(messageFrame("You may not connect to this question server."), received);
        // An outside request stores nothing. An out-of-sync row still holds the "other" record
        // written before the server started.
        EXPECT_EQ(row.outOfSync ? std::vector<std::string>{"1/0/0/other"}
                                : std::vector<std::string>{},
                  records());
      } else {
        EXPECT_EQ(row.replies, received);
        EXPECT_EQ(row.records, records());
      }
      if (!outside && row.closed) {
        EXPECT_TRUE(closed);
      }
    }
  }
  // Restores the builder that was in place before this test.
  setTestTransferBuilder(previous);
}

} // namespace
} // namespace qz
