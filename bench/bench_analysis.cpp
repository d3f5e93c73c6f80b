// Opening a large answer file for analysis: a class of learners each
// answering every question (a logon and one answer per question and attempt,
// saved interleaved as a class saves them), at one of four sizes
// (--megabytes=N):
//   14 MB: 4,096 attempts of 200 questions (the default);
//   57 MB: 16,384 attempts of 200 questions;
//  113 MB: 32,767 attempts of 200 questions;
//  226 MB: 32,767 attempts of 400 questions; a file holds at most 32,767
//          attempts, so the largest size doubles the questions instead: twice
//          the records, as a longer test taken by the same class saves them.
//
// The references run in the same process and the same rounds as the
// project's work, in memory taken and touched once before the rounds and
// reused by every run, so that they measure reading and walking, not this
// machine's slow provisioning of fresh pages:
// - the plain read: open, one read of the whole file, close;
// - the read-and-walk floor: the plain read, then one walk of every record
//   into a compact array of 16 bytes per question and attempt, cleared
//   first (mark, date and where the text lies in the file's bytes), the
//   later record of a pair replacing the earlier, as a lean reader in plain
//   C++ does it;
// - the window's fixed cost: the Publisher's open of a file of the same
//   header without records, measured as the open is.
//
// Measured, each goal held at every size:
// - the core read: the file's records read into an answer set, made and
//   freed (at most 1.5x the floor);
// - the Publisher's own open, as a teacher waits for it: from Return on the
//   file in the main window's Answers list to the window laid out and
//   painted (offscreen) with the answer panel filled, the attempt grid shown
//   and the learner list filled (at most twice the floor plus the fixed
//   cost: the ratio is over that sum, goal 1x);
// - open to statistics (read, analysis, grid model, learner list), over
//   twice the floor plus its own fixed cost with the file without records
//   (1x);
// - the learner list shown for the first time, by a click on the Per
//   Student tab once the file is open, beside the same with the file
//   without records, whose learners have no names (1.5x): the list
//   measures no name;
// - the time learners are locked out, beside the plain read into fresh
//   memory it keeps, taken as a plain program takes a block that large
//   (1.5x); re-sorting the attempt grid by name and by percentage (0.25x
//   the plain read each), compiling the report of every column sorted by
//   name (1x the plain read);
// - its CSV export beside a plain write of the same bytes, made as durable
//   as the export makes them: a new file, written, flushed to the disk,
//   renamed over the old (1.5x);
// - the peak memory of the Publisher with the file open, measured once
//   before everything else: what the open added to the window ready for it,
//   over the file's size (at most 2x). The program's peak over the file is
//   printed beside it with no goal: the program holds some tens of
//   megabytes of its own before any file is opened, which alone is more
//   than twice a 14 MB file.
//
// bench_analysis [--folder=DIR] [--megabytes=N] [--runs=N] [benchmark
// flags]: the files go into a folder of their own in DIR (see
// bench/BenchFolder.h). One size a run; each measurement runs N times (5
// unless given); the ratios are of the medians.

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
#include <QComboBox>
#include <QStackedWidget>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTest>

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace {

// The benchmark's class: how many attempts and questions make each size.
struct ClassSize {
  int megabytes;
  int attempts;
  int questions;
};
constexpr ClassSize kSizes[] = {
    {14, 4096, 200}, {57, 16384, 200}, {113, 32767, 200}, {226, 32767, 400}};
ClassSize gSize = kSizes[0];
std::string gFolder;
// The file of the class's answers, and one of the same header without any.
std::string gPath;
std::string gEmptyPath;

std::string str(const std::string& text) {
  std::string bytes(4, '\0');
  const auto n = std::uint32_t(text.size());
  for (int i = 0; i < 4; ++i)
    bytes[std::size_t(i)] = char((n >> (8 * i)) & 0xFF);
  return bytes + text;
}

// The file as a class saves it: every learner logs on, then answers question
// after question, all learners at once. Without records, only the header
// the first save writes, with every slot taken.
void writeAnswerFile(const std::string& path, bool withRecords) {
  std::string list;
  for (int q = 0; q < gSize.questions; ++q)
    list += "5>";
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << std::string(32, 'C') << std::string(32, 'M') << std::string(32, 'P')
      << str("Benchmark+test") << str(list) << str(std::string(std::size_t(gSize.attempts), 'A'));
  if (!withRecords)
    return;
  static const char* const names[] = {"Ann Lee", "bo Diaz", "Cy Ng", "dee Park", "Ed Moss"};
  std::string chunk;
  for (int q = 0; q <= gSize.questions; ++q) {
    for (int a = 1; a <= gSize.attempts; ++a) {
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

// One record as the floor keeps it, in 16 bytes; its text stays in the
// file's bytes. A cell whose textAt is 0 holds no record: every text lies
// after the file's header.
struct FloorRecord {
  double date;
  std::uint32_t textAt;
  std::uint16_t textLength;
  std::int16_t mark;
};
static_assert(sizeof(FloorRecord) == 16 && std::is_trivial_v<FloorRecord>);
static_assert(std::endian::native == std::endian::little,
              "the floor takes the file's numbers as they lie");

// The memory the references work in: taken and touched once before the
// rounds, and reused by every run.
struct TouchedMemory {
  std::vector<char> bytes;          // the file's bytes
  std::vector<FloorRecord> records; // question after question (0: the logon), attempt after attempt
};
TouchedMemory gTouched;

void touchMemory() {
  gTouched.bytes.assign(std::filesystem::file_size(gPath), '\0');
  gTouched.records.assign(std::size_t(gSize.questions + 1) * std::size_t(gSize.attempts),
                          FloorRecord{});
}

// The plain read: the whole file into `size` bytes at `bytes`; false when
// it did not open or its size is not `size`.
bool plainReadInto(char* bytes, std::size_t size) {
  const int fd = ::open(gPath.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0)
    return false;
  struct stat st {};
  std::size_t done = 0;
  if (::fstat(fd, &st) == 0 && std::size_t(st.st_size) == size) {
    while (done < size) {
      const ssize_t n = ::read(fd, bytes + done, size - done);
      if (n <= 0)
        break;
      done += std::size_t(n);
    }
  }
  ::close(fd);
  return done == size;
}

bool plainReadIntoTouched() { return plainReadInto(gTouched.bytes.data(), gTouched.bytes.size()); }

template <typename T> T fileNumber(const char* at) {
  T value;
  std::memcpy(&value, at, sizeof value);
  return value;
}

// The walk over the bytes gTouched holds: the header's counts, then every
// record into its cell, the later record of a pair replacing the earlier.
// False for a damaged file, or a record out of range.
bool walkRecords() {
  const char* const bytes = gTouched.bytes.data();
  const std::size_t size = gTouched.bytes.size();
  std::size_t at = 96;       // the three identifiers
  std::string_view texts[3]; // the name, the best answer list, the slot map
  for (std::string_view& text : texts) {
    if (size - at < 4)
      return false;
    const std::uint32_t length = fileNumber<std::uint32_t>(bytes + at);
    at += 4;
    if (length > size - at)
      return false;
    text = std::string_view(bytes + at, length);
    at += length;
  }
  const int questions = int(std::count(texts[1].begin(), texts[1].end(), '>'));
  const int attempts = int(std::min(texts[2].find(' '), texts[2].size()));
  const std::size_t cells = std::size_t(questions + 1) * std::size_t(attempts);
  if (attempts == 0 || cells > gTouched.records.size())
    return false;
  FloorRecord* const records = gTouched.records.data();
  std::memset(records, 0, cells * sizeof(FloorRecord)); // every field 0: no record
  while (at < size) {
    if (size - at < 16)
      return false;
    const char* const record = bytes + at;
    const int attempt = fileNumber<std::int16_t>(record);
    const int question = fileNumber<std::int16_t>(record + 2);
    const std::uint16_t length = fileNumber<std::uint16_t>(record + 14);
    if (attempt < 1 || attempt > attempts || question < 0 || question > questions ||
        length > size - at - 16)
      return false;
    FloorRecord& cell =
        records[std::size_t(question) * std::size_t(attempts) + std::size_t(attempt - 1)];
    const double date = fileNumber<double>(record + 6);
    // The reader's rule: a date outside the years 100 to 9999 counts as 0.
    cell.date = date >= -657434.0 && date < 2958466.0 ? date : 0.0;
    cell.textAt = std::uint32_t(at + 16);
    cell.textLength = length;
    cell.mark = fileNumber<std::int16_t>(record + 4);
    at += 16 + length;
  }
  return true;
}

void plainRead(benchmark::State& state) {
  for (auto _ : state) {
    if (!plainReadIntoTouched()) {
      state.SkipWithError("the file was not read");
      break;
    }
    benchmark::DoNotOptimize(gTouched.bytes.data());
  }
}

void readAndWalkFloor(benchmark::State& state) {
  for (auto _ : state) {
    if (!plainReadIntoTouched() || !walkRecords()) {
      state.SkipWithError("the file was not read and walked");
      break;
    }
    benchmark::DoNotOptimize(gTouched.records.data());
  }
}

// The plain read into fresh memory that the program keeps, as a reader
// that keeps a file's bytes must take it, and as a plain program takes a
// block that large: from the heap below 32 MB, above it mapped on its own
// and offered huge pages. The time learners are locked out is held to it:
// the Publisher's read keeps the bytes it read under the lock.
void plainReadIntoFreshMemory(benchmark::State& state) {
  const std::size_t size = gTouched.bytes.size();
  constexpr std::size_t kMappedFrom = std::size_t(32) << 20;
  for (auto _ : state) {
    bool read = false;
    if (size < kMappedFrom) {
      const auto bytes = std::make_unique_for_overwrite<char[]>(size);
      read = plainReadInto(bytes.get(), size);
      benchmark::DoNotOptimize(bytes.get());
    } else {
      void* block =
          ::mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
      if (block != MAP_FAILED) {
        ::madvise(block, size, MADV_HUGEPAGE);
        read = plainReadInto(static_cast<char*>(block), size);
        benchmark::DoNotOptimize(block);
        ::munmap(block, size);
      }
    }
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

bool openToStatistics(const std::string& path, Opened& opened) {
  if (!qz::readAnswerFile(path, opened.set).ok())
    return false;
  opened.statistics = qz::analyseAnswers(opened.set);
  opened.grid.setAnswers(&opened.set);
  opened.grid.setOrder(qz::attemptOrder(opened.set, std::nullopt, true));
  opened.learners = qz::learnerListEntries(opened.set, false);
  return true;
}

void openToStatistics(benchmark::State& state, const std::string& path) {
  for (auto _ : state) {
    auto opened = std::make_unique<Opened>();
    if (!openToStatistics(path, *opened)) {
      state.SkipWithError("the answer file was not read");
      break;
    }
    benchmark::DoNotOptimize(opened->statistics.sortedTotals.data());
  }
}

// The Publisher's main window with the benchmark's folder as its one
// Location, on its Answers tab, the answer file at path chosen in the list
// and the list holding the focus: Return opens it.
struct ReadyWindow {
  std::unique_ptr<qz::BasePFrm> window;
  QTableView* list = nullptr;
  std::string path;
};

std::optional<ReadyWindow> windowBeforeReturn(const std::string& path) {
  ReadyWindow ready;
  ready.path = path;
  ready.window = qz::bench::PublisherSetting::openWindow();
  qz::locations().assign({gFolder + "/"});
  ready.window->refreshFileLists();
  ready.window->showPage(qz::PublisherPage::Answers);
  ready.list = ready.window->fileList(qz::PublisherPage::Answers);
  const QAbstractItemModel& files = *ready.list->model();
  const std::string name = std::filesystem::path(path).filename().string();
  for (int row = 0; row < files.rowCount(); ++row) {
    if (qz::fromQt(files.index(row, 0).data().toString()) == name) {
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
         ready.window->documents().answerSet.path == ready.path;
}

// Times `step` in a window made ready for Return on the file at path (and
// the file opened first when `openFirst`); making and closing the window
// are not timed. The run stops with `failure` when `step` says the window
// does not show what it should.
void timeInWindow(benchmark::State& state, const std::string& path, bool openFirst,
                  const std::function<bool(ReadyWindow&)>& step, const char* failure) {
  for (auto _ : state) {
    state.PauseTiming();
    std::optional<ReadyWindow> ready = windowBeforeReturn(path);
    if (!ready || (openFirst && !openWithReturn(*ready))) {
      state.SkipWithError("the answer file did not open from the Answers list");
      break;
    }
    state.ResumeTiming();
    const bool shown = step(*ready);
    state.PauseTiming();
    ready.reset();
    qz::bench::settle();
    state.ResumeTiming();
    if (!shown) {
      state.SkipWithError(failure);
      break;
    }
  }
}

void publisherOpen(benchmark::State& state, const std::string& path) {
  timeInWindow(state, path, false, openWithReturn, "the answer panel does not show the file");
}

// The Per Student tab chosen with the mouse once the file at path is open:
// the learner list shown for the first time with every learner in it.
void perStudentFirstShown(benchmark::State& state, const std::string& path) {
  timeInWindow(
      state, path, true,
      [](ReadyWindow& ready) {
        qz::PAFrame& panel = *ready.window->answerFrame();
        QTabBar* tabs = panel.aTab()->tabBar();
        QTest::mouseClick(tabs, Qt::LeftButton, Qt::NoModifier,
                          tabs->tabRect(qz::PAFrame::PerStudentTab).center());
        qz::bench::settle();
        return panel.studentCombo()->isVisible();
      },
      "the learner list was not shown");
}

void resort(benchmark::State& state, int column) {
  Opened opened;
  if (!openToStatistics(gPath, opened)) {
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
  if (!openToStatistics(gPath, opened)) {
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
    if (!openToStatistics(gPath, *opened))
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
// for Return, its peak mark cleared, then the file opened. Prints what the
// open added at its peak and the program's peak, each over the file's size.
bool reportPeakMemory() {
  std::optional<ReadyWindow> ready = windowBeforeReturn(gPath);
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
  std::printf("peak memory: %.1f MB for a file of %.1f MB, %.1f MB of it held before the open\n",
              double(peak) * 1024.0 / 1e6, fileKb * 1024.0 / 1e6, double(before) * 1024.0 / 1e6);
  qz::bench::printGoalRatio("memory the open added at its peak/file size",
                            double(peak - before) / fileKb, 2.0);
  qz::bench::printGoalRatio("peak memory of the Publisher with the file open/file size",
                            double(peak) / fileKb, std::nullopt);
  return true;
}

// The median of `measured` over twice the floor's plus the fixed cost's
// (see printGoalRatio); nothing when one did not run.
void printOverFloorAndFixedCost(const qz::bench::RatioReporter& reporter,
                                const std::string& measured, const std::string& fixedCost,
                                const std::string& label) {
  const auto m = reporter.median(measured);
  const auto floor = reporter.median("readAndWalkFloor");
  const auto fixed = reporter.median(fixedCost);
  if (!m || !floor || !fixed)
    return;
  qz::bench::printGoalRatio(label, *m / (2 * *floor + *fixed), 1.0);
}

} // namespace

int main(int argc, char** argv) {
  qz::bench::useOffscreenPlatform();
  QApplication app(argc, argv);
  const int runs = qz::bench::initialize(argc, argv, "bench_analysis");
  if (runs == 0)
    return 2;
  // Our own --megabytes=N; the rest goes to the folder's reader.
  std::vector<char*> rest{argv[0]};
  constexpr std::string_view kMegabytesFlag = "--megabytes=";
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg.substr(0, kMegabytesFlag.size()) != kMegabytesFlag) {
      rest.push_back(argv[i]);
      continue;
    }
    const int megabytes = std::atoi(argv[i] + kMegabytesFlag.size());
    const auto size = std::find_if(std::begin(kSizes), std::end(kSizes),
                                   [&](const ClassSize& s) { return s.megabytes == megabytes; });
    if (size == std::end(kSizes)) {
      std::fprintf(stderr, "bench_analysis: --megabytes takes 14, 57, 113 or 226\n");
      return 1;
    }
    gSize = *size;
  }
  const auto folder = qz::bench::benchFolder(int(rest.size()), rest.data(), "bench_analysis",
                                             "answer files belong outside them.");
  if (!folder)
    return 1;
  // A folder of its own: the window's Answers list shows only these files.
  gFolder = *folder + "/bench-analysis";
  std::filesystem::remove_all(gFolder);
  std::filesystem::create_directories(gFolder);
  gPath = gFolder + "/bench-analysis.ans";
  gEmptyPath = gFolder + "/bench-analysis-no-records.ans";
  writeAnswerFile(gPath, true);
  writeAnswerFile(gEmptyPath, false);
  std::printf("%d attempts x %d questions: %.1f MB\n", gSize.attempts, gSize.questions,
              double(std::filesystem::file_size(gPath)) / 1e6);

  int status = 0;
  {
    qz::bench::PublisherSetting setting(*folder);
    if (!reportPeakMemory()) {
      std::fprintf(stderr, "bench_analysis: the Publisher did not open the file\n");
      status = 1;
    }
    touchMemory();
    using Body = std::function<void(benchmark::State&)>;
    const std::pair<const char*, Body> measured[] = {
        {"plainRead", plainRead},
        {"readAndWalkFloor", readAndWalkFloor},
        {"publisherOpen", [](benchmark::State& s) { publisherOpen(s, gPath); }},
        {"publisherOpenNoRecords", [](benchmark::State& s) { publisherOpen(s, gEmptyPath); }},
        {"perStudentFirstShown", [](benchmark::State& s) { perStudentFirstShown(s, gPath); }},
        {"perStudentFirstShownNoRecords",
         [](benchmark::State& s) { perStudentFirstShown(s, gEmptyPath); }},
        {"coreRead", coreRead},
        {"openToStatistics", [](benchmark::State& s) { openToStatistics(s, gPath); }},
        {"openToStatisticsNoRecords", [](benchmark::State& s) { openToStatistics(s, gEmptyPath); }},
        {"plainReadIntoFreshMemory", plainReadIntoFreshMemory},
        {"timeLocked", timeLocked},
        {"resortByName", resortByName},
        {"resortByPercent", resortByPercent},
        {"reportCompile", reportCompile},
        {"reportCsvExport", reportCsvExport},
        {"plainCsvWrite", plainCsvWrite},
        {"reportCsvBytesOnly", reportCsvBytesOnly}};
    for (const auto& [name, body] : measured) {
      benchmark::internal::Benchmark* registered = benchmark::RegisterBenchmark(name, body);
      registered->Unit(benchmark::kMillisecond);
      // A few milliseconds after a second of making the window and opening
      // the file: once a round.
      if (std::string_view(name).starts_with("perStudent"))
        registered->Iterations(1);
    }
    qz::bench::RatioReporter reporter(runs);
    reporter.runRounds();
    reporter.printHeading();
    reporter.printRatio("coreRead", "readAndWalkFloor",
                        "core read of the records/read-and-walk floor", 1.5);
    printOverFloorAndFixedCost(
        reporter, "publisherOpen", "publisherOpenNoRecords",
        "the Publisher's open, Return to the window ready/(2x floor + open without records)");
    printOverFloorAndFixedCost(reporter, "openToStatistics", "openToStatisticsNoRecords",
                               "open to statistics/(2x floor + the same without records)");
    reporter.printRatio("perStudentFirstShown/iterations:1",
                        "perStudentFirstShownNoRecords/iterations:1",
                        "the learner list first shown/the same without records", 1.5);
    reporter.printRatio("readAndWalkFloor", "plainRead", "read-and-walk floor/plain read",
                        std::nullopt);
    reporter.printRatio("timeLocked", "plainReadIntoFreshMemory",
                        "time locked/plain read into fresh memory kept", 1.5);
    reporter.printRatio("timeLocked", "plainRead", "time locked/plain read", std::nullopt);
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
