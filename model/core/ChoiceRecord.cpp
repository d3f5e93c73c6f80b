#include "model/core/ChoiceRecord.h"

#include "model/core/FixedText.h"
#include "model/core/ScreenRecord.h"
#include "platform/core/Error.h"

namespace qz {

std::string ChoiceRecord::bytes() const {
  std::string out;
  out.reserve(kSize);
  out += fixedText(answer, ScreenRecord::kTextWidth);
  out += fixedText(feedback, ScreenRecord::kTextWidth);
  putRecordInt16(out, score);
  return out;
}

ChoiceRecord ChoiceRecord::fromBytes(std::string_view bytes) {
  if (bytes.size() != kSize)
    throw corruptFile("Choice record of the wrong size");
  ChoiceRecord c;
  c.answer = std::string(bytes.substr(0, 255));
  c.feedback = std::string(bytes.substr(255, 255));
  c.score = recordInt16(bytes, 510);
  return c;
}

} // namespace qz
