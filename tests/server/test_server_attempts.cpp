// Whose attempt an answer goes into, and how much of it: learners who try
// another's attempt, answer without a logon, log on without end, store
// without end, whose address changed, whose answer pauses past the gap or
// whose numbers hold blanks, and a server that restarts in between. Every
// acknowledged answer is read back whole from the answer file.
#include "ServerTesting.h"
#include "platform/core/WholeFile.h"
#include "platform/net/TcpSocket.h"
#include "shell/core/URLCoding.h"
#include "testsupport/core/FileSizeLimit.h"
#include "testsupport/core/RawLearner.h"
#include "testsupport/core/ServiceUntil.h"

#include <QByteArray>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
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

// The Publisher started again on the world's port, keeping its owners in
// the folder.
std::unique_ptr<QuestionServer> startedAgain(ServerWorld& world, const std::string& owners) {
  world.server.stopListening();
  auto again = std::make_unique<QuestionServer>(world.tests, world.log, world.timers,
                                                world.net.socketMaker());
  again->keepOwnersIn(owners);
  again->listener().setLocalPort(ServerWorld::kPort);
  EXPECT_EQ(0, again->startListening());
  return again;
}

// The text of the one framed reply a learner received.
std::string replyIn(const std::string& received) {
  return received.size() > 10 ? received.substr(10) : "(no reply)";
}

// A file's bytes; none when there is no file.
std::optional<std::string> bytesOf(const std::string& path) {
  if (!std::filesystem::exists(path))
    return std::nullopt;
  return readWholeFile(path);
}

void putBytes(const std::string& path, const std::optional<std::string>& bytes) {
  std::filesystem::remove(path);
  if (bytes)
    std::ofstream(path, std::ios::binary) << *bytes;
}

// The one file in a folder.
std::string onlyFileIn(const std::string& folder) {
  const auto first = std::filesystem::directory_iterator(folder);
  EXPECT_EQ(1, std::distance(first, std::filesystem::directory_iterator()));
  return std::filesystem::directory_iterator(folder)->path().string();
}

