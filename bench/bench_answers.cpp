// Appending 100,000 answer records through an answer store into a local answer
// file, beside the same system calls done plainly on a file of the same
// layout: open, lock the whole file, learn its length, read its header and
// check the test's identity, stamp the local time into the record, append
// it, close (which unlocks), as every save into a shared answer file must
// (goal: the save at most 1.5x). For comparison: the bare open, lock,
// append and close, and a file held open that is only locked, appended to
// and unlocked.
//
// bench_answers [--folder=DIR] [--runs=N] [benchmark flags]: the files go
// into DIR, which must lie outside every temporary folder (a save there asks
// for another place); by default beside the program, else the home folder,
// else /var/tmp. Each measurement runs N times (5 unless given); the ratios
// are of the medians.

#include "model/core/AnswerFile.h"
#include "model/core/AnswerFileSave.h"
#include "model/core/AnswerPath.h"
#include "model/core/AnswerStore.h"
#include "model/core/QuestionSet.h"
#include "platform/core/Clock.h"
#include "platform/core/Role.h"
#include "testsupport/common/RoleScope.h"

#include "bench/BenchFolder.h"
#include "bench/RatioReporter.h"

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr int kRecords = 100000;
const std::string kAnswer = "2";

std::string gBase;

std::string freshFolder(const std::string& name) {
  const auto folder = std::filesystem::path(gBase) / ("bench-answers-" + name);
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  return folder.string();
}

// The message of a failed save: why the answer was not stored.
std::string why(const qz::StepOutcome& outcome) {
  return outcome.problems.empty() ? std::string("no reason given")
                                  : outcome.problems.front().box.text;
}

void saveAnswerLocal(benchmark::State& state) {
  qz::test::RoleScope receiver{qz::Role::Receiver};
  const std::string folder = freshFolder("save");
  qz::QuestionSet test;
  test.setHName("Benchmark test");
  test.setFileName(folder + "/bench.qis");
  // Nobody is asked: a save that cannot store says why instead.
  qz::AnswerFileTransport file(test, qz::unattendedAnswerQuestions());
  qz::AnswerStore attempt(test, file);
  if (const qz::StepOutcome logon = attempt.save(0, 0, std::string(32, 'L') + "Learner"); !logon) {
    // The loop below does not run once the benchmark is skipped.
    state.SkipWithError(("the logon was not saved: " + why(logon)).c_str());
  }
  std::int16_t question = 0;
  for (auto _ : state) {
    question = std::int16_t(question % 50 + 1);
    if (const qz::StepOutcome saved = attempt.save(question, 5, kAnswer); !saved) {
      state.SkipWithError(("an answer was not saved: " + why(saved)).c_str());
      break;
    }
  }
  state.SetItemsProcessed(state.iterations());
  std::error_code ec;
  const auto size = std::filesystem::file_size(folder + "/bench.ans", ec);
  state.counters["file_MB"] = ec ? 0.0 : double(size) / (1024.0 * 1024.0);
  std::filesystem::remove_all(folder);
}

std::string recordBytes() {
  return qz::encodeAnswerRecord(qz::AnswerRecord{1, 1, 5, 46095.39, kAnswer});
}

void rawOpenLockAppendClose(benchmark::State& state) {
  const std::string folder = freshFolder("raw");
  const std::string path = folder + "/plain.dat";
  const std::string bytes = recordBytes();
  for (auto _ : state) {
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_APPEND | O_CLOEXEC, 0666);
    if (fd < 0 || ::flock(fd, LOCK_EX | LOCK_NB) != 0 ||
        ::write(fd, bytes.data(), bytes.size()) != ssize_t(bytes.size())) {
      state.SkipWithError("a raw cycle failed");
      break;
    }
    ::close(fd);
  }
  state.SetItemsProcessed(state.iterations());
  std::filesystem::remove_all(folder);
}

