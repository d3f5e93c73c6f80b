/*
 * Reads and writes typed fields either to a binary file or as messages over a channel. Integers go
 * byte by byte through unsigned types, so the host's byte order never matters. Length-prefixed
 * texts and long texts check every length before reading or allocating, throwing corruptFile for a
 * file and returning false for a channel. A long text's length is not stored with its bytes in a
 * file, so the caller passes the total to getLongText; over a channel it goes first as its own
 * message.
 */
#include "model/core/FieldIO.h"

#include "shell/core/TextUtils.h"

#include "model/core/FixedText.h"
#include "platform/core/Error.h"
#include "shell/core/Startup.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace qz {

namespace {

// Shifts through the unsigned type so a negative value keeps its two's-complement bits: an int16
// of -2 (0xFFFE) writes FE then FF.
template <class T> void putLittle(BinaryFile& file, T value) {
  using U = std::make_unsigned_t<T>;
  const U u = U(value);
  char bytes[sizeof(T)];
  for (std::size_t i = 0; i < sizeof(T); ++i)
    bytes[i] = char((u >> (8 * i)) & 0xFF);
  file.write(std::string_view(bytes, sizeof bytes));
}

template <class T> T getLittle(BinaryFile& file) {
  using U = std::make_unsigned_t<T>;
  unsigned char bytes[sizeof(T)];
  file.read(reinterpret_cast<char*>(bytes), sizeof bytes);
  // Each byte is ORed in at 8 times its position, lowest first, then cast back to the signed type.
  U u = 0;
  for (std::size_t i = 0; i < sizeof(T); ++i)
    u = U(u | (U(bytes[i]) << (8 * i)));
  return T(u);
}

std::string lower(std::string text) {
  for (char& c : text)
    c = char(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

} // namespace

void putInt16(BinaryFile& file, std::int16_t value) { putLittle(file, value); }
std::int16_t getInt16(BinaryFile& file) { return getLittle<std::int16_t>(file); }
void putInt32(BinaryFile& file, std::int32_t value) { putLittle(file, value); }
std::int32_t getInt32(BinaryFile& file) { return getLittle<std::int32_t>(file); }
std::uint16_t getUInt16(BinaryFile& file) { return getLittle<std::uint16_t>(file); }

// The eight bytes are read as one integer and their bits copied into the double, so the stored
// IEEE value comes back unchanged.
double getDouble(BinaryFile& file) {
  const auto bits = getLittle<std::uint64_t>(file);
  double value = 0;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

// A text of exactly `width` bytes is written as it is; any other is padded with blanks or cut by
// fixedText, so exactly `width` bytes always go out.
void putFixed(BinaryFile& file, const std::string& text, std::size_t width) {
  if (text.size() == width)
    file.write(text);
  else
    file.write(fixedText(text, width));
}

std::string getFixed(BinaryFile& file, std::size_t width) { return file.readBytes(width); }

void putString(BinaryFile& file, const std::string& text) {
  // Checked before the length is written, so a refused text leaves nothing in the file.
  if (text.size() > std::size_t(kMaxStrLength))
    throw Error(err::overflow, "Text of " + std::to_string(text.size()) +
                                   " characters is too long to store (at most 32767)");
  putInt32(file, std::int32_t(text.size()));
  file.write(text);
}

std::string getString(BinaryFile& file) {
  const std::int32_t length = getInt32(file);
  // The upper bound is checked first, and both before any bytes are read.
  if (length > kMaxStrLength)
    throw corruptFile("String too long");
  if (length < 0)
    throw corruptFile("Negative string length");
  return file.readBytes(std::size_t(length));
}

void putBool(BinaryFile& file, bool value) { file.write(value ? "1" : "0"); }

bool getBool(BinaryFile& file) {
  char c = 0;
  file.read(&c, 1);
  if (c == '1')
    return true;
  if (c == '0')
    return false;
  throw corruptFile("Invalid Boolean");
}

void putLongText(BinaryFile& file, const LongText& text) {
  // Without hasChunks only the tail is written; the reader works out the split from the total it
  // is given.
  if (text.hasChunks) {
    for (const auto& chunk : text.chunks)
      putFixed(file, chunk, std::size_t(kLongTextChunk));
  }
  file.write(text.tail);
}

void getLongText(BinaryFile& file, std::int32_t total, LongText& text) {
  if (total < 0)
    throw corruptFile("Negative text length");
  // Checked against the bytes left before anything is read or reserved.
  if (total > file.remaining())
    throw corruptFile("Unexpected end of file");
  // With 32767-byte chunks a total of 70000 gives 2 chunks and a tail of 70000 - 65534 = 4466
  // bytes.
  const std::int32_t count = total / kLongTextChunk;
  text.chunks.clear();
  text.chunks.reserve(std::size_t(count));
  for (std::int32_t i = 0; i < count; ++i)
    text.chunks.push_back(file.readBytes(std::size_t(kLongTextChunk)));
  text.tail = file.readBytes(std::size_t(total % kLongTextChunk));
  // True once the total reaches one whole chunk, matching what putLongText then writes.
  text.hasChunks = total > kLongTextChunk - 1;
}

bool sendBool(MessageChannel& channel, bool value) { return channel.send(value ? "1" : "0"); }

bool receiveBool(MessageChannel& channel, bool& value) {
  std::string text;
  if (!channel.receive(text))
    return false;
  // Tried in this order: the stored forms "1" and "0", then any number, then True or False in any
  // case.
  if (text == "1" || text == "0") {
    value = text == "1";
  } else if (isNumericText(text)) {
    value = leadingNumber(text) != 0;
  } else if (const std::string word = lower(text); word == "true" || word == "false") {
    value = word == "true";
  } else {
    throw Error(err::typeMismatch, errorDescription(err::typeMismatch));
  }
  return true;
}

bool sendLongText(MessageChannel& channel, const LongText& text) {
  char length[16];
  // Zero-padded to ten digits, so a length of 5 goes as "0000000005".
  std::snprintf(length, sizeof length, "%010d", longTextLength(text));
  if (!channel.send(length))
    return false;
  if (text.hasChunks) {
    for (const auto& chunk : text.chunks) {
      if (!channel.send(fixedText(chunk, std::size_t(kLongTextChunk))))
        return false;
    }
  }
  return channel.send(text.tail);
}

bool receiveLongText(MessageChannel& channel, LongText& text) {
  std::string message;
  if (!channel.receive(message) || !isNumericText(message))
    return false;
  // Rounded to a whole number and range-checked before the cast, so no out-of-range double is
  // converted.
  const double n = std::nearbyint(leadingNumber(message));
  if (n < 0 || n > double(INT32_MAX))
    return false;
  const auto total = std::int32_t(n);
  const std::int32_t count = total / kLongTextChunk;
  text.chunks.clear();
  // Grown as the chunks arrive: the length alone never sizes memory. Each
  // chunk and the tail must be exactly as long as the length says, so a peer
  // cannot make a short message cost a whole chunk.
  for (std::int32_t i = 0; i < count; ++i) {
    if (!channel.receive(message) || message.size() != std::size_t(kLongTextChunk))
      return false;
    text.chunks.push_back(std::move(message));
  }
  // The tail must be exactly what is left of the total after the whole chunks.
  if (!channel.receive(text.tail) ||
      text.tail.size() != std::size_t(total - count * kLongTextChunk))
    return false;
  text.hasChunks = total > kLongTextChunk - 1;
  return true;
}

} // namespace qz
