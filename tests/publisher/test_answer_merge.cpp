/*
 * Checks the merging of answer files and the search for files that can be merged with a base, on
 * files written byte for byte into a temporary directory. Each test builds headers and records
 * with the shared builders and calls mergeAnswerFiles or findMatchingFiles with an asker that
 * records every prompt in told. It then compares the target's bytes, the returned problems or the
 * list of matches. Refusals and failures must leave no target file, and the last test runs the
 * merge in a forked child under a file size limit.
 */
#include "AnswerFileBytes.h"

#include "publisher/core/analysis/AnswerAnalysis.h"
#include "publisher/core/analysis/AnswerMerge.h"
#include "publisher/core/analysis/AnswerReading.h"
#include "testsupport/common/FileBytes.h"
#include "testsupport/core/TempDir.h"

#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

namespace qz {
namespace {

using test::answerHeader;
using test::answerRecord;
using test::logonRecord;

// Builds a header's slot list: one 'A' per used slot, padded with spaces to length, so slots(2,
// 10) is two 'A's followed by eight spaces.
std::string slots(int used, int length = kMostAttempts) {
  return std::string(std::size_t(used), 'A') + std::string(std::size_t(length - used), ' ');
}

// Attempt a's logon and its answers as a file of `first`.. holds them.
std::string attemptBytes(int slot, int person) {
  // The person number sets the name, the logon's third argument 46000 + person and both answer
  // texts, and question 1 gets mark person % 3, so every attempt's bytes differ; for person 102
  // that mark is 0.
  return logonRecord(slot, "Learner " + std::to_string(person), 46000 + person) +
         answerRecord(slot, 1, person % 3, "q1 of " + std::to_string(person)) +
         answerRecord(slot, 2, 1, "q2 of " + std::to_string(person));
}

class AnswerMerge : public ::testing::Test {
protected:
  std::string write(const std::string& name, const std::string& bytes) {
    const std::string path = dir.file(name);
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
  }
  // Shows nothing; counts what would be shown and answers as told.
  MergeAsker asker(bool answer = true) {
    // The lambda keeps this, so it must not outlive the fixture; the answer it returns decides
    // whether the caller goes on.
    return [this, answer](const Problem& p) {
      told.push_back(p.box.text);
      return answer;
    };
  }
  bool exists(const std::string& path) { return std::filesystem::exists(path); }
  std::vector<std::string> told;
  test::TempDir dir;
};

TEST_F(AnswerMerge, TenAndFiveMakeFifteenByteForByte) {
  // The inputs' slot lists have different lengths (40 and 60), yet the expected merged header uses
  // slots(15) at the default length, so the output is padded to kMostAttempts whatever the inputs.
  std::string base = answerHeader("3>x>", slots(10, 40), "Sums");
  for (int a = 1; a <= 10; ++a)
    base += attemptBytes(a, a);
  std::string other = answerHeader("3>x>", slots(5, 60), "Sums");
  // Written out of order, and question 1 of attempt 2 answered twice: the
  // merged file keeps question order and the later answer.
  for (int a = 5; a >= 1; --a)
    other += attemptBytes(a, 100 + a);
  // A second record for attempt 2, question 1, written after the first: its mark 3 replaces person
  // 102's mark of 0.
  other += answerRecord(2, 1, 3, "changed mind");
  const std::string basePath = write("base.ans", base);
  const std::string otherPath = write("other.ans", other);
  const std::string target = dir.file("Merged.ans");

  // An empty problem list is success, and no prompt may have been shown.
  EXPECT_TRUE(mergeAnswerFiles(basePath, {otherPath}, target, asker()).empty());
  EXPECT_TRUE(told.empty());

  std::string expected = answerHeader("3>x>", slots(15), "Sums");
  for (int a = 1; a <= 10; ++a)
    expected += attemptBytes(a, a);
  // The other file's attempts follow the base's, renumbered 10 + a and in ascending order,
  // although they were written from 5 down to 1.
  for (int a = 1; a <= 5; ++a) {
    // Attempt 2 becomes 12, with question 1 from the later record and question 2 as first written.
    if (a == 2)
      expected += logonRecord(12, "Learner 102", 46102) + answerRecord(12, 1, 3, "changed mind") +
                  answerRecord(12, 2, 1, "q2 of 102");
    else
      expected += attemptBytes(10 + a, 100 + a);
  }
  EXPECT_EQ(test::readFileBytes(target), expected);

  // Read back, the new file gives the statistics of the two together.
  AnswerSet merged;
  ASSERT_TRUE(readAnswerFile(target, merged).ok());
  const AnswerStatistics stats = analyseAnswers(merged);
  // N counts all 15 attempts; attempt 12's total is 3 from the changed answer plus 1 from question
  // 2, making 4.
  EXPECT_EQ(stats.statLabels[StatN], "15");
  EXPECT_EQ(merged.attempt(12).name, "Learner 102");
  EXPECT_EQ(merged.attempt(12).total, 4);
}

TEST_F(AnswerMerge, EveryRecordPresentIsKeptAndAMissingLogonIsBlank) {
  // Attempt 1 answered with an empty text; attempt 2 has no logon record.
  const std::string base =
      write("base.ans", answerHeader("1>", slots(2, 10), "Sums") + logonRecord(1, "Ann") +
                            answerRecord(1, 1, 0, "") + answerRecord(2, 1, 1, "yes"));
  const std::string other =
      write("other.ans", answerHeader("1>", slots(1, 10), "Sums") + logonRecord(1, "Bob"));
  const std::string target = dir.file("Merged.ans");
  ASSERT_TRUE(mergeAnswerFiles(base, {other}, target, asker()).empty());
  // Ann's empty answer is kept. Attempt 2, which had no logon, gets a blank logon, written as a
  // question 0 record with 32 zero bytes of text, ahead of its answer. Bob from the other file
  // becomes attempt 3.
  const std::string expected = answerHeader("1>", slots(3), "Sums") + logonRecord(1, "Ann") +
                               answerRecord(1, 1, 0, "") +
                               answerRecord(2, 0, 0, std::string(32, '\0'), 0) +
                               answerRecord(2, 1, 1, "yes") + logonRecord(3, "Bob");
  EXPECT_EQ(test::readFileBytes(target), expected);
}

TEST_F(AnswerMerge, RefusalsWriteNoFile) {
  struct Case {
    const char* what;
    std::string baseList;
    int baseAttempts;
    std::string otherList;
    int otherAttempts;
    std::string message;
  };
  const std::string tooMany = "Those answer files hold more than\r32767 records beween them.\rThe "
                              "merge operation was aborted.";
  const std::string mismatched = "The approximate match feature has\rbeen used on badly "
                                 "mismatched files.\rThe merge operation was aborted.";
  // 32767 + 1 = 32768 is refused, one record past the figure in the message. The last three cases
  // differ from the base only in the question list: its length, a best mark, or one entry.
  const Case cases[] = {
      {"20000 and 20000", "1>", 20000, "1>", 20000, tooMany},
      {"32767 and 1", "1>", 32767, "1>", 1, tooMany},
      {"more questions", "1>", 3, "1>1>", 2, mismatched},
      {"other best marks", "1>2>", 3, "1>3>", 2, mismatched},
      {"answerable differs", "1>x>", 3, "1>0>", 2, mismatched},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string base =
        write("base.ans", answerHeader(c.baseList, slots(c.baseAttempts), "Sums"));
    const std::string other =
        write("other.ans", answerHeader(c.otherList, slots(c.otherAttempts), "Sums"));
    const std::string target = dir.file("Merged.ans");
    // Each refusal gives exactly one Critical problem and creates no target file.
    const std::vector<Problem> problems = mergeAnswerFiles(base, {other}, target, asker());
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_EQ(problems[0].box.text, c.message);
    EXPECT_EQ(problems[0].box.icon, Icon::Critical);
    EXPECT_FALSE(exists(target));
  }
}

TEST_F(AnswerMerge, AnExistingNameIsNeverWritten) {
  const std::string base = write("base.ans", answerHeader("1>", slots(1), "Sums"));
  const std::string other = write("other.ans", answerHeader("1>", slots(1), "Sums"));
  // An existing target is refused whether it is empty or not, and its bytes are left as they were.
  for (const std::string& bytes : {std::string(), std::string("kept")}) {
    const std::string target = write("Merged.ans", bytes);
    const std::vector<Problem> problems = mergeAnswerFiles(base, {other}, target, asker());
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_EQ(problems[0].box.text, "Cannot save to " + target + ".\rThat file already exists.");
    EXPECT_EQ(problems[0].box.icon, Icon::Exclamation);
    EXPECT_EQ(test::readFileBytes(target), bytes);
  }
}

TEST_F(AnswerMerge, AFileThatCannotBeReadAbandonsTheMerge) {
  const std::string base = write("base.ans", answerHeader("1>", slots(1), "Sums"));
  // With no used slots, the file is refused as unused, and a second problem then reports the load
  // failure.
  const std::string nobody = write("nobody.ans", answerHeader("1>", slots(0), "Sums"));
  const std::string target = dir.file("Merged.ans");
  const std::vector<Problem> problems = mergeAnswerFiles(base, {nobody}, target, asker());
  ASSERT_EQ(problems.size(), 2u);
  EXPECT_EQ(problems[0].box.text, "Nobody appears to have used file\r" + nobody + ". Cannot load.");
  EXPECT_EQ(problems[1].box.text, "Couldn't load " + nobody);
  EXPECT_FALSE(exists(target));
}

TEST_F(AnswerMerge, AFileReachedTwiceCountsOnce) {
  const std::string base =
      write("base.ans", answerHeader("1>", slots(1, 5), "Sums") + logonRecord(1, "Ann"));
  const std::string other =
      write("other.ans", answerHeader("1>", slots(1, 5), "Sums") + logonRecord(1, "Bob"));
  const std::string baseLink = dir.file("base-link.ans");
  const std::string otherLink = dir.file("other-link.ans");
  // A symbolic link to the base and a hard link to the other file give four paths to two files.
  ASSERT_EQ(::symlink(base.c_str(), baseLink.c_str()), 0);
  ASSERT_EQ(::link(other.c_str(), otherLink.c_str()), 0);
  const std::string target = dir.file("Merged.ans");
  // Each file is merged once however many paths reach it: Ann from the base and Bob as attempt 2,
  // two attempts in all.
  ASSERT_TRUE(mergeAnswerFiles(base, {baseLink, other, otherLink}, target, asker()).empty());
  AnswerSet merged;
  ASSERT_TRUE(readAnswerFile(target, merged).ok());
  ASSERT_EQ(merged.attemptCount(), 2);
  EXPECT_EQ(merged.attempt(2).name, "Bob");

  // The scan leaves out the base and every path to it, and lists other alone, not its hard link.
  const auto scan = findMatchingFiles(base, {base, baseLink, other, otherLink},
                                      MatchType::PublishedTest, asker());
  ASSERT_TRUE(scan);
  EXPECT_EQ(scan->baseName, "Sums");
  EXPECT_EQ(scan->matches, std::vector<std::string>{other});
}

TEST_F(AnswerMerge, MatchingByQuestionSetTakesOtherPublications) {
  const std::string header = answerHeader("1>", slots(1), "Sums");
  std::string republished = header;
  // Replacing the 32 bytes at offset 64 gives a file that matches only by question set; replacing
  // those at offset 32 gives one that matches under neither type.
  republished.replace(64, 32, std::string(32, 'Q'));
  std::string otherSet = header;
  otherSet.replace(32, 32, std::string(32, 'Z'));
  const std::string base = write("base.ans", header);
  const std::string same = write("same.ans", header);
  const std::string again = write("again.ans", republished);
  const std::string different = write("different.ans", otherSet);
  const std::vector<std::string> all{base, same, again, different};
  EXPECT_EQ(findMatchingFiles(base, all, MatchType::PublishedTest, asker())->matches,
            (std::vector<std::string>{same}));
  EXPECT_EQ(findMatchingFiles(base, all, MatchType::QuestionSet, asker())->matches,
            (std::vector<std::string>{same, again}));
  EXPECT_TRUE(told.empty());
}

TEST_F(AnswerMerge, AnUnreadableFileAsksWhetherToGoOn) {
  const std::string header = answerHeader("1>", slots(1), "Sums");
  const std::string base = write("base.ans", header);
  const std::string broken = write("broken.ans", answerHeader("", slots(1), "Sums"));
  const std::string same = write("same.ans", header);
  const std::vector<std::string> all{base, broken, same};
  // With the asker answering yes, the file with an empty question list is skipped after two
  // prompts: its own problem, then whether to go on. The scan still finds same.
  EXPECT_EQ(findMatchingFiles(base, all, MatchType::PublishedTest, asker(true))->matches,
            (std::vector<std::string>{same}));
  EXPECT_EQ(told, (std::vector<std::string>{"File has no questions.\rNothing to analyse.",
                                            "Loading problems encountered. Continue?"}));
  told.clear();
  // Answering no stops the scan with no matches but still returns a result; a broken base gives no
  // result at all.
  EXPECT_TRUE(
      findMatchingFiles(base, all, MatchType::PublishedTest, asker(false))->matches.empty());
  EXPECT_FALSE(findMatchingFiles(broken, all, MatchType::PublishedTest, asker()));
}

TEST_F(AnswerMerge, AWriteCutShortLeavesNoFile) {
  std::string bytes = answerHeader("1>", slots(1), "Sums") + logonRecord(1, "Ann");
  const std::string base = write("base.ans", bytes);
  const std::string other = write("other.ans", bytes);
  const std::string target = dir.file("Merged.ans");
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // The header alone passes this size.
    std::signal(SIGXFSZ, SIG_IGN);
    // The fork keeps this limit and the ignored SIGXFSZ in the child only; going past 20000 bytes
    // then makes the write fail instead of killing the process.
    rlimit limit{20000, 20000};
    setrlimit(RLIMIT_FSIZE, &limit);
    // No asker is passed; the child exits 0 only if the single problem is the merge error.
    const std::vector<Problem> problems = mergeAnswerFiles(base, {other}, target, {});
    const bool told =
        problems.size() == 1 && problems[0].box.text.rfind("Error during merge (", 0) == 0;
    _exit(told ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  // The parent checks that the child ended normally with 0 and that no target is left.
  EXPECT_FALSE(exists(target));
}

} // namespace
} // namespace qz
