// Hostile peers against the question server on the loopback network, with
// the program's own sockets: while each case's crowd does its worst, learners
// from other addresses log on, answer and are answered, and every answer the
// server acknowledged is read back whole from the answer file afterwards.
#include "LoopbackServing.h"
#include "ServerTesting.h"
#include "net/core/ServerProtocol.h"
#include "testsupport/common/OpenFiles.h"
#include "testsupport/core/CaseName.h"
#include "testsupport/core/LoopbackSockets.h"
#include "testsupport/core/RawLearner.h"
#include "testsupport/core/ServiceUntil.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <map>
#include <mutex>
#include <optional>
#include <random>
#include <thread>

namespace qz {
namespace {

using namespace test;
using Ms = std::chrono::milliseconds;

// The learners' wait for a reply (/n 2.1): two tries of a second.
constexpr int kWaitMs = 2000;

// Waits until the condition holds, looking every 10 ms, at most `limit`
// (far more than it takes on a machine however busy); whether it holds.
bool waitFor(const std::function<bool()>& condition, Ms limit = Ms(10000)) {
  for (Ms waited{0}; waited < limit && !condition(); waited += Ms(10))
    std::this_thread::sleep_for(Ms(10));
  return condition();
}

// What a case's crowd shares with the learners beside it, with the server's
// thread, and with its check.
struct Crowd {
  Crowd(LoopbackServing& served, RecordingLog& recording)
      : world(served), log(recording), port(served.port()), code(served.code()),
        transfer(served.transfer()) {}

  // One request on a connection of its own, as a learner's program sends
  // each, and the reply, read within limitMs.
  std::optional<std::string> ask(const std::string& from, const std::string& request,
                                 int limitMs = 10000) const {
    RawLearner learner(from, port, limitMs);
    if (!learner.send(request))
      return std::nullopt;
    return learner.readFrame();
  }
  // A learner at `from` logs on; its slot, or 0 when refused.
  int logOn(const std::string& from) {
    const std::string logon = kLogonId + "Learner " + std::to_string(++logons) + " at " + from;
    const auto reply = ask(from, putAnswerAt(code, 0, 0, logon));
    if (!reply || !isSlotReply(*reply))
      return 0;
    acknowledge(logon);
    return std::stoi(*reply);
  }
  // The answer is acknowledged: the server holds it stored.
  bool answer(const std::string& from, int slot, const std::string& text, int limitMs = 10000) {
    const auto reply = ask(from, putAnswerAt(code, slot, 1 + int(text.size() % 3), text), limitMs);
    if (!reply || !isSlotReply(*reply))
      return false;
    acknowledge(text);
    return true;
  }
  // A learner at `from` logs on and answers twice; whether all was acknowledged.
  bool learn(const std::string& from) {
    const int slot = logOn(from);
    return slot != 0 && answer(from, slot, from + " answers 1") &&
           answer(from, slot, from + " answers 22");
  }
  void acknowledge(const std::string& text) {
    std::lock_guard<std::mutex> lock(mutex);
    acknowledged.push_back(text);
  }

  LoopbackServing& world;
  RecordingLog& log;
  const std::uint16_t port;
  const std::string code;
  const std::string transfer;
  std::mutex mutex;
  std::vector<std::string> acknowledged; // logons and answers
  std::atomic<int> logons{0};

  // What the crowd and its learners saw.
  std::atomic<int> learnersServed{0};
  std::atomic<int> fetchedWhole{0};
  std::atomic<int> probes{0};
  std::atomic<int> probesAnswered{0};
  std::atomic<int> peersReset{0};
  int neverReadersLeft = 0;   // the server's sockets of never-reading peers once they were reset
  bool learnerWaited = false; // a learner's answer waited among a crowd's

  // What the server's thread saw between events.
  std::atomic<int> inUse{0};
  std::atomic<std::size_t> parkedNow{0};
  std::atomic<int> toldAtOnce{0}; // saves told at once that the file is unavailable
  std::size_t linesSeen = 0;
  std::size_t mostParked = 0;
  std::size_t mostParkedBytes = 0;
  std::size_t mostSendQueue = 0;
  std::chrono::steady_clock::time_point lastLook;

