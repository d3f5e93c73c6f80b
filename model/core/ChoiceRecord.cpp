/*
 * Converts a choice record to and from its packed bytes, accepting only input of exactly kSize
 * bytes.
 */
#include "model/core/ChoiceRecord.h"

#include "model/core/PackedFields.h"
#include "platform/core/Error.h"

namespace qz {

std::string ChoiceRecord::bytes() const { return packedBytes(*this); }

ChoiceRecord ChoiceRecord::fromBytes(std::string_view bytes) {
  if (bytes.size() != kSize)
    throw corruptFile("Choice record of the wrong size");
  return unpacked<ChoiceRecord>(bytes);
}

} // namespace qz
