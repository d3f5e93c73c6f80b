// What the question server does with connections that take too much: too
// many at once, silent ones, ones that do not read their replies, and saves
// whose answer file another program holds. Nothing waits; time is the test's.
#include "ServerTesting.h"
#include "server/core/GivingWay.h"
#include "server/core/WritingRounds.h"
#include "testsupport/core/ScriptedRandom.h"

#include <gtest/gtest.h>

#include <optional>

namespace qz {
namespace {

using namespace test;

std::string frame(const std::string& text) { return messageFrame(text); }

// Two logons with different names, so two learners' records can be told apart; the records begin
// with the slot each was given, as 1/0/0/ and 2/0/0/ show below.
const std::string kLogon = kLogonId + "Ann Lee";
const std::string kBoLogon = kLogonId + "Bo Diaz";

TEST(ServerLimits, TheLowestFreeElementIsReused) {
  ServerWorld world;
  MemoryNet::Client& first = world.learner();
  MemoryNet::Client& second = world.learner();
  MemoryNet::Client& third = world.learner();
  (void)first;
  (void)third;
  // Closing the second frees element 2. The fourth newcomer is placed there rather than in a new
  // element, so elements() stays at 3.
  second.close();
  MemoryNet::Client& fourth = world.learner();
  EXPECT_TRUE(fourth.open());
  EXPECT_TRUE(world.recording.has("Incoming (4) redirected to 2 now 0=2"));
  EXPECT_EQ(3, world.server.elements());
  EXPECT_EQ(3, world.server.connectionsInUse());
}

TEST(ServerLimits, ANewcomerPastTheLimitIsClosedWhenNoOneGivesWay) {
  ServerWorld world;
  ServerLimits limits;
  limits.connections = 2;
  world.server.setLimits(limits);
  // Both have completed a request: neither gives way.
  MemoryNet::Client& first = world.learner();
  // Both send a whole request, so both count as served and neither gives way.
  first.send("GET TESTS");
  world.learner().send("GET TESTS");
  // A third from the same address: its address already holds them all.
  MemoryNet::Client& third = world.learner();
  // The newcomer is closed rather than reset, and the refusal is logged; the connections already
  // held are untouched.
  EXPECT_TRUE(third.closedByServer());
  EXPECT_FALSE(third.reset());
  EXPECT_TRUE(world.recording.has("Unable to accept connection (24024) "));
  EXPECT_TRUE(first.open());
  // With a place free again, the next newcomer is kept.
  first.close();
  EXPECT_TRUE(world.learner().open());
}

TEST(ServerLimits, ANewcomerPastTheLimitTakesThePlaceOfTheOldestThatShowedNoRequest) {
  ServerWorld world;
  ServerLimits limits;
  limits.connections = 4;
  world.server.setLimits(limits);
  // The four standings are one served, one silent, one whose logon was taken, and one whose fixed
  // part is only partly in.
  MemoryNet::Client& lister = world.learner("10.0.0.1");
  lister.send("GET TESTS");
  MemoryNet::Client& silent = world.learner("10.0.0.2");
  MemoryNet::Client& answering = world.learner("10.0.0.3");
  answering.send(putAnswer(kSecondCode, "    0", "    0", "    0", kLogon));
  MemoryNet::Client& slow = world.learner("10.0.0.4");
  slow.send("PUT ANS");
  // Those whose fixed part is not in go first, the oldest first.
  MemoryNet::Client& fifth = world.learner("10.0.0.5");
  EXPECT_TRUE(fifth.open());
  // The silent one, the oldest with nothing in, is the first to go.
  EXPECT_FALSE(silent.open());
  EXPECT_TRUE(
      world.recording.has("Peer (10.0.0.2, 1 open) gave way: connection 2 closed for a newcomer"));
  // slow is older than fifth and also lacks its fixed part, so it goes next while fifth stays.
  MemoryNet::Client& sixth = world.learner("10.0.0.6");
  EXPECT_TRUE(sixth.open());
  EXPECT_FALSE(slow.open());
  EXPECT_TRUE(fifth.open());
  // Then those whose request is still coming; one that has completed a
  // request never gives way.
  sixth.send("GET TESTS");
  // sixth has now completed a request, so the seventh newcomer takes fifth's place, the oldest of
  // those left with nothing in.
  MemoryNet::Client& seventh = world.learner("10.0.0.7");
  EXPECT_TRUE(seventh.open());
  EXPECT_FALSE(fifth.open());
  // The eighth replaces seventh, the only one left without a request; answering and lister, both
  // served, keep their places.
  MemoryNet::Client& eighth = world.learner("10.0.0.8");
  EXPECT_TRUE(eighth.open());
  EXPECT_FALSE(seventh.open());
  EXPECT_TRUE(answering.open());
  EXPECT_TRUE(lister.open());
  world.settle();
  // The logon sent before all this still gets its slot reply.
  EXPECT_EQ(frame("00001"), answering.received());
}

// Who gives way to a newcomer when the server is full: connections given as
// (address, how far on), in the order accepted, and the newcomer's address
// ("n" holds none).
TEST(ServerLimits, TheAddressHoldingTheMostGivesWayAndALearnerWithinItsShareNever) {
  using P = ConnectionProgress;
  using Standings = std::vector<std::pair<const char*, ConnectionProgress>>;
  struct Case {
    const char* what;
    Standings inUse;
    const char* newcomer;
    int givesWay; // its place in inUse, from 1; 0 for none
  };
  // Two addresses holding two served connections each, which are equal shares.
  const Standings trickling{{"a", P::Served}, {"b", P::Served}, {"a", P::Served}, {"b", P::Served}};
  // Worked example, the first case: a holds three of four, the most, and its NoRequest at place 4
  // is the least far on, so the expected result is 40.
  const Case cases[] = {
      {"the address holding the most, its least far on first",
       {{"b", P::NoRequest}, {"a", P::Served}, {"a", P::BetweenRequests}, {"a", P::NoRequest}},
       "n",
       4},
      {"then its oldest",
       {{"b", P::NoRequest}, {"a", P::Served}, {"a", P::Served}, {"a", P::Served}},
       "n",
       2},
      {"a crowd's served connections before a learner's silent one",
       {{"a", P::Served}, {"a", P::Served}, {"a", P::Served}, {"b", P::NoRequest}},
       "n",
       1},
      {"among those holding few, the oldest silent one",
       {{"a", P::Served}, {"c", P::NoRequest}, {"b", P::NoRequest}, {"d", P::BetweenRequests}},
       "n",
       2},
      {"one that has shown a request, from an address holding few, never",
       {{"a", P::Served}, {"b", P::BetweenRequests}, {"c", P::Served}},
       "n",
       0},
      {"holding the average is holding few",
       {{"a", P::Served}, {"a", P::Served}, {"b", P::Served}, {"b", P::BetweenRequests}},
       "a",
       0},
      {"equal shares make room for a newcomer from elsewhere, the least far on first",
       {{"a", P::Served}, {"a", P::Served}, {"b", P::Served}, {"b", P::BetweenRequests}},
       "n",
       4},
      {"equal shares of requests still coming, the oldest", trickling, "n", 1},
      {"but not for a newcomer from one of those addresses", trickling, "b", 0},
      {"nor a learner's place for an address already holding as many",
       {{"a", P::Served}, {"a", P::Served}, {"a", P::Served}, {"b", P::Served}, {"b", P::Served}},
       "b",
       0},
      {"a silent one gives way to anyone",
       {{"a", P::Served}, {"b", P::Served}, {"c", P::NoRequest}},
       "a",
       3},
  };
  for (const Case& c : cases) {
    std::map<std::string, std::size_t> held;
    for (const auto& [peer, progress] : c.inUse)
      ++held[peer];
    std::vector<ConnectionStanding> standings;
    for (std::size_t k = 0; k < c.inUse.size(); ++k)
      standings.push_back({int(k + 1) * 10, k, c.inUse[k].second, held[c.inUse[k].first]});
    // A newcomer from an address holding none, such as n, passes 0 as its count; held.size() is
    // the number of addresses in use.
    const auto newcomer = held.find(c.newcomer);
    EXPECT_EQ(c.givesWay * 10,
              whoGivesWay(standings, held.size(), newcomer == held.end() ? 0 : newcomer->second))
        << c.what;
  }
}

// Turns at writing: a round ends once its time is spent, the rest keep their
// places for the next, which comes only after the event loop has run.
TEST(ServerLimits, ARoundOfWritingEndsWhenItsTimeIsSpent) {
  FakeClock clock;
  ServerTimers timers;
  std::vector<int> turns;
  // Each turn moves the fake clock on by just over a third of a round, so a round ends after its
  // third turn, as the turns checked below show.
  WritingRounds rounds(timers, [&](int element) {
    turns.push_back(element);
    clock.advance(WritingRounds::kRoundMs / 3 + 1);
  });
  // Element 2, asked for twice, waits only once, so four wait.
  for (const int element : {1, 2, 3, 4, 2})
    rounds.later(element);
  EXPECT_EQ(4u, rounds.waiting());
  // A forgotten element loses its place before its turn comes.
  rounds.forget(3);
  timers.runDue();
  EXPECT_EQ((std::vector<int>{1, 2, 4}), turns);
  // Newcomers queue behind the others; this round ends after 7, and 8 keeps its place for the next
  // runDue.
  rounds.later(5);
  for (const int element : {6, 7, 8})
    rounds.later(element);
  timers.runDue();
  EXPECT_EQ((std::vector<int>{1, 2, 4, 5, 6, 7}), turns);
  timers.runDue();
  EXPECT_EQ((std::vector<int>{1, 2, 4, 5, 6, 7, 8}), turns);
  EXPECT_EQ(0u, rounds.waiting());
}

TEST(ServerLimits, OneAddressHoldsNoMoreThanItsShare) {
  ServerWorld world;
  ServerLimits limits;
  limits.connectionsPerAddress = 3;
  world.server.setLimits(limits);
  std::vector<MemoryNet::Client*> crowd;
  for (int k = 0; k < 5; ++k)
    crowd.push_back(&world.learner("10.0.0.99"));
  for (int k = 0; k < 5; ++k)
    EXPECT_EQ(k < 3, crowd[std::size_t(k)]->open()) << k;
  EXPECT_TRUE(world.recording.has("Refusing another connection from 10.0.0.99 (3 open)"));
  MemoryNet::Client& other = world.learner("10.0.0.1");
  other.send("GET TESTS");
  EXPECT_EQ(frame("00002"), other.received());
  // One of its own closes: it may have another.
  crowd[0]->close();
  EXPECT_TRUE(world.learner("10.0.0.99").open());
}

TEST(ServerLimits, ARequestsFixedPartHasADeadlineFromItsFirstByte) {
  // At 10 s a byte the passes overshoot the deadline at once; at 1 s a byte they creep up to it.
  // Either way the close lands in the pass that crosses 15 s.
  for (const std::int64_t every : {std::int64_t(10000), std::int64_t(1000)}) {
    SCOPED_TRACE("a byte every " + std::to_string(every) + " ms");
    ServerWorld world;
    MemoryNet::Client& dripper = world.learner();
    const std::string request = "PUT ANSWER " + kSecondCode;
    std::int64_t passed = 0;
    // Sends a byte, then lets time pass, and stops once the server has closed; passed is the time
    // from the first byte to the close, within one step.
    for (std::size_t k = 0; k < request.size() && dripper.open(); ++k) {
      dripper.send(request.substr(k, 1));
      world.pass(every);
      passed += every;
    }
    EXPECT_FALSE(dripper.open());
    // Worked at 10000 ms: the close comes during the second pass, so passed is 20000, between
    // 15000 and 25000.
    EXPECT_LE(passed, 15000 + every);
    EXPECT_GE(passed, 15000);
    EXPECT_TRUE(world.recording.has("Peer (127.0.0.7) sent no whole request in 15 s: connection "
                                    "1 closed"));
  }
  // A slow but whole fixed part is served.
  ServerWorld world;
  MemoryNet::Client& slow = world.learner();
  // Nine bytes 1.5 s apart put the last one in 12 s after the first, inside the 15 s deadline.
  for (const char c : std::string("GET TESTS")) {
    slow.send(std::string(1, c));
    world.pass(1500);
  }
  EXPECT_EQ(frame("00002"), slow.received());
}

// Ten addresses fill the server, four connections each, every one trickling
// a logon a byte every quarter second: a learner and a probe from elsewhere
// are answered at once, a newcomer from the crowd's addresses is turned
// away, and each trickle ends at its deadline with nothing stored.
TEST(ServerLimits, EqualSharesMakeRoomAndATrickleEndsAtItsDeadline) {
  ServerWorld world;
  ServerLimits limits;
  limits.connections = 40;
  world.server.setLimits(limits);
  std::vector<MemoryNet::Client*> crowd;
  // Four connections from each of ten addresses, each sending the start of a logon request and
  // then trickled bytes, so every one has a request still coming.
  for (int k = 0; k < 40; ++k) {
    crowd.push_back(&world.learner("10.0.0." + std::to_string(1 + k % 10)));
    crowd.back()->send(putAnswerAt(kSecondCode, 0, 0, kLogonId));
  }
  // Every 250 ms, each peer still open sends one byte, for ms milliseconds in all.
  const auto trickle = [&](std::int64_t ms) {
    for (std::int64_t t = 0; t < ms; t += 250) {
      for (MemoryNet::Client* peer : crowd)
        if (peer->open())
          peer->send("x");
      world.pass(250);
    }
  };
  // Five seconds in, all 40 are held, which fills the server.
  trickle(5000);
  ASSERT_EQ(40, world.server.connectionsInUse());
  MemoryNet::Client& ann = world.learner("192.168.0.1");
  ann.send(putAnswer(kSecondCode, "    0", "    0", "    0", kLogon));
  MemoryNet::Client& probe = world.learner("192.168.0.2");
  probe.send("GET TESTS");
  // This newcomer comes from one of the crowd's addresses, which already holds its equal share, so
  // no one gives way to it.
  MemoryNet::Client& more = world.learner("10.0.0.4");
  EXPECT_TRUE(more.closedByServer());
  trickle(1000);
  EXPECT_EQ(frame("00001"), ann.received());
  EXPECT_EQ(frame("00002"), probe.received());
  EXPECT_EQ(40, world.server.connectionsInUse());
  int gaveWay = 0;
  for (const LogLine& line : world.recording.lines)
    gaveWay += line.text.find(") gave way") != std::string::npos;
  EXPECT_EQ(2, gaveWay);
  // 5000 + 1000 + 24500 ms brings the crowd to 30.5 s after its first bytes, past the deadline.
  trickle(24500);
  for (MemoryNet::Client* peer : crowd)
    EXPECT_FALSE(peer->open());
  // Only the outside learner's logon was stored; no trickle was ever completed.
  EXPECT_EQ(std::vector<std::string>{"1/0/0/" + kLogon}, world.records());
  EXPECT_TRUE(world.recording.hasPrefix(
      "Peer (10.0.0.10) was still sending a request 30 s after its first byte: connection "));
}

// A request's bytes must be in within the deadline from its first, however
// they come; its closing pause may end after it.
TEST(ServerLimits, AWholeRequestHasADeadlineFromItsFirstByte) {
  struct Case {
    const char* what;
    std::size_t text;  // bytes of answer, after the fixed part
    std::size_t piece; // sent every 250 ms
    bool stored;
  };
  // At 250 ms a piece, 65535 bytes in 1024-byte pieces end after 64 pieces, at 16 s; 119 single
  // bytes end at 29.75 s; 121 end at 30.25 s, past 30 s.
  const Case cases[] = {
      {"the longest answer at 4 KB a second", 65535, 1024, true},
      {"its last byte just before the deadline", 119, 1, true},
      {"a byte after the deadline", 121, 1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ServerWorld world;
    // A logon saved directly takes slot 1, which the answer below uses.
    ASSERT_EQ("00001", saveAnswerRequest(*world.tests.entry(2).test, 0, 0, kLogon, 0));
    const std::string text(c.text, 't');
    const std::string request = putAnswerAt(kSecondCode, 1, 1, text);
    MemoryNet::Client& slow = world.learner();
    // The fixed part goes at time 0, so the deadline runs from here.
    slow.send(request.substr(0, kPutAnswerFixedLength));
    for (std::size_t at = kPutAnswerFixedLength; at < request.size() && slow.open();
         at += c.piece) {
      world.pass(250);
      slow.send(request.substr(at, c.piece));
    }
    // settle lets the closing pause end, which may fall after the deadline.
    world.settle();
    EXPECT_EQ(c.stored ? frame("00001") : "", slow.received());
    // A request past its deadline is reset, with no reply.
    EXPECT_EQ(!c.stored, slow.reset());
    // When the answer is not stored, the last record is still the logon.
    EXPECT_EQ(c.stored, world.records().back() == "1/1/0/" + text);
  }
}

// Ten thousand connections from many addresses that send nothing, while
// learners list the tests and answer: each is served within a second.
TEST(ServerLimits, AFloodOfIdleConnectionsLeavesLearnersServed) {
  ServerWorld world;
  std::int64_t worst = 0;
  int served = 0;
  for (int k = 0; k < 10000; ++k) {
    // Idle connections from 10.x.y.1, 250 for each x, that never send anything.
    world.learner("10." + std::to_string(k / 250) + "." + std::to_string(k % 250) + ".1");
    // At every 500th connection, starting at 250, a learner from a new 192.168.0.z address asks
    // for test info, giving 20 learners in all.
    if (k % 500 == 250) {
      const std::string from = "192.168.0." + std::to_string(1 + k / 500);
      MemoryNet::Client& learner = world.learner(from);
      const std::int64_t began = world.clock.tickMs();
      learner.send("GET INFO 2");
      // The flood goes on while the request waits for its gap.
      for (int more = 0; more < 50 && learner.received().empty(); ++more) {
        world.learner("172.16." + std::to_string(k / 250) + "." + std::to_string(more));
        world.pass(10);
      }
      world.pass(world.gap());
      // The learner counts as served only when its reply is the test's code and name.
      if (learner.received() == frame(kSecondCode + kSecondName))
        ++served;
      // The time from the request to this check, flood included.
      worst = std::max(worst, world.clock.tickMs() - began);
      learner.close();
    }
    // A short pause after every thousand idle connections.
    if (k % 1000 == 999)
      world.pass(100);
  }
  EXPECT_EQ(20, served);
  EXPECT_LT(worst, 1000);
  // However large the flood, the server never holds more than its connection limit.
  EXPECT_LE(world.server.connectionsInUse(), world.server.limits().connections);
}

TEST(ServerLimits, AnIdleConnectionIsClosed) {
  ServerWorld world;
  MemoryNet::Client& quiet = world.learner();
  MemoryNet::Client& busy = world.learner();
  // busy's last request comes 28 s in; quiet has sent nothing for 29 s and is still open.
  for (int s = 0; s < 29; ++s) {
    busy.send("GET TESTS");
    world.pass(1000);
  }
  EXPECT_TRUE(quiet.open());
  world.pass(1000);
  // At 30 s quiet is closed as idle, while busy, with a request 2 s ago, stays.
  EXPECT_FALSE(quiet.open());
  EXPECT_TRUE(busy.open());
  world.pass(31000);
  // 31 s more is well past 30 s after busy's last request.
  EXPECT_FALSE(busy.open());
}

TEST(ServerLimits, AConnectionThatDoesNotTakeItsRepliesIsClosedWhenIdle) {
  ServerWorld world;
  MemoryNet::Client& stalled = world.learner();
  // The learner takes only 4 bytes, so the rest of the reply stalls in the server.
  stalled.setWindow(4);
  stalled.send("GET INFO 2");
  world.settle();
  EXPECT_EQ(4u, stalled.received().size());
  // Stalled replies do not keep the connection alive: it is open at 29 s and closed by 31 s, as a
  // silent one would be.
  world.pass(29000);
  EXPECT_TRUE(stalled.open());
  world.pass(2000);
  EXPECT_FALSE(stalled.open());
}

TEST(ServerLimits, RepliesGoAsTheLearnerMakesRoom) {
  ServerWorld world;
  MemoryNet::Client& slow = world.learner();
  // With a window of 7 bytes, each take makes room, and the server sends more as it does.
  slow.setWindow(7);
  slow.send("GET INFO 2");
  world.settle();
  std::string got = slow.take();
  // At most 40 takes, through which the whole frame must arrive.
  for (int k = 0; k < 40 && slow.open(); ++k)
    got += slow.take();
  EXPECT_EQ(frame(kSecondCode + kSecondName), got);
}

TEST(ServerLimits, AConnectionOverItsReplyQueueIsClosed) {
  ServerWorld world;
  ServerLimits limits;
  limits.replyQueueBytes = 100;
  world.server.setLimits(limits);
  MemoryNet::Client& hoarder = world.learner();
  // With a 1-byte window, replies to repeated requests pile up until the queue passes its 100
  // bytes and the connection is closed.
  hoarder.setWindow(1);
  for (int k = 0; k < 5 && hoarder.open(); ++k) {
    hoarder.send("GET INFO 2");
    world.settle();
  }
  EXPECT_FALSE(hoarder.open());
  EXPECT_TRUE(world.recording.hasPrefix("Peer (127.0.0.7) is not taking its replies"));
}

TEST(ServerLimits, AFileTransferGoesWholeEvenWhenTheTestEnds) {
  ServerWorld world;
  MemoryNet::Client& learner = world.learner();
  learner.setWindow(5);
  learner.send("GET FILE " + kSecondCode);
  world.settle();
  // Ending the test after the request does not cut the transfer; what arrives equals the transfer
  // of the test as it was.
  world.tests.endTest(kSecondCode);
  std::string got = learner.take();
  for (int k = 0; k < 100; ++k)
    got += learner.take();
  EXPECT_EQ(transferOf(*servedTest(kSecondCreated, kSecondName, "")), got);
}

TEST(ServerLimits, ATestThatCannotGoWholeIsUnavailable) {
  ServerWorld world;
  // The framed builder cannot send this question file's question types, as the logged line shows,
  // so the learner is told the test is unavailable.
  setTestTransferBuilder(framedTestTransfer);
  auto screens = servedTest(kFirstCreated, "Screens", world.dir.file("screens.qis"));
  world.tests.revive(1, screens, world.dir.file("screens.qis"), true);
  MemoryNet::Client& learner = world.learner();
  learner.send("GET FILE " + kFirstCode);
  world.settle();
  EXPECT_EQ(frame("Test unavailable"), learner.received());
  EXPECT_TRUE(
      world.recording.hasPrefix("Question file contains question types that cannot be sent"));
  EXPECT_TRUE(world.recording.has("Couldn't send all of test (" + kPublishedId +
                                  ") data to peer 127.0.0.7"));
}

TEST(ServerLimits, ASaveWaitsForItsFileWithoutHoldingUpOthers) {
  ServerWorld world;
  world.startupScope.values().netRetries = 5;
  world.startupScope.values().netBackoff = 1;
  ScriptedRandom random({0.0, 0.75, 0.75, 0.1});
  // Another program holds the answer file until release is called.
  HeldAnswerFile other(world.answerPath());
  MemoryNet::Client& ann = world.learner("10.0.0.1");
  ann.send(putAnswer(kSecondCode, "    0", "    0", "    0", kLogon));
  world.settle();
  // The save waits for the file, with no reply yet and one save parked.
  EXPECT_EQ("", ann.received());
  EXPECT_EQ(1u, world.server.parkedSaves());
  // Meanwhile another learner's list is answered at once.
  MemoryNet::Client& lister = world.learner("10.0.0.2");
  lister.send("GET TESTS");
  world.settle();
  EXPECT_EQ(frame("00002"), lister.received());
  // Back-offs: 1 -> 2 s, then 1 -> 2 s; the file is free at the third try.
  world.pass(1800);
  // The file is released at 1.8 s, before the later tries; by 4.0 s the third try has stored the
  // logon and replied.
  EXPECT_EQ("", ann.received());
  other.release();
  world.pass(2200);
  EXPECT_EQ(frame("00001"), ann.received());
  EXPECT_EQ(std::vector<std::string>{"1/0/0/" + kLogon}, world.records());
  EXPECT_EQ(0u, world.server.parkedSaves());
}

TEST(ServerLimits, AConnectionWaitingForItsSaveIsNotIdle) {
  ServerWorld world;
  // A hundred one-second tries outlast the 45 s passed below, well past the 30 s after which a
  // silent connection is closed.
  world.startupScope.values().netRetries = 100;
  world.startupScope.values().netBackoff = 1;
  ScriptedRandom random({}, 0.0);
  HeldAnswerFile other(world.answerPath());
  MemoryNet::Client& ann = world.learner();
  ann.send(putAnswer(kSecondCode, "    0", "    0", "    0", kLogon));
  world.pass(45000);
  EXPECT_TRUE(ann.open());
  other.release();
  // Once the file is released, the next try stores the logon and the learner is answered.
  world.pass(2000);
  EXPECT_EQ(frame("00001"), ann.received());
}

TEST(ServerLimits, SavesToOneFileKeepTheirOrder) {
  ServerWorld world;
  world.startupScope.values().netBackoff = 1;
  ScriptedRandom random({}, 0.0);
  HeldAnswerFile other(world.answerPath());
  MemoryNet::Client& ann = world.learner("10.0.0.1");
  MemoryNet::Client& bo = world.learner("10.0.0.2");
  ann.send(putAnswer(kSecondCode, "    0", "    0", "    0", kLogon));
  world.settle();
  bo.send(putAnswer(kSecondCode, "    0", "    0", "    0", kBoLogon));
  world.settle();
  // Ann's next answer comes behind her own logon.
  MemoryNet::Client& annAgain = world.learner("10.0.0.1");
  // An answer for slot 1 from a new connection at the same address; it waits behind both logons,
  // in the order they were sent.
  annAgain.send(putAnswer(kSecondCode, "    1", "    1", "   10", "3"));
  world.settle();
  other.release();
  world.pass(2000);
  EXPECT_EQ(frame("00001"), ann.received());
  EXPECT_EQ(frame("00001"), annAgain.received());
  EXPECT_EQ(frame("00002"), bo.received());
  // The saves are stored in arrival order: the two logons take slots 1 and 2, then the answer
  // follows.
  EXPECT_EQ((std::vector<std::string>{"1/0/0/" + kLogon, "2/0/0/" + kBoLogon, "1/1/10/3"}),
            world.records());
}

TEST(ServerLimits, ASaveWhoseLearnerHasGoneIsDropped) {
  ServerWorld world;
  world.startupScope.values().netBackoff = 1;
  ScriptedRandom random({}, 0.0);
  HeldAnswerFile other(world.answerPath());
  MemoryNet::Client& gone = world.learner("10.0.0.1");
  MemoryNet::Client& stays = world.learner("10.0.0.2");
  gone.send(putAnswer(kSecondCode, "    0", "    0", "    0", kLogon));
  world.settle();
  stays.send(putAnswer(kSecondCode, "    0", "    0", "    0", kBoLogon));
  world.settle();
  // The first learner leaves while its save waits; after release its logon is never stored, and
  // the second learner's logon takes slot 1.
  gone.close();
  other.release();
  world.pass(2000);
  EXPECT_EQ(frame("00001"), stays.received());
  EXPECT_EQ(std::vector<std::string>{"1/0/0/" + kBoLogon}, world.records());
}

TEST(ServerLimits, ASaveGivesUpAfterItsTries) {
  for (const bool logon : {false, true}) {
    SCOPED_TRACE(logon ? "a logon record" : "an answer");
    ServerWorld world;
    world.startupScope.values().netRetries = 3;
    world.startupScope.values().netBackoff = 1;
    ScriptedRandom random({}, 0.0);
    // An attempt already holds slot 1.
    ASSERT_EQ("00001", saveAnswerRequest(*world.tests.entry(2).test, 0, 0, kLogon, 0));
    HeldAnswerFile other(world.answerPath());
    MemoryNet::Client& learner = world.learner();
    // The save is either a second logon or an answer to slot 1; the two kinds give different
    // messages once their tries are spent.
    learner.send(logon ? putAnswer(kSecondCode, "    0", "    0", "    0", kBoLogon)
                       : putAnswer(kSecondCode, "    1", "    1", "   10", "3"));
    // Tries at the gap and 2 s later, and a last one before the learner's
    // wait of 3 s from its request runs out.
    world.pass(2100);
    EXPECT_EQ("", learner.received());
    world.pass(899);
    // Takes the text after the frame's leading part, but only when the reply holds more than an
    // empty frame's bytes; otherwise the text is empty.
    const std::string said = messageFrame("").size() < learner.received().size()
                                 ? learner.received().substr(10)
                                 : std::string();
    if (logon)
      EXPECT_EQ("Critical error saving answer. Permission denied? (70).", said);
    else
      EXPECT_EQ("Answer file unavailable (70) Permission denied", said);
    other.release();
    // Releasing the file after giving up stores nothing; only the logon saved first is there.
    EXPECT_EQ(std::vector<std::string>{"1/0/0/" + kLogon}, world.records());
  }
}

// Saves past those that may wait are told at once what their tries would
// have said; a fifth of what may wait for a file is kept for addresses with
// none waiting; the waiting answers count against their connection's budget;
// and a learner behind them all is answered before its wait runs out.
TEST(ServerLimits, WhatWaitsForAHeldFileIsBounded) {
  struct Save {
    const char* from;
    bool waits; // or is told at once
  };
  struct Case {
    const char* what;
    int perFile;
    int perAddress;
    std::int64_t bytesPerFile;
    std::size_t text;        // bytes of each answer
    std::vector<Save> saves; // in order
    bool logon;              // the last is a logon record
    std::string toldAtOnce;
  };
  const std::string answerTold = "Answer file unavailable (70) Permission denied";
  const Case cases[] = {
      {"per address, an answer",
       9,
       2,
       kDefaultWaitingBytesPerFile,
       1,
       {{"10.0.0.1", true}, {"10.0.0.1", true}, {"10.0.0.2", true}, {"10.0.0.1", false}},
       false,
       answerTold},
      {"per file, a logon",
       3,
       9,
       kDefaultWaitingBytesPerFile,
       1,
       {{"10.0.0.1", true}, {"10.0.0.2", true}, {"10.0.0.3", true}, {"10.0.0.4", false}},
       true,
       "Critical error saving answer. Permission denied? (70)."},
      {"per file, the bytes",
       9,
       9,
       5000,
       1000,
       {{"10.0.0.1", true},
        {"10.0.0.2", true},
        {"10.0.0.3", true},
        {"10.0.0.4", true},
        {"10.0.0.5", true},
        {"10.0.0.6", false}},
       false,
       answerTold},
      {"a share of the saves kept for an address with none waiting",
       5,
       9,
       kDefaultWaitingBytesPerFile,
       1,
       {{"10.0.0.1", true},
        {"10.0.0.1", true},
        {"10.0.0.1", true},
        {"10.0.0.1", true},
        {"10.0.0.1", false},
        {"10.0.0.2", true}},
       false,
       answerTold},
      {"a share of the bytes kept for an address with none waiting",
       9,
       9,
       5000,
       1000,
       {{"10.0.0.1", true},
        {"10.0.0.1", true},
        {"10.0.0.2", true},
        {"10.0.0.2", true},
        {"10.0.0.1", false},
        {"10.0.0.3", true}},
       false,
       answerTold},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ServerWorld world;
    world.startupScope.values().netBackoff = 1;
    ScriptedRandom random({}, 0.0);
    ServerLimits limits;
    limits.waitingSavesPerFile = c.perFile;
    limits.waitingSavesPerAddress = c.perAddress;
    limits.waitingBytesPerFile = c.bytesPerFile;
    world.server.setLimits(limits);
    // Six logons are saved first, so the answers for slots 1 to 6 each have a slot.
    for (int slot = 1; slot <= 6; ++slot)
      ASSERT_EQ(slotReply(slot), saveAnswerRequest(*world.tests.entry(2).test, 0, 0, kLogon, 0));
    HeldAnswerFile other(world.answerPath());
    std::vector<MemoryNet::Client*> learners;
    std::size_t waiting = 0;
    for (std::size_t k = 0; k < c.saves.size(); ++k) {
      learners.push_back(&world.learner(c.saves[k].from));
      // Only the last save of a logon case is a logon; the rest are answers, each filled with its
      // own letter.
      const bool logon = c.logon && k + 1 == c.saves.size();
      learners.back()->send(
          logon ? putAnswer(kSecondCode, "    0", "    0", "    0", kBoLogon)
                : putAnswerAt(kSecondCode, int(k + 1), 1, std::string(c.text, char('a' + k))));
      world.settle();
      waiting += c.saves[k].waits;
      // After each save, exactly the saves marked to wait are parked, and a told save gets its
      // reply at once.
      EXPECT_EQ(waiting, world.server.parkedSaves()) << k;
      EXPECT_EQ(c.saves[k].waits ? "" : frame(c.toldAtOnce), learners.back()->received()) << k;
    }
    other.release();
    world.pass(2000);
    // Once the file is released, the waiting saves get their slot replies, and the told ones
    // receive nothing further.
    for (std::size_t k = 0; k < learners.size(); ++k)
      EXPECT_EQ(c.saves[k].waits ? frame(slotReply(int(k + 1))) : frame(c.toldAtOnce),
                learners[k]->received())
          << k;
  }
}

// One address has only so many bytes of records stored a minute: past them
// it is told so and nothing is stored, another address is not held back, and
// its budget comes back once the minute has passed.
TEST(ServerLimits, OneAddressStoresSoManyBytesAMinute) {
  ServerWorld world;
  const auto answerText = [](char c) { return std::string(1000, c); };
  const auto logon = std::int64_t(kAnswerRecordFixedSize + kLogon.size());
  const auto answer = std::int64_t(kAnswerRecordFixedSize + 1000);
  ServerLimits limits;
  // Ann's logon and two answers fit, a third does not.
  limits.answerBytesPerMinute = logon + 2 * answer + answer / 2;
  world.server.setLimits(limits);
  const auto say = [&](const std::string& from, const std::string& request) {
    MemoryNet::Client& learner = world.learner(from);
    learner.send(request);
    world.settle();
    return learner.received();
  };
  EXPECT_EQ(frame("00001"), say("10.0.0.1", putAnswerAt(kSecondCode, 0, 0, kLogon)));
  EXPECT_EQ(frame("00001"), say("10.0.0.1", putAnswerAt(kSecondCode, 1, 1, answerText('a'))));
  EXPECT_EQ(frame("00001"), say("10.0.0.1", putAnswerAt(kSecondCode, 1, 3, answerText('b'))));
  EXPECT_EQ(frame(kTooMuchAnswerText),
            say("10.0.0.1", putAnswerAt(kSecondCode, 1, 1, answerText('c'))));
  // The log names the bytes already stored from the address in the last minute.
  EXPECT_TRUE(world.recording.has(
      "Refusing 1016 bytes of answer from 10.0.0.1: " + std::to_string(logon + 2 * answer) +
      " stored from it in the last minute"));
  // The first address's budget does not hold back another address.
  EXPECT_EQ(frame("00002"), say("10.0.0.2", putAnswerAt(kSecondCode, 0, 0, kBoLogon)));
  EXPECT_EQ(frame("00002"), say("10.0.0.2", putAnswerAt(kSecondCode, 2, 1, answerText('d'))));
  // After a minute the first address may store again.
  world.pass(60000);
  EXPECT_EQ(frame("00001"), say("10.0.0.1", putAnswerAt(kSecondCode, 1, 1, answerText('c'))));
  EXPECT_EQ((std::vector<std::string>{"1/0/0/" + kLogon, "1/1/0/" + answerText('a'),
                                      "1/3/0/" + answerText('b'), "2/0/0/" + kBoLogon,
                                      "2/1/0/" + answerText('d'), "1/1/0/" + answerText('c')}),
            world.records());
}

// A waiting answer holds its text: past its connection's budget, or with a
// rest past what an answer holds, what may wait for its file or what its
// address may store in a minute, the connection is reset and nothing is held.
TEST(ServerLimits, AWaitingAnswerIsHeldOnlyWithinItsBudget) {
  struct Case {
    const char* what;
    void (*limit)(ServerLimits&);
    std::vector<std::size_t> pieces; // the answer, then its rests after pauses
    const char* logged;
  };
  // Worked: 60000 passes a 50000-byte reply budget; 60000 + 6000 passes the 65535 an answer holds;
  // 60000 + 3000 passes 62000 waiting bytes for the file; and the 60016 already counted plus 3000
  // passes 62000 a minute.
  const Case cases[] = {
      {"an answer past the connection's budget",
       [](ServerLimits& limits) { limits.replyQueueBytes = 50000; },
       {60000},
       "Peer (127.0.0.7) is not taking its replies"},
      {"a rest past what an answer holds",
       [](ServerLimits&) {},
       {60000, 6000},
       "Peer (127.0.0.7) sent 6000 more characters of its answer to question 1 after a pause, "
       "more than an answer holds"},
      {"a rest past what may wait for its file",
       [](ServerLimits& limits) { limits.waitingBytesPerFile = 62000; },
       {60000, 3000},
       "Peer (127.0.0.7) sent 3000 more characters of its answer to question 1 after a pause, "
       "not taken: 60000 bytes wait for "},
      {"a rest past its address's bytes a minute",
       [](ServerLimits& limits) { limits.answerBytesPerMinute = 62000; },
       {60000, 3000},
       "Peer (127.0.0.7) sent 3000 more characters of its answer to question 1 after a pause, "
       "not taken: Refusing 3000 bytes of answer from 127.0.0.7: 60016 stored from it in the "
       "last minute"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ServerWorld world;
    ServerLimits limits;
    c.limit(limits);
    world.server.setLimits(limits);
    // A logon takes slot 1 first, so the answer has a slot.
    ASSERT_EQ("00001", saveAnswerRequest(*world.tests.entry(2).test, 0, 0, kLogon, 0));
    HeldAnswerFile other(world.answerPath());
    MemoryNet::Client& pipeliner = world.learner();
    std::string text = putAnswer(kSecondCode, "    1", "    1", "   10", "");
    for (const std::size_t n : c.pieces) {
      // The first send carries the request's start with the first piece; later sends are only more
      // text, each after settle has made a pause.
      pipeliner.send(text + std::string(n, 'p'));
      text.clear();
      world.settle();
    }
    EXPECT_FALSE(pipeliner.open());
    EXPECT_TRUE(pipeliner.reset());
    EXPECT_TRUE(world.recording.hasPrefix(c.logged));
    // Nothing of the answer is left held.
    EXPECT_EQ(0u, world.server.parkedBytes());
  }
}

TEST(ServerLimits, ALearnersAnswerIsAnsweredWithinItsWaitWhateverWaitsBeforeIt) {
  ServerWorld world;
  world.startupScope.values().netRetries = 5;
  world.startupScope.values().netBackoff = 1;
  ScriptedRandom random({}, 0.9);
  for (int slot = 1; slot <= 6; ++slot)
    ASSERT_EQ(slotReply(slot), saveAnswerRequest(*world.tests.entry(2).test, 0, 0, kLogon, 0));
  HeldAnswerFile other(world.answerPath());
  // Six learners answer a second apart while the file stays held; each waits
  // five seconds (5 x 1 s) for its reply.
  std::vector<MemoryNet::Client*> learners;
  std::vector<std::int64_t> sentAt;
  std::vector<std::string> late;
  // Twelve seconds in 10 ms steps, with a new learner each second for the first six, each
  // answering its own slot.
  for (std::int64_t t = 0; t < 12000; t += 10) {
    if (t % 1000 == 0 && learners.size() < 6) {
      learners.push_back(&world.learner("10.0.0." + std::to_string(learners.size() + 1)));
      learners.back()->send(
          putAnswer(kSecondCode, "    " + std::to_string(learners.size()), "    1", "   10", "3"));
      sentAt.push_back(world.clock.tickMs());
    }
    world.pass(10);
    for (std::size_t k = 0; k < learners.size(); ++k)
      if (world.clock.tickMs() - sentAt[k] >= 4990 && learners[k]->received().empty())
        late.push_back(std::to_string(k));
  }
  EXPECT_TRUE(late.empty()) << late.size() << " checks found a learner still waiting";
  // The file stays held throughout, so every learner gets the unavailable reply and none gets a
  // slot.
  for (const MemoryNet::Client* learner : learners)
    EXPECT_EQ(frame("Answer file unavailable (70) Permission denied"), learner->received());
}

// The rest of an answer that waits for the file has no learner waiting for
// it; an answer behind it is still answered before its learner's wait ends.
TEST(ServerLimits, AnAnswerBehindTheRestOfAnotherIsAnsweredWithinItsWait) {
  ServerWorld world;
  world.startupScope.values().netRetries = 5;
  world.startupScope.values().netBackoff = 1;
  ScriptedRandom random({}, 0.9);
  for (int slot = 1; slot <= 2; ++slot)
    ASSERT_EQ(slotReply(slot), saveAnswerRequest(*world.tests.entry(2).test, 0, 0, kLogon, 0));
  MemoryNet::Client& ann = world.learner("10.0.0.1");
  // The start of the answer arrives while the file is free.
  ann.send(putAnswer(kSecondCode, "    1", "    1", "   10", "Answ"));
  world.settle();
  HeldAnswerFile other(world.answerPath());
  // Its rest arrives after the file is held, so the save parks.
  ann.send("er text");
  world.settle();
  ASSERT_EQ(1u, world.server.parkedSaves());
  MemoryNet::Client& bo = world.learner("10.0.0.2");
  bo.send(putAnswer(kSecondCode, "    2", "    1", "   10", "3"));
  world.pass(4990);
  EXPECT_EQ(frame("Answer file unavailable (70) Permission denied"), bo.received());
  other.release();
  world.pass(10000);
  // After release, the parked save stores both pieces joined as one text.
  EXPECT_EQ(frame("00001"), ann.received());
  EXPECT_EQ("1/1/10/Answer text", world.records().back());
}

TEST(ServerLimits, StoppingClosesEveryConnectionAndDropsWaitingSaves) {
  ServerWorld world;
  HeldAnswerFile other(world.answerPath());
  MemoryNet::Client& ann = world.learner();
  MemoryNet::Client& bo = world.learner();
  ann.send(putAnswer(kSecondCode, "    0", "    0", "    0", kLogon));
  world.settle();
  // Stopping closes both connections, the one with a parked save and the idle one, and drops the
  // save.
  world.server.stopListening();
  EXPECT_FALSE(ann.open());
  EXPECT_FALSE(bo.open());
  EXPECT_EQ(0u, world.server.parkedSaves());
  other.release();
  // Releasing the file and waiting ten seconds change nothing: the dropped save is never stored,
  // and new connections are refused.
  world.pass(10000);
  EXPECT_TRUE(world.records().empty());
  EXPECT_TRUE(world.learner().refused());
}

} // namespace
} // namespace qz
