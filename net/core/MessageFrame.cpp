#include "net/core/MessageFrame.h"

#include <cstdio>

namespace qz {

std::int32_t messageChecksum(std::string_view text) {
  std::int32_t sum = 0;
  for (const char c : text) {
    sum += static_cast<unsigned char>(c);
    if (sum > 99999)
      sum -= 100000;
  }
  return sum;
}

std::string fiveDigits(std::int32_t value) {
  char digits[16];
  std::snprintf(digits, sizeof digits, "%05d", value);
  return digits;
}

std::string messageFrame(std::string_view text) {
  std::string frame = fiveDigits(std::int32_t(text.size())) + fiveDigits(messageChecksum(text));
  frame.append(text);
  return frame;
}

std::int32_t frameTextLength(std::string_view lengthField) {
  std::int32_t length = 0;
  for (const char c : lengthField) {
    if (c < '0' || c > '9')
      break;
    length = length * 10 + (c - '0');
  }
  return length;
}

std::int64_t checksumFieldValue(std::string_view field) {
  std::size_t i = 0;
  while (i < field.size() && field[i] == ' ')
    ++i;
  bool negative = false;
  if (i < field.size() && (field[i] == '-' || field[i] == '+'))
    negative = field[i++] == '-';
  std::int64_t value = 0;
  for (; i < field.size() && field[i] >= '0' && field[i] <= '9'; ++i)
    value = value * 10 + (field[i] - '0');
  return negative ? -value : value;
}

bool checksumAccepts(std::string_view checksumField, std::string_view text) {
  return checksumField == kUncheckedChecksum ||
         checksumFieldValue(checksumField) == messageChecksum(text);
}

} // namespace qz
