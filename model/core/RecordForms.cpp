#include "model/core/RecordForms.h"

#include "model/core/FieldIO.h"
#include "shell/core/Startup.h"

#include <cmath>
#include <cstdio>

namespace qz {

void FileWriter::count(std::int32_t n) {
  if (n > kMostItems)
    throw Error(err::Overflow, errorDescription(err::Overflow));
  PutInt16(file_, std::int16_t(n));
}

void FileReader::count(std::int32_t& n) {
  n = GetInt16(file_);
  if (n < 0)
    n = 0;
}

void MessageWriter::send(const std::string& text) {
  if (ok_ && !channel_.send(text))
    ok_ = false;
}

void MessageWriter::count(std::int32_t n) {
  if (n > kMostItems)
    throw Error(err::Overflow, errorDescription(err::Overflow));
  char text[16];
  std::snprintf(text, sizeof text, "%05d", int(n));
  send(text);
}

bool MessageReader::receive(std::string& message) {
  if (ok_ && !channel_.receive(message))
    ok_ = false;
  return ok_;
}

void MessageReader::count(std::int32_t& n) {
  n = 0;
  std::string message;
  if (!receive(message))
    return;
  const double value = std::nearbyint(leadingNumber(message));
  if (value > kMostItems || value < -kMostItems - 1) {
    ok_ = false;
    return;
  }
  n = value > 0 ? std::int32_t(value) : 0;
}

} // namespace qz
