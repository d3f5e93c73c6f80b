#pragma once

// Answer files for the analysis tests, built byte by byte from the field
// layouts so that the reader is never checked against the writer.

#include "testsupport/common/Bytes.h"

#include <string>

namespace qz::test {

inline std::string answerHeader(const std::string& bestList, const std::string& slotMap,
                                const std::string& name = "Fractions+%26+decimals") {
  return std::string(32, 'C') + std::string(32, 'M') + std::string(32, 'P') + str(name) +
         str(bestList) + str(slotMap);
}

inline std::string answerRecord(int attempt, int question, int mark, const std::string& text,
                                double date = 46095.5) {
  return le16(attempt) + le16(question) + le16(mark) + leDouble(date) + le16(int(text.size())) +
         text;
}

// An attempt's logon record: a 32-character learner identifier, then the name.
inline std::string logonRecord(int attempt, const std::string& name, double date = 46095.25) {
  return answerRecord(attempt, 0, 0, std::string(32, 'L') + name, date);
}

} // namespace qz::test
