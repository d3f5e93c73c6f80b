// A class at once, on the loopback network: every learner on its own
// 127.0.0.N lists the tests, fetches one, logs on and sends twenty answers,
// while some drop in the middle of a request or a transfer, some stop
// reading, and another program holds the answer file past the server's
// tries. Afterwards every acknowledged answer is in the file once, nothing
// of a learner who left before the server acted is, and a list request
// never waited long.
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
#include "testsupport/common/RoleScope.h"
#include "testsupport/core/RawLearner.h"
#include "testsupport/model/AnswerFolder.h"
#include "testsupport/model/MultipleChoiceTest.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <map>
#include <optional>
#include <thread>

namespace qz {
namespace {

using namespace test;
using Ms = std::chrono::milliseconds;

constexpr int kLearners = 200;
constexpr int kAnswers = 20;

enum class Fault { None, DropsMidRequest, DropsMidTransfer, StopsReading };

Fault faultOf(int i) {
  switch (i % 10) {
  case 3:
    return Fault::DropsMidRequest;
  case 5:
    return Fault::DropsMidTransfer;
  case 7:
    return Fault::StopsReading;
  default:
    return Fault::None;
  }
}

std::string logonText(int i) {
  std::string id = "QZ001ANSWERER14032609270000" + std::to_string(10000 + i);
  return id.substr(0, 32) + "Learner " + std::to_string(i);
}

std::string padded(int n) {
  std::string text = std::to_string(n);
  return std::string(5 - text.size(), ' ') + text;
}

std::string put(const std::string& code, int slot, int question, const std::string& text) {
  return "PUT ANSWER " + code + padded(slot) + padded(question) + padded(0) + "120000" + text;
}

struct LearnerResult {
  bool listed = false;
  bool fetched = false;
  int slot = 0;
  std::vector<std::string> acknowledged;
  std::vector<std::string> refused; // replies that were not an acknowledgement
};

TEST(ServerLoad, AClassAtOnceWithFaults) {
  RoleScope role{Role::Publish};
  resetStartup();
  startup().netRetries = 2;
  startup().netBackoff = 0;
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
  server.setLimits(limits);
  tests.add(served, served->fileName());
  const std::string code = tests.entry(1).code;
  const std::string transfer = *tests.entry(1).transfer.bytes;
  ASSERT_EQ(0, server.startListening());
  const auto port = std::uint16_t(server.listener().localPort());

  std::vector<LearnerResult> results(kLearners);
  std::atomic<int> finished{0};
  std::atomic<bool> stop{false};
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
      RawLearner answering(from, port);
      for (int tries = 0; tries < 20 && result.slot == 0; ++tries) {
        answering.send(put(code, 0, 0, logonText(i)));
        const auto reply = answering.readFrame();
        if (reply && isSlotReply(*reply))
          result.slot = std::stoi(*reply);
        else
          std::this_thread::sleep_for(Ms(100));
      }
      for (int a = 1; a <= kAnswers && result.slot != 0; ++a) {
        const std::string text = "L" + std::to_string(i) + "A" + std::to_string(a);
        if (fault == Fault::DropsMidRequest && a == kAnswers / 2) {
          const std::string request = put(code, result.slot, 1 + a % 3, text);
          answering.send(request.substr(0, request.size() / 2));
          answering.close();
          break;
        }
        answering.send(put(code, result.slot, 1 + a % 3, text));
        const auto reply = answering.readFrame();
        if (reply && isSlotReply(*reply))
          result.acknowledged.push_back(text);
        else
          result.refused.push_back(reply.value_or("(no reply)"));
      }
      finished++;
    });
  }

  // A list request now and then, from one more address: never held up.
  std::atomic<std::int64_t> worstProbeMs{0};
  std::atomic<int> probes{0};
  std::atomic<bool> proberDone{false};
  std::thread prober([&] {
    while (finished < kLearners) {
      const auto began = std::chrono::steady_clock::now();
      RawLearner probe("127.0.1.1", port);
      if (probe.send("GET TESTS") && probe.readFrame() == "00001") {
        const auto took = std::chrono::duration_cast<Ms>(std::chrono::steady_clock::now() - began);
        worstProbeMs = std::max<std::int64_t>(worstProbeMs, took.count());
        probes++;
      } else {
        worstProbeMs = 1'000'000;
      }
      std::this_thread::sleep_for(Ms(100));
    }
    proberDone = true;
  });

  QTimer wake;
  wake.start(20);
  QElapsedTimer elapsed;
  elapsed.start();
  std::optional<BinaryFile> held;
  bool heldOnce = false;
  while (finished + (stop ? 0 : kLearners / 10) < kLearners && elapsed.elapsed() < 60000) {
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    // Another program holds the answer file past the server's tries.
    if (!heldOnce && elapsed.elapsed() > 600 && std::filesystem::exists(answers)) {
      held = openAnswerFile(answers, AnswerFileUse::Update);
      heldOnce = true;
    }
    if (held && elapsed.elapsed() > 2400)
      held.reset();
    // Those that stopped reading let go once everyone else is through.
    if (!stop && finished >= kLearners - kLearners / 10)
      stop = true;
  }
  stop = true;
  while ((finished < kLearners || !proberDone) && elapsed.elapsed() < 70000)
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
  for (std::thread& t : learners)
    t.join();
  prober.join();
  held.reset();
  server.stopListening();
  setTestTransferBuilder(previous);

  BinaryFile file = openAnswerFile(answers, AnswerFileUse::Read);
  const AnswerFileContent content = readAnswerFile(file);
  std::map<std::string, int> inFile;
  std::map<int, int> logons;
  for (const AnswerRecord& record : content.records) {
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
    // What a learner sent before leaving mid-request is nowhere.
    if (faultOf(i) == Fault::DropsMidRequest) {
      EXPECT_EQ(0, inFile["L" + std::to_string(i) + "A" + std::to_string(kAnswers / 2)]);
    }
  }
  // Every record is an acknowledged answer or a logon: nothing else got in.
  int logonRecords = 0;
  for (const auto& [slot, n] : logons)
    logonRecords += n;
  EXPECT_EQ(std::size_t(acknowledged + logonRecords), content.records.size());
  EXPECT_TRUE(heldOnce);
  EXPECT_GT(probes.load(), 5);
  EXPECT_LT(worstProbeMs.load(), 1000);
  std::printf("%d answers acknowledged, %d refused while the file was held; %d probes, worst "
              "%lld ms\n",
              acknowledged, refused, probes.load(), static_cast<long long>(worstProbeMs.load()));
}

} // namespace
} // namespace qz
