#pragma once

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace qz::bench {

// Shows the runs as usual and keeps each one's time, so that a benchmark can
// end with the ratio its goal is stated in.
class RatioReporter final : public benchmark::ConsoleReporter {
public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      if (run.run_type == Run::RT_Iteration)
        times_[run.benchmark_name()] = run.GetAdjustedRealTime();
    }
    ConsoleReporter::ReportRuns(runs);
  }

  // "label: 1.21x (goal: at most 1.5x)" for the time of `measured` over the
  // time of `baseline`; nothing when either did not run.
  void printRatio(const std::string& measured, const std::string& baseline,
                  const std::string& label, double goal) const {
    const auto m = times_.find(measured);
    const auto b = times_.find(baseline);
    if (m == times_.end() || b == times_.end() || b->second <= 0)
      return;
    std::printf("%s: %.2fx (goal: at most %.1fx)\n", label.c_str(), m->second / b->second, goal);
  }

private:
  std::map<std::string, double> times_;
};

} // namespace qz::bench
