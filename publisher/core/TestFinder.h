#pragma once

#include "platform/core/Problem.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace qz {

class LocationList;
class QuestionSet;

// The identity parts a search for a published test is given: created,
// modified and published, each compared as a 32-byte field (NULs included).
// A part that is missing or empty restricts nothing; any other part, even
// one of 32 NULs, must be equal.
struct TestIdentity {
  std::optional<std::string> created;
  std::optional<std::string> modified;
  std::optional<std::string> published;
};

// Does a test with these parts match the identity.
bool identityMatches(const TestIdentity& wanted, const std::string& created,
                     const std::string& modified, const std::string& published);

// The questions a search asks on its way: "Loading problems encountered.
// Continue?" (Yes/No) for a file whose header cannot be read, and "A match
// was found. Use this file?" (Yes/No/Cancel) for a match.
Problem loadingProblemQuestion();
Problem matchQuestion(const std::string& path);

// The published tests (".qis" in any case) of a folder, by name ignoring the
// case of A to Z; a folder that does not exist has none. Throws qz::Error when
// it cannot be listed.
std::vector<std::string> publishedTestsIn(const std::string& folder);

// Column 1 of a published test as the chooser lists its folder: the test's
// descriptive name, read from its header without asking anything; "-" when
// the header cannot be read ("Details" then tells which).
std::string listedTestName(const std::string& path);

// Who answers the questions of "Details" and "&Search": the chooser shows
// the box; tests script it.
using SearchQuestion = std::function<Answer(const Problem&)>;

// Column 1 of the chooser's rows after "Details": each test's descriptive
// name, or "Error: Load failed" for one whose header cannot be read, after
// which the user is asked whether to go on; after No the later rows are empty.
std::vector<std::string> testDetails(const std::string& folder,
                                     const std::vector<std::string>& names,
                                     const SearchQuestion& ask);

// How a search ended.
struct SearchEnd {
  std::string chosen;             // the file to use (Yes at a match); empty otherwise
  bool closeWindow = false;       // only a file chosen closes the chooser
  std::optional<Problem> problem; // "Error searching locations (" number ")" CR description
};

// The state of one chooser of published tests. Each find starts afresh: the
// result is empty and the identity is only what this call gives.
class TestFinder {
public:
  TestFinder();
  ~TestFinder();
  TestFinder(const TestFinder&) = delete;
  TestFinder& operator=(const TestFinder&) = delete;

  // A new find: forgets the last result and identity.
  void start(TestIdentity identity = {});
  const TestIdentity& identity() const { return identity_; }
  const std::string& result() const { return result_; }
  void choose(std::string path) { result_ = std::move(path); }

  // Looks through every location in order, and every published test in it
  // by name, for one whose header matches the identity, asking on the way.
  // Yes at a match makes it the result and closes; No goes on; Cancel stops
  // and leaves the chooser open; No at a loading problem stops.
  SearchEnd search(const LocationList& locations, const SearchQuestion& ask);

private:
  TestIdentity identity_;
  std::string result_;
  // The set each header is read into. A new set mints identifiers of its own,
  // which waits for the clock to move on; a probe read leaves the set open to
  // the next read, so one serves every file.
  std::unique_ptr<QuestionSet> probe_;
};

} // namespace qz
