#pragma once

#include "model/core/QuestionSet.h"
#include "server/core/ServerLog.h"
#include "server/core/TestTransferBytes.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace qz {

// One test the question server serves, or served.
struct ActiveTest {
  // One line per client address that has answered, in the order they first
  // did: the dotted address alone, or the address, " (", the learner's name
  // and ")" when its first answer was a logon record. Client j (from 1) is
  // clients[j - 1].
  std::vector<std::string> clients;
  // The published test; none once it has ended. Saves and transfers under
  // way hold their own reference, so ending never cuts them short.
  QuestionSetRef test;
  // The test's identity (its jUIDs, 96 bytes; an identity never set holds
  // NULs). Kept when the test ends.
  std::string code;
  // The test's descriptive name, kept when the test ends.
  std::string hName;
  // The absolute path of the file the test was read from.
  std::string path;
  // What a GET FILE for it is answered with, made when it was put.
  TestTransfer transfer;

  bool live() const { return test != nullptr; }
};

// The table of tests being served. Entry 0 always exists, holds no test and
// an empty code, and is never shown or matched; tests are entries 1 to
// highest(). An ended entry keeps its place, code and clients: it still
// counts in the test list and can be put again.
class ActiveTests {
public:
  ActiveTests();

  // The highest entry number (ended entries included); 0 with no tests.
  int highest() const { return int(entries_.size()) - 1; }
  bool empty() const { return highest() == 0; }
  // Entry k, 0..highest(); throws std::out_of_range otherwise.
  const ActiveTest& entry(int k) const;
  // Whether any entry holds a live test (Internet mode cannot end then).
  bool anyLive() const;

  // The first live entry whose path is exactly `path` made absolute (paths
  // are compared byte for byte: two spellings of one file on a case-sensitive
  // system are two files). 0 when none.
  int liveEntryWithPath(const std::string& path) const;
  // The first entry from 1 whose code is `code`, live or ended; 0 when none.
  int entryWithCode(std::string_view code) const;
  // The first live entry whose code is `code`; 0 when none.
  int liveEntryWithCode(std::string_view code) const;

  // Adds the test as a new entry at the end with no clients; its transfer is
  // built now. The entry's number.
  int add(QuestionSetRef test, const std::string& path);
  // Puts a test again in the ended entry k (its code is the test's), keeping
  // or emptying its clients. Throws std::out_of_range for a k that is not an
  // entry from 1.
  void revive(int k, QuestionSetRef test, const std::string& path, bool keepClients);
  // Ends every live entry whose code is `code`: it drops its test; its code
  // and clients stay. Whether any entry ended.
  bool endTest(std::string_view code);
  // Only entry 0 left (Internet mode off).
  void clear();

  // Adds a client line to entry k unless one with the same address part is
  // there already (the address part is the text before the first blank, or
  // the whole line). Whether it was added.
  bool addClient(int k, std::string_view address, std::string_view line);

  // Called after every add, revive, end and clear (the Internet menu is
  // rebuilt from it). Not called for client lines.
  std::function<void()> onChange;

  // A path as the table keeps and compares it: absolute, with "." and ".."
  // taken out, nothing else changed.
  static std::string absolutePath(const std::string& path);
  // The address part of a client line.
  static std::string_view addressPart(std::string_view clientLine);

private:
  void changed() const;

  std::vector<ActiveTest> entries_;
};

} // namespace qz
