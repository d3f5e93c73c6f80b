#include "publisher/core/FileLists.h"

#include "platform/core/Error.h"
#include "platform/core/FolderListing.h"
#include "platform/core/NoCaseOrder.h"
#include "shell/core/Locations.h"

#include <algorithm>

namespace qz {

namespace {

char lower(char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; }

bool endsWithKind(const std::string& name, const char* extension) {
  if (name.size() < 4)
    return false;
  const std::size_t start = name.size() - 4;
  for (std::size_t i = 0; i < 4; ++i) {
    if (lower(name[start + i]) != extension[i])
      return false;
  }
  return true;
}

std::string withSlash(const std::string& folder) {
  return !folder.empty() && folder.back() == '/' ? folder : folder + "/";
}

void sortByName(std::vector<ListedFile>& files) {
  std::stable_sort(files.begin(), files.end(), [](const ListedFile& a, const ListedFile& b) {
    return lessIgnoringCase(a.name, b.name);
  });
}

void finish(FileList& list) {
  sortByName(list.files);
  list.emptyLine = list.files.empty() ? kNoFilesLine : "";
}

} // namespace

FileLists refreshFileLists(const LocationList& list) {
  FileLists lists;
  if (list.count() == 0) {
    for (FileList* each : {&lists.questions, &lists.tests, &lists.answers})
      each->emptyLine = kNoLocationsLine;
    lists.allAnswerFilesLine = kNoLocationsLine;
    lists.advancedNameLabelVisible = false;
    lists.matchingCleared = true;
    return lists;
  }
  lists.anyLocation = true;
  for (int k = 1; k <= list.count(); ++k) {
    const std::string folder = withSlash(list.at(k));
    std::vector<std::string> names;
    try {
      names = filesIn(folder, [](const std::string& name) {
        return endsWithKind(name, ".ego") || endsWithKind(name, ".qis") ||
               endsWithKind(name, ".ans");
      });
    } catch (const Error&) {
      // A location that cannot be listed lists nothing.
    }
    for (std::string& name : names) {
      if (endsWithKind(name, ".ego"))
        lists.questions.files.push_back({std::move(name), k});
      else if (endsWithKind(name, ".qis"))
        lists.tests.files.push_back({std::move(name), k});
      else if (endsWithKind(name, ".ans"))
        lists.answers.files.push_back({std::move(name), k});
    }
  }
  finish(lists.questions);
  finish(lists.tests);
  finish(lists.answers);
  for (const ListedFile& file : lists.answers.files)
    lists.allAnswerFiles.push_back(listedFilePath(list, file));
  lists.allAnswerFilesEnabled = lists.answers.enabled();
  return lists;
}

std::string listedFilePath(const LocationList& list, const ListedFile& file) {
  return withSlash(list.at(file.location)) + file.name;
}

} // namespace qz
