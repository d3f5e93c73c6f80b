#pragma once

#include <cstdint>
#include <string>

namespace qz {

// A long piece of work reports through this; the progress window implements it.
class ProgressSink {
public:
  virtual ~ProgressSink() = default;
  // A non-empty caption replaces the window's caption.
  virtual void Maximum(std::int32_t max, const std::string& caption) = 0;
  virtual void Done(std::int32_t n) = 0;
};

// n of max as a percentage kept within 0..100; 0 when max is 0.
float progressPercent(std::int32_t n, std::int32_t max);

} // namespace qz
