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

const std::string kLogon = kLogonId + "Ann Lee";
const std::string kBoLogon = kLogonId + "Bo Diaz";

TEST(ServerLimits, TheLowestFreeElementIsReused) {
  ServerWorld world;
  MemoryNet::Client& first = world.learner();
  MemoryNet::Client& second = world.learner();
  MemoryNet::Client& third = world.learner();
  (void)first;
  (void)third;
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
  first.send("GET TESTS");
  world.learner().send("GET TESTS");
  MemoryNet::Client& third = world.learner();
  EXPECT_TRUE(third.refused());
  EXPECT_TRUE(world.recording.has("Unable to accept connection (24024) "));
  first.close();
  EXPECT_TRUE(world.learner().open());
}

TEST(ServerLimits, ANewcomerPastTheLimitTakesThePlaceOfTheOldestThatShowedNoRequest) {
  ServerWorld world;
  ServerLimits limits;
  limits.connections = 4;
  world.server.setLimits(limits);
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
  EXPECT_FALSE(silent.open());
  EXPECT_TRUE(
      world.recording.has("Peer (10.0.0.2, 1 open) gave way: connection 2 closed for a newcomer"));
  MemoryNet::Client& sixth = world.learner("10.0.0.6");
  EXPECT_TRUE(sixth.open());
  EXPECT_FALSE(slow.open());
  EXPECT_TRUE(fifth.open());
  // Then those whose request is still coming; one that has completed a
  // request never gives way.
  sixth.send("GET TESTS");
  MemoryNet::Client& seventh = world.learner("10.0.0.7");
  EXPECT_TRUE(seventh.open());
  EXPECT_FALSE(fifth.open());
  MemoryNet::Client& eighth = world.learner("10.0.0.8");
  EXPECT_TRUE(eighth.open());
  EXPECT_FALSE(seventh.open());
  EXPECT_TRUE(answering.open());
  EXPECT_TRUE(lister.open());
  world.settle();
  EXPECT_EQ(frame("00001"), answering.received());
}

// Who gives way to a newcomer when the server is full: connections given as
// (address, how far on), in the order accepted.
TEST(ServerLimits, TheAddressHoldingTheMostGivesWayAndAFewHoldersLearnerNever) {
  using P = ConnectionProgress;
  struct Case {
    const char* what;
    std::vector<std::pair<const char*, ConnectionProgress>> inUse;
    int givesWay; // its place in inUse, from 1; 0 for none
  };
  const Case cases[] = {
      {"the address holding the most, its least far on first",
       {{"b", P::NoRequest}, {"a", P::Served}, {"a", P::BetweenRequests}, {"a", P::NoRequest}},
       4},
      {"then its oldest",
       {{"b", P::NoRequest}, {"a", P::Served}, {"a", P::Served}, {"a", P::Served}},
       2},
      {"a crowd's served connections before a learner's silent one",
       {{"a", P::Served}, {"a", P::Served}, {"a", P::Served}, {"b", P::NoRequest}},
       1},
      {"among those holding few, the oldest silent one",
       {{"a", P::Served}, {"c", P::NoRequest}, {"b", P::NoRequest}, {"d", P::BetweenRequests}},
       2},
      {"one that has shown a request, from an address holding few, never",
       {{"a", P::Served}, {"b", P::BetweenRequests}, {"c", P::Served}},
       0},
      {"holding the average is holding few",
       {{"a", P::Served}, {"a", P::Served}, {"b", P::Served}, {"b", P::BetweenRequests}},
       0},
  };
  for (const Case& c : cases) {
    std::map<std::string, std::size_t> held;
    for (const auto& [peer, progress] : c.inUse)
      ++held[peer];
    std::vector<ConnectionStanding> standings;
    for (std::size_t k = 0; k < c.inUse.size(); ++k)
      standings.push_back({int(k + 1) * 10, k, c.inUse[k].second, held[c.inUse[k].first]});
    EXPECT_EQ(c.givesWay * 10, whoGivesWay(standings, held.size())) << c.what;
  }
}

