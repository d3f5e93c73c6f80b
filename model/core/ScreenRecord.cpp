#include "model/core/ScreenRecord.h"

#include "model/core/FixedText.h"
#include "platform/core/Error.h"
#include "shell/core/TextUtils.h"

namespace qz {

void putRecordInt16(std::string& into, std::int16_t value) {
  const auto u = std::uint16_t(value);
  into += char(u & 0xFF);
  into += char(u >> 8);
}

std::int16_t recordInt16(std::string_view bytes, std::size_t at) {
  const auto lo = std::uint16_t(static_cast<unsigned char>(bytes[at]));
  const auto hi = std::uint16_t(static_cast<unsigned char>(bytes[at + 1]));
  return std::int16_t(std::uint16_t(lo | (hi << 8)));
}

std::string recordText(std::string_view text) { return fixedText(text, ScreenRecord::kTextWidth); }

std::string recordTextOf(const std::string& field) { return CleanText(field); }

std::string ScreenRecord::bytes() const {
  std::string out;
  out.reserve(kSize);
  putRecordInt16(out, left);
  putRecordInt16(out, top);
  putRecordInt16(out, width);
  putRecordInt16(out, height);
  out += fixedText(question, kTextWidth);
  out += fixedText(how, kTextWidth);
  putRecordInt16(out, shuffle);
  return out;
}

ScreenRecord ScreenRecord::fromBytes(std::string_view bytes) {
  if (bytes.size() != kSize)
    throw corruptFile("Question record of the wrong size");
  ScreenRecord r;
  r.left = recordInt16(bytes, 0);
  r.top = recordInt16(bytes, 2);
  r.width = recordInt16(bytes, 4);
  r.height = recordInt16(bytes, 6);
  r.question = std::string(bytes.substr(8, kTextWidth));
  r.how = std::string(bytes.substr(263, kTextWidth));
  r.shuffle = recordInt16(bytes, 518);
  return r;
}

} // namespace qz
