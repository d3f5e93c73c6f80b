#pragma once

#include "platform/core/Pointer.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace qz {

// A long piece of work reports through this; the progress window implements it.
class ProgressSink {
public:
  virtual ~ProgressSink() = default;
  // A non-empty caption replaces the window's caption.
  virtual void maximum(std::int32_t max, const std::string& caption) = 0;
  virtual void done(std::int32_t n) = 0;
};

// Work that nobody watches reports here.
class SilentProgress final : public ProgressSink {
public:
  void maximum(std::int32_t, const std::string&) override {}
  void done(std::int32_t) override {}
};

// n of max as a percentage kept within 0..100; 0 when max is 0.
float progressPercent(std::int32_t n, std::int32_t max);

// Opens the progress window for a piece of work; it closes when the sink is
// released. Without a window installed (core tests, tools) the sink shows nothing.
std::unique_ptr<ProgressSink> openProgress();
using ProgressFactory = std::function<std::unique_ptr<ProgressSink>()>;
// Installs the factory openProgress uses; an empty one restores the silent sink.
void setProgressFactory(ProgressFactory factory);

// The progress window of a piece of work that may end before it starts: the
// window opens at the first report and closes when this is released.
class ProgressWhenReported final : public ProgressSink {
public:
  void maximum(std::int32_t max, const std::string& caption) override;
  void done(std::int32_t n) override;

private:
  ProgressSink& shown();
  std::unique_ptr<ProgressSink> window_;
};

// Runs work a person waits for (work(ProgressSink&)) under the busy pointer,
// with a progress window that opens at the work's first report. Both are gone
// when it returns, before any box about its result.
template <class Work> auto whileShowingProgress(Work&& work) {
  PointerScope busy(PointerShape::Busy);
  ProgressWhenReported progress;
  return work(static_cast<ProgressSink&>(progress));
}

} // namespace qz