// Turns at writing: a round ends once its time is spent, the rest keep their
// places for the next, which comes only after the event loop has run.
TEST(ServerLimits, ARoundOfWritingEndsWhenItsTimeIsSpent) {
  FakeClock clock;
  ServerTimers timers;
  std::vector<int> turns;
  WritingRounds rounds(timers, [&](int element) {
    turns.push_back(element);
    clock.advance(WritingRounds::kRoundMs / 3 + 1);
  });
  for (const int element : {1, 2, 3, 4, 2})
    rounds.later(element);
  EXPECT_EQ(4u, rounds.waiting());
  rounds.forget(3);
  timers.runDue();
  EXPECT_EQ((std::vector<int>{1, 2, 4}), turns);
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
  for (const std::int64_t every : {std::int64_t(10000), std::int64_t(1000)}) {
    SCOPED_TRACE("a byte every " + std::to_string(every) + " ms");
    ServerWorld world;
    MemoryNet::Client& dripper = world.learner();
    const std::string request = "PUT ANSWER " + kSecondCode;
    std::int64_t passed = 0;
    for (std::size_t k = 0; k < request.size() && dripper.open(); ++k) {
      dripper.send(request.substr(k, 1));
      world.pass(every);
      passed += every;
    }
    EXPECT_FALSE(dripper.open());
    EXPECT_LE(passed, 15000 + every);
    EXPECT_GE(passed, 15000);
    EXPECT_TRUE(world.recording.has("Peer (127.0.0.7) sent no whole request in 15 s: connection "
                                    "1 closed"));
  }
  // A slow but whole fixed part is served.
  ServerWorld world;
  MemoryNet::Client& slow = world.learner();
  for (const char c : std::string("GET TESTS")) {
    slow.send(std::string(1, c));
    world.pass(1500);
  }
  EXPECT_EQ(frame("00002"), slow.received());
}

// Ten thousand connections from many addresses that send nothing, while
// learners list the tests and answer: each is served within a second.
TEST(ServerLimits, AFloodOfIdleConnectionsLeavesLearnersServed) {
  ServerWorld world;
  std::int64_t worst = 0;
  int served = 0;
  for (int k = 0; k < 10000; ++k) {
    world.learner("10." + std::to_string(k / 250) + "." + std::to_string(k % 250) + ".1");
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
      if (learner.received() == frame(kSecondCode + kSecondName))
        ++served;
      worst = std::max(worst, world.clock.tickMs() - began);
      learner.close();
    }
    if (k % 1000 == 999)
      world.pass(100);
  }
  EXPECT_EQ(20, served);
  EXPECT_LT(worst, 1000);
  EXPECT_LE(world.server.connectionsInUse(), world.server.limits().connections);
}

TEST(ServerLimits, AnIdleConnectionIsClosed) {
  ServerWorld world;
  MemoryNet::Client& quiet = world.learner();
  MemoryNet::Client& busy = world.learner();
  for (int s = 0; s < 29; ++s) {
    busy.send("GET TESTS");
    world.pass(1000);
  }
  EXPECT_TRUE(quiet.open());
  world.pass(1000);
  EXPECT_FALSE(quiet.open());
  EXPECT_TRUE(busy.open());
  world.pass(31000);
  EXPECT_FALSE(busy.open());
}

TEST(ServerLimits, AConnectionThatDoesNotTakeItsRepliesIsClosedWhenIdle) {
  ServerWorld world;
  MemoryNet::Client& stalled = world.learner();
  stalled.setWindow(4);
  stalled.send("GET INFO 2");
  world.settle();
  EXPECT_EQ(4u, stalled.received().size());
  world.pass(29000);
  EXPECT_TRUE(stalled.open());
  world.pass(2000);
  EXPECT_FALSE(stalled.open());
}

