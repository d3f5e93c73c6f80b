// Importing a names file of 32,767 names, each followed by a duplicate in
// other letter case, beside the least any program must do with such a file
// (goal: at most 1.5x): split its bytes into names, fold the letters' case
// the way the import's rule does (A to Z only: every other byte, a code page
// 1252 letter too, stays as it is) and keep each name met first, as a string
// of its own.
//
// bench_names_import [--runs=N] [benchmark flags]: each measurement N times (5
// unless given); the ratios are of the medians.

#include "publisher/core/publishing/NamesList.h"

#include "bench/RatioReporter.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace {

std::string namesFile() {
  std::string bytes;
  for (int i = 0; i < qz::kMaxNames; ++i) {
    const std::string number = std::to_string(i);
    bytes += "Pupil " + number + " Smith\r\n";
    bytes += "PUPIL " + number + " smith\r\n";
  }
  return bytes;
}

// The plain program: the whole file folded once, its lines looked up by
// their folded bytes in a set reserved for every line.
std::vector<std::string> namesWithoutDuplicates(std::string_view bytes) {
  std::string folded(bytes);
  for (char& c : folded) {
    if (c >= 'A' && c <= 'Z')
      c = char(c - 'A' + 'a');
  }
  const auto lines = std::size_t(std::count(bytes.begin(), bytes.end(), '\n')) + 1;
  std::unordered_set<std::string_view> seen;
  seen.reserve(lines);
  std::vector<std::string> names;
  names.reserve(lines);
  std::size_t start = 0;
  for (std::size_t i = 0; i <= bytes.size(); ++i) {
    if (i < bytes.size() && bytes[i] != '\r' && bytes[i] != '\n')
      continue;
    if (i > start && seen.insert(std::string_view(folded).substr(start, i - start)).second)
      names.emplace_back(bytes.substr(start, i - start));
    start = i + 1;
  }
  return names;
}

void importNames(benchmark::State& state) {
  const std::string bytes = namesFile();
  for (auto _ : state) {
    const qz::NamesImport got = qz::importNames(bytes);
    if (got.taken.size() != std::size_t(qz::kMaxNames)) {
      state.SkipWithError("the import did not take every name");
      break;
    }
    benchmark::DoNotOptimize(got.reports.data());
  }
  state.SetBytesProcessed(state.iterations() * std::int64_t(bytes.size()));
}

void plainNamesWithoutDuplicates(benchmark::State& state) {
  const std::string bytes = namesFile();
  for (auto _ : state) {
    const std::vector<std::string> names = namesWithoutDuplicates(bytes);
    if (names.size() != std::size_t(qz::kMaxNames)) {
      state.SkipWithError("the plain program did not keep every name");
      break;
    }
    benchmark::DoNotOptimize(names.data());
  }
  state.SetBytesProcessed(state.iterations() * std::int64_t(bytes.size()));
}

} // namespace

BENCHMARK(importNames)->Unit(benchmark::kMillisecond);
BENCHMARK(plainNamesWithoutDuplicates)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
  const int runs = qz::bench::initialize(argc, argv, "bench_names_import");
  if (runs == 0)
    return 2;
  if (benchmark::ReportUnrecognizedArguments(argc, argv))
    return 2;
  qz::bench::RatioReporter reporter(runs);
  reporter.runRounds();
  reporter.printHeading();
  reporter.printRatio("importNames", "plainNamesWithoutDuplicates",
                      "Names import/splitting, folding and removing duplicates", 1.5);
  benchmark::Shutdown();
  return 0;
}
