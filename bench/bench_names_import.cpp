// Importing a names file of 32,767 names, each followed by a duplicate in
// other letter case, beside the plain step it cannot do without: splitting
// the file's bytes into its names.
//
// bench_names_import [--runs=N] [benchmark flags]: each measurement N times (5
// unless given); the ratios are of the medians.

#include "publisher/core/publishing/NamesList.h"

#include "bench/RatioReporter.h"

#include <benchmark/benchmark.h>

#include <string>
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

void splitNames(benchmark::State& state) {
  const std::string bytes = namesFile();
  for (auto _ : state) {
    std::vector<std::string> names;
    std::string current;
    for (const char c : bytes) {
      if (c == '\r' || c == '\n') {
        if (!current.empty())
          names.push_back(std::move(current));
        current.clear();
      } else {
        current += c;
      }
    }
    benchmark::DoNotOptimize(names.data());
  }
  state.SetBytesProcessed(state.iterations() * std::int64_t(bytes.size()));
}

} // namespace

BENCHMARK(importNames)->Unit(benchmark::kMillisecond);
BENCHMARK(splitNames)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
  const int runs = qz::bench::initialize(argc, argv, "bench_names_import");
  if (runs == 0)
    return 2;
  if (benchmark::ReportUnrecognizedArguments(argc, argv))
    return 2;
  qz::bench::RatioReporter reporter(runs);
  reporter.runRounds();
  reporter.printHeading();
  reporter.printRatio("importNames", "splitNames", "Names import/splitting the file", 10.0);
  benchmark::Shutdown();
  return 0;
}
