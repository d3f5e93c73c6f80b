/*
 * Converts text to and from the record's fixed 255-byte fields. It also converts a ScreenRecord to
 * and from its packed bytes through the shared field description.
 */
#include "model/core/ScreenRecord.h"

#include "model/core/FixedText.h"
#include "model/core/PackedFields.h"
#include "platform/core/Error.h"
#include "shell/core/TextUtils.h"

namespace qz {

std::string recordText(std::string_view text) { return fixedText(text, ScreenRecord::kTextWidth); }

std::string recordTextOf(const std::string& field) { return cleanText(field); }

std::string ScreenRecord::bytes() const { return packedBytes(*this); }

ScreenRecord ScreenRecord::fromBytes(std::string_view bytes) {
  // Any size other than exactly 520 bytes is refused before unpacking.
  if (bytes.size() != kSize)
    throw corruptFile("Question record of the wrong size");
  return unpacked<ScreenRecord>(bytes);
}

} // namespace qz
