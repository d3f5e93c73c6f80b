#pragma once

// What the question server's tests share: two served tests with known codes
// (the second part of each code is NULs), a log that keeps every line, and a
// server on an in-memory network driven by a fake clock.

#include "model/core/AnswerFile.h"
#include "model/core/AnswerFileAccess.h"
#include "model/core/BinaryFile.h"
#include "net/core/MessageFrame.h"
#include "net/core/ServerProtocol.h"
#include "platform/core/Role.h"
#include "server/core/ActiveTests.h"
#include "server/core/QuestionServer.h"
#include "server/core/RequestAssembly.h"
#include "server/core/ServerLog.h"
#include "server/core/ServerTimers.h"
#include "testsupport/common/RoleScope.h"
#include "testsupport/core/FakeClock.h"
#include "testsupport/core/MemoryNet.h"
#include "testsupport/core/StartupScope.h"
#include "testsupport/model/AnswerFolder.h"
#include "testsupport/model/StandInScreen.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace qz::test {

inline const std::string kModifiedNuls(32, '\0');
inline const std::string kFirstCreated = "QZ001CREATED 1403260926000011111";
inline const std::string kSecondCreated = "QZ001CREATED 1403260926000022222";
inline const std::string kPublishedId = "QZ001PUBLISHD1403260931000067890";
inline const std::string kFirstCode = kFirstCreated + kModifiedNuls + kPublishedId;
inline const std::string kSecondCode = kSecondCreated + kModifiedNuls + kPublishedId;
inline const std::string kLogonId = "QZ001ANSWERER1403260927000011111";
inline const char* kSecondName = "Fractions <b>&\"";

// Three screens: best 10 (worst -5), one that takes no answer, best 5.
inline QuestionSetRef servedTest(const std::string& created, const std::string& name,
                                 const std::string& path) {
  auto test = std::make_shared<QuestionSet>();
  test->setJUIDCreated(created);
  test->setJUIDModified(kModifiedNuls);
  test->setJUIDPublished(kPublishedId);
  test->setHName(name);
  test->setMaxAnswers(6);
  test->addNode(markedScreen(10, -5, true));
  test->addNode(markedScreen(0, 0, false));
  test->addNode(markedScreen(5, 0, true));
  test->setFileName(path);
  return test;
}

// What a GET FILE gets in these tests: stands in for the socket form.
inline std::string transferOf(const QuestionSet& test) {
  return messageFrame(test.branding()) + messageFrame(test.jUIDs()) + messageFrame(test.hName());
}

inline std::string putAnswer(const std::string& code, const std::string& slot,
                             const std::string& question, const std::string& mark,
                             const std::string& text) {
  return "PUT ANSWER " + code + slot + question + mark + "120000" + text;
}

// An answer request as the learner's program makes it, stamped at one
// fixed moment.
inline std::string putAnswerAt(const std::string& code, int slot, int question,
                               const std::string& text, int mark = 0) {
  return *putAnswerRequest(code, slot, question, mark, LocalTime{2026, 3, 14, 12, 0, 0, 0}, text);
}

// Another program holds the answer file for a while.
class HeldAnswerFile {
public:
  explicit HeldAnswerFile(const std::string& path)
      : file_(openAnswerFile(path, AnswerFileUse::Update)) {}
  void release() { file_.reset(); }

private:
  std::optional<BinaryFile> file_;
};

struct LogLine {
  ServerLogLevel level;
  std::string text;
};

class RecordingLog final : public ServerLogSink {
public:
  void tcpTextSay(std::string_view text, ServerLogLevel level) override {
    lines.push_back({level, std::string(text)});
  }
  void tcpGridSay(int row, int column, std::string_view text) override {
    cells.push_back({row, column, std::string(text)});
  }
  void tcpGridRows(int n) override { rows = std::max(rows, n); }
  bool has(const std::string& text) const {
    for (const LogLine& line : lines)
      if (line.text == text)
        return true;
    return false;
  }
  bool hasPrefix(const std::string& prefix) const {
    for (const LogLine& line : lines)
      if (line.text.compare(0, prefix.size(), prefix) == 0)
        return true;
    return false;
  }
  struct Cell {
    int row;
    int column;
    std::string text;
  };
  std::vector<LogLine> lines;
  std::vector<Cell> cells;
  int rows = 0;
};

// A served world: the first test ended, the second live, at port 1013.
class ServerWorld {
public:
  static constexpr int kPort = 1013;

  ServerWorld() {
    previousBuilder_ = setTestTransferBuilder([](const QuestionSet& test) {
      return TestTransfer{std::make_shared<const std::string>(transferOf(test)), {}};
    });
    log.setSink(&recording);
    tests.add(servedTest(kFirstCreated, "Decimals", dir.file("first.qis")), dir.file("first.qis"));
    tests.add(servedTest(kSecondCreated, kSecondName, dir.file("second.qis")),
              dir.file("second.qis"));
    tests.endTest(kFirstCode);
    server.listener().setLocalPort(kPort);
    server.startListening();
  }
  ~ServerWorld() { setTestTransferBuilder(previousBuilder_); }

  // Lets time pass in steps, running the timers due at each.
  void pass(std::int64_t ms) {
    timers.runDue();
    while (ms > 0) {
      const std::int64_t step = std::min<std::int64_t>(ms, 10);
      clock.advance(step);
      timers.runDue();
      ms -= step;
    }
  }
  // The request gap the server waits before a request whose end is not fixed.
  std::int64_t gap() const { return server.limits().requestGapMs; }
  // Lets the gap pass, and a little more: a request sent before is answered.
  void settle() { pass(gap() + 10); }
  MemoryNet::Client& learner(const std::string& from = "127.0.0.7") {
    return net.connect(from, kPort);
  }
  std::string answerPath() const { return dir.file("second.ans"); }
  // (attempt, question, mark, text) of every record of an answer file.
  struct Records {
    std::string path;
    std::vector<std::string> operator()() const {
      std::vector<std::string> seen;
      if (!std::filesystem::exists(path) || std::filesystem::file_size(path) == 0)
        return seen;
      BinaryFile file = openAnswerFile(path, AnswerFileUse::Read);
      for (const AnswerRecord& r : readAnswerFile(file).records)
        seen.push_back(std::to_string(r.attempt) + "/" + std::to_string(r.question) + "/" +
                       std::to_string(r.mark) + "/" + r.text);
      return seen;
    }
  };
  // The records of the second test's file.
  std::vector<std::string> records() const { return Records{answerPath()}(); }

  StartupScope startupScope{StartupValues{}};
  RoleScope role{Role::Publish};
  FakeClock clock;
  AnswerFolder dir;
  MemoryNet net;
  ServerTimers timers;
  ActiveTests tests;
  RecordingLog recording;
  ServerLog log;
  QuestionServer server{tests, log, timers, net.socketMaker()};

private:
  TestTransferBuilder previousBuilder_;
};

} // namespace qz::test
