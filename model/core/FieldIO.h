#pragma once

#include "model/core/BinaryFile.h"
#include "model/core/LongText.h"
#include "model/core/MessageChannel.h"

#include <cstdint>
#include <string>

namespace qz {

// The typed fields every binary file and record is made of. Numbers are
// little-endian; texts are single-byte code page 1252. Reads throw error 17
// ("File seems corrupted (...)") for content that cannot be right.

// The longest text a Str field may hold: readers refuse anything longer.
inline constexpr std::int32_t kMaxStrLength = 32767;

void putInt16(BinaryFile& file, std::int16_t value);
std::int16_t getInt16(BinaryFile& file);
void putInt32(BinaryFile& file, std::int32_t value);
std::int32_t getInt32(BinaryFile& file);
std::uint16_t getUInt16(BinaryFile& file);
// Date: an 8-byte IEEE double, little-endian (days since 1899-12-30 with the
// time of day as the fraction).
double getDouble(BinaryFile& file);

// Fixed(w): exactly w bytes, no length. A text of another length is stored
// as an assigned field (left-aligned, blank-padded or cut).
void putFixed(BinaryFile& file, const std::string& text, std::size_t width);
std::string getFixed(BinaryFile& file, std::size_t width);

// Str: an Int32 length, then the bytes. A text longer than kMaxStrLength is
// refused with error 6 before anything is written: no reader could take it.
void putString(BinaryFile& file, const std::string& text);
// Error 17 "String too long" for 32768 or more (nothing further read),
// "Negative string length" below 0, "Unexpected end of file" past the end.
std::string getString(BinaryFile& file);

// Bool: one byte, "1" or "0"; any other byte is error 17 "Invalid Boolean".
void putBool(BinaryFile& file, bool value);
bool getBool(BinaryFile& file);

// LongText: the chunks and the tail back to back, no length.
void putLongText(BinaryFile& file, const LongText& text);
// Reads `total` bytes as chunks and tail; a total below 0 or past the end is error 17.
void getLongText(BinaryFile& file, std::int32_t total, LongText& text);

// Over a connection each value is one message; each returns whether every
// message got through.
bool sendBool(MessageChannel& channel, bool value);
// Whether a message came. Its text sets the value: "1" and "0", any number
// (non-zero is True), "True" or "False" in any case; any other text is error 13.
bool receiveBool(MessageChannel& channel, bool& value);
// The total length as 10 digits, each chunk (when there are chunks) and the
// tail, even an empty one; stops at the first message that fails.
bool sendLongText(MessageChannel& channel, const LongText& text);
// False when the length message is missing, not a number, negative or past
// 32 bits, or any later message fails. Chunks are kept left-aligned in their
// 32767 characters; the tail is taken as it comes.
bool receiveLongText(MessageChannel& channel, LongText& text);

} // namespace qz
