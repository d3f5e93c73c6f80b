// Opening a large answer file for analysis: 32,767 attempts of 200 questions
// (a logon and 200 answers each, saved interleaved as a class saves them,
// about 113 MB), each measurement beside a plain read of the same file into
// a new buffer (open, one read, close). Measured:
// - the Publisher's own open, as a teacher waits for it: from Return on the
//   file in the main window's Answers list to the window laid out and
//   painted (offscreen) with the answer panel filled, the attempt grid shown
//   and the learner list filled (goal: at most 3x);
// - the core of it: the file's records read into an answer set, made and
//   freed (goal: at most 3x, next at most 2x), and open to statistics (read,
//   analysis, grid model, learner list; at most 3x);
// - the time learners are locked out (1.5x), re-sorting the attempt grid by
//   name and by percentage (0.25x each), compiling the report of every
//   column sorted by name (1x);
// - its CSV export beside a plain write of the same bytes, made as durable
//   as the export makes them: a new file, written, flushed to the disk,
//   renamed over the old (1.5x);
// - the peak memory of the Publisher with the file open, over the file's
//   size (at most 3x), measured once before everything else;
// - for comparison (no goal), the open and the core read beside the plain
//   read into memory backed by huge pages, as the project's own read of a
//   large file is.
//
// bench_analysis [--folder=DIR] [--attempts=N] [--runs=N] [benchmark flags]:
// the file goes into a folder of its own in DIR (see bench/BenchFolder.h).
// The attempts are 4,096 unless given (about 14 MB; 16,384 make about 57 MB);
// the goals are for 32,767. Each measurement runs N times (5 unless given);
// the ratios are of the medians.

#include "model/core/AnswerFile.h"
#include "platform/core/Cp1252.h"
#include "publisher/core/analysis/AnswerAnalysis.h"
#include "publisher/core/analysis/AnswerReading.h"
#include "publisher/core/analysis/AttemptGrid.h"
#include "publisher/core/analysis/ReportExport.h"
#include "publisher/core/analysis/ReportGrid.h"
#include "publisher/ui/analysis/AttemptGridModel.h"
#include "publisher/ui/analysis/PAFrame.h"
#include "shell/core/Locations.h"

#include "bench/BenchFolder.h"
#include "bench/PublisherWindow.h"
#include "bench/RatioReporter.h"

#include <QApplication>
#include <QStackedWidget>
#include <QTableView>
#include <QTest>

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr int kQuestions = 200;
int gAttempts = 4096;
std::string gFolder;
std::string gPath;
constexpr const char* kFileName = "bench-analysis.ans";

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

// What a plain program does to have the file in memory: learn its size,
// take a buffer of that size (not filled first) and read the file into it.
// The file opened for reading and its size learnt; -1 when it did not open.
int openWithSize(std::size_t& size) {
  const int fd = ::open(gPath.c_str(), O_RDONLY | O_CLOEXEC);
  struct stat st {};
  if (fd >= 0 && ::fstat(fd, &st) != 0) {
    ::close(fd);
    return -1;
  }
  size = std::size_t(st.st_size);
  return fd;
}

// Reads `size` bytes into `bytes` with plain reads, then closes the file;
// false when the file came short.
bool readAllAndClose(int fd, char* bytes, std::size_t size) {
  std::size_t done = 0;
  while (done < size) {
    const ssize_t n = ::read(fd, bytes + done, size - done);
    if (n <= 0)
      break;
    done += std::size_t(n);
  }
  ::close(fd);
  return done == size;
}

void plainRead(benchmark::State& state) {
  for (auto _ : state) {
    std::size_t size = 0;
    const int fd = openWithSize(size);
    if (fd < 0) {
      state.SkipWithError("the file did not open");
      break;
    }
    const auto bytes = std::make_unique_for_overwrite<char[]>(size);
    if (!readAllAndClose(fd, bytes.get(), size)) {
      state.SkipWithError("the file was not read");
      break;
    }
    benchmark::DoNotOptimize(bytes.get());
  }
}

// The same plain read into memory the program asks the system to back with
// huge pages, as the Publisher's own read of a file of 32 MB or more does:
// for comparison, since a machine slow at page faults flatters the
// project's read beside the plain one.
void plainReadHugePages(benchmark::State& state) {
  for (auto _ : state) {
    std::size_t size = 0;
    const int fd = openWithSize(size);
    if (fd < 0) {
      state.SkipWithError("the file did not open");
      break;
    }
    void* block = ::mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (block == MAP_FAILED) {
      ::close(fd);
      state.SkipWithError("no memory for the file");
      break;
    }
    ::madvise(block, size, MADV_HUGEPAGE);
    char* const bytes = static_cast<char*>(block);
    const bool read = readAllAndClose(fd, bytes, size);
    benchmark::DoNotOptimize(bytes);
    ::munmap(block, size);
    if (!read) {
      state.SkipWithError("the file was not read");
      break;
    }
  }
}