void rawLockAppendUnlock(benchmark::State& state) {
  const std::string folder = freshFolder("held");
  const std::string path = folder + "/plain.dat";
  const std::string bytes = recordBytes();
  const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_APPEND | O_CLOEXEC, 0666);
  for (auto _ : state) {
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0 ||
        ::write(fd, bytes.data(), bytes.size()) != ssize_t(bytes.size()) ||
        ::flock(fd, LOCK_UN) != 0) {
      state.SkipWithError("a raw cycle failed");
      break;
    }
  }
  ::close(fd);
  state.SetItemsProcessed(state.iterations());
  std::filesystem::remove_all(folder);
}

// Today's date and time as an answer record holds it: days since 30
// December 1899, local time, the time of day as the fraction.
double localDateNumber() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  ::localtime_r(&now, &local);
  return double(now + local.tm_gmtoff) / 86400.0 + 25569.0;
}

// The save's system calls done plainly: the header is read as a buffered
// reader reads it (one block from the start) and its identity compared, the
// time goes into the record's date, the record is written at the end.
void plainSaveCycle(benchmark::State& state) {
  const std::string folder = freshFolder("plain");
  const std::string path = folder + "/plain.ans";
  constexpr std::size_t kIdentity = 96; // the three 32-byte identifiers
  const std::string identity(kIdentity, 'C');
  std::string bytes = recordBytes();
  constexpr std::size_t kDateAt = 6; // after attempt, question and mark
  {
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    const std::string header = identity + std::string(100, 'h');
    if (fd < 0 || ::write(fd, header.data(), header.size()) != ssize_t(header.size()))
      state.SkipWithError("no header");
    if (fd >= 0)
      ::close(fd);
  }
  char block[4096];
  for (auto _ : state) {
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    struct stat st {};
    if (fd < 0 || ::flock(fd, LOCK_EX | LOCK_NB) != 0 || ::fstat(fd, &st) != 0 ||
        ::pread(fd, block, sizeof block, 0) < ssize_t(kIdentity) ||
        std::memcmp(block, identity.data(), kIdentity) != 0) {
      state.SkipWithError("a plain save failed");
      break;
    }
    const double date = localDateNumber();
    std::memcpy(bytes.data() + kDateAt, &date, sizeof date);
    if (::pwrite(fd, bytes.data(), bytes.size(), st.st_size) != ssize_t(bytes.size())) {
      state.SkipWithError("a plain save failed");
      break;
    }
    ::close(fd);
  }
  state.SetItemsProcessed(state.iterations());
  std::filesystem::remove_all(folder);
}

} // namespace

BENCHMARK(saveAnswerLocal)->Iterations(kRecords)->Unit(benchmark::kMicrosecond);
BENCHMARK(rawOpenLockAppendClose)->Iterations(kRecords)->Unit(benchmark::kMicrosecond);
BENCHMARK(plainSaveCycle)->Iterations(kRecords)->Unit(benchmark::kMicrosecond);
BENCHMARK(rawLockAppendUnlock)->Iterations(kRecords)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv) {
  const int runs = qz::bench::initialize(argc, argv, "bench_answers");
  if (runs == 0)
    return 2;
  const std::optional<std::string> folder =
      qz::bench::benchFolder(argc, argv, "bench_answers", "answers saved there would be refused.");
  if (!folder)
    return 2;
  gBase = *folder;
  qz::bench::RatioReporter reporter(runs);
  reporter.runRounds();
  reporter.printHeading();
  const std::string save = "saveAnswerLocal/iterations:100000";
  reporter.printRatio(save, "plainSaveCycle/iterations:100000",
                      "SaveAnswer/the same system calls done plainly", 1.5);
  reporter.printRatio(save, "rawOpenLockAppendClose/iterations:100000",
                      "SaveAnswer/bare open-lock-append-close", std::nullopt);
  reporter.printRatio(save, "rawLockAppendUnlock/iterations:100000",
                      "SaveAnswer/bare lock-append-unlock on an open file", std::nullopt);
  benchmark::Shutdown();
  return 0;
}