// The owners of a file's attempts, as a server started again finds them,
// whatever happened to the answer file meanwhile.
TEST(ServerAttempts, OwnersOutliveTheServerUntilTheAnswerFileIsReplacedOrEmptied) {
  using Change = std::function<void(ServerWorld&)>;
  const auto beginAgain = [](ServerWorld& world) {
    world.pass(1000); // a later logon, whatever its text
    ASSERT_EQ("00001", saveAnswerRequest(*world.tests.entry(2).test, 0, 0, kLogon, 0));
  };
  // The owners as an earlier version of the program kept them, which told
  // the answer file by where it lay on the disk and by its first record.
  const Change keptByTheEarlierVersion = [](ServerWorld& world) {
    BinaryFile answers = openAnswerFile(world.answerPath(), AnswerFileUse::Read);
    const std::int64_t length = answers.length();
    readAnswerFileHeader(answers);
    const std::string first = encodeAnswerRecord(*readAnswerRecord(answers));
    answers.close();
    std::ofstream(onlyFileIn(world.dir.file("owners")), std::ios::binary | std::ios::trunc)
        << "Quenza attempt owners 1\nanswers " << urlEncode(world.answerPath())
        << "\nfile 2049 7 0 0 " << length << " "
        << QByteArray::fromStdString(first).toHex().toStdString() << "\nslot 1 10.0.0.12\n";
  };
  const Change copiedOver = [](ServerWorld& world) {
    const std::string copy = world.dir.file("copy.ans");
    std::filesystem::copy_file(world.answerPath(), copy);
    std::filesystem::rename(copy, world.answerPath());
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
      // A backup restored, or a tool that syncs folders: another file on the
      // disk, the same content.
      {"copied and the copy renamed over it", copiedOver, true, true},
      {"kept by the earlier version of the program", keptByTheEarlierVersion, true, true},
      {"kept by the earlier version of the program, the file since replaced",
       [&](ServerWorld& world) {
         keptByTheEarlierVersion(world);
         std::filesystem::resize_file(world.answerPath(), 0);
         beginAgain(world);
       },
       true, false},
      {"copied and the copy renamed over it while served", copiedOver, false, true},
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
    if (c.restarts)
      again = startedAgain(world, owners);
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

// A crash while the owners of a pass are written leaves their file cut
// anywhere, the answer file still without their records. After any such cut
// a server started again gives no attempt to an address that did not log on
// to it, every learner whose logon was stored keeps its attempt, and the
// owner of the next logon is read back after another start.
TEST(ServerAttempts, AnOwnersFileCutAnywhereGivesNoAttemptToAnotherAddress) {
  ServerWorld world;
  const std::string owners = world.dir.file("owners");
  world.server.keepOwnersIn(owners);
  const std::vector<std::string> from{"10.0.0.1", "10.0.0.2", "10.0.0.3"};
  // The answer file before each learner's logon was stored, and where its
  // owner's line ends in the owners' file.
  std::vector<std::optional<std::string>> answersBefore;
  std::vector<std::size_t> ownerEnds;
  std::string path;
  for (const std::string& address : from) {
    answersBefore.push_back(bytesOf(world.answerPath()));
    MemoryNet::Client& learner = world.learner(address);
    learner.send(logon(kLogonId + address));
    world.settle();
    ASSERT_EQ(frame(slotReply(int(answersBefore.size()))), learner.received());
    path = onlyFileIn(owners);
    ownerEnds.push_back(std::filesystem::file_size(path));
  }
  answersBefore.push_back(bytesOf(world.answerPath()));
  const std::string written = readWholeFile(path);
  const std::string newcomer = "10.0.0.4";
  const auto answers = [&](const std::string& address, int slot, const std::string& text) {
    MemoryNet::Client& learner = world.learner(address);
    learner.send(answer(1, 10, text, slot));
    return &learner;
  };
  std::unique_ptr<QuestionServer> again;
  // `stored`: the records of the first so many logons are in the file; the
  // owners' file is cut anywhere from the end of the last of their owners to
  // the end of the next one's.
  for (std::size_t stored = 0; stored <= from.size(); ++stored) {
    const std::size_t first = stored == 0 ? 0 : ownerEnds[stored - 1];
    const std::size_t last = stored < from.size() ? ownerEnds[stored] : written.size();
    for (std::size_t cut = first; cut <= last; ++cut) {
      SCOPED_TRACE(std::to_string(stored) + " stored, the owners cut at " + std::to_string(cut));
      again.reset();
      putBytes(world.answerPath(), answersBefore[stored]);
      putBytes(path, written.substr(0, cut));
      again = startedAgain(world, owners);
      std::vector<MemoryNet::Client*> eves;
      for (int slot = 1; slot <= int(from.size()); ++slot)
        eves.push_back(answers("10.0.0.66", slot, "Eve's"));
      std::vector<MemoryNet::Client*> owning;
      for (std::size_t k = 0; k < stored; ++k)
        owning.push_back(answers(from[k], int(k + 1), from[k] + "'s"));
      MemoryNet::Client& next = world.learner(newcomer);
      next.send(logon(kLogonId + newcomer));
      world.settle();
      for (const MemoryNet::Client* eve : eves)
        EXPECT_FALSE(isSlotReply(replyIn(eve->received())));
      for (std::size_t k = 0; k < stored; ++k)
        EXPECT_EQ(frame(slotReply(int(k + 1))), owning[k]->received());
      const int slot = int(stored) + 1;
      ASSERT_EQ(frame(slotReply(slot)), next.received());
      // The newcomer's owner, kept after the cut, is read back.
      again.reset();
      again = startedAgain(world, owners);
      MemoryNet::Client* eve = answers("10.0.0.66", slot, "Eve's");
      MemoryNet::Client* theirs = answers(newcomer, slot, newcomer + "'s");
      world.settle();
      EXPECT_EQ(frame(kAttemptBegunElsewhere), eve->received());
      EXPECT_EQ(frame(slotReply(slot)), theirs->received());
      for (const std::string& record : world.records())
        EXPECT_EQ(std::string::npos, record.find("Eve's"));
    }
  }
}

// A class logging on at once has its owners kept in one write and sync, and
// each learner is told its slot only after it: when that write fails, none
// of them has a slot, and the answer file, the owners and what each address
// has begun are as they were. Logons waiting for the sync count among what
// their address has begun.
TEST(ServerAttempts, AClassLoggingOnAtOnceIsKeptInOneSync) {
  ServerWorld world;
  world.tests.entry(2).test->setMaxAnswers(40);
  ServerLimits limits;
  limits.attemptsPerMinute = 1;
  world.server.setLimits(limits);
  const std::string owners = world.dir.file("owners");
  world.server.keepOwnersIn(owners);
  world.learner("10.0.0.1").send(logon());
  world.settle();
  const std::string path = onlyFileIn(owners);
  const auto aClassLogsOn = [&](int learners, int first) {
    std::vector<MemoryNet::Client*> crowd;
    for (int k = 0; k < learners; ++k) {
      crowd.push_back(&world.learner("10.0.1." + std::to_string(first + k)));
      crowd.back()->send(logon(kLogonId + "Learner " + std::to_string(first + k)));
    }
    world.settle();
    std::vector<std::string> told;
    for (const MemoryNet::Client* learner : crowd)
      told.push_back(replyIn(learner->received()));
    return told;
  };
  std::uint64_t syncs = world.server.ownerSyncs();
  const std::vector<std::string> thirty = aClassLogsOn(30, 1);
  EXPECT_EQ(syncs + 1, world.server.ownerSyncs());
  for (int k = 0; k < 30; ++k)
    EXPECT_EQ(slotReply(k + 2), thirty[std::size_t(k)]);

  const std::optional<std::string> answersBefore = bytesOf(world.answerPath());
  const std::string ownersBefore = readWholeFile(path);
  syncs = world.server.ownerSyncs();
  std::vector<std::string> refused;
  {
    // No more fits in the owners' file.
    FileSizeLimit limit(std::int64_t(ownersBefore.size()));
    refused = aClassLogsOn(5, 31);
  }
  EXPECT_EQ(syncs, world.server.ownerSyncs());
  for (const std::string& told : refused)
    EXPECT_EQ(0u, told.rfind("Trouble saving answers (", 0)) << told;
  EXPECT_EQ(answersBefore, bytesOf(world.answerPath()));
  EXPECT_EQ(ownersBefore, readWholeFile(path));
  EXPECT_TRUE(world.recording.hasPrefix("Unable to keep the owners of 5 attempts in " + path));
  const std::vector<std::string> again = aClassLogsOn(5, 31);
  for (int k = 0; k < 5; ++k)
    EXPECT_EQ(slotReply(k + 32), again[std::size_t(k)]);

  MemoryNet::Client& first = world.learner("10.0.2.1");
  MemoryNet::Client& second = world.learner("10.0.2.1");
  first.send(logon(kLogonId + "First"));
  second.send(logon(kLogonId + "Second"));
  world.settle();
  EXPECT_EQ(frame("00037"), first.received());
  EXPECT_EQ(frame(kTooManyAttempts), second.received());
}

// Three learners behind one address; their answer file is emptied, while the
// Publisher is stopped or while it serves. A newcomer behind that address
// takes a slot none of them held, and none of their answers goes into anyone
// else's attempt.
TEST(ServerAttempts, BehindOneAddressAnEmptiedAnswerFileTakesNoOldLearnersAnswer) {
  for (const bool restarts : {true, false}) {
    SCOPED_TRACE(restarts ? "emptied while stopped" : "emptied while served");
    ServerWorld world;
    const std::string owners = world.dir.file("owners");
    world.server.keepOwnersIn(owners);
    const std::string school = "10.0.0.5";
    const auto says = [&](const std::string& from, const std::string& request) {
      MemoryNet::Client& learner = world.learner(from);
      learner.send(request);
      world.settle();
      return replyIn(learner.received());
    };
    for (int k = 1; k <= 3; ++k)
      ASSERT_EQ(slotReply(k), says(school, logon(kLogonId + "Old " + std::to_string(k))));
    std::unique_ptr<QuestionServer> again;
    if (restarts)
      world.server.stopListening();
    std::filesystem::resize_file(world.answerPath(), 0);
    if (restarts)
      again = startedAgain(world, owners);
    EXPECT_EQ("00004", says(school, logon(kLogonId + "New")));
    EXPECT_EQ(kAnswerFileEmptiedReply, says(school, answer(1, 10, "Old 1's", 1)));
    EXPECT_EQ("00001", says("10.0.0.6", logon(kBoLogon)));
    EXPECT_EQ(kAttemptBegunElsewhere, says(school, answer(1, 10, "Old 1's", 1)));
    EXPECT_EQ(kAnswerFileEmptiedReply, says(school, answer(1, 10, "Old 2's", 2)));
    EXPECT_EQ("00004", says(school, answer(1, 10, "New's", 4)));
    EXPECT_TRUE(world.recording.has("Refusing an answer from 10.0.0.5 to attempt 1, which it "
                                    "began in an answer file since emptied or replaced"));
    EXPECT_EQ((std::vector<std::string>{"4/0/0/" + kLogonId + "New", "1/0/0/" + kBoLogon,
                                        "4/1/10/New's"}),
              world.records());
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
