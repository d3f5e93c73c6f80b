// A class at once, on the loopback network: every learner on its own
// 127.0.0.N lists the tests, fetches one, logs on and sends twenty answers,
// while some drop in the middle of a request or a transfer, some stop
// reading, some pause 300 ms inside their answers, some close as soon as an
// answer is sent, some try to write into a classmate's attempt, one address
// floods the server with idle connections, a peer drips a request a byte at
// a time, and another program holds the answer file past the server's
// tries. Afterwards every acknowledged answer is in the file once and whole,
// nothing of a learner who left before the server acted is, nothing a thief
// sent is, and list requests were answered while the file was held.

#include "ServerTesting.h"

#include "model/core/AnswerFile.h"
#include "model/core/AnswerFileAccess.h"
#include "model/core/BinaryFile.h"
#include "net/core/ServerProtocol.h"
#include "platform/core/Role.h"
#include "platform/net/TcpSocket.h"
#include "server/core/ActiveTests.h"
#include "server/core/QuestionServer.h"
#include "server/core/TestTransferBytes.h"
#include "shell/core/Startup.h"
#include "testsupport/common/OpenFiles.h"
#include "testsupport/common/RoleScope.h"
#include "testsupport/core/RawLearner.h"
#include "testsupport/core/StartupScope.h"
#include "testsupport/model/AnswerFolder.h"
#include "testsupport/model/MultipleChoiceTest.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <thread>

