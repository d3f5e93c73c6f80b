/*
 * Finds a published test file (.qis) by the identity in its header, and lists tests with their
 * names. Each candidate is opened and only its header read, with a small read-ahead. TestFinder
 * walks every location folder and asks through the SearchQuestion callback about files that fail
 * to load and about each match, so the user's answers steer the walk. It keeps the chosen path.
 */
#include "publisher/core/TestFinder.h"

#include "model/core/BinaryFile.h"
#include "model/core/FixedText.h"
#include "model/core/QuestionFileCodec.h"
#include "model/core/QuestionSet.h"
#include "platform/core/Error.h"
#include "platform/core/FolderListing.h"
#include "shell/core/Locations.h"

namespace qz {

namespace {

constexpr std::size_t kIdentityPart = 32;

bool partMatches(const std::optional<std::string>& wanted, const std::string& part) {
  // An absent or empty wanted part matches anything, so an identity with no parts set matches
  // every readable test.
  if (!wanted || wanted->empty())
    return true;
  // Both sides go through fixedText with the same width before comparing, so they are compared in
  // that fixed form rather than as given.
  return fixedText(*wanted, kIdentityPart) == fixedText(part, kIdentityPart);
}

// A header is a few hundred bytes at the front of a file that may be
// megabytes long; reading ahead no further than a page keeps a search over
// many tests from reading far more than it looks at.
constexpr std::size_t kHeaderReadAhead = 4096;

bool readHeader(QuestionSet& probe, const std::string& path) {
  BinaryFile file;
  try {
    file = BinaryFile::open(path, BinaryFile::Access::Read);
  } catch (const Error&) {
    return false;
  }
  file.setReadAhead(kHeaderReadAhead);
  return readQuestionFile(probe, file, path, ReadPurpose::Publisher, ReadDepth::HeaderOnly).ok;
}

} // namespace

bool identityMatches(const TestIdentity& wanted, const std::string& created,
                     const std::string& modified, const std::string& published) {
  return partMatches(wanted.created, created) && partMatches(wanted.modified, modified) &&
         partMatches(wanted.published, published);
}

Problem loadingProblemQuestion() {
  return problem("Loading problems encountered. Continue?", Buttons::YesNo, Icon::Exclamation);
}

Problem matchQuestion(const std::string& path) {
  return problem("A match was found. Use this file?\r" + path, Buttons::YesNoCancel, Icon::Question,
                 "Search successful");
}

std::vector<std::string> publishedTestsIn(const std::string& folder) {
  return filesIn(folder, [](const std::string& name) { return hasExtension(name, ".qis"); });
}

std::string listedTestName(const std::string& path) {
  QuestionSet probe;
  return readHeader(probe, path) ? probe.hName() : "-";
}

std::vector<std::string> testDetails(const std::string& folder,
                                     const std::vector<std::string>& names,
                                     const SearchQuestion& ask) {
  std::string base = folder;
  if (!base.empty() && base.back() != '/')
    base += '/';
  std::vector<std::string> details;
  // After the user declines to go on, each remaining name still gets an empty entry, so details
  // stays index-aligned with names.
  bool goOn = true;
  std::unique_ptr<QuestionSet> probeSet;
  for (const std::string& name : names) {
    if (!goOn) {
      details.emplace_back();
      continue;
    }
    if (!probeSet)
      probeSet = std::make_unique<QuestionSet>();
    QuestionSet& probe = *probeSet;
    if (readHeader(probe, base + name)) {
      details.push_back(probe.hName());
    } else {
      details.emplace_back("Error: Load failed");
      goOn = ask(loadingProblemQuestion()) == Answer::Yes;
    }
  }
  return details;
}

TestFinder::TestFinder() = default;
TestFinder::~TestFinder() = default;

void TestFinder::start(TestIdentity identity) {
  identity_ = std::move(identity);
  result_.clear();
}

SearchEnd TestFinder::search(const LocationList& locations, const SearchQuestion& ask) {
  SearchEnd end;
  try {
    for (std::string folder : locations.folders()) {
      if (folder.empty())
        continue;
      if (folder.back() != '/')
        folder += '/';
      for (const std::string& name : publishedTestsIn(folder)) {
        const std::string path = folder + name;
        if (!probe_)
          probe_ = std::make_unique<QuestionSet>();
        QuestionSet& probe = *probe_;
        if (!readHeader(probe, path)) {
          // An unreadable file asks whether to go on; any answer but Yes ends the search with
          // nothing chosen.
          if (ask(loadingProblemQuestion()) != Answer::Yes)
            return end;
          continue;
        }
        if (!identityMatches(identity_, probe.jUIDCreated(), probe.jUIDModified(),
                             probe.jUIDPublished()))
          continue;
        const Answer answer = ask(matchQuestion(path));
        // Yes picks the file and closes the window; No moves on to the next file; any other
        // answer, such as Cancel, stops the search with nothing chosen.
        if (answer == Answer::Yes) {
          result_ = path;
          end.chosen = path;
          end.closeWindow = true;
          return end;
        }
        if (answer != Answer::No)
          return end;
      }
    }
  } catch (const Error& error) {
    // An Error thrown anywhere in the walk ends it with this problem and no choice.
    end.problem = problem("Error searching locations (" + std::to_string(error.number()) + ")\r" +
                              error.description(),
                          Buttons::Ok, Icon::Exclamation, {}, error.number());
  }
  return end;
}

} // namespace qz