TEST(ServerLimits, RepliesGoAsTheLearnerMakesRoom) {
  ServerWorld world;
  MemoryNet::Client& slow = world.learner();
  slow.setWindow(7);
  slow.send("GET INFO 2");
  world.settle();
  std::string got = slow.take();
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
  world.tests.endTest(kSecondCode);
  std::string got = learner.take();
  for (int k = 0; k < 100; ++k)
    got += learner.take();
  EXPECT_EQ(transferOf(*servedTest(kSecondCreated, kSecondName, "")), got);
}

TEST(ServerLimits, ATestThatCannotGoWholeIsUnavailable) {
  ServerWorld world;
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
  HeldAnswerFile other(world.answerPath());
  MemoryNet::Client& ann = world.learner("10.0.0.1");
  ann.send(putAnswer(kSecondCode, "    0", "    0", "    0", kLogon));
  world.settle();
  EXPECT_EQ("", ann.received());
  EXPECT_EQ(1u, world.server.parkedSaves());
  // Meanwhile another learner's list is answered at once.
  MemoryNet::Client& lister = world.learner("10.0.0.2");
  lister.send("GET TESTS");
  world.settle();
  EXPECT_EQ(frame("00002"), lister.received());
  // Back-offs: 1 -> 2 s, then 1 -> 2 s; the file is free at the third try.
  world.pass(1800);
  EXPECT_EQ("", ann.received());
  other.release();
  world.pass(2200);
  EXPECT_EQ(frame("00001"), ann.received());
  EXPECT_EQ(std::vector<std::string>{"1/0/0/" + kLogon}, world.records());
  EXPECT_EQ(0u, world.server.parkedSaves());
}

TEST(ServerLimits, AConnectionWaitingForItsSaveIsNotIdle) {
  ServerWorld world;
  world.startupScope.values().netRetries = 100;
  world.startupScope.values().netBackoff = 1;
  ScriptedRandom random({}, 0.0);
  HeldAnswerFile other(world.answerPath());
  MemoryNet::Client& ann = world.learner();
  ann.send(putAnswer(kSecondCode, "    0", "    0", "    0", kLogon));
  world.pass(45000);
  EXPECT_TRUE(ann.open());
  other.release();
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
  annAgain.send(putAnswer(kSecondCode, "    1", "    1", "   10", "3"));
  world.settle();
  other.release();
  world.pass(2000);
  EXPECT_EQ(frame("00001"), ann.received());
  EXPECT_EQ(frame("00001"), annAgain.received());
  EXPECT_EQ(frame("00002"), bo.received());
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
    learner.send(logon ? putAnswer(kSecondCode, "    0", "    0", "    0", kBoLogon)
                       : putAnswer(kSecondCode, "    1", "    1", "   10", "3"));
    // Tries at the gap and 2 s later, and a last one before the learner's
    // wait of 3 s from its request runs out.
    world.pass(2100);
    EXPECT_EQ("", learner.received());
    world.pass(899);
    const std::string said = messageFrame("").size() < learner.received().size()
                                 ? learner.received().substr(10)
                                 : std::string();
    if (logon)
      EXPECT_EQ("Critical error saving answer. Permission denied? (70).", said);
    else
      EXPECT_EQ("Answer file unavailable (70) Permission denied", said);
    other.release();
    EXPECT_EQ(std::vector<std::string>{"1/0/0/" + kLogon}, world.records());
  }
}