namespace qz {
namespace {

using namespace test;
using Ms = std::chrono::milliseconds;

constexpr int kLearners = 200;
constexpr int kAnswers = 20;

enum class Fault {
  None,
  DropsMidRequest,
  DropsMidTransfer,
  StopsReading,
  PausesInsideAnswers,
  ClosesOnceAnAnswerIsSent,
  TriesAClassmatesAttempt,
};

Fault faultOf(int i) {
  switch (i % 10) {
  case 1:
    return Fault::PausesInsideAnswers;
  case 2:
    return Fault::TriesAClassmatesAttempt;
  case 3:
    return Fault::DropsMidRequest;
  case 5:
    return Fault::DropsMidTransfer;
  case 7:
    return Fault::StopsReading;
  case 9:
    return Fault::ClosesOnceAnAnswerIsSent;
  default:
    return Fault::None;
  }
}

// Answers sent with a pause: every third one, split at a point that moves.
bool pausedAnswer(int a) { return a % 3 == 1; }

std::string logonText(int i) {
  std::string id = "QZ001ANSWERER14032609270000" + std::to_string(10000 + i);
  return id.substr(0, 32) + "Learner " + std::to_string(i);
}

std::string padded(int n) {
  std::string text = std::to_string(n);
  return std::string(5 - text.size(), ' ') + text;
}

struct LearnerResult {
  bool listed = false;
  bool fetched = false;
  int slot = 0;
  std::vector<std::string> acknowledged;
  std::vector<std::string> refused; // replies that were not an acknowledgement
  std::vector<std::string> thefts;  // replies to what was not the learner's to send
};

std::string invalidRequest() { return kInvalidAnswerRequest; }

TEST(ServerLoad, AClassAtOnceWithFaults) {
  raiseOpenFileLimit(8192);
  RoleScope role{Role::Publish};
  StartupValues values;
  values.netRetries = 2;
  values.netBackoff = 0;
  StartupScope startupScope(values);
  const TestTransferBuilder previous = setTestTransferBuilder(framedTestTransfer);
  AnswerFolder dir;
  auto served = makeTest(threeScreenTest());
  served->setJUIDCreated("QZ001CREATED 1403260926000011111");
  served->setJUIDModified(std::string(32, '\0'));
  served->setJUIDPublished("QZ001PUBLISHD1403260931000067890");
  served->setMaxAnswers(1000);
  served->setFileName(dir.file("load.qis"));
  const std::string answers = dir.file("load.ans");

  ActiveTests tests;
  ServerLog log;
  ServerTimers timers;
  timers.runWithEventLoop();
  QuestionServer server(tests, log, timers, [] { return std::make_unique<TcpSocket>(); });
  ServerLimits limits;
  limits.idleMs = 2000;
  limits.fixedPartMs = 3000;
  server.setLimits(limits);
  tests.add(served, served->fileName());
  const std::string code = tests.entry(1).code;
  const std::string transfer = *tests.entry(1).transfer.bytes;
  ASSERT_EQ(0, server.startListening());
  const auto port = std::uint16_t(server.listener().localPort());

  std::vector<LearnerResult> results(kLearners);
  std::atomic<int> finished{0};
  std::atomic<bool> stop{false};
  // While another program holds the answer file: the saves it made wait out
  // their tries, and list requests still answered.
  std::atomic<bool> fileHeld{false};
  std::atomic<int> refusedWhileHeld{0};
  std::atomic<int> probesWhileHeld{0};
  std::vector<std::thread> learners;
  for (int i = 0; i < kLearners; ++i) {
    learners.emplace_back([&, i] {
      LearnerResult& result = results[std::size_t(i)];
      const std::string from = "127.0.0." + std::to_string(2 + i);
      const Fault fault = faultOf(i);
      {
        RawLearner list(from, port);
        result.listed = list.send("GET TESTS") && list.readFrame() == "00001";
        std::this_thread::sleep_for(Ms(5));
        const auto info = list.send("GET INFO 1") ? list.readFrame() : std::nullopt;
        result.listed = result.listed && info && info->substr(0, 96) == code;
      }
      {
        RawLearner fetch(from, port);
        fetch.send("GET FILE " + code);
        if (fault == Fault::DropsMidTransfer) {
          fetch.readBytes(20);
          finished++;
          return;
        }
        if (fault == Fault::StopsReading) {
          while (!stop)
            std::this_thread::sleep_for(Ms(20));
          finished++;
          return;
        }
        result.fetched = fetch.readBytes(transfer.size()) == transfer;
      }
      // One request a connection, as the learner's program sends them.
      std::unique_ptr<RawLearner> answering;
      for (int tries = 0; tries < 20 && result.slot == 0; ++tries) {
        answering = std::make_unique<RawLearner>(from, port);
        answering->send(putAnswerAt(code, 0, 0, logonText(i)));
        const auto reply = answering->readFrame();
        if (reply && isSlotReply(*reply))
          result.slot = std::stoi(*reply);
        else
          std::this_thread::sleep_for(Ms(100));
      }
      for (int a = 1; a <= kAnswers && result.slot != 0; ++a) {
        const std::string text = "L" + std::to_string(i) + "A" + std::to_string(a);
        const std::string request = putAnswerAt(code, result.slot, 1 + a % 3, text);
        answering = std::make_unique<RawLearner>(from, port);
        if (fault == Fault::DropsMidRequest && a == kAnswers / 2) {
          answering->send(request.substr(0, request.size() / 2));
          answering->close();
          break;
        }
        if (fault == Fault::ClosesOnceAnAnswerIsSent && a == kAnswers / 2) {
          answering->send(request);
          answering->close();
          break;
        }
        if (fault == Fault::PausesInsideAnswers && pausedAnswer(a)) {
          const std::size_t at = 1 + std::size_t(a * 37 + i) % (request.size() - 1);
          answering->send(request.substr(0, at));
          std::this_thread::sleep_for(Ms(300));
          answering->send(request.substr(at));
        } else {
          answering->send(request);
        }
        auto reply = answering->readFrame();
        // Not acknowledged: the learner's program sends it again, whole.
        for (int again = 0;
             again < 3 && fault == Fault::PausesInsideAnswers && !(reply && isSlotReply(*reply));
             ++again) {
          answering = std::make_unique<RawLearner>(from, port);
          answering->send(request);
          reply = answering->readFrame();
        }
        if (reply && isSlotReply(*reply)) {
          result.acknowledged.push_back(text);
        } else {
          result.refused.push_back(reply.value_or("(no reply)"));
          refusedWhileHeld += fileHeld ? 1 : 0;
        }
      }
      if (fault == Fault::TriesAClassmatesAttempt && result.slot != 0) {
        // Another learner's attempt, and a second logon into its own.
        const int other = result.slot == 1 ? 2 : 1;
        for (const std::string& request :
             {putAnswerAt(code, other, 1, "THEFT" + std::to_string(i)),
              "PUT ANSWER " + code + padded(result.slot) + "0x001" + padded(0) + "120000" +
                  logonText(i).substr(0, 32) + "THIEF" + std::to_string(i)}) {
          RawLearner thief(from, port);
          thief.send(request);
          result.thefts.push_back(thief.readFrame().value_or("(no reply)"));
        }
      }
      finished++;
    });
  }

  // A list request now and then, from one more address: never held up.
  std::atomic<std::int64_t> worstProbeMs{0};
  std::atomic<int> probes{0};
  std::atomic<int> probesUnanswered{0};
  std::atomic<bool> proberDone{false};
  std::thread prober([&] {
    while (finished < kLearners) {
      const auto began = std::chrono::steady_clock::now();
      RawLearner probe("127.0.1.1", port);
      const bool asked = probe.send("GET TESTS");
      const bool sentWhileHeld = fileHeld;
      if (asked && probe.readFrame() == "00001") {
        const auto took = std::chrono::duration_cast<Ms>(std::chrono::steady_clock::now() - began);
        worstProbeMs = std::max<std::int64_t>(worstProbeMs, took.count());
        probes++;
        probesWhileHeld += sentWhileHeld && fileHeld ? 1 : 0;
      } else {
        probesUnanswered++;
      }
      std::this_thread::sleep_for(Ms(100));
    }
    proberDone = true;
  });

  // One address opens far more connections than it may hold, idle, and
  // opens them again as they are closed.
  constexpr int kFlood = 1100;
  std::atomic<bool> floodDone{false};
  std::thread flood([&] {
    std::vector<std::unique_ptr<RawLearner>> idle;
    for (int k = 0; k < kFlood; ++k)
      idle.push_back(std::make_unique<RawLearner>("127.0.2.1", port));
    while (finished < kLearners) {
      std::this_thread::sleep_for(Ms(500));
      for (auto& connection : idle)
        if (connection->closedYet())
          connection = std::make_unique<RawLearner>("127.0.2.1", port);
    }
    floodDone = true;
  });

  // A peer drips a request's fixed part a byte at a time.
  std::atomic<bool> dripperClosed{false};
  std::atomic<std::int64_t> drippedMs{0};
  std::atomic<bool> dripperDone{false};
  std::thread dripper([&] {
    RawLearner drip("127.0.3.7", port);
    const std::string request = "PUT ANSWER " + code;
    const auto began = std::chrono::steady_clock::now();
    for (const char c : request) {
      drip.send(std::string(1, c));
      std::this_thread::sleep_for(Ms(250));
      if (drip.closedYet()) {
        dripperClosed = true;
        break;
      }
    }
    drippedMs = std::chrono::duration_cast<Ms>(std::chrono::steady_clock::now() - began).count();
    dripperDone = true;
  });

  QTimer wake;
  wake.start(20);
  QElapsedTimer elapsed;
  elapsed.start();
  std::optional<BinaryFile> held;
  bool heldOnce = false;
  while (finished + (stop ? 0 : kLearners / 10) < kLearners && elapsed.elapsed() < 60000) {
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    // Another program holds the answer file past the server's tries: from
    // when learners answer until saves have waited out their tries and list
    // requests were answered meanwhile.
    if (!heldOnce && std::filesystem::exists(answers)) {
      held = openAnswerFile(answers, AnswerFileUse::Update);
      heldOnce = true;
      fileHeld = true;
    }
    if (held && ((refusedWhileHeld > 0 && probesWhileHeld >= 2) || finished == kLearners)) {
      fileHeld = false;
      held.reset();
    }
    // Those that stopped reading let go once everyone else is through.
    if (!stop && finished >= kLearners - kLearners / 10)
      stop = true;
  }
  stop = true;
  while ((finished < kLearners || !proberDone || !floodDone || !dripperDone) &&
         elapsed.elapsed() < 70000)
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
  for (std::thread& t : learners)
    t.join();
  prober.join();
  flood.join();
  dripper.join();
  fileHeld = false;
  held.reset();
  server.stopListening();
  setTestTransferBuilder(previous);

  BinaryFile file = openAnswerFile(answers, AnswerFileUse::Read);
  const AnswerFileContent content = readAnswerFile(file);
  std::map<std::string, int> inFile;
  std::map<int, int> logons;
  // An answer that paused past the request gap, on a machine busy enough to
  // stretch the learner's pause, is stored as far as the pause and then
  // whole as the next record of its attempt and question: the cut one
  // counts for nothing.
  int cutThenWhole = 0;
  for (std::size_t k = 0; k < content.records.size(); ++k) {
    const AnswerRecord& record = content.records[k];
    const auto wholeLater = [&](const AnswerRecord& later) {
      return later.attempt == record.attempt && later.question == record.question;
    };
    const auto next = std::find_if(content.records.begin() + std::ptrdiff_t(k) + 1,
                                   content.records.end(), wholeLater);
    if (record.question != 0 && next != content.records.end() &&
        next->text.size() > record.text.size() && next->text.rfind(record.text, 0) == 0) {
      ++cutThenWhole;
      continue;
    }
    ++inFile[record.text];
    if (record.question == 0)
      ++logons[record.attempt];
  }
  int acknowledged = 0;
  int refused = 0;
  for (int i = 0; i < kLearners; ++i) {
    const LearnerResult& result = results[std::size_t(i)];
    SCOPED_TRACE("learner " + std::to_string(i));
    EXPECT_TRUE(result.listed);
    if (faultOf(i) == Fault::DropsMidTransfer || faultOf(i) == Fault::StopsReading)
      continue;
    EXPECT_TRUE(result.fetched);
    ASSERT_NE(0, result.slot);
    EXPECT_EQ(1, logons[result.slot]) << "slot " << result.slot;
    EXPECT_EQ(1, inFile[logonText(i)]);
    for (const std::string& text : result.acknowledged)
      EXPECT_EQ(1, inFile[text]) << text;
    for (const std::string& reply : result.refused)
      EXPECT_EQ(0u, reply.rfind("Answer file unavailable (", 0)) << reply;
    acknowledged += int(result.acknowledged.size());
    refused += int(result.refused.size());
    // What a learner sent before leaving mid-request, or with its answer
    // whole but before the server took it as whole, is nowhere.
    if (faultOf(i) == Fault::DropsMidRequest || faultOf(i) == Fault::ClosesOnceAnAnswerIsSent) {
      EXPECT_EQ(0, inFile["L" + std::to_string(i) + "A" + std::to_string(kAnswers / 2)]);
    }
    // Nothing a learner sent into another's attempt, or as a second logon.
    if (faultOf(i) == Fault::TriesAClassmatesAttempt) {
      EXPECT_EQ((std::vector<std::string>{kAttemptBegunElsewhere, invalidRequest()}),
                result.thefts);
      EXPECT_EQ(0, inFile["THEFT" + std::to_string(i)]);
      EXPECT_EQ(0, inFile[logonText(i).substr(0, 32) + "THIEF" + std::to_string(i)]);
    }
  }
  // Every record is an acknowledged answer or a logon: nothing else got in.
  int logonRecords = 0;
  for (const auto& [slot, n] : logons)
    logonRecords += n;
  EXPECT_EQ(std::size_t(acknowledged + logonRecords + cutThenWhole), content.records.size());
  EXPECT_TRUE(heldOnce);
  // A server held up by the file would answer no list request while it is held.
  EXPECT_GT(refusedWhileHeld.load(), 0);
  EXPECT_GE(probesWhileHeld.load(), 2);
  EXPECT_GT(probes.load(), 5);
  EXPECT_EQ(0, probesUnanswered.load());
  // The dripper is cut off by its deadline, counted from its first byte
  // (the time it takes is the fake clock's tests' to check).
  EXPECT_TRUE(dripperClosed.load());
  std::printf("%d answers acknowledged, %d refused while the file was held, %d stored cut and "
              "then whole; %d probes (%d while held), worst %lld ms; the dripper was cut off "
              "after %lld ms\n",
              acknowledged, refused, cutThenWhole, probes.load(), probesWhileHeld.load(),
              static_cast<long long>(worstProbeMs.load()),
              static_cast<long long>(drippedMs.load()));
}

} // namespace
} // namespace qz
