// Whose attempt an answer goes into, and how much of it: learners who try
// another's attempt, answer without a logon, log on without end, store
// without end, whose address changed, whose answer pauses past the gap or
// whose numbers hold blanks, and a server that restarts in between. Every
// acknowledged answer is read back whole from the answer file.
#include "ServerTesting.h"
#include "platform/net/TcpSocket.h"
#include "testsupport/core/RawLearner.h"
#include "testsupport/core/ServiceUntil.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <mutex>
#include <thread>

namespace qz {
namespace {

using namespace test;
using namespace std::chrono_literals;

std::string frame(const std::string& text) { return messageFrame(text); }

const std::string kLogon = kLogonId + "Ann Lee";
const std::string kBoLogon = kLogonId + "Bo Diaz";

std::string logon(const std::string& text = kLogon) {
  return putAnswer(kSecondCode, "    0", "    0", "    0", text);
}
std::string answer(int question, int mark, const std::string& text, int slot = 1) {
  return putAnswerAt(kSecondCode, slot, question, text, mark);
}

// The owners of a file's attempts, as a server started again finds them,
// whatever happened to the answer file meanwhile.
TEST(ServerAttempts, OwnersOutliveTheServerUntilTheAnswerFileIsReplacedOrEmptied) {
  using Change = std::function<void(ServerWorld&)>;
  const auto beginAgain = [](ServerWorld& world) {
    world.pass(1000); // a later logon, whatever its text
    ASSERT_EQ("00001", saveAnswerRequest(*world.tests.entry(2).test, 0, 0, kLogon, 0));
  };
  struct Case {
    const char* what;
    Change meanwhile;
    bool restarts;
    bool kept; // Ann still owns attempt 1
  };
  const Case cases[] = {
      {"nothing", [](ServerWorld&) {}, true, true},
      {"another learner saved into the file directly",
       [](ServerWorld& world) {
         ASSERT_EQ("00002", saveAnswerRequest(*world.tests.entry(2).test, 0, 0, kBoLogon, 0));
       },
       true, true},
      {"emptied and begun again",
       [&](ServerWorld& world) {
         std::filesystem::resize_file(world.answerPath(), 0);
         beginAgain(world);
       },
       true, false},
      {"emptied and begun again while served",
       [&](ServerWorld& world) {
         std::filesystem::resize_file(world.answerPath(), 0);
         beginAgain(world);
       },
       false, false},
      {"deleted and begun again",
       [&](ServerWorld& world) {
         std::filesystem::remove(world.answerPath());
         beginAgain(world);
       },
       true, false},
      {"replaced by another file",
       [](ServerWorld& world) {
         auto copy = servedTest(kSecondCreated, kSecondName, world.dir.file("copy.qis"));
         ASSERT_EQ("00001", saveAnswerRequest(*copy, 0, 0, kBoLogon, 0));
         std::filesystem::rename(world.dir.file("copy.ans"), world.answerPath());
       },
       true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ServerWorld world;
    const std::string owners = world.dir.file("owners");
    world.server.keepOwnersIn(owners);
    MemoryNet::Client& ann = world.learner("10.0.0.12");
    ann.send(logon());
    world.settle();
    MemoryNet::Client& annAnswers = world.learner("10.0.0.12");
    annAnswers.send(answer(1, 10, "Ann's first"));
    world.settle();
    ASSERT_EQ(frame("00001"), ann.take());
    ASSERT_EQ(frame("00001"), annAnswers.take());
    // On disk before Ann was told her slot, for the user alone.
    namespace fs = std::filesystem;
    ASSERT_EQ(1, std::distance(fs::directory_iterator(owners), fs::directory_iterator()));
    EXPECT_EQ(fs::perms::owner_all, fs::status(owners).permissions());
    EXPECT_EQ(fs::perms::owner_read | fs::perms::owner_write,
              fs::directory_iterator(owners)->status().permissions());
    std::unique_ptr<QuestionServer> again;
    if (c.restarts)
      world.server.stopListening();
    c.meanwhile(world);
    if (c.restarts) {
      again = std::make_unique<QuestionServer>(world.tests, world.log, world.timers,
                                               world.net.socketMaker());
      again->keepOwnersIn(owners);
      again->listener().setLocalPort(ServerWorld::kPort);
      ASSERT_EQ(0, again->startListening());
    }
    // Another address answers to attempt 1, then Ann does.
    MemoryNet::Client& eve = world.learner("10.0.0.66");
    eve.send(answer(1, -5, "Eve's"));
    world.settle();
    MemoryNet::Client& annAgain = world.learner("10.0.0.12");
    annAgain.send(answer(1, 10, "Ann's second"));
    world.settle();
    const std::string elsewhere = frame(kAttemptBegunElsewhere);
    EXPECT_EQ(c.kept ? elsewhere : frame("00001"), eve.received());
    EXPECT_EQ(c.kept ? frame("00001") : elsewhere, annAgain.received());
    const std::vector<std::string> records = world.records();
    ASSERT_FALSE(records.empty());
    EXPECT_EQ(c.kept ? "1/1/10/Ann's second" : "1/1/-5/Eve's", records.back());
  }
}

// One served test on the loopback network, its server on the system's
// sockets and clock with its owners kept in a folder of the world's. The
// learners are raw clients on threads of their own.
class LoopbackWorld {
public:
  explicit LoopbackWorld(const ServerLimits& limits) : limits_(limits) {
    log.setSink(&recording);
    tests.add(servedTest(kSecondCreated, kSecondName, dir.file("second.qis")),
              dir.file("second.qis"));
    timers.runWithEventLoop();
    start();
  }
  ~LoopbackWorld() {
    if (server)
      server->stopListening();
  }
  // The Publisher closes and starts again: a new server, the same files.
  void restart() {
    server->stopListening();
    server.reset();
    start();
  }
  std::uint16_t port() const { return port_; }
  // What a learner was told, by the name the case gives it.
  void heard(const std::string& name, const std::string& reply) {
    const std::lock_guard<std::mutex> lock(mutex_);
    told_[name] = reply;
  }
  std::map<std::string, std::string> told() const {
    const std::lock_guard<std::mutex> lock(mutex_);
    return told_;
  }
  std::vector<std::string> records() const { return ServerWorld::Records{answerPath()}(); }
  std::string answerPath() const { return dir.file("second.ans"); }

  AnswerFolder dir;
  ActiveTests tests;
  RecordingLog recording;
  ServerLog log;
  ServerTimers timers;
  std::unique_ptr<QuestionServer> server;

private:
  void start() {
    server = std::make_unique<QuestionServer>(tests, log, timers,
                                              [] { return std::make_unique<TcpSocket>(); });
    server->setLimits(limits_);
    server->keepOwnersIn(dir.file("owners"));
    EXPECT_EQ(0, server->startListening());
    port_ = std::uint16_t(server->listener().localPort());
  }

  ServerLimits limits_;
  std::atomic<std::uint16_t> port_{0};
  mutable std::mutex mutex_;
  std::map<std::string, std::string> told_;
};

// A learner at an address sends one request on a connection of its own and
// reads the reply.
void say(LoopbackWorld& world, const std::string& name, const std::string& from,
         const std::string& request) {
  RawLearner learner(from, world.port());
  learner.send(request);
  world.heard(name, learner.readFrame().value_or("(no reply)"));
}

// A step of a case: what happens to the Publisher first (on the server's
// thread), then what the learners do (on a thread of their own).
struct Step {
  std::function<void(LoopbackWorld&)> publisher;
  std::function<void(LoopbackWorld&)> learners;
};

struct Case {
  const char* what;
  ServerLimits limits;
  std::vector<Step> steps;
  std::map<std::string, std::string> told;
  std::vector<std::string> records; // the answer file in the end, in order
  std::string logged;               // a line the log must hold
};

ServerLimits withLimits(const std::function<void(ServerLimits&)>& change) {
  ServerLimits limits;
  change(limits);
  return limits;
}

std::vector<Case> hostileCases() {
  const std::string annLogs = "127.0.0.12";
  const auto annLogsOn = [annLogs](LoopbackWorld& w) { say(w, "Ann logs on", annLogs, logon()); };
  const std::string invalid = kInvalidAnswerRequest;
  const std::string whole = "The whole of Ann's answer, which paused";
  return {
      {"a restart keeps each attempt's owner",
       ServerLimits{},
       {{nullptr, annLogsOn},
        {[](LoopbackWorld& w) { w.restart(); },
         [&](LoopbackWorld& w) {
           say(w, "Eve answers", "127.0.0.66", answer(1, -5, "Eve's"));
           say(w, "Ann answers", "127.0.0.12", answer(1, 10, "Ann's"));
         }}},
       {{"Ann logs on", "00001"},
        {"Eve answers", kAttemptBegunElsewhere},
        {"Ann answers", "00001"}},
       {"1/0/0/" + kLogon, "1/1/10/Ann's"},
       "Refusing an answer from 127.0.0.66 to attempt 1, which 127.0.0.12 logged on (begun from "
       "another computer)"},
      {"an answer from a changed address",
       ServerLimits{},
       {{nullptr, annLogsOn},
        {nullptr,
         [](LoopbackWorld& w) { say(w, "Ann answers", "127.0.0.13", answer(1, 10, "Ann's")); }}},
       {{"Ann logs on", "00001"}, {"Ann answers", kAttemptBegunElsewhere}},
       {"1/0/0/" + kLogon},
       "Refusing an answer from 127.0.0.13 to attempt 1, which 127.0.0.12 logged on (begun from "
       "another computer)"},
      {"answers without a logon begin no attempt",
       withLimits([](ServerLimits& l) { l.attemptsPerMinute = 1; }),
       {{nullptr,
         [](LoopbackWorld& w) {
           std::vector<std::thread> eves;
           for (int k = 0; k < 8; ++k)
             eves.emplace_back([&w, k] {
               say(w, "Eve answers " + std::to_string(k), "127.0.0.20", answer(1, 10, "x", 0));
             });
           for (std::thread& eve : eves)
             eve.join();
           say(w, "Eve logs on", "127.0.0.20", logon("Eve"));
           say(w, "Bo logs on", "127.0.0.21", logon(kBoLogon));
         }}},
       {{"Eve answers 0", invalid},
        {"Eve answers 1", invalid},
        {"Eve answers 2", invalid},
        {"Eve answers 3", invalid},
        {"Eve answers 4", invalid},
        {"Eve answers 5", invalid},
        {"Eve answers 6", invalid},
        {"Eve answers 7", invalid},
        {"Eve logs on", "00001"},
        {"Bo logs on", "00002"}},
       {"1/0/0/Eve", "2/0/0/" + kBoLogon},
       "Refusing an answer from 127.0.0.20 to question 1 of no attempt: only a logon begins one"},
      {"one address begins so many attempts a minute",
       withLimits([](ServerLimits& l) { l.attemptsPerMinute = 2; }),
       {{nullptr,
         [](LoopbackWorld& w) {
           for (const char* name : {"First", "Second", "Third"})
             say(w, std::string(name) + " logs on", "127.0.0.30", logon(kLogonId + name));
           say(w, "Bo logs on", "127.0.0.31", logon(kBoLogon));
         }}},
       {{"First logs on", "00001"},
        {"Second logs on", "00002"},
        {"Third logs on", kTooManyAttempts},
        {"Bo logs on", "00003"}},
       {"1/0/0/" + kLogonId + "First", "2/0/0/" + kLogonId + "Second", "3/0/0/" + kBoLogon},
       "Refusing a new attempt from 127.0.0.30: 2 begun from it in the last minute"},
      {"an attempt stores no more than its budget",
       withLimits([](ServerLimits& l) { l.recordsPerScreen = 1; }),
       {{nullptr,
         [annLogsOn](LoopbackWorld& w) {
           annLogsOn(w);
           say(w, "Ann answers 1", "127.0.0.12", answer(1, 10, "a1"));
           say(w, "Ann answers 2", "127.0.0.12", answer(2, 0, "a2"));
           say(w, "Ann answers 3", "127.0.0.12", answer(3, 5, "a3"));
           say(w, "Ann answers 1 again", "127.0.0.12", answer(1, -5, "a4"));
         }}},
       {{"Ann logs on", "00001"},
        {"Ann answers 1", "00001"},
        {"Ann answers 2", "00001"},
        {"Ann answers 3", "00001"},
        {"Ann answers 1 again", attemptBudgetReply(4)}},
       {"1/0/0/" + kLogon, "1/1/10/a1", "1/2/0/a2", "1/3/5/a3"},
       "Refusing an answer from 127.0.0.12 to attempt 1: it has stored the 4 records it may"},
      {"an answer that pauses 1.5 s is stored whole",
       ServerLimits{},
       {{nullptr,
         [annLogsOn, whole](LoopbackWorld& w) {
           annLogsOn(w);
           const std::string request = answer(1, 10, whole);
           RawLearner ann("127.0.0.12", w.port());
           const auto began = std::chrono::steady_clock::now();
           ann.send(request.substr(0, 133));
           // The server takes the part as whole after the gap and says so.
           w.heard("Ann answers", ann.readFrame().value_or("(no reply)"));
           std::this_thread::sleep_until(began + 1500ms);
           // The rest, and the close of a learner who has its acknowledgement.
           ann.send(request.substr(133));
           ann.close();
         }}},
       {{"Ann logs on", "00001"}, {"Ann answers", "00001"}},
       {"1/0/0/" + kLogon, "1/1/10/" + whole.substr(0, 5), "1/1/10/" + whole},
       "Peer (127.0.0.12) sent " + std::to_string(whole.size() - 5) +
           " more characters of its answer to question 1 after a pause: "
           "stored again whole as a later record of attempt 1"},
      {"numbers with blanks inside",
       ServerLimits{},
       {{nullptr,
         [annLogsOn](LoopbackWorld& w) {
           annLogsOn(w);
           say(w, "Ann answers", "127.0.0.12",
               putAnswer(kSecondCode, "+   1", " 0 1 ", "1 0  ", "blanks"));
           say(w, "Bo logs on into slot 2", "127.0.0.21",
               putAnswer(kSecondCode, " 0 2 ", "    0", "    0", kBoLogon));
         }}},
       {{"Ann logs on", "00001"}, {"Ann answers", "00001"}, {"Bo logs on into slot 2", invalid}},
       {"1/0/0/" + kLogon, "1/1/10/blanks"},
       "Refusing a second logon record for attempt 2 from 127.0.0.21"},
  };
}

// Every case at once, each with its own server on the one event loop: the
// cases wait out their request gaps side by side.
TEST(ServerAttemptsOnLoopback, HostileLearners) {
  RoleScope role{Role::Publish};
  StartupScope startup{StartupValues{}};
  const std::vector<Case> cases = hostileCases();
  struct Running {
    std::unique_ptr<LoopbackWorld> world;
    std::size_t next = 0;
    std::thread thread;
    std::atomic<bool> busy{false};
    bool done = false;
  };
  std::vector<std::unique_ptr<Running>> running;
  for (const Case& c : cases) {
    running.push_back(std::make_unique<Running>());
    running.back()->world = std::make_unique<LoopbackWorld>(c.limits);
  }
  // Starts each case's next step once its last one is over.
  const auto stepsDone = [&] {
    bool all = true;
    for (std::size_t k = 0; k < cases.size(); ++k) {
      Running& r = *running[k];
      if (r.done || r.busy)
        continue;
      if (r.thread.joinable())
        r.thread.join();
      if (r.next == cases[k].steps.size()) {
        r.done = true;
        continue;
      }
      all = false;
      const Step& step = cases[k].steps[r.next++];
      if (step.publisher)
        step.publisher(*r.world);
      r.busy = true;
      r.thread = std::thread([&r, &step] {
        step.learners(*r.world);
        r.busy = false;
      });
    }
    for (const auto& r : running)
      all = all && r->done;
    return all;
  };
  EXPECT_TRUE(serviceUntil(stepsDone, 20s));
  // What came with a learner's close is stored once its event has run.
  serviceUntil(
      [&] {
        for (std::size_t k = 0; k < cases.size(); ++k)
          if (running[k]->world->records() != cases[k].records)
            return false;
        return true;
      },
      3s);
  for (std::size_t k = 0; k < cases.size(); ++k) {
    const Case& c = cases[k];
    LoopbackWorld& world = *running[k]->world;
    SCOPED_TRACE(c.what);
    if (running[k]->thread.joinable())
      running[k]->thread.join();
    EXPECT_EQ(c.told, world.told());
    EXPECT_EQ(c.records, world.records());
    EXPECT_TRUE(world.recording.has(c.logged)) << c.logged;
  }
}

} // namespace
} // namespace qz
