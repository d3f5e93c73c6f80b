#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace qz {

// One choice of a multiple-choice screen as it is stored: its answer text,
// the feedback shown when it is chosen and its score, packed in 512 bytes. The
// text fields keep their bytes (NULs while never assigned, blank-padded once
// assigned), as ScreenRecord's do.
struct ChoiceRecord {
  static constexpr std::size_t kSize = 512;

  std::string answer = std::string(255, '\0');
  std::string feedback = std::string(255, '\0');
  std::int16_t score = 0;

  // The fields in their stored order (PackedFields.h).
  template <class Fields, class Record> static void describe(Fields& f, Record& r) {
    f.fixed(r.answer, 255);
    f.fixed(r.feedback, 255);
    f.int16(r.score);
  }

  std::string bytes() const;
  // Exactly kSize bytes; anything else is error 17.
  static ChoiceRecord fromBytes(std::string_view bytes);

  bool operator==(const ChoiceRecord&) const = default;
};

} // namespace qz
