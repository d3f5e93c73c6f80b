#include "shell/core/Progress.h"

#include <algorithm>

namespace qz {

namespace {

class SilentProgress final : public ProgressSink {
public:
  void maximum(std::int32_t, const std::string&) override {}
  void done(std::int32_t) override {}
};

ProgressFactory& factory() {
  static ProgressFactory installed;
  return installed;
}

} // namespace

float progressPercent(std::int32_t n, std::int32_t max) {
  // Callers never ask with a maximum of 0; showing 0 % beats dividing by it.
  if (max == 0)
    return 0.0f;
  const float p = float(double(n) * 100.0 / double(max));
  return std::clamp(p, 0.0f, 100.0f);
}

std::unique_ptr<ProgressSink> openProgress() {
  if (factory())
    return factory()();
  return std::make_unique<SilentProgress>();
}

void setProgressFactory(ProgressFactory f) { factory() = std::move(f); }

} // namespace qz
