/*
 * Builds the Questions, Tests and Answers lists from the configured locations in one refresh. Each
 * location is listed for the three extensions, and its files are split by kind and appended, then
 * merged into what earlier locations gave. The result also keeps each location's folder, which
 * gives the merging panel every answer file as a full path. Each list that ends up empty gets a
 * line to show in its place.
 */
#include "publisher/core/FileLists.h"

#include "platform/core/Error.h"
#include "platform/core/FolderListing.h"
#include "platform/core/NoCaseOrder.h"
#include "shell/core/Locations.h"

#include <algorithm>

namespace qz {

namespace {

char lower(char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; }

// extension must be four lower-case bytes. Only A-Z in the name is folded, so "A.QIS" matches
// ".qis".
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

bool isListedKind(const std::string& name) {
  return endsWithKind(name, ".ego") || endsWithKind(name, ".qis") || endsWithKind(name, ".ans");
}

std::string withSlash(const std::string& folder) {
  return !folder.empty() && folder.back() == '/' ? folder : folder + "/";
}

// Each location's files come in name order: merging them in location order
// keeps a name found in two locations in that order.
void mergeLocation(FileList& list, std::size_t before) {
  const auto byName = [](const ListedFile& a, const ListedFile& b) {
    return lessIgnoringCase(a.name, b.name);
  };
  std::inplace_merge(list.files.begin(), list.files.begin() + std::ptrdiff_t(before),
                     list.files.end(), byName);
}

void finish(FileList& list) { list.emptyLine = list.files.empty() ? kNoFilesLine : ""; }

} // namespace

FileLists refreshFileLists(const LocationList& list) {
  FileLists lists;
  // With no locations every list and the merging panel show the add-locations line, and no file is
  // looked for.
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
    std::vector<std::string> names;
    try {
      names = filesIn(withSlash(list.at(k)), isListedKind);
    } catch (const Error&) {
      continue;
    }
    // The list sizes before this location mark where its files begin in each list, which is the
    // split point for the merge.
    const std::size_t before[] = {lists.questions.files.size(), lists.tests.files.size(),
                                  lists.answers.files.size()};
    for (std::string& name : names) {
      FileList& kind = endsWithKind(name, ".ego")   ? lists.questions
                       : endsWithKind(name, ".qis") ? lists.tests
                                                    : lists.answers;
      kind.files.push_back({std::move(name), k});
    }
    mergeLocation(lists.questions, before[0]);
    mergeLocation(lists.tests, before[1]);
    mergeLocation(lists.answers, before[2]);
  }
  finish(lists.questions);
  finish(lists.tests);
  finish(lists.answers);
  std::vector<std::string>& folders = lists.folders;
  // Entry 0 stays empty, so a file's 1-based location number indexes its folder directly.
  folders.assign(std::size_t(list.count()) + 1, {});
  for (int k = 1; k <= list.count(); ++k)
    folders[std::size_t(k)] = withSlash(list.at(k));
  lists.allAnswerFiles.reserve(lists.answers.files.size());
  for (const ListedFile& file : lists.answers.files)
    lists.allAnswerFiles.push_back(folders[std::size_t(file.location)] + file.name);
  lists.allAnswerFilesEnabled = lists.answers.enabled();
  return lists;
}

std::string listedFilePath(const LocationList& list, const ListedFile& file) {
  return withSlash(list.at(file.location)) + file.name;
}

} // namespace qz
