#pragma once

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

// n of max as a percentage kept within 0..100; 0 when max is 0.
float progressPercent(std::int32_t n, std::int32_t max);

// Opens the progress window for a piece of work; it closes when the sink is
// released. Without a window installed (core tests, tools) the sink shows nothing.
std::unique_ptr<ProgressSink> openProgress();
using ProgressFactory = std::function<std::unique_ptr<ProgressSink>()>;
// Installs the factory openProgress uses; an empty one restores the silent sink.
void setProgressFactory(ProgressFactory factory);

} // namespace qz
