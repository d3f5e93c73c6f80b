/*
 * Builds the test list that "&Update List" shows. A server source is asked over the socket for its
 * test names, which are listed in the order given. A folder source has its matching test files
 * read one by one, header only, and each is listed by its test name. When nothing is listed, the
 * result becomes a single unusable line with a beep and advice to choose another source. When
 * something is listed, the label names how the list was found.
 */
#include "receiver/core/TestList.h"

#include "model/core/FileNames.h"
#include "model/core/QuestionFileCodec.h"
#include "model/core/QuestionSet.h"
#include "receiver/core/ServerTestList.h"
#include "receiver/core/TestFolder.h"
#include "shell/core/Settings.h"

namespace qz {

namespace {

// Drops trailing slashes but keeps a lone "/": "/data/tests/" is stored as "/data/tests", and "/"
// stays "/".
std::string listedFolderSetting(std::string folder) {
  while (folder.size() > 1 && folder.back() == '/')
    folder.pop_back();
  return folder;
}

void listFolder(TestList& list, const std::string& path, const ListFilters& filters) {
  const std::optional<std::string> folder = openableFolder(path);
  // The folder is listed only when openableFolder gives back exactly the typed path with "/"
  // appended; in any other case no lines are added, and the caller shows the "No published tests"
  // line.
  if (!folder || *folder != addBackslash(path))
    return;
  list.files = testFilesIn(*folder, filters.fileName);
  if (list.files.empty())
    return;
  // SourcePath is written only after the folder has given at least one matching file.
  writeSetting("Startup", "SourcePath", listedFolderSetting(*folder));
  std::string reasons;
  for (std::size_t k = 0; k < list.files.size(); ++k) {
    // Each file is read into its own fresh set, which is disposed at the end of its pass.
    auto probe = std::make_shared<QuestionSet>();
    const ReadReport read = readQuestionFile(*probe, *folder + list.files[k], ReadPurpose::Learner,
                                             ReadDepth::HeaderOnly);
    if (read.ok) {
      // The test-name filter is a plain, case-sensitive substring test; "*" lets every readable
      // test through.
      if (filters.testName == "*" || probe->hName().find(filters.testName) != std::string::npos)
        list.lines.push_back({probe->hName(), int(k)});
    } else {
      // Item data -1 marks the line as unclickable.
      list.lines.push_back({list.files[k] + " unreadable.", -1});
      // Each reason is preceded by two "\r". It is the text of the read's last problem, or just
      // the file name when the read reported none.
      reasons += "\r\r" + (read.problems.empty() ? list.files[k] : read.problems.back().box.text);
    }
    disposeQuestionSet(probe.get());
  }
  if (!reasons.empty())
    list.unreadable = problem("Some of the files there could not be read." + reasons, Buttons::Ok,
                              Icon::Exclamation);
}

} // namespace

TestList updateTestList(const ConnectionPage& page, const ListFilters& filters, Socket& socket) {
  TestList list;
  list.source = sourceOfPage(page);
  std::string what;
  if (list.source && list.source->fromServer()) {
    switch (list.source->kind) {
    case 'c':
      what = "using specified code:";
      break;
    case 'h':
      what = "connecting to that host:";
      break;
    default:
      what = "connecting to that IP address:";
      break;
    }
    const ServerTests tests = makeIPList(list.source->designator(), socket);
    for (std::size_t i = 0; i < tests.names.size(); ++i)
      list.lines.push_back({tests.names[i], int(i) + 1});
    list.codes = tests.codes;
  } else if (list.source) {
    what = "looking under that path:";
    listFolder(list, list.source->value, filters);
  }
  if (list.lines.empty()) {
    list.beep = true;
    list.label = "Go back to 'Connection' and try an alternative source";
    list.lines.push_back({"No published tests could be found there", -1});
    list.usable = false;
  } else {
    list.label = "List of files found by " + what;
    list.usable = true;
  }
  return list;
}

} // namespace qz
