#pragma once

// Every benchmark here runs each of its measurements N times (--runs=N, 5
// unless given) and ends with the ratios its goals are stated in: the median
// of the N runs of the project's work over the median of a plain program
// doing the same work in the same process. A machine busy with other work
// slows single runs by more than most goals allow; the median holds.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qz::bench {

inline constexpr int kDefaultRuns = 5;
inline constexpr int kMostRuns = 100;

// Takes --runs=N out of the arguments (the last one given counts). N, or 0
// after saying why on the error stream when it is not 1 to kMostRuns.
inline int takeRuns(int& argc, char** argv, const char* program) {
  constexpr std::string_view kRunsFlag = "--runs=";
  int runs = kDefaultRuns;
  int kept = 1;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg.substr(0, kRunsFlag.size()) != kRunsFlag) {
      argv[kept++] = argv[i];
      continue;
    }
    const std::string_view number = arg.substr(kRunsFlag.size());
    const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), runs);
    if (error != std::errc() || end != number.data() + number.size() || runs < 1 ||
        runs > kMostRuns) {
      std::fprintf(stderr, "%s: --runs takes 1 to %d\n", program, kMostRuns);
      return 0;
    }
  }
  argc = kept;
  argv[argc] = nullptr;
  return runs;
}

// Takes --runs=N, then hands the arguments to the benchmark library asking
// for N repetitions of every benchmark (its own flags, given after, still
// win). What neither knows stays in argc/argv for the program's own flags.
// N, or 0 when --runs was wrong.
inline int initialize(int& argc, char** argv, const char* program) {
  const int runs = takeRuns(argc, argv, program);
  if (runs == 0)
    return 0;
  std::string repetitions = "--benchmark_repetitions=" + std::to_string(runs);
  std::vector<char*> args{argv[0], repetitions.data()};
  args.insert(args.end(), argv + 1, argv + argc);
  int count = int(args.size());
  args.push_back(nullptr);
  benchmark::Initialize(&count, args.data());
  // The library took its own flags (the repetitions among them) and kept
  // the order of the rest, all of them the caller's own strings.
  for (int i = 0; i < count; ++i)
    argv[i] = args[std::size_t(i)];
  argc = count;
  argv[argc] = nullptr;
  return runs;
}

// "label: 2.31x (goal: at most 1.5x)", with "-- missed" after a ratio over
// its goal; "(no goal: for comparison)" without one. A goal that will be
// tightened later names the next one: "(goal: at most 3x, next at most 2x)".
inline void printGoalRatio(const std::string& label, double ratio, std::optional<double> goal,
                           std::optional<double> next = std::nullopt) {
  if (!goal) {
    std::printf("%s: %.2fx (no goal: for comparison)\n", label.c_str(), ratio);
    return;
  }
  std::printf("%s: %.2fx (goal: at most %gx", label.c_str(), ratio, *goal);
  if (next)
    std::printf(", next at most %gx", *next);
  std::printf(")%s\n", ratio > *goal ? " -- missed" : "");
}

// The median of some times (nothing when there are none).
inline std::optional<double> medianOf(std::vector<double> times) {
  if (times.empty())
    return std::nullopt;
  std::sort(times.begin(), times.end());
  const std::size_t middle = times.size() / 2;
  return times.size() % 2 ? times[middle] : (times[middle - 1] + times[middle]) / 2;
}

// Shows the runs (only their aggregates when there are several) and keeps
// the time of each, so that the program can end with its ratios.
class RatioReporter final : public benchmark::ConsoleReporter {
public:
  explicit RatioReporter(int runs = 1) : runs_(runs) {}

  void ReportRuns(const std::vector<Run>& runs) override {
    std::vector<Run> shown;
    for (const Run& run : runs) {
      const std::string name = run.run_name.str();
      if (run.error_occurred) {
        shown.push_back(run);
        continue;
      }
      if (run.run_type == Run::RT_Iteration && run.iterations > 0) {
        seconds_[name].push_back(run.real_accumulated_time / double(run.iterations));
        if (runs_ == 1)
          shown.push_back(run);
      } else if (run.run_type == Run::RT_Aggregate) {
        if (run.aggregate_name == "median")
          reportedMedians_[name] =
              run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit);
        shown.push_back(run);
      }
    }
    if (!shown.empty())
      ConsoleReporter::ReportRuns(shown);
  }

  // The median time of a benchmark's runs in seconds (its name as the
  // library shows it, without the aggregate's suffix); nothing when it did
  // not run.
  std::optional<double> median(const std::string& name) const {
    if (const auto kept = seconds_.find(name); kept != seconds_.end())
      return medianOf(kept->second);
    if (const auto reported = reportedMedians_.find(name); reported != reportedMedians_.end())
      return reported->second;
    return std::nullopt;
  }

  // The ratio of the two medians with its goal (see printGoalRatio);
  // nothing when either did not run.
  void printRatio(const std::string& measured, const std::string& baseline,
                  const std::string& label, std::optional<double> goal,
                  std::optional<double> next = std::nullopt) const {
    const auto m = median(measured);
    const auto b = median(baseline);
    if (!m || !b || *b <= 0)
      return;
    printGoalRatio(label, *m / *b, goal, next);
  }

  // The line above the ratios.
  void printHeading() const {
    std::printf("\nRatios of the medians of %d run%s:\n", runs_, runs_ == 1 ? "" : "s");
  }

private:
  int runs_;
  std::map<std::string, std::vector<double>> seconds_;
  std::map<std::string, double> reportedMedians_;
};

} // namespace qz::bench