void timeLocked(benchmark::State& state) {
  for (auto _ : state) {
    const qz::FileBytes bytes = qz::readAnswerFileBytes(gPath);
    benchmark::DoNotOptimize(bytes.data());
  }
}

void coreRead(benchmark::State& state) {
  for (auto _ : state) {
    auto set = std::make_unique<qz::AnswerSet>();
    if (!qz::readAnswerFile(gPath, *set).ok()) {
      state.SkipWithError("the answer file was not read");
      break;
    }
    benchmark::DoNotOptimize(set.get());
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
    auto opened = std::make_unique<Opened>();
    if (!openToStatistics(*opened)) {
      state.SkipWithError("the answer file was not read");
      break;
    }
    benchmark::DoNotOptimize(opened->statistics.sortedTotals.data());
  }
}

// The Publisher's main window with the benchmark's folder as its one
// Location, on its Answers tab, the answer file chosen in the list and the
// list holding the focus: Return opens it.
struct ReadyWindow {
  std::unique_ptr<qz::BasePFrm> window;
  QTableView* list = nullptr;
};

std::optional<ReadyWindow> windowBeforeReturn() {
  ReadyWindow ready;
  ready.window = qz::bench::PublisherSetting::openWindow();
  qz::locations().assign({gFolder + "/"});
  ready.window->refreshFileLists();
  ready.window->showPage(qz::PublisherPage::Answers);
  ready.list = ready.window->fileList(qz::PublisherPage::Answers);
  const QAbstractItemModel& files = *ready.list->model();
  for (int row = 0; row < files.rowCount(); ++row) {
    if (qz::fromQt(files.index(row, 0).data().toString()) == kFileName) {
      ready.window->activateWindow();
      ready.list->setFocus();
      ready.list->setCurrentIndex(files.index(row, 0));
      qz::bench::settle();
      return ready;
    }
  }
  return std::nullopt;
}

// Return on the chosen file, and the window settled after it: true when the
// answer panel shows the file.
bool openWithReturn(ReadyWindow& ready) {
  QTest::keyClick(ready.list, Qt::Key_Return);
  qz::bench::settle();
  return ready.window->panels()->currentWidget() == ready.window->answerFrame() &&
         ready.window->documents().answerSet.path == gPath;
}

void publisherOpen(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    std::optional<ReadyWindow> ready = windowBeforeReturn();
    if (!ready) {
      state.SkipWithError("the answer file is not in the Answers list");
      break;
    }
    state.ResumeTiming();
    const bool shown = openWithReturn(*ready);
    state.PauseTiming();
    ready.reset();
    qz::bench::settle();
    state.ResumeTiming();
    if (!shown) {
      state.SkipWithError("the answer panel does not show the file");
      break;
    }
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

// The compiled report of the file, made once for the export benchmarks.
const qz::ReportGrid* compiledReport() {
  static std::unique_ptr<Opened> opened;
  static std::unique_ptr<qz::ReportGrid> grid;
  if (!grid) {
    opened = std::make_unique<Opened>();
    if (!openToStatistics(*opened))
      return nullptr;
    grid = std::make_unique<qz::ReportGrid>(
        qz::compileReport(opened->set, opened->grid.order(), everyColumnByName()));
  }
  return grid.get();
}

std::string exportPath() { return gFolder + "/bench-analysis.csv"; }

void reportCsvExport(benchmark::State& state) {
  const qz::ReportGrid* grid = compiledReport();
  if (!grid) {
    state.SkipWithError("the answer file was not read");
    return;
  }
  for (auto _ : state) {
    const qz::Outcome written =
        qz::writeReportExport(exportPath(), *grid, qz::ReportDestination::Csv);
    if (!written.ok()) {
      state.SkipWithError("the export was not written");
      break;
    }
  }
  std::filesystem::remove(exportPath());
}

// The export's bytes written plainly, as durably as the export writes
// them: a new file beside the old, every byte written, flushed to the disk,
// closed and renamed over the old one.
bool plainDurableWrite(const std::string& path, const std::string& bytes) {
  const std::string temp = path + ".new";
  const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (fd < 0)
    return false;
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n <= 0)
      break;
    done += std::size_t(n);
  }
  const bool flushed = done == bytes.size() && ::fsync(fd) == 0;
  return ::close(fd) == 0 && flushed && ::rename(temp.c_str(), path.c_str()) == 0;
}

void plainCsvWrite(benchmark::State& state) {
  const qz::ReportGrid* grid = compiledReport();
  if (!grid) {
    state.SkipWithError("the answer file was not read");
    return;
  }
  const std::string bytes = qz::reportExportBytes(*grid, qz::ReportDestination::Csv);
  const std::string path = exportPath() + ".plain";
  for (auto _ : state) {
    if (!plainDurableWrite(path, bytes)) {
      state.SkipWithError("the plain write failed");
      break;
    }
  }
  std::filesystem::remove(path);
}

