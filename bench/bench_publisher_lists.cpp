// Refreshing the Publisher's file lists over three locations of 10,000 files
// each (question sets, published tests, answer files and others, names in
// mixed case) as its main window does it, the three list widgets filled and
// the window laid out and painted (offscreen), beside a plain listing of the
// same three folders with readdir that only collects the names. The goal:
// the window's refresh takes at most three times the listing. For
// comparison: the lists made without the widgets.
//
// bench_publisher_lists [--folder=DIR] [--runs=N] [benchmark flags]: the
// locations are made in DIR, which must lie outside every temporary folder
// (where a teacher's files never are, and where another file system may
// sit); by default beside the program, else the home folder, else /var/tmp.
// They are removed at the end. Each measurement runs N times (5 unless
// given); the ratios are of the medians.

#include "model/core/AnswerPath.h"
#include "publisher/core/FileLists.h"
#include "shell/core/Locations.h"

#include "bench/BenchFolder.h"
#include "bench/PublisherWindow.h"
#include "bench/RatioReporter.h"

#include <QApplication>
#include <QTableView>

#include <benchmark/benchmark.h>

#include <dirent.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr int kLocations = 3;
constexpr int kFilesEach = 10000;

std::string gBase;
qz::LocationList gList;
qz::BasePFrm* gWindow = nullptr;

// Names spread over the kinds as a teacher's folder holds them: most files
// are sets, tests and answers in any case, some are other documents.
std::string fileName(int location, int i) {
  static const char* const kEndings[] = {".ego", ".qis", ".ans", ".EGO", ".Qis", ".ANS", ".txt"};
  const char first = char((i % 2 ? 'A' : 'a') + (i * 7) % 26);
  return std::string(1, first) + "unit " + std::to_string(location) + "-" + std::to_string(i) +
         kEndings[i % 7];
}

void makeLocations() {
  const std::filesystem::path root = std::filesystem::path(gBase) / "bench-publisher-lists";
  std::filesystem::remove_all(root);
  std::vector<std::string> folders;
  for (int k = 1; k <= kLocations; ++k) {
    const std::filesystem::path folder = root / ("location " + std::to_string(k));
    std::filesystem::create_directories(folder);
    for (int i = 0; i < kFilesEach; ++i)
      std::ofstream(folder / fileName(k, i)) << "x";
    folders.push_back(folder.string() + "/");
  }
  gList.assign(folders);
}

void refreshedLists(benchmark::State& state) {
  std::size_t files = 0;
  for (auto _ : state) {
    const qz::FileLists lists = qz::refreshFileLists(gList);
    files = lists.questions.files.size() + lists.tests.files.size() + lists.answers.files.size();
    benchmark::DoNotOptimize(lists);
  }
  state.counters["listed"] = double(files);
}

void windowRefresh(benchmark::State& state) {
  for (auto _ : state) {
    gWindow->refreshFileLists();
    qz::bench::settle();
  }
  state.counters["rows"] =
      double(gWindow->fileList(qz::PublisherPage::Questions)->model()->rowCount() +
             gWindow->fileList(qz::PublisherPage::Tests)->model()->rowCount() +
             gWindow->fileList(qz::PublisherPage::Answers)->model()->rowCount());
}

void plainListing(benchmark::State& state) {
  std::size_t files = 0;
  for (auto _ : state) {
    std::vector<std::string> names;
    for (const std::string& folder : gList.folders()) {
      DIR* dir = ::opendir(folder.c_str());
      if (!dir)
        continue;
      while (const dirent* entry = ::readdir(dir)) {
        const std::string_view name = entry->d_name;
        if (name != "." && name != "..")
          names.emplace_back(name);
      }
      ::closedir(dir);
    }
    files = names.size();
    benchmark::DoNotOptimize(names);
  }
  state.counters["listed"] = double(files);
}

BENCHMARK(windowRefresh)->Unit(benchmark::kMillisecond);
BENCHMARK(refreshedLists)->Unit(benchmark::kMillisecond);
BENCHMARK(plainListing)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
  qz::bench::useOffscreenPlatform();
  QApplication app(argc, argv);
  const int runs = qz::bench::initialize(argc, argv, "bench_publisher_lists");
  if (runs == 0)
    return 2;
  const std::optional<std::string> folder = qz::bench::benchFolder(
      argc, argv, "bench_publisher_lists", "the Publisher's locations are never there.");
  if (!folder)
    return 2;
  gBase = *folder;
  makeLocations();
  int status = 0;
  {
    qz::bench::PublisherSetting setting(gBase);
    const std::unique_ptr<qz::BasePFrm> window = setting.openWindow();
    qz::locations().assign(gList.folders());
    gWindow = window.get();
    qz::bench::RatioReporter reporter(runs);
    reporter.runRounds();
    gWindow = nullptr;
    reporter.printHeading();
    reporter.printRatio("windowRefresh", "plainListing",
                        "the window's refresh of its three lists/plain listing", 3.0);
    reporter.printRatio("refreshedLists", "plainListing",
                        "the lists without their widgets/plain listing", std::nullopt);
    for (const std::string& text : setting.boxes.unexpected) {
      std::fprintf(stderr, "bench_publisher_lists: a box came: %s\n", text.c_str());
      status = 1;
    }
  }
  std::filesystem::remove_all(std::filesystem::path(gBase) / "bench-publisher-lists");
  benchmark::Shutdown();
  return status;
}
