// The logon record each attempt gets in a merged file: the identity part is
// always 32 characters, blank-padded from a short logon text, and 32 NULs
// only when the attempt had no logon record at all.

#include "AnswerFileBytes.h"

#include "publisher/core/analysis/AnswerMerge.h"
#include "publisher/core/analysis/AnswerReading.h"
#include "testsupport/common/FileBytes.h"
#include "testsupport/core/TempDir.h"

#include <gtest/gtest.h>

namespace qz {
namespace {

TEST(MergeLogons, EveryAttemptGetsA32CharacterIdentity) {
  struct Case {
    std::string name;
    std::optional<std::string> logonText; // nothing: no logon record
    std::string mergedText;
  };
  const std::string id(32, 'L');
  const Case cases[] = {
      {"whole", id + "Ann", id + "Ann"},
      {"identity only", id, id},
      {"short", std::string("Al"), "Al" + std::string(30, ' ')},
      {"empty", std::string(), std::string(32, ' ')},
      {"none", std::nullopt, std::string(32, '\0')},
  };
  test::TempDir dir;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string bytes = test::answerHeader("5>", "A");
    if (c.logonText)
      bytes += test::answerRecord(1, 0, 0, *c.logonText);
    bytes += test::answerRecord(1, 1, 4, "x");
    const std::string path = dir.file(c.name + ".ans");
    test::writeFileBytes(path, bytes);
    AnswerSet base;
    ASSERT_TRUE(readAnswerFile(path, base).ok());
    const Result<AnswerFileContent> merged = mergedAnswers(base, {&base});
    ASSERT_TRUE(merged.ok());
    ASSERT_EQ(4u, merged.value.records.size());
    for (const std::size_t logon : {std::size_t(0), std::size_t(2)}) {
      EXPECT_EQ(0, merged.value.records[logon].question);
      EXPECT_EQ(c.mergedText, merged.value.records[logon].text);
    }
  }
}

} // namespace
} // namespace qz
