// Opening a large answer file for analysis: 32,767 attempts of 200 questions
// (a logon and 200 answers each, saved interleaved as a class saves them,
// about 110 MB) beside a plain read of the same file into a new buffer.
// Measured: the time learners are locked out, open to statistics (read,
// analysis, grid model, learner list), re-sorting the attempt grid by name
// and by percentage, compiling the report of every column sorted by name and
// its CSV export, and the peak memory an open adds, against the file's size.
//
// bench_analysis [--folder=DIR] [--attempts=N] [benchmark flags]: the file
// goes into DIR (see bench/BenchFolder.h). N is 4,096 unless given; the
// stated goals are for --attempts=32767.

#include "model/core/AnswerFile.h"
#include "publisher/core/AnswerAnalysis.h"
#include "publisher/core/AnswerReading.h"
#include "publisher/core/AttemptGrid.h"
#include "publisher/core/ReportExport.h"
#include "publisher/core/ReportGrid.h"
#include "publisher/ui/AttemptGridModel.h"

#include "bench/BenchFolder.h"

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace {

// Shows the runs as usual and keeps each benchmark's median over its
// repetitions: a machine busy with other work slows single runs of the open
// far more than it slows a plain read.
class MedianRatioReporter final : public benchmark::ConsoleReporter {
public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median")
        medians_[run.run_name.function_name] = run.GetAdjustedRealTime();
    }
    ConsoleReporter::ReportRuns(runs);
  }
  void printRatio(const std::string& measured, const std::string& baseline,
                  const std::string& label, double goal) const {
    const auto m = medians_.find(measured);
    const auto b = medians_.find(baseline);
    if (m == medians_.end() || b == medians_.end() || b->second <= 0)
      return;
    std::printf("%s: %.2fx (goal: at most %.2fx)\n", label.c_str(), m->second / b->second, goal);
  }

private:
  std::map<std::string, double> medians_;
};

constexpr int kQuestions = 200;
int gAttempts = 4096;
std::string gPath;

std::string str(const std::string& text) {
  std::string bytes(4, '\0');
  const auto n = std::uint32_t(text.size());
  for (int i = 0; i < 4; ++i)
    bytes[std::size_t(i)] = char((n >> (8 * i)) & 0xFF);
  return bytes + text;
}

// The file as a class saves it: every learner logs on, then answers question
// after question, all learners at once.
void writeAnswerFile(const std::string& path) {
  std::string list;
  for (int q = 0; q < kQuestions; ++q)
    list += "5>";
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << std::string(32, 'C') << std::string(32, 'M') << std::string(32, 'P')
      << str("Benchmark+test") << str(list) << str(std::string(std::size_t(gAttempts), 'A'));
  static const char* const names[] = {"Ann Lee", "bo Diaz", "Cy Ng", "dee Park", "Ed Moss"};
  std::string chunk;
  for (int q = 0; q <= kQuestions; ++q) {
    for (int a = 1; a <= gAttempts; ++a) {
      qz::AnswerRecord r;
      r.attempt = std::int16_t(a);
      r.question = std::int16_t(q);
      r.date = 46095.0 + double(a) / 100000.0 + double(q) / 1000.0;
      if (q == 0) {
        r.text = std::string(32, 'L') + names[a % 5] + " " + std::to_string(a);
      } else {
        r.mark = std::int16_t((a * 7 + q * 3) % 6);
        r.text = std::to_string(r.mark);
      }
      chunk += qz::encodeAnswerRecord(r);
    }
    out << chunk;
    chunk.clear();
  }
}

void plainRead(benchmark::State& state) {
  for (auto _ : state) {
    const int fd = ::open(gPath.c_str(), O_RDONLY);
    const auto size = std::size_t(std::filesystem::file_size(gPath));
    std::string bytes;
    bytes.resize(size);
    std::size_t done = 0;
    while (done < size) {
      const ssize_t n = ::pread(fd, bytes.data() + done, size - done, off_t(done));
      if (n <= 0)
        break;
      done += std::size_t(n);
    }
    ::close(fd);
    benchmark::DoNotOptimize(bytes.data());
  }
}

void timeLocked(benchmark::State& state) {
  for (auto _ : state) {
    std::string bytes = qz::readAnswerFileBytes(gPath);
    benchmark::DoNotOptimize(bytes.data());
  }
}

struct Opened {
  qz::AnswerSet set;
  qz::AnswerStatistics statistics;
  qz::AttemptGridModel grid;
  std::vector<std::string> learners;
};

bool openToStatistics(Opened& opened) {
  if (!qz::readAnswerFile(gPath, opened.set).ok())
    return false;
  opened.statistics = qz::analyseAnswers(opened.set);
  opened.grid.setAnswers(&opened.set);
  opened.grid.setOrder(qz::attemptOrder(opened.set, std::nullopt, true));
  opened.learners = qz::learnerListEntries(opened.set, false);
  return true;
}

void openToStatistics(benchmark::State& state) {
  for (auto _ : state) {
    Opened opened;
    if (!openToStatistics(opened)) {
      state.SkipWithError("the answer file was not read");
      break;
    }
    benchmark::DoNotOptimize(opened.statistics.sortedTotals.data());
  }
}

void resort(benchmark::State& state, int column) {
  Opened opened;
  if (!openToStatistics(opened)) {
    state.SkipWithError("the answer file was not read");
    return;
  }
  bool down = true;
  for (auto _ : state) {
    opened.grid.setOrder(qz::attemptOrder(opened.set, column, down));
    down = !down;
  }
}
void resortByName(benchmark::State& state) { resort(state, qz::ColName); }
void resortByPercent(benchmark::State& state) { resort(state, qz::ColPercent); }

