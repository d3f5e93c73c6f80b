#pragma once

// A question server on the loopback network with the program's own sockets,
// serving one published test whose answer file lies in a folder of its own.
// The test's thread runs the server's events while learners and other peers
// act on threads of their own, each from a loopback address of its choosing.

#include "model/core/AnswerFile.h"
#include "model/core/AnswerFileAccess.h"
#include "model/core/BinaryFile.h"
#include "platform/core/Role.h"
#include "platform/net/TcpSocket.h"
#include "server/core/ActiveTests.h"
#include "server/core/QuestionServer.h"
#include "server/core/TestTransferBytes.h"
#include "shell/core/Startup.h"
#include "testsupport/common/RoleScope.h"
#include "testsupport/core/StartupScope.h"
#include "testsupport/model/AnswerFolder.h"
#include "testsupport/model/MultipleChoiceTest.h"

#include <QCoreApplication>
#include <QTimer>

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace qz::test {

// Tests are framed as the program frames them while the block runs.
class FramedTransfers {
public:
  FramedTransfers() : previous_(setTestTransferBuilder(framedTestTransfer)) {}
  ~FramedTransfers() { setTestTransferBuilder(previous_); }
  FramedTransfers(const FramedTransfers&) = delete;
  FramedTransfers& operator=(const FramedTransfers&) = delete;

private:
  TestTransferBuilder previous_;
};

class LoopbackServing {
public:
  LoopbackServing(QuestionSetRef served, const ServerLimits& limits, const StartupValues& values)
      : startupScope(values) {
    timers.runWithEventLoop();
    server.setLimits(limits);
    served->setFileName(dir.file("served.qis"));
    tests.add(served, served->fileName());
    server.startListening();
  }
  ~LoopbackServing() { server.stopListening(); }
  LoopbackServing(const LoopbackServing&) = delete;
  LoopbackServing& operator=(const LoopbackServing&) = delete;

  std::uint16_t port() { return std::uint16_t(server.listener().localPort()); }
  const std::string& code() const { return tests.entry(1).code; }
  // What a GET FILE of the test gets.
  const std::string& transfer() const { return *tests.entry(1).transfer.bytes; }
  std::string answerPath() const { return dir.file("served.ans"); }

  // Runs `work` on a thread of its own while this thread runs the server's
  // events; `between` runs here between events (it may look at the server).
  // Returns once the work has ended.
  void serveWhile(const std::function<void()>& work, const std::function<void()>& between = {}) {
    std::atomic<bool> done{false};
    std::thread worker([&] {
      work();
      done = true;
    });
    QTimer wake;
    wake.start(10);
    while (!done) {
      QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 20);
      if (between)
        between();
    }
    worker.join();
  }

  // Every record of the answer file.
  std::vector<AnswerRecord> records() const {
    BinaryFile file = openAnswerFile(answerPath(), AnswerFileUse::Read);
    return readAnswerFile(file).records;
  }

  RoleScope role{Role::Publish};
  StartupScope startupScope;
  FramedTransfers framed;
  AnswerFolder dir;
  ActiveTests tests;
  ServerLog log;
  ServerTimers timers;
  QuestionServer server{tests, log, timers, [] { return std::make_unique<TcpSocket>(); }};
};

} // namespace qz::test
