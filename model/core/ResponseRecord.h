#pragma once

#include "model/core/ScreenRecord.h"

#include <cstdint>
#include <string>

namespace qz {

// A multiple-response screen's question area as it is stored: the question
// area of a multiple-choice screen, then the marking scheme and the overall
// score of the schemes that need more right responses than wrong, 524 bytes.
struct ResponseScreenRecord {
  static constexpr std::size_t kSize = ScreenRecord::kSize + 4;

  ScreenRecord area;
  std::int16_t scheme = 1;
  std::int16_t overallScore = 0;

  template <class Fields, class Record> static void describe(Fields& f, Record& r) {
    ScreenRecord::describe(f, r.area);
    f.int16(r.scheme);
    f.int16(r.overallScore);
  }

  bool operator==(const ResponseScreenRecord&) const = default;
};

// One response as it is stored: its text and its score (above 0 a right
// response), 257 bytes. A response keeps no feedback.
struct ResponseRecord {
  static constexpr std::size_t kSize = 257;

  std::string answer = std::string(255, '\0');
  std::int16_t score = 0;

  template <class Fields, class Record> static void describe(Fields& f, Record& r) {
    f.fixed(r.answer, 255);
    f.int16(r.score);
  }

  bool operator==(const ResponseRecord&) const = default;
};

} // namespace qz