// The report of every column, sorted by name, as the report window compiles it.
qz::ReportOptions everyColumnByName() {
  qz::ReportOptions options;
  options.setIncluded(qz::IncludeQuestions, true);
  options.chooseSort(qz::ReportSort::ByName);
  return options;
}

void reportCompile(benchmark::State& state) {
  Opened opened;
  if (!openToStatistics(opened)) {
    state.SkipWithError("the answer file was not read");
    return;
  }
  const qz::ReportOptions options = everyColumnByName();
  for (auto _ : state) {
    qz::ReportGrid grid = qz::compileReport(opened.set, opened.grid.order(), options);
    benchmark::DoNotOptimize(grid.order().data());
  }
}

void reportCsvExport(benchmark::State& state) {
  Opened opened;
  if (!openToStatistics(opened)) {
    state.SkipWithError("the answer file was not read");
    return;
  }
  const qz::ReportGrid grid =
      qz::compileReport(opened.set, opened.grid.order(), everyColumnByName());
  const std::string path = gPath + ".csv";
  for (auto _ : state) {
    const qz::Outcome written =
        qz::writeReportExport(path, qz::reportExportBytes(grid, qz::ReportDestination::Csv));
    if (!written.ok()) {
      state.SkipWithError("the export was not written");
      break;
    }
  }
  std::filesystem::remove(path);
}

void reportCsvBytesOnly(benchmark::State& state) {
  Opened opened;
  if (!openToStatistics(opened)) {
    state.SkipWithError("the answer file was not read");
    return;
  }
  const qz::ReportGrid grid =
      qz::compileReport(opened.set, opened.grid.order(), everyColumnByName());
  for (auto _ : state) {
    std::string bytes = qz::reportExportBytes(grid, qz::ReportDestination::Csv);
    benchmark::DoNotOptimize(bytes.data());
  }
}

long statusKb(const char* field) {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind(field, 0) == 0)
      return std::strtol(line.c_str() + std::strlen(field), nullptr, 10);
  }
  return -1;
}

// In a fresh child, so that the runs above leave no high-water mark: the
// memory the open adds at its peak, over the file's size.
void reportPeakMemory() {
  int pipeFds[2];
  if (::pipe(pipeFds) != 0)
    return;
  const pid_t child = ::fork();
  if (child == 0) {
    ::close(pipeFds[0]);
    const long before = statusKb("VmRSS:");
    Opened opened;
    const bool ok = openToStatistics(opened);
    const long peak = statusKb("VmHWM:");
    const long added = ok ? peak - before : -1;
    if (::write(pipeFds[1], &added, sizeof added) != sizeof added)
      ::_exit(1);
    ::_exit(0);
  }
  ::close(pipeFds[1]);
  long added = -1;
  const bool got = ::read(pipeFds[0], &added, sizeof added) == sizeof added;
  ::close(pipeFds[0]);
  ::waitpid(child, nullptr, 0);
  if (!got || added < 0)
    return;
  const double fileKb = double(std::filesystem::file_size(gPath)) / 1024.0;
  std::printf("peak memory of an open over the file size: %.2fx (goal: at most 3.0x)\n",
              double(added) / fileKb);
}

} // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  // Our own --attempts=N; the rest goes to the folder's reader.
  std::vector<char*> rest{argv[0]};
  constexpr std::string_view kAttemptsFlag = "--attempts=";
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg.substr(0, kAttemptsFlag.size()) == kAttemptsFlag) {
      gAttempts = std::atoi(argv[i] + kAttemptsFlag.size());
      if (gAttempts < 1 || gAttempts > 32767) {
        std::fprintf(stderr, "bench_analysis: --attempts takes 1 to 32767\n");
        return 1;
      }
    } else {
      rest.push_back(argv[i]);
    }
  }
  const auto folder = qz::bench::benchFolder(int(rest.size()), rest.data(), "bench_analysis",
                                             "answer files belong outside them.");
  if (!folder)
    return 1;
  gPath = *folder + "/bench-analysis.ans";
  writeAnswerFile(gPath);
  std::printf("%d attempts x %d questions: %.1f MB\n", gAttempts, kQuestions,
              double(std::filesystem::file_size(gPath)) / 1e6);

  using Body = void (*)(benchmark::State&);
  const std::pair<const char*, Body> runs[] = {{"plainRead", plainRead},
                                               {"timeLocked", timeLocked},
                                               {"openToStatistics", openToStatistics},
                                               {"resortByName", resortByName},
                                               {"resortByPercent", resortByPercent},
                                               {"reportCompile", reportCompile},
                                               {"reportCsvExport", reportCsvExport},
                                               {"reportCsvBytesOnly", reportCsvBytesOnly}};
  for (const auto& [name, body] : runs) {
    benchmark::RegisterBenchmark(name, body)
        ->Unit(benchmark::kMillisecond)
        ->Repetitions(5)
        ->ReportAggregatesOnly(true);
  }
  MedianRatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.printRatio("timeLocked", "plainRead", "time locked over a plain read", 1.5);
  reporter.printRatio("openToStatistics", "plainRead", "open to statistics over a plain read", 3.0);
  reporter.printRatio("resortByName", "plainRead", "re-sort by name over a plain read", 0.25);
  reporter.printRatio("resortByPercent", "plainRead", "re-sort by % over a plain read", 0.25);
  reporter.printRatio("reportCompile", "plainRead",
                      "report compile (every column, by name) over a plain read", 1.0);
  reporter.printRatio("reportCsvExport", "plainRead", "its CSV export over a plain read", 2.0);
  reportPeakMemory();
  std::filesystem::remove(gPath);
  benchmark::Shutdown();
  return 0;
}
