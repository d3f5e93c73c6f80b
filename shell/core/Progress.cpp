/*
 * Hands out progress sinks through a replaceable factory, falling back to a silent sink, and turns
 * counts into percentages. ProgressWhenReported asks for its sink only at the first report, so
 * work that reports nothing opens no window.
 */
#include "shell/core/Progress.h"

#include <algorithm>

namespace qz {

namespace {

// A function-local static is built on first use, so the factory exists whichever of
// setProgressFactory or openProgress comes first.
ProgressFactory& factory() {
  static ProgressFactory installed;
  return installed;
}

} // namespace

float progressPercent(std::int32_t n, std::int32_t max) {
  // Callers never ask with a maximum of 0; showing 0 % beats dividing by it.
  if (max == 0)
    return 0.0f;
  // Computed in double before narrowing: 50 of 200 gives 25; n above max clamps to 100, negatives
  // to 0.
  const float p = float(double(n) * 100.0 / double(max));
  return std::clamp(p, 0.0f, 100.0f);
}

std::unique_ptr<ProgressSink> openProgress() {
  if (factory())
    return factory()();
  return std::make_unique<SilentProgress>();
}

void setProgressFactory(ProgressFactory f) { factory() = std::move(f); }

ProgressSink& ProgressWhenReported::shown() {
  // Opened once and kept until this object is destroyed, which closes the window.
  if (!window_)
    window_ = openProgress();
  return *window_;
}

void ProgressWhenReported::maximum(std::int32_t max, const std::string& caption) {
  shown().maximum(max, caption);
}

void ProgressWhenReported::done(std::int32_t n) { shown().done(n); }

} // namespace qz
