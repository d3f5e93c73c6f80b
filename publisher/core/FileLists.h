#pragma once

#include <string>
#include <vector>

namespace qz {

class LocationList;

// A file found in a location: its exact name and the location's number (1-based).
struct ListedFile {
  std::string name;
  int location = 0;
  bool operator==(const ListedFile&) const = default;
};

// One of the Questions, Tests and Answers lists: the files, or, when there
// are none, the single line it shows instead, disabled.
struct FileList {
  std::vector<ListedFile> files;
  std::string emptyLine; // shown (and the list disabled) when files is empty
  bool enabled() const { return !files.empty(); }
};

inline constexpr const char* kNoLocationsLine = "Add locations to see files";
inline constexpr const char* kNoFilesLine = "No appropriate files in those locations";
inline constexpr const char* kNothingToMergeLine = "No answer files to merge";

// What the file lists and the merging panel's lists show after a refresh.
struct FileLists {
  bool anyLocation = false;
  FileList questions; // .ego
  FileList tests;     // .qis
  FileList answers;   // .ans
  // The merging panel: every answer file as its full path, in the order of the
  // Answers list, enabled exactly when that list is. Without locations it
  // shows kNoLocationsLine, disabled.
  std::vector<std::string> allAnswerFiles;
  bool allAnswerFilesEnabled = false;
  std::string allAnswerFilesLine; // the single line shown when it holds no files
  // Without locations the name label is hidden and the matching list shows
  // kNothingToMergeLine, disabled; after any refresh the matching list and
  // "Begin Merge..." are disabled (their contents belong to the merging panel).
  bool advancedNameLabelVisible = true;
  bool matchingCleared = false; // the matching list is cleared and shows kNothingToMergeLine
  // The folder of each location as listed, ending in "/", by its number
  // (entry 0 unused): where a listed file lies, so that files of one name in
  // two locations can be told apart.
  std::vector<std::string> folders;
};

// The files of each kind (.ego, .qis, .ans in any case, plain files only) in
// the locations, each list sorted by name ignoring the case of A-Z, then by
// bytes, then by location. A location that cannot be listed adds nothing.
FileLists refreshFileLists(const LocationList& list);

// The path a click on a listed file loads: its location, "/" unless the
// location ends in one, and its name.
std::string listedFilePath(const LocationList& list, const ListedFile& file);

} // namespace qz
