// Refreshing the Publisher's file lists over three locations of 10,000 files
// each (question sets, published tests, answer files and others, names in
// mixed case), beside a plain listing of the same three folders that only
// collects the names. The goal: the refresh takes at most three times the
// listing.
//
// bench_publisher_lists [--folder=DIR] [benchmark flags]: the locations are
// made in DIR, which must lie outside every temporary folder (where a
// teacher's files never are, and where another file system may sit); by
// default beside the program, else the home folder, else /var/tmp. They are
// removed at the end.

#include "model/core/AnswerPath.h"
#include "publisher/core/FileLists.h"
#include "shell/core/Locations.h"

#include "bench/BenchFolder.h"
#include "bench/RatioReporter.h"

#include <benchmark/benchmark.h>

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

void plainListing(benchmark::State& state) {
  std::size_t files = 0;
  for (auto _ : state) {
    std::vector<std::string> names;
    for (const std::string& folder : gList.folders()) {
      std::error_code ec;
      for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end;
           it.increment(ec))
        names.push_back(it->path().filename().string());
    }
    files = names.size();
    benchmark::DoNotOptimize(names);
  }
  state.counters["listed"] = double(files);
}

BENCHMARK(refreshedLists)->Unit(benchmark::kMillisecond);
BENCHMARK(plainListing)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  const std::optional<std::string> folder = qz::bench::benchFolder(
      argc, argv, "bench_publisher_lists", "the Publisher's locations are never there.");
  if (!folder)
    return 2;
  gBase = *folder;
  makeLocations();
  qz::bench::RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.printRatio("refreshedLists", "plainListing", "refreshFileLists/plain listing", 3.0);
  std::filesystem::remove_all(std::filesystem::path(gBase) / "bench-publisher-lists");
  benchmark::Shutdown();
  return 0;
}
