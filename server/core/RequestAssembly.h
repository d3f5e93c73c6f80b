#pragma once

#include <cstddef>
#include <string_view>

namespace qz {

// The four requests a learner's program sends, raw and unframed.
enum class RequestCommand { None, GetTests, GetInfo, GetFile, PutAnswer };

// The most bytes one request may hold (the fixed part of the longest, 128,
// and the longest answer text); a longer one is unrecognised.
inline constexpr std::size_t kMaxRequestBytes = 128 + 65535;

// Whether the bytes gathered for a request hold its whole fixed part:
// "GET TESTS"; "GET INFO " and 1 byte; "GET FILE " and 96; "PUT ANSWER "
// and 117. Bytes that can begin no command are whole at once (the gap ends
// them). Slow peers are waited for: a read is not a request.
bool fixedPartIn(std::string_view gathered);

// Which command a request begins with ("GET TESTS", "GET INFO ", "GET FILE ",
// "PUT ANSWER ", exact capitals), None for anything else.
RequestCommand requestCommand(std::string_view request);
// "GET TESTS", "GET INFO", "GET FILE" or "PUT ANSWER" as refusals name them.
std::string_view commandName(RequestCommand command);

} // namespace qz
