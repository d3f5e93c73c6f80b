#pragma once

#include <cstddef>
#include <string_view>

namespace qz {

// The four requests a learner's program sends, raw and unframed.
enum class RequestCommand { None, GetTests, GetInfo, GetFile, PutAnswer };

// The most bytes one request may hold (the fixed part of the longest, 128,
// and the longest answer text); a longer one is unrecognised.
inline constexpr std::size_t kMaxRequestBytes = 128 + 65535;

// How far the bytes gathered for a request have come. A read is not a
// request: slow peers are waited for.
enum class RequestProgress {
  // The fixed part is still coming: "GET TESTS"; "GET INFO " and 1 byte;
  // "GET FILE " and 96; "PUT ANSWER " and 117.
  FixedPartComing,
  // The fixed part is in and the layout does not say where the request ends
  // (GET INFO's number, PUT ANSWER's text, bytes that begin no command): it
  // ends when the peer falls quiet for the request gap.
  EndsWhenQuiet,
  // The fixed part is in and the layout ends the request there (GET TESTS,
  // GET FILE): it is answered at once. What came with it in the same read is
  // part of it (GET TESTS ignores it, GET FILE names no test with it).
  Whole,
};
RequestProgress requestProgress(std::string_view gathered);

// Which command a request begins with ("GET TESTS", "GET INFO ", "GET FILE ",
// "PUT ANSWER ", exact capitals), None for anything else.
RequestCommand requestCommand(std::string_view request);
// "GET TESTS", "GET INFO", "GET FILE" or "PUT ANSWER" as refusals name them.
std::string_view commandName(RequestCommand command);

} // namespace qz
