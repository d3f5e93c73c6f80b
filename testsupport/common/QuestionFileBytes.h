#pragma once

// Question files built by hand from the layout tables: the header, records and
// the offset table, so tests compare the reader and writer with bytes that
// neither of them made.

#include "testsupport/common/Bytes.h"

#include <cstdio>
#include <string>
#include <vector>

namespace qz::test {

// The 65-character header text: "Quenza Questions. File format " and the
// notice this program writes after it.
inline const std::string kHeaderText =
    std::string("Quenza Questions. File format 1.1 - please do not edit") + std::string(11, ' ');

struct Header {
  std::string branding = fixed("Acme Training", 48);
  std::string created = "QZ001CREATED 1403260926000100000";
  std::string modified = nuls(32);
  std::string published = nuls(32);
  int n = 0;
  int r = 0;
  std::string encodedName = "Maths+test";
  // pointsPer, timeLimit, FeedbackEach, FeedbackReview, FeedbackFinal, Tries,
  // AllowSkip, AllowJump, ShowWhere, maxAnswers.
  std::vector<int> settings = {10, 0, 0, 0, 0, 3, -1, -1, -1, 100};
  std::vector<std::string> names;
  bool older = false; // the end mark right after the names
  std::string prefs;
  std::string more;
  int dontAnswer = 0;
  int coerce = 0;
  std::string endMark = "%HEADEREND";

  std::string bytes() const {
    std::string b = str(kHeaderText) + branding + created + modified + published + le16(n) +
                    le16(r) + str(encodedName);
    for (const int s : settings)
      b += le16(s);
    b += le16(int(names.size()));
    for (const auto& name : names)
      b += str(name);
    if (!older)
      b += str(prefs) + str(more) + le16(dontAnswer) + le16(coerce);
    return b + str(endMark);
  }
};

// The header followed by the records and, when there are any, the offset
// table: "OFFSETS:" and one 8-digit position (from 1) per record and one for
// the table itself.
inline std::string questionFile(const Header& header, const std::vector<std::string>& records) {
  std::string file = header.bytes();
  std::string table = "OFFSETS:";
  char number[16];
  for (const auto& record : records) {
    std::snprintf(number, sizeof number, "%08zu", file.size() + 1);
    table += number;
    file += record;
  }
  if (records.empty())
    return file;
  std::snprintf(number, sizeof number, "%08zu", file.size() + 1);
  return file + table + number;
}

} // namespace qz::test