void reportCsvBytesOnly(benchmark::State& state) {
  const qz::ReportGrid* grid = compiledReport();
  if (!grid) {
    state.SkipWithError("the answer file was not read");
    return;
  }
  for (auto _ : state) {
    std::string bytes = qz::reportExportBytes(*grid, qz::ReportDestination::Csv);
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

// Once, before the runs leave memory behind: the Publisher's window ready
// for Return, its peak mark cleared, then the file opened. Prints the
// program's peak and what the open added to it, each over the file's size.
bool reportPeakMemory() {
  std::optional<ReadyWindow> ready = windowBeforeReturn();
  if (!ready)
    return false;
  // Writing 5 to clear_refs restarts the peak at what the program holds now.
  std::ofstream("/proc/self/clear_refs") << "5";
  const long before = statusKb("VmRSS:");
  if (!openWithReturn(*ready))
    return false;
  const long peak = statusKb("VmHWM:");
  if (before < 0 || peak < 0)
    return false;
  const double fileKb = double(std::filesystem::file_size(gPath)) / 1024.0;
  std::printf("peak memory: %.1f MB for a file of %.1f MB\n", double(peak) * 1024.0 / 1e6,
              fileKb * 1024.0 / 1e6);
  qz::bench::printGoalRatio("peak memory of the Publisher with the file open/file size",
                            double(peak) / fileKb, 3.0);
  qz::bench::printGoalRatio("memory the open added at its peak/file size",
                            double(peak - before) / fileKb, std::nullopt);
  return true;
}

} // namespace

int main(int argc, char** argv) {
  qz::bench::useOffscreenPlatform();
  QApplication app(argc, argv);
  const int runs = qz::bench::initialize(argc, argv, "bench_analysis");
  if (runs == 0)
    return 2;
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
  // A folder of its own: the window's Answers list shows only this file.
  gFolder = *folder + "/bench-analysis";
  std::filesystem::remove_all(gFolder);
  std::filesystem::create_directories(gFolder);
  gPath = gFolder + "/" + kFileName;
  writeAnswerFile(gPath);
  std::printf("%d attempts x %d questions: %.1f MB\n", gAttempts, kQuestions,
              double(std::filesystem::file_size(gPath)) / 1e6);

  int status = 0;
  {
    qz::bench::PublisherSetting setting(*folder);
    if (!reportPeakMemory()) {
      std::fprintf(stderr, "bench_analysis: the Publisher did not open the file\n");
      status = 1;
    }
    using Body = void (*)(benchmark::State&);
    const std::pair<const char*, Body> measured[] = {{"plainRead", plainRead},
                                                     {"plainReadHugePages", plainReadHugePages},
                                                     {"publisherOpen", publisherOpen},
                                                     {"coreRead", coreRead},
                                                     {"openToStatistics", openToStatistics},
                                                     {"timeLocked", timeLocked},
                                                     {"resortByName", resortByName},
                                                     {"resortByPercent", resortByPercent},
                                                     {"reportCompile", reportCompile},
                                                     {"reportCsvExport", reportCsvExport},
                                                     {"plainCsvWrite", plainCsvWrite},
                                                     {"reportCsvBytesOnly", reportCsvBytesOnly}};
    for (const auto& [name, body] : measured)
      benchmark::RegisterBenchmark(name, body)->Unit(benchmark::kMillisecond);
    qz::bench::RatioReporter reporter(runs);
    reporter.runRounds();
    reporter.printHeading();
    reporter.printRatio("publisherOpen", "plainRead",
                        "the Publisher's open, Return to the window ready/plain read", 3.0);
    reporter.printRatio("coreRead", "plainRead", "core read of the records/plain read", 3.0, 2.0);
    reporter.printRatio("openToStatistics", "plainRead", "open to statistics/plain read", 3.0);
    reporter.printRatio("publisherOpen", "plainReadHugePages",
                        "the Publisher's open/plain read into huge pages", std::nullopt);
    reporter.printRatio("coreRead", "plainReadHugePages",
                        "core read of the records/plain read into huge pages", std::nullopt);
    reporter.printRatio("timeLocked", "plainRead", "time locked/plain read", 1.5);
    reporter.printRatio("resortByName", "plainRead", "re-sort by name/plain read", 0.25);
    reporter.printRatio("resortByPercent", "plainRead", "re-sort by %/plain read", 0.25);
    reporter.printRatio("reportCompile", "plainRead",
                        "report compile (every column, by name)/plain read", 1.0);
    reporter.printRatio("reportCsvExport", "plainCsvWrite",
                        "its CSV export/plain durable write of the same bytes", 1.5);
    for (const std::string& text : setting.boxes.unexpected) {
      std::fprintf(stderr, "bench_analysis: a box came: %s\n", text.c_str());
      status = 1;
    }
  }
  std::filesystem::remove_all(gFolder);
  benchmark::Shutdown();
  return status;
}
