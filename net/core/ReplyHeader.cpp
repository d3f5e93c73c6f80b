/*
 * Splits a server reply at the blank line that ends its header, then reads the status line and the
 * first Content-length line from the header part; the helper above recognises one such line and
 * reads its digits.
 */
#include "net/core/ReplyHeader.h"

#include "shell/core/TextUtils.h"

#include <limits>

namespace qz {

namespace {

constexpr std::string_view kLineEnd = "\r\n";
constexpr std::string_view kHeaderEnd = "\r\n\r\n";
constexpr std::string_view kLengthName = "content-length";

bool isBlank(char c) { return c == ' ' || c == '\t'; }

// The value of a "Content-length" line, or nothing when the line is another header.
std::optional<std::int64_t> lengthValue(std::string_view line) {
  if (!startsWithNoCase(line, kLengthName))
    return std::nullopt;
  std::size_t i = kLengthName.size();
  while (i < line.size() && isBlank(line[i]))
    ++i;
  if (i >= line.size() || line[i] != ':')
    return std::nullopt;
  ++i;
  while (i < line.size() && isBlank(line[i]))
    ++i;
  // Saturating bound: once the value reaches kMost, further digits leave it there, so a long digit
  // run never overflows int64.
  constexpr std::int64_t kMost = std::numeric_limits<std::int64_t>::max() / 10 - 9;
  std::int64_t value = 0;
  for (; i < line.size() && line[i] >= '0' && line[i] <= '9'; ++i)
    value = value < kMost ? value * 10 + (line[i] - '0') : kMost;
  return value;
}

} // namespace

ReplyHeader parseReplyHeader(std::string_view reply) {
  ReplyHeader header;
  std::string_view head = reply;
  if (const std::size_t end = reply.find(kHeaderEnd); end != std::string_view::npos) {
    header.bodyStart = end + kHeaderEnd.size();
    // Keeping the CR LF that ends the last header line lets the loop below find that line's end
    // the same way as every other line's.
    head = reply.substr(0, end + kLineEnd.size());
  }
  std::size_t lineEnd = head.find(kLineEnd);
  const std::string_view status = head.substr(0, lineEnd);
  header.statusOk = status.find("200 OK") != std::string_view::npos;
  // Stops at the first Content-length line found; while the header is incomplete, the last line
  // read runs to the end of the text.
  while (lineEnd != std::string_view::npos && !header.contentLength) {
    const std::size_t start = lineEnd + kLineEnd.size();
    lineEnd = head.find(kLineEnd, start);
    header.contentLength = lengthValue(head.substr(start, lineEnd - start));
  }
  return header;
}

} // namespace qz
