#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace qz {

// A packed record (ScreenRecord, ChoiceRecord, ...) is described once, as the
// sequence of its fields, by a function template that any of these visitors
// can walk:
//
//   template <class Fields, class Record> static void describe(Fields& f, Record& r) {
//     f.int16(r.left);
//     f.fixed(r.question, 255);
//   }
//
// The same bytes then serve as the record in a file and as its one message,
// so the two forms cannot drift apart.

// Appends each field's bytes: 16-bit numbers little-endian, fixed texts as
// assigned fields (a text of the field's width is kept as it is, NULs included).
class PackedWriter {
public:
  explicit PackedWriter(std::size_t size) { bytes_.reserve(size); }

  void int16(std::int16_t value);
  void fixed(const std::string& text, std::size_t width);

  const std::string& bytes() const { return bytes_; }

private:
  std::string bytes_;
};

// Takes each field from bytes the caller has checked to be the record's size.
class PackedReader {
public:
  explicit PackedReader(std::string_view bytes) : bytes_(bytes) {}

  void int16(std::int16_t& value);
  void fixed(std::string& text, std::size_t width);

private:
  std::string_view bytes_;
  std::size_t at_ = 0;
};

// The record's bytes, written from its description.
template <class Record> std::string packedBytes(const Record& record) {
  PackedWriter writer(Record::kSize);
  Record::describe(writer, record);
  return writer.bytes();
}

// The record read from exactly Record::kSize bytes; the caller checks the size.
template <class Record> Record unpacked(std::string_view bytes) {
  Record record;
  PackedReader reader(bytes);
  Record::describe(reader, record);
  return record;
}

} // namespace qz
