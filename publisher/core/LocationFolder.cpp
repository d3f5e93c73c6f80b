/*
 * Lists a folder for the Locations window and fills its details column. lookAtFolder keeps the
 * plain files ending in .EGO, .QIS or .ANS (any case) in three groups, sorts each, joins them in
 * that order and notes a .ego.txt name; describeFiles then reads each question file's header from
 * that list.
 */
#include "publisher/core/LocationFolder.h"

#include "model/core/QuestionFileCodec.h"
#include "model/core/QuestionSet.h"
#include "platform/core/Error.h"
#include "shell/core/TextUtils.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace qz {

namespace {

// The name must be strictly longer than the ending, so a file named just ".ego" fits no group.
bool endsWithIgnoringCase(const std::string& name, const std::string& upperEnding) {
  return name.size() > upperEnding.size() &&
         upperCase(name.substr(name.size() - upperEnding.size())) == upperEnding;
}

bool lessIgnoringCase(const std::string& a, const std::string& b) {
  const std::string ua = upperCase(a), ub = upperCase(b);
  // Names equal ignoring case fall back to byte order, which gives the sort a strict order.
  return ua != ub ? ua < ub : a < b;
}

std::string withSlash(std::string folder) {
  if (folder.empty() || folder.back() != '/')
    folder += '/';
  return folder;
}

} // namespace

Result<LocationFolder> lookAtFolder(const std::string& folder) {
  namespace fs = std::filesystem;
  Result<LocationFolder> result;
  std::error_code ec;
  fs::directory_iterator it(fs::path(folder), ec);
  // An empty folder is reported as not found (ENOENT).
  if (ec || folder.empty()) {
    const Error e = errorFromErrno(ec ? ec.value() : ENOENT, folder);
    result.problem = problem(e.description(), Buttons::Ok, Icon::None, {}, e.number());
    return result;
  }
  std::vector<std::string> groups[3];
  const char* const endings[3] = {".EGO", ".QIS", ".ANS"};
  for (; it != fs::directory_iterator(); it.increment(ec)) {
    std::error_code typeError;
    // An entry whose type cannot be read counts as a file.
    if (it->is_directory(typeError))
      continue;
    const std::string name = it->path().filename().string();
    for (int g = 0; g < 3; ++g) {
      if (endsWithIgnoringCase(name, endings[g]))
        groups[g].push_back(name);
    }
    // A name like "x.ego.txt" joins no group but sets the flag.
    if (endsWithIgnoringCase(name, ".EGO.TXT"))
      result.value.likelyProblem = true;
  }
  result.value.folder = withSlash(folder);
  for (auto& group : groups) {
    std::sort(group.begin(), group.end(), lessIgnoringCase);
    result.value.files.insert(result.value.files.end(), group.begin(), group.end());
  }
  return result;
}

MessageRequest likelyProblemBox() {
  return MessageRequest{"This folder contains at least one\rfile with '.ego.txt' as its "
                        "extension.\rThis should probably be a '.ego'\rfile. Consider renaming it.",
                        Buttons::Ok, Icon::Information, "Likely problem", 1};
}

std::vector<std::string>
describeFiles(const LocationFolder& view,
              const std::function<bool(const MessageRequest&)>& keepGoing) {
  std::vector<std::string> details;
  bool reading = true;
  for (const std::string& name : view.files) {
    // Answer files are never opened, even after a No.
    if (endsWithIgnoringCase(name, ".ANS")) {
      details.emplace_back("Answer file");
      continue;
    }
    if (!reading) {
      details.emplace_back();
      continue;
    }
    QuestionSet probe;
    // Only the header is read, into a set thrown away after each file.
    const ReadReport report =
        readQuestionFile(probe, view.folder + name, ReadPurpose::Publisher, ReadDepth::HeaderOnly);
    if (report.ok) {
      details.push_back(probe.hName());
      continue;
    }
    details.emplace_back("Error: Load failed");
    // keepGoing is asked after each failure while reading holds: Yes goes on reading, No gives
    // empty details to the later question files.
    reading = keepGoing(MessageRequest{
        "Loading problems encountered. Continue?", Buttons::YesNo, Icon::Question, {}, 1});
  }
  return details;
}

} // namespace qz
