#pragma once

// Every benchmark here runs its measurements in N rounds (--runs=N, 5 unless
// given), each round running every measurement once in turn, and ends with
// the ratios its goals are stated in: the median of the N runs of the
// project's work over the median of a plain program doing the same work in
// the same process. A machine busy with other work slows single runs by more
// than most goals allow, and its load comes and goes: the median holds, and
// the rounds make the reference and the subject share the same moments.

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

// Takes --runs=N, then hands the rest to the benchmark library, which takes
// its own flags. What neither knows stays in argc/argv for the program's own
// flags. N, or 0 when --runs was wrong.
inline int initialize(int& argc, char** argv, const char* program) {
  const int runs = takeRuns(argc, argv, program);
  if (runs == 0)
    return 0;
  benchmark::Initialize(&argc, argv);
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

// What a figure that is not a ratio ends with: " -- missed" when it is over
// its goal, as printGoalRatio marks a ratio, else nothing.
inline const char* missedMark(double value, double goal) {
  return value > goal ? " -- missed" : "";
}

// The median of some times (nothing when there are none).
inline std::optional<double> medianOf(std::vector<double> times) {
  if (times.empty())
    return std::nullopt;
  std::sort(times.begin(), times.end());
  const std::size_t middle = times.size() / 2;
  return times.size() % 2 ? times[middle] : (times[middle - 1] + times[middle]) / 2;
}

// Runs the benchmarks in rounds, shows the runs of the first round as they
// come and keeps the time of each, so that the program can end with the
// medians and their ratios.
class RatioReporter final : public benchmark::ConsoleReporter {
public:
  explicit RatioReporter(int runs = 1) : runs_(runs) {}

  // Every benchmark the flags choose, once each in turn, then again, as
  // many rounds as runs were asked for.
  void runRounds() {
    for (round_ = 1; round_ <= runs_; ++round_) {
      if (runs_ > 1)
        std::fprintf(stderr, "round %d of %d\n", round_, runs_);
      benchmark::RunSpecifiedBenchmarks(this);
    }
  }

  bool ReportContext(const Context& context) override {
    // The machine and the column heads once, not once a round.
    return round_ > 1 || ConsoleReporter::ReportContext(context);
  }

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
        if (round_ <= 1)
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

  // The median, fastest and slowest run of each benchmark, then the line
  // above the ratios.
  void printHeading() const {
    if (runs_ > 1) {
      std::printf("\nMedians of %d rounds (fastest, slowest) in ms:\n", runs_);
      for (const auto& [name, times] : seconds_) {
        const auto [fastest, slowest] = std::minmax_element(times.begin(), times.end());
        std::printf("  %-40s %10.4g  (%.4g, %.4g)\n", name.c_str(), *medianOf(times) * 1e3,
                    *fastest * 1e3, *slowest * 1e3);
      }
    }
    std::printf("\nRatios of the medians of %d run%s:\n", runs_, runs_ == 1 ? "" : "s");
  }

private:
  int runs_;
  int round_ = 0;
  std::map<std::string, std::vector<double>> seconds_;
  std::map<std::string, double> reportedMedians_;
};

} // namespace qz::bench
