#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace qz {

// What the upload needs to know of a web server's reply.
struct ReplyHeader {
  // Where the body starts: just past the first CR LF CR LF; nothing when the
  // header is not complete yet.
  std::optional<std::size_t> bodyStart;
  // The status line (the first line) holds "200 OK", in these capitals.
  bool statusOk = false;
  // The value of the first header line named Content-length in any case:
  // the decimal number after the colon, blanks before it skipped (0 when no
  // digits follow). Nothing when there is no such line.
  std::optional<std::int64_t> contentLength;
};

// Reads the header part of a reply (up to the first CR LF CR LF, or all of it
// while that has not arrived).
ReplyHeader parseReplyHeader(std::string_view reply);

} // namespace qz
