#include "server/core/RequestAssembly.h"

#include <array>

namespace qz {

namespace {

struct FixedPart {
  RequestCommand command;
  std::string_view words;
  std::size_t more; // bytes after the words that belong to the fixed part
};

constexpr std::array<FixedPart, 4> kFixedParts{{
    {RequestCommand::GetTests, "GET TESTS", 0},
    {RequestCommand::GetInfo, "GET INFO ", 1},
    {RequestCommand::GetFile, "GET FILE ", 96},
    {RequestCommand::PutAnswer, "PUT ANSWER ", 117},
}};

} // namespace

bool fixedPartIn(std::string_view gathered) {
  for (const FixedPart& part : kFixedParts) {
    if (gathered.size() < part.words.size()) {
      if (part.words.substr(0, gathered.size()) == gathered)
        return false;
    } else if (gathered.substr(0, part.words.size()) == part.words) {
      return gathered.size() >= part.words.size() + part.more;
    }
  }
  return true;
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
