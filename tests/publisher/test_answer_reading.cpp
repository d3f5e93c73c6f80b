/*
 * Drives readAnswerFile end to end: answer-file bytes built with the test helpers are written to a
 * temporary directory, read into an AnswerSet, and checked for what the header, logon records and
 * answer records become. The cases cover header parsing, the message box of each refused or
 * damaged file, and that a refused read leaves the set as it was. They also cover record order and
 * resaves, the byte table of marks, files of many megabytes, date limits, a locked file retried
 * through a callback, and a header claiming the largest counts, read under an address-space cap in
 * a child process.
 */
#include "AnswerFileBytes.h"

#include "model/core/AnswerFileAccess.h"
#include "model/core/BinaryFile.h"
#include "platform/core/Error.h"
#include "publisher/core/analysis/AnswerReading.h"
#include "testsupport/core/TempDir.h"

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <limits>

namespace qz {
namespace {

using test::answerHeader;
using test::answerRecord;
using test::logonRecord;

// Gives each test its own temporary directory; write puts the bytes in a file of that name there,
// replacing any earlier one, and returns its path.
class AnswerReading : public ::testing::Test {
protected:
  std::string write(const std::string& bytes, const std::string& name = "a.ans") {
    const std::string path = dir.file(name);
    // Binary mode lets record bytes such as carriage returns and zero bytes land unchanged, and
    // the temporary stream is closed at the end of the statement, before anything reads the path.
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
  }
  test::TempDir dir;
};

// One best-mark entry ends at each '>'. An entry of x counts 0 and makes its question
// unanswerable, a fraction rounds half to even (2.5 to 2, 3.5 to 4), a number followed by words
// keeps the number, and text with no number counts 0 but stays answerable. The sum is kept wider
// than 16 bits: 32767 + 32767 = 65534.
TEST_F(AnswerReading, BestMarksQuestionsAndAttemptsComeFromTheHeader) {
  struct Case {
    std::string bestList;
    std::string slotMap;
    int questions;
    std::vector<std::int16_t> best;
    std::vector<bool> answerable;
    int bestSum;
    int attempts;
  };
  const Case cases[] = {
      {"5>x>3>", "A", 3, {5, 0, 3}, {true, false, true}, 8, 1},
      {"x>x>", "AAA   ", 2, {0, 0}, {false, false}, 0, 3},
      {"2.5>3.5>-4>", "AA A", 3, {2, 4, -4}, {true, true, true}, 2, 2},
      {"32767>32767>", "AAAA", 2, {32767, 32767}, {true, true}, 65534, 4},
      {"-32768>7 marks>", "A", 2, {-32768, 7}, {true, true}, -32761, 1},
      {"abc>", "A", 1, {0}, {true}, 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bestList + " / " + c.slotMap);
    AnswerSet set;
    const std::string path = write(answerHeader(c.bestList, c.slotMap));
    ASSERT_TRUE(readAnswerFile(path, set).ok());
    EXPECT_EQ(path, set.path);
    EXPECT_EQ(c.questions, set.questionCount);
    EXPECT_EQ(c.best, set.bestMarks);
    EXPECT_EQ(c.answerable, set.answerableFlags);
    EXPECT_EQ(c.bestSum, set.bestSum);
    // Attempts are the leading run of A in the slot map, so "AA A" and "AAA   " give 2 and 3 while
    // slotCount counts every character.
    EXPECT_EQ(c.attempts, set.attemptCount());
    EXPECT_EQ(int(c.slotMap.size()), set.slotCount);
    // The name and the three 32-character identity fields come from what answerHeader writes, the
    // same in every case.
    EXPECT_EQ("Fractions & decimals", set.hName);
    EXPECT_EQ(std::string(32, 'C') + std::string(32, 'M') + std::string(32, 'P'),
              set.testIdentity());
  }
}

// Each bad file must come back as a problem carrying its whole message box, with the file's path
// put where the text has {}, while the path and name set on the AnswerSet before the read stay as
// they were.
TEST_F(AnswerReading, RefusalsTellTheirBoxAndLeaveTheSetAsItWas) {
  struct Case {
    std::string name;
    std::string bytes;
    std::string text; // with {} for the path
    Icon icon;
    std::string title;
  };
  const std::string damaged = "Couldn't read answer file (";
  // Every out-of-range case sits just past an edge. A blank first slot leaves no attempts at all,
  // attempt 3 with "AA " and question 3 with two questions are one past the end, attempt 0 and
  // question -1 are one before the start, and 32768 and -32769 are each one past the 16-bit range.
  const Case cases[] = {
      {"all blank", answerHeader("5>", "   "), "Nobody appears to have used file\r{}. Cannot load.",
       Icon::Critical, ""},
      {"no questions", answerHeader("", "A"), "File has no questions.\rNothing to analyse.",
       Icon::Exclamation, ""},
      {"blank first, no records", answerHeader("5>", " A"),
       damaged + "9)\rSubscript out of range\r{}", Icon::Critical, "Couldn't read file"},
      {"blank first, records", answerHeader("5>", " A") + answerRecord(1, 1, 5, "x"),
       damaged + "9)\rSubscript out of range\r{}", Icon::Critical, "Couldn't read file"},
      {"attempt beyond", answerHeader("5>", "AA ") + answerRecord(3, 1, 5, "x"),
       damaged + "9)\rSubscript out of range\r{}", Icon::Critical, "Couldn't read file"},
      {"attempt 0", answerHeader("5>", "AA ") + answerRecord(0, 1, 5, "x"),
       damaged + "9)\rSubscript out of range\r{}", Icon::Critical, "Couldn't read file"},
      {"question beyond", answerHeader("5>6>", "A") + answerRecord(1, 3, 5, "x"),
       damaged + "9)\rSubscript out of range\r{}", Icon::Critical, "Couldn't read file"},
      {"question negative", answerHeader("5>6>", "A") + answerRecord(1, -1, 5, "x"),
       damaged + "9)\rSubscript out of range\r{}", Icon::Critical, "Couldn't read file"},
      {"record cut short", answerHeader("5>", "A") + answerRecord(1, 1, 5, "abc").substr(0, 17),
       damaged + "17)\rFile seems corrupted (Answer record cut short)\r{}", Icon::Critical,
       "Couldn't read file"},
      {"header cut short", answerHeader("5>", "A").substr(0, 100),
       damaged + "17)\rFile seems corrupted (", Icon::Critical, "Couldn't read file"},
      {"best mark beyond 16 bits", answerHeader("5>32768>", "A"), damaged + "6)\rOverflow\r{}",
       Icon::Critical, "Couldn't read file"},
      {"best mark below 16 bits", answerHeader("-32769>", "A"), damaged + "6)\rOverflow\r{}",
       Icon::Critical, "Couldn't read file"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = write(c.bytes, "bad.ans");
    AnswerSet set;
    set.path = "/earlier.ans";
    set.hName = "Earlier";
    const Outcome outcome = readAnswerFile(path, set);
    ASSERT_FALSE(outcome.ok());
    std::string text = c.text;
    if (const auto at = text.find("{}"); at != std::string::npos)
      text.replace(at, 2, path);
    // The text after the opening parenthesis of a cut-short header is not pinned, so only its
    // start is checked, as a match at position 0.
    if (c.name == "header cut short")
      EXPECT_EQ(0u, outcome.problem->box.text.find(text)) << outcome.problem->box.text;
    else
      EXPECT_EQ(text, outcome.problem->box.text);
    EXPECT_EQ(c.icon, outcome.problem->box.icon);
    EXPECT_EQ(c.title, outcome.problem->box.title);
    EXPECT_EQ(Buttons::Ok, outcome.problem->box.buttons);
    EXPECT_EQ("/earlier.ans", set.path);
    EXPECT_EQ("Earlier", set.hName);
    // The file is closed before the box can show: a learner can save at once.
    EXPECT_EQ(0, BinaryFile::openCount());
    EXPECT_NO_THROW(openAnswerFile(path, AnswerFileUse::Update).close());
  }
}

// A logon gives its attempt a name, answerer ID and start, and of two records for the same attempt
// and question only the later in the file is kept. The five answer records hold four distinct
// pairs: (1,1) twice, (2,3), (1,2) and (2,1).
TEST_F(AnswerReading, RecordsAndLogonsGoToTheirAttempts) {
  const std::string path = write(answerHeader("5>x>3>", "AAA  ") + logonRecord(1, "Ann Lee") +
                                 answerRecord(1, 1, 5, "first") + answerRecord(2, 3, 1, "b") +
                                 answerRecord(1, 1, 2, "second") + answerRecord(1, 2, 0, "free") +
                                 logonRecord(2, "Bo", 46100.5) + answerRecord(2, 1, -1, ""));
  AnswerSet set;
  ASSERT_TRUE(readAnswerFile(path, set).ok());
  ASSERT_EQ(3, set.attemptCount());
  EXPECT_EQ("Ann Lee", set.attempt(1).name);
  // The 32 L's and the start 46095.25 are what logonRecord writes when it is given no date.
  EXPECT_EQ(std::string(32, 'L'), set.attempt(1).answererID);
  EXPECT_EQ(46095.25, set.attempt(1).start);
  EXPECT_EQ("Bo", set.attempt(2).name);
  EXPECT_EQ(46100.5, set.attempt(2).start);
  // A slot marked "A" without records keeps everything empty.
  EXPECT_EQ("", set.attempt(3).name);
  EXPECT_EQ("", set.attempt(3).answererID);
  EXPECT_EQ(0, set.attempt(3).start);
  EXPECT_TRUE(set.records.ofAttempt(3).empty());

  // The later record of a pair counts.
  const auto q1 = set.records.find(1, 1);
  ASSERT_TRUE(q1);
  EXPECT_EQ(2, q1->mark);
  EXPECT_EQ("second", q1->text);
  // Question 2 is unscored (x in the best list), yet its record is still stored and found.
  ASSERT_TRUE(set.records.find(1, 2));
  EXPECT_FALSE(set.records.find(1, 3));
  EXPECT_EQ(-1, set.records.find(2, 1)->mark);
  EXPECT_EQ("", set.records.find(2, 1)->text);
  EXPECT_EQ("b", set.records.find(2, 3)->text);
  EXPECT_EQ(4u, set.records.count());
  // record rebuilds a full AnswerRecord from a stored answer and its attempt; 46095.5 is the date
  // answerRecord writes by default.
  const AnswerRecord record = set.records.record(2, *set.records.find(2, 3));
  EXPECT_EQ((AnswerRecord{2, 3, 1, 46095.5, "b"}), record);
}

TEST_F(AnswerReading, AnyOrderOfRecordsGivesTheSameAnswers) {
  // Three attempts of three questions, attempt a answering question q with
  // mark 10a + q, except that attempt 2 skipped question 2.
  std::vector<std::pair<int, int>> classAtOnce;
  for (int q = 1; q <= 3; ++q)
    for (int a = 1; a <= 3; ++a)
      if (a != 2 || q != 2)
        classAtOnce.push_back({a, q});
  // The sort is stable, so within each attempt the questions keep the ascending order they had in
  // classAtOnce.
  std::vector<std::pair<int, int>> oneByOne = classAtOnce;
  std::stable_sort(oneByOne.begin(), oneByOne.end(),
                   [](const auto& x, const auto& y) { return x.first < y.first; });
  std::vector<std::pair<int, int>> backwards(classAtOnce.rbegin(), classAtOnce.rend());
  for (const auto& order : {classAtOnce, oneByOne, backwards}) {
    std::string bytes = answerHeader("9>9>9>", "AAA");
    for (const auto& [a, q] : order)
      bytes += answerRecord(a, q, 10 * a + q, std::to_string(a) + "/" + std::to_string(q));
    AnswerSet set;
    ASSERT_TRUE(readAnswerFile(write(bytes), set).ok());
    // Nine pairs less the skipped (2, 2).
    EXPECT_EQ(8u, set.records.count());
    for (int a = 1; a <= 3; ++a) {
      for (int q = 1; q <= 3; ++q) {
        const auto answer = set.records.find(a, q);
        if (a == 2 && q == 2) {
          EXPECT_FALSE(answer);
          continue;
        }
        ASSERT_TRUE(answer) << a << "/" << q;
        EXPECT_EQ(10 * a + q, answer->mark);
        EXPECT_EQ(std::to_string(a) + "/" + std::to_string(q), answer->text);
      }
    }
    // Attempt 2's answers come back ordered by question whatever order the file held them in, so
    // its last one is question 3.
    EXPECT_EQ(2u, set.records.ofAttempt(2).size());
    EXPECT_EQ(3, set.records.ofAttempt(2).back().question);
    EXPECT_EQ(2u, set.records.ofQuestion(2).size());
  }
}

TEST_F(AnswerReading, AnswersAreReadWhereTheyLieUpToTheFilesLastByte) {
  // A class saving at once: question after question, each learner logging on
  // just before their first answer, so logon records lie between answers.
  // Then the same with a second answer of (1, 1) saved last, which puts the
  // records out of order after many were read in order; either way the last
  // record's text ends at the file's last byte.
  constexpr int kAttempts = 20;
  constexpr int kQuestions = 3;
  std::string inOrder = answerHeader("9>9>9>", std::string(kAttempts, 'A'));
  for (int q = 1; q <= kQuestions; ++q)
    for (int a = 1; a <= kAttempts; ++a) {
      if (q == 1)
        inOrder += logonRecord(a, "L" + std::to_string(a));
      inOrder += answerRecord(a, q, (a + q) % 7 - 1, std::to_string(a) + "/" + std::to_string(q));
    }
  const std::string lastWord = "the last word";
  for (const bool resaved : {false, true}) {
    SCOPED_TRACE(resaved ? "resaved" : "in order");
    const std::string bytes = inOrder + (resaved ? answerRecord(1, 1, 8, lastWord) : "");
    // This guards the premise of the test: the file's last bytes are the last record's text, 13
    // characters for the resaved words and 4 for "20/3".
    ASSERT_EQ(resaved ? lastWord : "20/3", bytes.substr(bytes.size() - (resaved ? 13 : 4)));
    AnswerSet set;
    ASSERT_TRUE(readAnswerFile(write(bytes), set).ok());
    // The count is still 60 when resaved, because the extra (1,1) record replaces the first one
    // instead of adding another.
    EXPECT_EQ(std::size_t(kAttempts * kQuestions), set.records.count());
    for (int a = 1; a <= kAttempts; ++a) {
      EXPECT_EQ("L" + std::to_string(a), set.attempt(a).name);
      for (int q = 1; q <= kQuestions; ++q) {
        const auto answer = set.records.find(a, q);
        ASSERT_TRUE(answer) << a << "/" << q;
        const bool last = resaved && a == 1 && q == 1;
        EXPECT_EQ(last ? 8 : (a + q) % 7 - 1, answer->mark) << a << "/" << q;
        EXPECT_EQ(last ? lastWord : std::to_string(a) + "/" + std::to_string(q), answer->text);
      }
      EXPECT_EQ(std::size_t(kQuestions), set.records.ofAttempt(a).size());
    }
    // Walked in order, each question's answers come in attempt order.
    for (int q = 1; q <= kQuestions; ++q) {
      int expected = 1;
      for (const StoredAnswer answer : set.records.ofQuestion(q)) {
        EXPECT_EQ(q, answer.question);
        EXPECT_EQ(expected++, answer.attempt);
      }
      EXPECT_EQ(kAttempts + 1, expected);
    }
    // The resave changes (1,1) in place, so the last entry of all() is still attempt 20's answer
    // to question 3.
    EXPECT_EQ(std::string("20/3"), set.records.all().back().text);
  }
}

// The table of marks, a byte a cell, holds each attempt's latest mark of
// each question (and the byte of no record where there is none), however
// the records lie: a class saving at once over more questions than are
// gathered at a time, a record out of order in the middle of a question or
// at the end, a learner saving one question after another, and questions
// nobody answered at the start, across a whole block gathered at a time,
// and at the end.
TEST_F(AnswerReading, TheTableOfMarksHoldsEveryLatestMark) {
  constexpr int kAttempts = 19;
  constexpr int kQuestions = 140;
  // Marks run from -5 to 5, or 6 after a resave, so every expected cell fits one signed byte.
  const auto markOf = [](int a, int q) { return (a * 7 + q * 3) % 11 - 5; };
  struct Case {
    const char* what;
    std::pair<int, int> nobody;               // questions nobody answered, first to last
    bool learnerByLearner;                    // else question by question
    std::vector<std::pair<int, int>> resaved; // saved again with a mark one higher
    std::size_t resavedAt;                    // the records before them
  };
  // The range 1 to 0 is empty, so no question is left unanswered.
  constexpr std::pair<int, int> kEveryone{1, 0};
  // Records of question 66 start after 65 questions' records, attempt 4
  // skipping question 2.
  constexpr std::size_t kAmidQuestion66 = 65 * kAttempts - 1 + 7;
  const Case cases[] = {
      {"a class at once", kEveryone, false, {}, 0},
      {"a record of an earlier question amid question 66",
       kEveryone,
       false,
       {{3, 5}},
       kAmidQuestion66},
      {"a record saved again at the end",
       kEveryone,
       false,
       {{1, 1}, {19, 140}},
       std::numeric_limits<std::size_t>::max()},
      {"one learner after another", kEveryone, true, {}, 0},
      {"nobody answering the first question", {1, 1}, false, {}, 0},
      {"nobody answering a whole block of questions", {60, 130}, false, {}, 0},
      {"nobody answering the last questions", {129, 140}, false, {}, 0},
      {"a record out of order, then nobody answering the last questions",
       {100, 140},
       false,
       {{3, 5}},
       kAmidQuestion66},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Attempt 4 skips questions 2 and 66.
    const auto answered = [&c](int a, int q) {
      return (a != 4 || (q != 2 && q != 66)) && (q < c.nobody.first || q > c.nobody.second);
    };
    std::vector<std::pair<int, int>> order; // attempt, question
    for (int q = 1; q <= kQuestions; ++q)
      for (int a = 1; a <= kAttempts; ++a)
        if (answered(a, q))
          order.push_back({a, q});
    // Sorting stably by attempt turns the question-by-question order into one learner's whole run
    // after another, with each run's questions still ascending.
    if (c.learnerByLearner)
      std::stable_sort(order.begin(), order.end(),
                       [](const auto& x, const auto& y) { return x.first < y.first; });
    std::string bestMarks;
    for (int q = 0; q < kQuestions; ++q)
      bestMarks += "9>";
    std::string bytes = answerHeader(bestMarks, std::string(kAttempts, 'A'));
    // A position past the end, such as the max of the last-resave case, is clamped so that the
    // resaved records follow all the others.
    const std::size_t resavedAt = std::min(c.resavedAt, order.size());
    // The loop runs once past the last record so that an insertion point equal to order.size() is
    // still reached.
    for (std::size_t k = 0; k <= order.size(); ++k) {
      if (k == resavedAt)
        for (const auto& [a, q] : c.resaved)
          bytes += answerRecord(a, q, markOf(a, q) + 1, "again");
      if (k < order.size())
        bytes += answerRecord(order[k].first, order[k].second,
                              markOf(order[k].first, order[k].second), "x");
    }
    AnswerSet set;
    ASSERT_TRUE(readAnswerFile(write(bytes), set).ok());
    const auto marks = set.records.markBytes();
    ASSERT_EQ(std::size_t(kAttempts * kQuestions), marks.size());
    for (int a = 1; a <= kAttempts; ++a)
      for (int q = 1; q <= kQuestions; ++q) {
        // Cells are attempt-major, index (a-1) x 140 + (q-1). A resaved pair expects its mark plus
        // one, and an unanswered pair expects the no-record byte.
        const bool again = std::count(c.resaved.begin(), c.resaved.end(), std::pair{a, q}) > 0;
        const std::int8_t expected =
            !answered(a, q) ? AnswerRecords::kNoMarkByte : std::int8_t(markOf(a, q) + again);
        ASSERT_EQ(expected, marks[std::size_t((a - 1) * kQuestions + q - 1)]) << a << "/" << q;
      }
  }
}

// A file larger than the heap keeps is read into a block of its own whose
// pages are asked for on other threads while the read fills it: every text
// still reads as it was written, to the file's last byte.
TEST_F(AnswerReading, AFileOfManyMegabytesIsReadWhole) {
  constexpr int kAttempts = 1000;
  constexpr int kQuestions = 400;
  const auto textOf = [](int a, int q) {
    std::string text = std::to_string(a) + "/" + std::to_string(q) + ":";
    text.resize(72, char('a' + (a + q) % 26));
    return text;
  };
  std::string bestMarks;
  for (int q = 0; q < kQuestions; ++q)
    bestMarks += "9>";
  std::string bytes = answerHeader(bestMarks, std::string(kAttempts, 'A'));
  // About 90 bytes are reserved per record so that the 400,000 appends do not keep reallocating.
  bytes.reserve(std::size_t(kAttempts) * kQuestions * 90 + bytes.size());
  for (int q = 1; q <= kQuestions; ++q)
    for (int a = 1; a <= kAttempts; ++a)
      bytes += answerRecord(a, q, (a + q) % 10, textOf(a, q));
  // This guards the premise that the file is larger than kHeapKeepsBelow, so the read must use the
  // separate block described above.
  ASSERT_GT(bytes.size(), kHeapKeepsBelow);
  AnswerSet set;
  ASSERT_TRUE(readAnswerFile(write(bytes), set).ok());
  ASSERT_EQ(std::size_t(kAttempts) * kQuestions, set.records.count());
  for (int a = 1; a <= kAttempts; ++a)
    for (int q = 1; q <= kQuestions; ++q) {
      const auto answer = set.records.find(a, q);
      ASSERT_TRUE(answer) << a << "/" << q;
      // ASSERT stops at the first wrong cell instead of reporting up to 400,000 failures.
      ASSERT_EQ(textOf(a, q), answer->text);
      ASSERT_EQ((a + q) % 10, answer->mark) << a << "/" << q;
    }
}

TEST_F(AnswerReading, DatesThatCannotBeShownCountAsZero) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  struct Case {
    double date;
    double kept;
  };
  // -657434 is 1 January 100; 2958465.999 is late on 31 December 9999.
  const Case cases[] = {
      {46095.5, 46095.5}, {0, 0},     {-657434, -657434}, {-657435, 0}, {2958465.999, 2958465.999},
      {2958466, 0},       {1e300, 0}, {nan, 0},           {inf, 0},     {-inf, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.date);
    // The same date goes into the logon and the record, so the attempt's start and the stored
    // answer's date are both checked against one expected value.
    const std::string path = write(answerHeader("5>", "A") + logonRecord(1, "Al", c.date) +
                                   answerRecord(1, 1, 5, "", c.date));
    AnswerSet set;
    ASSERT_TRUE(readAnswerFile(path, set).ok());
    EXPECT_EQ(c.kept, set.attempt(1).start);
    EXPECT_EQ(c.kept, set.records.find(1, 1)->date);
  }
}

// The file is held open for update while the read runs. The callback is called on each failed
// open, and returning true retries. It drops the hold on its second call, so the third open
// succeeds, and exactly two calls show that each failure is asked about only once.
TEST_F(AnswerReading, ALockedFileAsksToTryAgainWithoutTellingTwice) {
  const std::string path = write(answerHeader("5>", "A") + answerRecord(1, 1, 4, "x"));
  auto held = std::make_unique<BinaryFile>(openAnswerFile(path, AnswerFileUse::Update));
  AnswerSet set;
  std::vector<Problem> asked;
  const Outcome outcome = readAnswerFile(path, set, [&](const Problem& p) {
    asked.push_back(p);
    if (asked.size() == 2)
      held.reset(); // the learner's save finishes
    return true;
  });
  ASSERT_TRUE(outcome.ok());
  ASSERT_EQ(2u, asked.size());
  // Only the first question's box is pinned; the second call matters only by its count.
  EXPECT_EQ("Problem opening answer file (70)\rPermission denied\rTry again?", asked[0].box.text);
  EXPECT_EQ(Buttons::YesNo, asked[0].box.buttons);
  EXPECT_EQ(Icon::Question, asked[0].box.icon);
  EXPECT_EQ("Couldn't read file", asked[0].box.title);
  EXPECT_EQ(4, set.records.find(1, 1)->mark);

  // No ends the read with the question already answered.
  held = std::make_unique<BinaryFile>(openAnswerFile(path, AnswerFileUse::Update));
  AnswerSet other;
  // Returning false ends the read with the asking problem as its outcome, and the set is never
  // filled, so its path stays empty.
  const Outcome declined = readAnswerFile(path, other, [](const Problem&) { return false; });
  ASSERT_FALSE(declined.ok());
  EXPECT_TRUE(declined.problem->asks());
  EXPECT_EQ("", other.path);
}

// Even with no callback, a missing file comes back as a problem whose text offers to try again.
TEST_F(AnswerReading, AMissingFileIsAnOpenProblem) {
  AnswerSet set;
  const Outcome outcome = readAnswerFile(dir.file("none.ans"), set);
  ASSERT_FALSE(outcome.ok());
  EXPECT_EQ("Problem opening answer file (53)\rFile not found\rTry again?",
            outcome.problem->box.text);
}

#if defined(__SANITIZE_ADDRESS__)
// QZ_UNDER_ASAN is set under AddressSanitizer whether the compiler reports it with a macro or
// through __has_feature.
#define QZ_UNDER_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define QZ_UNDER_ASAN 1
#endif
#endif

// The header claims 32767 questions and 32767 attempts with no records. A byte a cell would need
// 32767 x 32767 = 1,073,676,289 bytes, about 1 GiB, which is over the 512 MiB cap, so the read
// passes only if it makes no cells for absent records.
TEST_F(AnswerReading, AHeaderClaimingTheMostGetsNoCellsForRecordsNotThere) {
#ifdef QZ_UNDER_ASAN
  GTEST_SKIP() << "an address-space limit cannot hold the sanitizer's shadow memory";
#else
  const std::string path = write(answerHeader(std::string(32767, '>'), std::string(32767, 'A')));
  // The cap is set only in a forked child, so the limit never reaches the test process, and the
  // child reports through its exit status.
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    rlimit limit{};
    getrlimit(RLIMIT_AS, &limit);
    const rlim_t cap = rlim_t(512) * 1024 * 1024;
    // The soft limit becomes 512 MiB, or the hard limit if that is smaller.
    limit.rlim_cur = limit.rlim_max == RLIM_INFINITY ? cap : std::min(cap, limit.rlim_max);
    setrlimit(RLIMIT_AS, &limit);
    AnswerSet set;
    const Outcome outcome = readAnswerFile(path, set);
    const bool good = outcome.ok() && set.questionCount == 32767 && set.attemptCount() == 32767 &&
                      set.records.count() == 0;
    // _exit leaves the child without running exit handlers or the test framework's teardown.
    _exit(good ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(child, waitpid(child, &status, 0));
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(0, WEXITSTATUS(status));
#endif
}

} // namespace
} // namespace qz
