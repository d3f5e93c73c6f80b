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

void PutInt16(BinaryFile& file, std::int16_t value);
std::int16_t GetInt16(BinaryFile& file);
void PutInt32(BinaryFile& file, std::int32_t value);
std::int32_t GetInt32(BinaryFile& file);
void PutUInt16(BinaryFile& file, std::uint16_t value);
std::uint16_t GetUInt16(BinaryFile& file);
// Date: an 8-byte IEEE double, little-endian (days since 1899-12-30 with the
// time of day as the fraction).
void PutDouble(BinaryFile& file, double value);
double GetDouble(BinaryFile& file);

// Fixed(w): exactly w bytes, no length. A text of another length is stored
// as an assigned field (left-aligned, blank-padded or cut).
void PutFixed(BinaryFile& file, const std::string& text, std::size_t width);
std::string GetFixed(BinaryFile& file, std::size_t width);

// Str: an Int32 length, then the bytes. A text longer than kMaxStrLength is
// refused with error 6 before anything is written: no reader could take it.
void PutString(BinaryFile& file, const std::string& text);
// Error 17 "String too long" for 32768 or more (nothing further read),
// "Negative string length" below 0, "Unexpected end of file" past the end.
std::string GetString(BinaryFile& file);

// Bool: one byte, "1" or "0"; any other byte is error 17 "Invalid Boolean".
void PutBool(BinaryFile& file, bool value);
bool GetBool(BinaryFile& file);

// LongText: the chunks and the tail back to back, no length.
void PutLongText(BinaryFile& file, const LongText& text);
// Reads `total` bytes as chunks and tail; a total below 0 or past the end is error 17.
void GetLongText(BinaryFile& file, std::int32_t total, LongText& text);

// Over a connection each value is one message; each returns whether every
// message got through.
bool SendBool(MessageChannel& channel, bool value);
// Whether a message came. Its text sets the value: "1" and "0", any number
// (non-zero is True), "True" or "False" in any case; any other text is error 13.
bool ReceiveBool(MessageChannel& channel, bool& value);
// The total length as 10 digits, each chunk (when there are chunks) and the
// tail, even an empty one; stops at the first message that fails.
bool SendLongText(MessageChannel& channel, const LongText& text);
// False when the length message is missing, not a number, negative or past
// 32 bits, or any later message fails. Chunks are kept left-aligned in their
// 32767 characters; the tail is taken as it comes.
bool ReceiveLongText(MessageChannel& channel, LongText& text);

} // namespace qz