// Saves past those that may wait are told at once what their tries would
// have said; the waiting answers count against their connection's budget;
// and a learner behind them all is answered before its wait runs out.
TEST(ServerLimits, WhatWaitsForAHeldFileIsBounded) {
  struct Case {
    const char* what;
    int perFile;
    int perAddress;
    std::vector<std::string> from; // one save each, in order
    bool logon;                    // the last is a logon record
    std::string toldAtOnce;
  };
  const Case cases[] = {
      {"per address, an answer",
       9,
       2,
       {"10.0.0.1", "10.0.0.1", "10.0.0.2", "10.0.0.1"},
       false,
       "Answer file unavailable (70) Permission denied"},
      {"per file, a logon",
       3,
       9,
       {"10.0.0.1", "10.0.0.2", "10.0.0.3", "10.0.0.4"},
       true,
       "Critical error saving answer. Permission denied? (70)."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ServerWorld world;
    world.startupScope.values().netBackoff = 1;
    ScriptedRandom random({}, 0.0);
    ServerLimits limits;
    limits.waitingSavesPerFile = c.perFile;
    limits.waitingSavesPerAddress = c.perAddress;
    world.server.setLimits(limits);
    for (int slot = 1; slot <= 4; ++slot)
      ASSERT_EQ(slotReply(slot), saveAnswerRequest(*world.tests.entry(2).test, 0, 0, kLogon, 0));
    HeldAnswerFile other(world.answerPath());
    std::vector<MemoryNet::Client*> learners;
    for (std::size_t k = 0; k < c.from.size(); ++k) {
      learners.push_back(&world.learner(c.from[k]));
      const bool logon = c.logon && k + 1 == c.from.size();
      learners.back()->send(
          logon ? putAnswer(kSecondCode, "    0", "    0", "    0", kBoLogon)
                : putAnswer(kSecondCode, "    " + std::to_string(k + 1), "    1", "   10", "3"));
      world.settle();
    }
    EXPECT_EQ(c.from.size() - 1, world.server.parkedSaves());
    EXPECT_EQ(frame(c.toldAtOnce), learners.back()->received());
    other.release();
    world.pass(2000);
    for (std::size_t k = 0; k + 1 < learners.size(); ++k)
      EXPECT_EQ(frame(slotReply(int(k + 1))), learners[k]->received()) << k;
  }
}

// A waiting answer holds its text: past its connection's budget, or with a
// rest past what an answer holds, the connection is reset and nothing is held.
TEST(ServerLimits, AWaitingAnswerIsHeldOnlyWithinItsBudget) {
  struct Case {
    const char* what;
    std::size_t replyQueueBytes;
    std::vector<std::size_t> pieces; // the answer, then its rests after pauses
    const char* logged;
  };
  const Case cases[] = {
      {"an answer past the connection's budget",
       50000,
       {60000},
       "Peer (127.0.0.7) is not taking its replies"},
      {"a rest past what an answer holds",
       1 << 20,
       {60000, 6000},
       "Peer (127.0.0.7) sent 6000 more characters of its answer to question 1 after a pause, "
       "more than an answer holds"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ServerWorld world;
    ServerLimits limits;
    limits.replyQueueBytes = c.replyQueueBytes;
    world.server.setLimits(limits);
    ASSERT_EQ("00001", saveAnswerRequest(*world.tests.entry(2).test, 0, 0, kLogon, 0));
    HeldAnswerFile other(world.answerPath());
    MemoryNet::Client& pipeliner = world.learner();
    std::string text = putAnswer(kSecondCode, "    1", "    1", "   10", "");
    for (const std::size_t n : c.pieces) {
      pipeliner.send(text + std::string(n, 'p'));
      text.clear();
      world.settle();
    }
    EXPECT_FALSE(pipeliner.open());
    EXPECT_TRUE(pipeliner.reset());
    EXPECT_TRUE(world.recording.hasPrefix(c.logged));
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
  ann.send(putAnswer(kSecondCode, "    1", "    1", "   10", "Answ"));
  world.settle();
  HeldAnswerFile other(world.answerPath());
  ann.send("er text");
  world.settle();
  ASSERT_EQ(1u, world.server.parkedSaves());
  MemoryNet::Client& bo = world.learner("10.0.0.2");
  bo.send(putAnswer(kSecondCode, "    2", "    1", "   10", "3"));
  world.pass(4990);
  EXPECT_EQ(frame("Answer file unavailable (70) Permission denied"), bo.received());
  other.release();
  world.pass(10000);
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
  world.server.stopListening();
  EXPECT_FALSE(ann.open());
  EXPECT_FALSE(bo.open());
  EXPECT_EQ(0u, world.server.parkedSaves());
  other.release();
  world.pass(10000);
  EXPECT_TRUE(world.records().empty());
  EXPECT_TRUE(world.learner().refused());
}

} // namespace
} // namespace qz
