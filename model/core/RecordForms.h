#pragma once

#include "model/core/BinaryFile.h"
#include "model/core/MessageChannel.h"
#include "model/core/PackedFields.h"
#include "platform/core/Error.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace qz {

// A kind's record body is described once, as the sequence of its parts, by a
// function template that any of the four forms below can walk:
//
//   template <class Form> bool transferBody(Form& form) {
//     form.packed(record_);     // file: its bytes; messages: one message
//     form.list(choices_);      // a 16-bit count, then each packed record
//     return form.ok();
//   }
//
// Files and messages then always carry the same parts in the same order; only
// how each part is spelt differs. File forms throw error 17 for content that
// cannot be right (the record reader turns that into False); message forms
// remember the first failure, skip every later part and report it in ok().
// `reads` tells a description whether it is filling the record, for the
// corrections a reader makes.

// Parts:
//   packed(record)     a packed record (PackedFields.h): its bytes in a file,
//                      one message of those bytes
//   text(t)            a Str in a file, one message
//   list(records)      a 16-bit count ("00000" as a message), then each packed
//                      record; a count below 1 means none
//   list(records, NegativeCount::Refused)
//                      as list, but a message count below 0 fails (a file's
//                      count below 1 still means none)
//   textPairs(pairs)   a 16-bit count (as list), then two texts per pair; a
//                      count below 0 is refused

// The largest count a part carries; writing more is error 6.
inline constexpr std::int32_t kMostItems = 32767;

using TextPairs = std::vector<std::pair<std::string, std::string>>;

// What a count below 0 means to the part that reads it.
enum class NegativeCount { None, Refused };

// A list is written the same way in either form: its count, then each record.
template <class Writer> class ListWriter {
public:
  template <class Record>
  void list(const std::vector<Record>& items, NegativeCount = NegativeCount::None) {
    auto& writer = static_cast<Writer&>(*this);
    writer.count(std::int32_t(items.size()));
    for (const Record& item : items)
      writer.packed(item);
  }
};

class FileWriter : public ListWriter<FileWriter> {
public:
  static constexpr bool reads = false;
  explicit FileWriter(BinaryFile& file) : file_(file) {}

  template <class Record> void packed(const Record& record) { file_.write(packedBytes(record)); }
  void text(const std::string& t);
  void count(std::int32_t n);
  void textPairs(const TextPairs& pairs);
  bool ok() const { return true; }

private:
  BinaryFile& file_;
};

class FileReader {
public:
  static constexpr bool reads = true;
  explicit FileReader(BinaryFile& file) : file_(file) {}

  template <class Record> void packed(Record& record) {
    record = unpacked<Record>(file_.readBytes(Record::kSize));
  }
  void text(std::string& t);
  void count(std::int32_t& n, NegativeCount negative);
  // A count that claims more records than the file still holds is refused
  // before anything is made ("Too many items").
  template <class Record>
  void list(std::vector<Record>& items, NegativeCount = NegativeCount::None) {
    std::int32_t n = 0;
    count(n, NegativeCount::None);
    items.clear();
    if (std::int64_t(n) * std::int64_t(Record::kSize) > file_.remaining())
      throw corruptFile("Too many items");
    items.reserve(std::size_t(n));
    for (std::int32_t i = 0; i < n; ++i) {
      items.emplace_back();
      packed(items.back());
    }
  }
  // Every pair takes at least its two lengths, so a count past that is refused.
  void textPairs(TextPairs& pairs);
  bool ok() const { return true; }

private:
  BinaryFile& file_;
};

class MessageWriter : public ListWriter<MessageWriter> {
public:
  static constexpr bool reads = false;
  explicit MessageWriter(MessageChannel& channel) : channel_(channel) {}

  template <class Record> void packed(const Record& record) { send(packedBytes(record)); }
  void text(const std::string& t) { send(t); }
  void count(std::int32_t n);
  void textPairs(const TextPairs& pairs);
  bool ok() const { return ok_; }

private:
  void send(const std::string& text);

  MessageChannel& channel_;
  bool ok_ = true;
};

class MessageReader {
public:
  static constexpr bool reads = true;
  explicit MessageReader(MessageChannel& channel) : channel_(channel) {}

  // The record from the message's first Record::kSize characters; a shorter
  // message would leave the record half made and fails.
  template <class Record> void packed(Record& record) {
    std::string message;
    if (!receive(message))
      return;
    if (message.size() < Record::kSize) {
      ok_ = false;
      return;
    }
    record = unpacked<Record>(std::string_view(message).substr(0, Record::kSize));
  }
  void text(std::string& t) { receive(t); }
  // The message's leading number, rounded; a number a 16-bit count cannot
  // hold fails.
  void count(std::int32_t& n, NegativeCount negative);
  // Grown as the messages arrive: the count alone never sizes memory.
  template <class Record>
  void list(std::vector<Record>& items, NegativeCount negative = NegativeCount::None) {
    std::int32_t n = 0;
    count(n, negative);
    items.clear();
    for (std::int32_t i = 0; i < n && ok_; ++i) {
      Record item;
      packed(item);
      if (ok_)
        items.push_back(std::move(item));
    }
  }
  void textPairs(TextPairs& pairs);
  bool ok() const { return ok_; }

private:
  bool receive(std::string& message);

  MessageChannel& channel_;
  bool ok_ = true;
};

} // namespace qz
