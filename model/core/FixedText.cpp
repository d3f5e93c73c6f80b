/*
 * Builds and tests fixed-width fields: assigned text is padded with blanks or cut, an unset field
 * is all NULs.
 */
#include "model/core/FixedText.h"

namespace qz {

std::string fixedText(std::string_view text, std::size_t width) {
  std::string field(text.substr(0, width));
  field.resize(width, ' ');
  return field;
}

std::string unsetFixed(std::size_t width) { return std::string(width, '\0'); }

bool isSetFixed(std::string_view field) { return !field.empty() && field[0] != '\0'; }

} // namespace qz
