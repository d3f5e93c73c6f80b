#pragma once

#include "platform/core/Problem.h"
#include "receiver/core/LogonPresets.h"
#include "receiver/core/TestSource.h"

#include <optional>
#include <string>
#include <vector>

namespace qz {

class Socket;

// One line of the test list (qFileList) with its item data: for a folder the
// file's index in `files`, -1 for a file that could not be read; for a server
// the line's 1-based position.
struct TestListLine {
  std::string text;
  int itemData = -1;
  bool operator==(const TestListLine&) const = default;
};

// What "&Update List" leaves in the "Use which test?" frame.
struct TestList {
  // The source listed; nothing when the page named none.
  std::optional<TestSource> source;
  std::vector<TestListLine> lines;
  // The list takes clicks; an empty one holds only "No published tests could
  // be found there" and the learner hears a beep.
  bool usable = false;
  bool beep = false;
  std::string label; // the line above the list
  // A folder's test files, in list order (the hidden file list).
  std::vector<std::string> files;
  // A server's test identities, see ServerTests.
  std::string codes;
  // Why the unreadable files of a folder could not be read, all in one box
  // that the window shows once after listing; nothing when every file read.
  std::optional<Problem> unreadable;
};

// "&Update List": lists the tests of the source the "&Connection" page names.
// A folder's files are matched by the file-name filter and read header-only,
// each by a fresh test; those whose name holds the test-name filter (same
// capitals) are listed by name, unreadable ones as file + " unreadable." and
// their reasons gathered in `unreadable`: listing shows nothing itself. A
// folder that gave files is kept as the setting SourcePath. A server is asked
// with makeIPList over the socket.
TestList updateTestList(const ConnectionPage& page, const ListFilters& filters, Socket& socket);

} // namespace qz
