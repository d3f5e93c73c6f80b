/*
 * Classifies the bytes gathered so far for a request by matching them against a table of four
 * fixed parts. The result says whether more of the fixed part must come, whether the request is
 * already whole, or whether it ends when the peer falls quiet. The same table names the command
 * that a finished request begins with.
 */
#include "server/core/RequestAssembly.h"

#include "net/core/ServerProtocol.h"

#include <array>

namespace qz {

namespace {

struct FixedPart {
  RequestCommand command;
  std::string_view words;
  std::size_t length; // the words and what must follow them
  bool endsThere;     // nothing of the request follows its fixed part
};

// length counts the command words plus the bytes that must follow them. GET TESTS needs only its
// nine letters, and GET INFO needs one byte after its space.
constexpr std::array<FixedPart, 4> kFixedParts{{
    {RequestCommand::GetTests, "GET TESTS", 9, true},
    {RequestCommand::GetInfo, "GET INFO ", 9 + 1, false},
    {RequestCommand::GetFile, "GET FILE ", 9 + kTestCodeLength, true},
    {RequestCommand::PutAnswer, "PUT ANSWER ", kPutAnswerFixedLength, false},
}};

} // namespace

// With 10 bytes "GET FILE X", GET TESTS and GET INFO fail to match their first 9 bytes. GET FILE
// matches, but 10 is under 9 + kTestCodeLength, so the result is FixedPartComing.
RequestProgress requestProgress(std::string_view gathered) {
  for (const FixedPart& part : kFixedParts) {
    if (gathered.size() < part.words.size()) {
      // A short read that is still a prefix of some command, such as "GET ", waits for more bytes.
      if (part.words.substr(0, gathered.size()) == gathered)
        return RequestProgress::FixedPartComing;
    } else if (gathered.substr(0, part.words.size()) == part.words) {
      if (gathered.size() < part.length)
        return RequestProgress::FixedPartComing;
      return part.endsThere ? RequestProgress::Whole : RequestProgress::EndsWhenQuiet;
    }
  }
  // Bytes that can begin no command still end only when the peer is quiet, so they are not judged
  // on a partial read.
  return RequestProgress::EndsWhenQuiet;
}

RequestCommand requestCommand(std::string_view request) {
  for (const FixedPart& part : kFixedParts) {
    if (request.substr(0, part.words.size()) == part.words)
      return part.command;
  }
  return RequestCommand::None;
}

std::string_view commandName(RequestCommand command) {
  switch (command) {
  case RequestCommand::GetTests:
    return "GET TESTS";
  case RequestCommand::GetInfo:
    return "GET INFO";
  case RequestCommand::GetFile:
    return "GET FILE";
  case RequestCommand::PutAnswer:
    return "PUT ANSWER";
  case RequestCommand::None:
    break;
  }
  return {};
}

} // namespace qz