  // Another program holds the answer file while holdFile is set.
  std::atomic<bool> holdFile{false};
  std::atomic<bool> fileHeld{false};
  std::optional<BinaryFile> held;
};

// --- Fifty learners' programs from five addresses each send six 60 KB
// answers, each on a connection of its own, without reading their replies,
// while another program holds the answer file. What waits stays within the
// caps and the rest are told at once; a learner from an address with nothing
// waiting still has its answer wait; once the file is free the answers that
// waited are stored. Each step waits for what the server did, never for time.
constexpr int kPipeliners = 50;
constexpr int kPipelined = 6;
constexpr std::size_t kPipelinedText = 60000;
constexpr int kWaitingPerAddress = 8;
constexpr int kWaitingPerFile = 20;

void pipeliningLimits(ServerLimits& limits, StartupValues& values) {
  limits.waitingSavesPerAddress = kWaitingPerAddress;
  limits.waitingSavesPerFile = kWaitingPerFile;
  // Saves wait for the file well past anything a busy machine could take
  // to send the crowd's requests.
  values.netRetries = 60;
}

void pipeliningFlood(Crowd& crowd) {
  const auto from = [](int k) { return "127.0.5." + std::to_string(1 + k / 10); };
  std::vector<int> attempts(kPipeliners);
  std::vector<std::thread> logons;
  for (int k = 0; k < kPipeliners; ++k)
    logons.emplace_back([&, k] { attempts[std::size_t(k)] = crowd.logOn(from(k)); });
  for (std::thread& t : logons)
    t.join();
  const std::string learner = "127.0.6.1";
  const int slot = crowd.logOn(learner);
  crowd.holdFile = true;
  ASSERT_TRUE(waitFor([&] { return crowd.fileHeld.load(); }));
  std::vector<std::thread> pipeliners;
  for (int k = 0; k < kPipeliners; ++k)
    pipeliners.emplace_back([&, k] {
      std::vector<std::unique_ptr<RawLearner>> connections;
      std::vector<std::string> texts;
      for (int a = 0; a < kPipelined; ++a) {
        texts.push_back("P" + std::to_string(k) + "A" + std::to_string(a) +
                        std::string(kPipelinedText, 'p'));
        connections.push_back(std::make_unique<RawLearner>(from(k), crowd.port));
        connections.back()->send(
            putAnswerAt(crowd.code, attempts[std::size_t(k)], 1 + a % 3, texts.back()));
      }
      waitFor([&] { return !crowd.fileHeld; });
      for (int a = 0; a < kPipelined; ++a) {
        const auto reply = connections[std::size_t(a)]->readFrame();
        if (reply && isSlotReply(*reply))
          crowd.acknowledge(texts[std::size_t(a)]);
      }
    });
  // Every answer has been told at once or waits.
  ASSERT_TRUE(waitFor(
      [&] { return crowd.toldAtOnce + crowd.parkedNow >= kPipeliners * kPipelined; }, Ms(60000)));
  const std::size_t waitingBefore = crowd.parkedNow;
  std::thread answering([&] {
    if (crowd.answer(learner, slot, "while held"))
      ++crowd.learnersServed;
  });
  // The learner's answer waits among them rather than being told at once.
  crowd.learnerWaited = waitFor([&] { return crowd.parkedNow > waitingBefore; });
  crowd.holdFile = false;
  for (std::thread& t : pipeliners)
    t.join();
  answering.join();
}

void pipeliningWatch(Crowd& crowd) {
  crowd.parkedNow = crowd.world.server.parkedSaves();
  crowd.mostParked = std::max(crowd.mostParked, crowd.parkedNow.load());
  crowd.mostParkedBytes = std::max(crowd.mostParkedBytes, crowd.world.server.parkedBytes());
  for (; crowd.linesSeen < crowd.log.lines.size(); ++crowd.linesSeen)
    crowd.toldAtOnce += crowd.log.lines[crowd.linesSeen].text.find(
                            "is told the file is unavailable") != std::string::npos ||
                        crowd.log.lines[crowd.linesSeen].text.find(
                            "the next is told the answer file is unavailable") != std::string::npos;
  if (crowd.holdFile && !crowd.held)
    crowd.held.emplace(openAnswerFile(crowd.world.answerPath(), AnswerFileUse::Update));
  if (!crowd.holdFile && crowd.held)
    crowd.held.reset();
  crowd.fileHeld = crowd.held.has_value();
}

void pipeliningCheck(Crowd& crowd) {
  EXPECT_TRUE(crowd.learnerWaited);
  EXPECT_EQ(1, crowd.learnersServed.load());
  EXPECT_GT(crowd.mostParked, 0u);
  EXPECT_LE(crowd.mostParked, std::size_t(kWaitingPerFile));
  EXPECT_LE(crowd.mostParkedBytes, kWaitingPerFile * (kPipelinedText + 10));
  EXPECT_GT(crowd.toldAtOnce.load(), 0);
}

// --- A hundred connections from ten addresses, as many as the server takes,
// dribble requests that never end and connect again as soon as they are
// closed. Twenty learners from other addresses are all served.
constexpr int kDribblers = 100;
constexpr int kDribbledLearners = 20;

void dribblingLimits(ServerLimits& limits, StartupValues&) { limits.connections = kDribblers; }

void dribblers(Crowd& crowd) {
  std::atomic<bool> full{false};
  std::atomic<bool> stop{false};
  std::thread dribbling([&] {
    std::vector<std::unique_ptr<RawLearner>> peers(kDribblers);
    // Most have a request's fixed part in and dribble its text; every fifth
    // dribbles a fixed part. None names a test being served.
    const std::string fixed = putAnswerAt(std::string(96, 'Q'), 1, 1, "");
    const auto open = [&](int k) {
      auto& peer = peers[std::size_t(k)];
      peer = std::make_unique<RawLearner>("127.0.7." + std::to_string(1 + k % 10), crowd.port);
      peer->send(k % 5 == 0 ? fixed.substr(0, 40) : fixed);
    };
    for (int k = 0; k < kDribblers; ++k)
      open(k);
    waitFor([&] { return crowd.inUse >= kDribblers; });
    full = true;
    while (!stop) {
      std::this_thread::sleep_for(Ms(100));
      for (int k = 0; k < kDribblers; ++k) {
        if (peers[std::size_t(k)]->closedYet())
          open(k);
        else
          peers[std::size_t(k)]->send("x");
      }
    }
  });
  ASSERT_TRUE(waitFor([&] { return full.load(); }));
  std::vector<std::thread> learners;
  for (int j = 0; j < kDribbledLearners; ++j)
    learners.emplace_back([&, j] {
      if (crowd.learn("127.0.8." + std::to_string(1 + j)))
        ++crowd.learnersServed;
    });
  for (std::thread& t : learners)
    t.join();
  stop = true;
  dribbling.join();
}

void dribblingCheck(Crowd& crowd) {
  EXPECT_EQ(kDribbledLearners, crowd.learnersServed.load());
  int gaveWay = 0;
  for (const LogLine& line : crowd.log.lines) {
    if (line.text.find(") gave way") == std::string::npos)
      continue;
    ++gaveWay;
    EXPECT_EQ(0u, line.text.rfind("Peer (127.0.7.", 0)) << line.text;
  }
  EXPECT_GT(gaveWay, 0);
}

// --- Three hundred learners fetch a test of half a megabyte at once; list
// requests from elsewhere are answered meanwhile, and a learner answers.
constexpr int kFetchers = 300;

void fetches(Crowd& crowd) {
  std::atomic<int> sent{0};
  std::atomic<int> done{0};
  std::vector<std::thread> fetchers;
  for (int k = 0; k < kFetchers; ++k)
    fetchers.emplace_back([&, k] {
      RawLearner fetcher("127.1." + std::to_string(k / 250) + "." + std::to_string(1 + k % 250),
                         crowd.port, 30000);
      if (fetcher.send("GET FILE " + crowd.code)) {
        ++sent;
        if (fetcher.readsExactly(crowd.transfer))
          ++crowd.fetchedWhole;
      }
      ++done;
    });
  std::thread learner([&] {
    if (crowd.learn("127.0.9.2"))
      ++crowd.learnersServed;
  });
  waitFor([&] { return sent == kFetchers; });
  do {
    ++crowd.probes;
    if (crowd.ask("127.0.9.1", "GET TESTS") == "00001")
      ++crowd.probesAnswered;
  } while (done < kFetchers);
  for (std::thread& t : fetchers)
    t.join();
  learner.join();
}

void fetchesCheck(Crowd& crowd) {
  EXPECT_EQ(kFetchers, crowd.fetchedWhole.load());
  EXPECT_GE(crowd.probes.load(), 1);
  EXPECT_EQ(crowd.probes.load(), crowd.probesAnswered.load());
  EXPECT_EQ(1, crowd.learnersServed.load());
}

// --- A hundred peers ask for the test and never read a byte of it. The
// system holds little for each meanwhile; once idle they are reset, and
// nothing of them is left in the server or the system.
constexpr int kNeverReaders = 100;

void neverReadingLimits(ServerLimits& limits, StartupValues&) { limits.idleMs = 1000; }

bool neverReader(const TcpSocketEntry& entry, std::uint16_t port) {
  return entry.localPort == port && !entry.listening && entry.remoteAddress.rfind("127.3.", 0) == 0;
}

void neverReaders(Crowd& crowd) {
  std::atomic<int> asked{0};
  std::atomic<int> ended{0};
  std::atomic<bool> looked{false};
  std::vector<std::thread> peers;
  for (int k = 0; k < kNeverReaders; ++k)
    peers.emplace_back([&, k] {
      RawLearner peer("127.3.0." + std::to_string(1 + k), crowd.port, 10000, 8 * 1024);
      if (peer.send("GET FILE " + crowd.code))
        ++asked;
      if (peer.resetByServer())
        ++crowd.peersReset;
      // The peer keeps its end open while the system's table is looked at.
      ++ended;
      waitFor([&] { return looked.load(); });
    });
  waitFor([&] { return asked == kNeverReaders; });
  if (crowd.learn("127.0.9.3"))
    ++crowd.learnersServed;
  waitFor([&] { return ended == kNeverReaders; });
  for (const TcpSocketEntry& entry : tcpSockets())
    crowd.neverReadersLeft += neverReader(entry, crowd.port);
  looked = true;
  for (std::thread& t : peers)
    t.join();
}

void neverReadingWatch(Crowd& crowd) {
  const auto now = std::chrono::steady_clock::now();
  if (now - crowd.lastLook < Ms(50))
    return;
  crowd.lastLook = now;
  for (const TcpSocketEntry& entry : tcpSockets())
    if (neverReader(entry, crowd.port))
      crowd.mostSendQueue = std::max(crowd.mostSendQueue, entry.sendQueue);
}

void neverReadingCheck(Crowd& crowd) {
  EXPECT_EQ(kNeverReaders, crowd.peersReset.load());
  EXPECT_EQ(1, crowd.learnersServed.load());
  EXPECT_GT(crowd.mostSendQueue, 0u);
  EXPECT_LE(crowd.mostSendQueue, 2 * std::size_t(kConnectionSendBuffer));
  EXPECT_EQ(0, crowd.neverReadersLeft);
  EXPECT_TRUE(serviceUntil([&] { return crowd.world.server.connectionsInUse() == 0; }));
}

// --- Sixty learners fetch the test and reset their connections at random
// places in it, half of them reading slowly so that the server's queue for
// them is full, while 240 answers are cut off by a close. The server goes
// on: learners and probes from other addresses are served throughout.
constexpr int kResetters = 60;
constexpr int kCutAnswers = 240;

void resettingFetchers(Crowd& crowd) {
  std::atomic<int> done{0};
  std::vector<std::thread> peers;
  for (int k = 0; k < kResetters; ++k)
    peers.emplace_back([&, k] {
      std::mt19937 random{std::uint32_t(k)};
      const int receiveBuffer = k % 2 == 0 ? 4096 : 0;
      RawLearner fetcher("127.4.0." + std::to_string(1 + k), crowd.port, 10000, receiveBuffer);
      if (fetcher.send("GET FILE " + crowd.code)) {
        const std::size_t upTo = random() % crowd.transfer.size();
        fetcher.readBytes(upTo);
        fetcher.reset();
        ++crowd.peersReset;
      }
      ++done;
    });
  peers.emplace_back([&] {
    const std::string cut = putAnswerAt(crowd.code, 1, 1, std::string(2000, 'c'));
    for (int k = 0; k < kCutAnswers; ++k) {
      RawLearner cutter("127.4.1." + std::to_string(1 + k % 200), crowd.port);
      cutter.send(cut.substr(0, 130 + std::size_t(k) * 7 % 1800));
      cutter.close();
    }
    ++done;
  });
  std::thread learner([&] {
    if (crowd.learn("127.0.9.4"))
      ++crowd.learnersServed;
  });
  do {
    ++crowd.probes;
    if (crowd.ask("127.0.9.1", "GET TESTS") == "00001")
      ++crowd.probesAnswered;
  } while (done < kResetters + 1);
  for (std::thread& t : peers)
    t.join();
  learner.join();
}

void resettingCheck(Crowd& crowd) {
  EXPECT_EQ(kResetters, crowd.peersReset.load());
  EXPECT_EQ(1, crowd.learnersServed.load());
  EXPECT_EQ(crowd.probes.load(), crowd.probesAnswered.load());
  EXPECT_TRUE(serviceUntil([&] { return crowd.world.server.connectionsInUse() == 0; }));
}

struct HostileCase {
  const char* what;
  void (*limit)(ServerLimits&, StartupValues&);
  // On a thread of its own while the server serves: the crowd and the
  // learners beside it.
  void (*run)(Crowd&);
  // On the server's thread between its events.
  void (*watch)(Crowd&);
  // Afterwards, on the server's thread.
  void (*check)(Crowd&);
};

void noLimits(ServerLimits&, StartupValues&) {}
void noWatch(Crowd&) {}

class ServerHostile : public ::testing::TestWithParam<HostileCase> {};

TEST_P(ServerHostile, LearnersAreServedAndEveryAcknowledgedAnswerIsStoredWhole) {
  const HostileCase& c = GetParam();
  raiseOpenFileLimit(4096);
  StartupValues values;
  values.netRetries = 2;
  values.netBackoff = 1;
  ServerLimits limits;
  c.limit(limits, values);
  LoopbackServing world(classTest(500 * 1000, 500), limits, values);
  RecordingLog recording;
  world.log.setSink(&recording);
  Crowd crowd(world, recording);
  world.serveWhile([&] { c.run(crowd); },
                   [&] {
                     crowd.inUse = world.server.connectionsInUse();
                     c.watch(crowd);
                   });
  crowd.held.reset();
  c.check(crowd);

  std::map<std::string, int> stored;
  for (const AnswerRecord& record : world.records())
    ++stored[record.text];
  EXPECT_FALSE(crowd.acknowledged.empty());
  for (const std::string& text : crowd.acknowledged)
    EXPECT_EQ(1, stored[text]) << text.substr(0, 40);
}

INSTANTIATE_TEST_SUITE_P(
    Crowds, ServerHostile,
    ::testing::Values(HostileCase{"pipelining answers while another program holds the answer file",
                                  pipeliningLimits, pipeliningFlood, pipeliningWatch,
                                  pipeliningCheck},
                      HostileCase{"dribblers from ten addresses filling the server",
                                  dribblingLimits, dribblers, noWatch, dribblingCheck},
                      HostileCase{"three hundred learners fetching a large test", noLimits, fetches,
                                  noWatch, fetchesCheck},
                      HostileCase{"peers that never read", neverReadingLimits, neverReaders,
                                  neverReadingWatch, neverReadingCheck},
                      HostileCase{"fetchers resetting mid-transfer while answers are cut", noLimits,
                                  resettingFetchers, noWatch, resettingCheck}),
    CaseName{});

} // namespace
} // namespace qz
