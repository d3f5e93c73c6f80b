// The files chosen for a merge are read and tested one at a time, in list
// order: the first that cannot be added ends the merge, and no later file is
// opened (a learner saving to it is not kept waiting).

#include "AnswerFileBytes.h"

#include "model/core/AnswerFileAccess.h"
#include "model/core/BinaryFile.h"
#include "publisher/core/analysis/AnswerMerge.h"
#include "testsupport/common/FileBytes.h"
#include "testsupport/core/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>

namespace qz {
namespace {

TEST(MergeOrder, TheFirstFileThatCannotBeAddedEndsTheMerge) {
  const std::string tooMany = "Those answer files hold more than\r32767 records beween them.\rThe "
                              "merge operation was aborted.";
  const std::string mismatched = "The approximate match feature has\rbeen used on badly "
                                 "mismatched files.\rThe merge operation was aborted.";
  struct Case {
    const char* what;
    std::vector<std::string> chosen; // "good", "other marks", "big", "missing", "held"
    std::vector<std::string> told;
  };
  const Case cases[] = {
      {"mismatched before missing", {"other marks", "missing"}, {mismatched}},
      {"mismatched before held", {"good", "other marks", "held"}, {mismatched}},
      {"too many before mismatched", {"big", "other marks"}, {tooMany}},
      {"too many before held", {"good", "big", "held"}, {tooMany}},
  };
  test::TempDir dir;
  const auto write = [&](const std::string& name, const std::string& list, int attempts) {
    const std::string path = dir.file(name + ".ans");
    test::writeFileBytes(path,
                         test::answerHeader(list, std::string(std::size_t(attempts), 'A'), "Sums"));
    return path;
  };
  const std::string base = write("base", "4>", 10);
  const std::map<std::string, std::string> paths = {
      {"good", write("good", "4>", 5)},   {"other marks", write("other", "5>", 5)},
      {"big", write("big", "4>", 32760)}, {"missing", dir.file("missing.ans")},
      {"held", write("held", "4>", 1)},
  };
  // A learner's program is saving to this one throughout.
  BinaryFile held = openAnswerFile(paths.at("held"), AnswerFileUse::Update);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<std::string> chosen;
    for (const std::string& name : c.chosen)
      chosen.push_back(paths.at(name));
    const std::string target = dir.file("Merged.ans");
    std::vector<std::string> asked;
    const std::vector<Problem> problems =
        mergeAnswerFiles(base, chosen, target, [&](const Problem& p) {
          asked.push_back(p.box.text);
          return false;
        });
    std::vector<std::string> told;
    for (const Problem& p : problems)
      told.push_back(p.box.text);
    EXPECT_EQ(c.told, told);
    EXPECT_TRUE(asked.empty()); // no later file was opened, so none asked to try again
    EXPECT_FALSE(std::filesystem::exists(target));
  }
  held.close();
}

} // namespace
} // namespace qz
