#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace qz {

// The packed record of a question area: a multiple-choice screen's region,
// question text, text style and shuffle flag (a hot-spot spot uses the same
// record). Numbers are 16-bit little-endian; each text field is as long as the
// field, blank-padded when assigned and NUL bytes when never assigned, so the
// fields keep the bytes they were read with.
struct ScreenRecord {
  static constexpr std::size_t kSize = 520;
  static constexpr std::size_t kTextWidth = 255;

  std::int16_t left = 0;
  std::int16_t top = 0;
  std::int16_t width = 0;
  std::int16_t height = 0;
  std::string question = std::string(kTextWidth, '\0'); // the field's bytes
  std::string how = std::string(kTextWidth, '\0');      // style lines, no placement digits
  std::int16_t shuffle = 0;                             // -1 shuffle, 0 keep the order

  // The fields in their stored order (PackedFields.h): the one description
  // both the file and the message forms are made from.
  template <class Fields, class Record> static void describe(Fields& f, Record& r) {
    f.int16(r.left);
    f.int16(r.top);
    f.int16(r.width);
    f.int16(r.height);
    f.fixed(r.question, kTextWidth);
    f.fixed(r.how, kTextWidth);
    f.int16(r.shuffle);
  }

  // The record's 520 bytes.
  std::string bytes() const;
  // Exactly kSize bytes; anything else is error 17.
  static ScreenRecord fromBytes(std::string_view bytes);

  bool operator==(const ScreenRecord&) const = default;
};

// A text as an assigned field of the record (blank-padded, cut to 255).
std::string recordText(std::string_view text);
// A field as text: empty when never set, otherwise without surrounding blanks.
std::string recordTextOf(const std::string& field);

} // namespace qz
