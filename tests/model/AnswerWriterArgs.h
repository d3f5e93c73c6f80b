#pragma once

// What the reliability test and its writer processes agree on.

#include <string>

namespace qz::test {

inline const char* const kWriterCreated = "QZ001CREATED 1403260926000012345";
inline const char* const kWriterPublished = "QZ001PUBLISHD1403260931000067890";
inline constexpr int kWriterSlots = 8;

// The text of a writer's answer i: its name, the number, and a tail of a
// length that varies from answer to answer, so a record torn or mixed with
// another would show.
inline std::string writerAnswer(const std::string& name, int i) {
  std::string text = name + "#" + std::to_string(i) + ":";
  text.append(std::size_t(i * 37 % 301), char('a' + i % 26));
  return text;
}

} // namespace qz::test
