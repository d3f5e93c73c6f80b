/*
 * Checks attemptOrder, which returns 1-based attempt numbers sorted on one fixed grid column in
 * either direction. It is tested against a set with ties in every column and, on random sets,
 * against a plain neighbour-swapping sort. The file also checks SortTag's D/U letter for each
 * column, and the grid cells, learner rows and score text built from an AnswerSet, with row labels
 * taken from a QuestionSet's screens when one is given.
 */
#include "AnswerSets.h"

#include "model/core/QuestionSet.h"
#include "publisher/core/analysis/AttemptGrid.h"
#include "testsupport/model/StandInScreen.h"

#include <gtest/gtest.h>

#include <random>

namespace qz {
namespace {

// Four attempts with ties in every column.
AnswerSet tiedSet() {
  AnswerSet set;
  set.questionCount = 2;
  set.bestMarks = {5, 5};
  set.answerableFlags = {true, true};
  set.bestSum = 10;
  set.attempts.resize(4);
  const char* names[] = {"bob", "Al", "BOB", "al"};
  const double starts[] = {46100.5, 46090.25, 46100.5, 46095.0};
  const double fractions[] = {0.5, 0.9, 0.5, 0.1};
  const int tried[] = {1, 2, 2, 0};
  for (int i = 0; i < 4; ++i) {
    set.attempts[std::size_t(i)].name = names[i];
    set.attempts[std::size_t(i)].start = starts[i];
    set.attempts[std::size_t(i)].fraction = fractions[i];
    set.attempts[std::size_t(i)].tried = tried[i];
  }
  return set;
}

// Down puts names A to Z ignoring case, starts earliest first, and percent, rank and tried highest
// first. Both directions keep tied attempts in attempt order, so names give Al(2), al(4), bob(1),
// BOB(3) down and bob(1), BOB(3), Al(2), al(4) up.
TEST(AttemptOrder, EachColumnBothWaysKeepsTiesInAttemptOrder) {
  const AnswerSet set = tiedSet();
  struct Case {
    int column;
    std::vector<int> down;
    std::vector<int> up;
  };
  const Case cases[] = {
      {ColAttempt, {1, 2, 3, 4}, {4, 3, 2, 1}}, {ColName, {2, 4, 1, 3}, {1, 3, 2, 4}},
      {ColStart, {2, 4, 1, 3}, {1, 3, 4, 2}},   {ColPercent, {2, 1, 3, 4}, {4, 1, 3, 2}},
      {ColTried, {2, 3, 1, 4}, {4, 1, 2, 3}},   {ColRank, {2, 1, 3, 4}, {4, 1, 3, 2}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.column);
    EXPECT_EQ(c.down, attemptOrder(set, c.column, true));
    EXPECT_EQ(c.up, attemptOrder(set, c.column, false));
  }
  // No column, or -1, leaves the attempts in their own order in either direction.
  EXPECT_EQ((std::vector<int>{1, 2, 3, 4}), attemptOrder(set, std::nullopt, true));
  EXPECT_EQ((std::vector<int>{1, 2, 3, 4}), attemptOrder(set, -1, false));
  EXPECT_TRUE(attemptOrder(AnswerSet{}, ColName, true).empty());
}

// Every column starts at D. Taking a column turns it to U and returns true, and taking it again
// turns it back and returns false.
TEST(AttemptOrder, TheTagTurnsEachColumnsLetter) {
  SortTag tag;
  EXPECT_EQ("DDDDDD", tag.letters());
  EXPECT_TRUE(tag.take(ColPercent));
  EXPECT_EQ("DDDUDD", tag.letters());
  EXPECT_FALSE(tag.take(ColPercent));
  EXPECT_EQ("DDDDDD", tag.letters());
  EXPECT_TRUE(tag.take(ColAttempt));
  EXPECT_EQ("UDDDDD", tag.letters());
}

// The neighbour-swapping sort the grid's order must agree with: swap only
// when strictly out of order, until a pass swaps nothing.
std::vector<int> bubbleOrder(const AnswerSet& set, int column, bool down) {
  std::vector<int> order(set.attempts.size());
  for (std::size_t i = 0; i < order.size(); ++i)
    order[i] = int(i) + 1;
  // Percent, rank and tried are negated so that down puts the highest first with one comparison.
  // Columns with no case here give 0 and never swap.
  const auto key = [&](int a) -> double {
    const AttemptStats& s = set.attempt(a);
    switch (column) {
    case ColAttempt:
      return a;
    case ColStart:
      return s.start;
    case ColPercent:
    case ColRank:
      return -s.fraction;
    case ColTried:
      return -s.tried;
    }
    return 0;
  };
  // Only ASCII a-z are raised, and the whole std::string is compared, so an embedded zero byte
  // counts and a longer name sorts after its prefix.
  const auto upperName = [&](int a) {
    std::string n = set.attempt(a).name;
    for (char& ch : n)
      if (ch >= 'a' && ch <= 'z')
        ch = char(ch - 32);
    return n;
  };
  // Equal keys are never out of order, which is what keeps ties in attempt order.
  const auto outOfOrder = [&](int x, int y) {
    if (column == ColName)
      return down ? upperName(x) > upperName(y) : upperName(x) < upperName(y);
    return down ? key(x) > key(y) : key(x) < key(y);
  };
  bool swapped = true;
  while (swapped) {
    swapped = false;
    for (std::size_t i = 0; i + 1 < order.size(); ++i) {
      if (outOfOrder(order[i], order[i + 1])) {
        std::swap(order[i], order[i + 1]);
        swapped = true;
      }
    }
  }
  return order;
}

TEST(AttemptOrder, RandomKeysAgreeWithTheNeighbourSwappingSort) {
  // The fixed seed makes a failing round repeat the same way.
  std::mt19937 random(20261215);
  for (int round = 0; round < 40; ++round) {
    AnswerSet set;
    const int n = 1 + int(random() % 60);
    set.attempts.resize(std::size_t(n));
    // Long names that share their first eight letters but for case are
    // told apart by the rest; a name ending in a zero byte comes after the
    // same name without it.
    const std::string names[] = {"ann",
                                 "Ann",
                                 "bo",
                                 "BO",
                                 std::string("bo\0", 3),
                                 "cy",
                                 "",
                                 "Ann Lee",
                                 "zed",
                                 "Annabelle Lee",
                                 "ANNABELLE LEE",
                                 "annabelle",
                                 "Annabelle Lea"};
    for (AttemptStats& a : set.attempts) {
      a.name = names[random() % std::size(names)];
      // Starts take five values a quarter apart, fractions seven values from -0.2 up, and tried
      // four, so ties come often.
      a.start = 46000 + double(random() % 5) / 4;
      a.fraction = double(random() % 7) / 6 - 0.2;
      a.tried = std::int32_t(random() % 4);
    }
    for (int column = 0; column < kFixedAttemptColumns; ++column) {
      for (const bool down : {true, false}) {
        SCOPED_TRACE(testing::Message()
                     << "round " << round << " column " << column << " down " << down);
        EXPECT_EQ(bubbleOrder(set, column, down), attemptOrder(set, column, down));
      }
    }
  }
}

// Question columns follow the fixed ones, column 6 being question 1, and the percent is total over
// best sum: 1 / 8 = 12.5%.
TEST(AttemptGrid, CellsOfTheGrid) {
  AnswerSet set;
  set.questionCount = 3;
  set.bestMarks = {5, 0, 3};
  set.answerableFlags = {true, false, true};
  set.bestSum = 8;
  set.attempts.resize(1);
  set.attempts[0].name = "Ann";
  set.attempts[0].total = 1;
  set.attempts[0].tried = 2;
  set.attempts[0].rank = 1;
  set.records = makeAnswerRecords(1, 3, {{1, 1, 0, 0, "no"}, {1, 2, 1, 0, "free"}});
  EXPECT_EQ("1", attemptCell(set, 1, ColAttempt).text);
  EXPECT_EQ("Ann", attemptCell(set, 1, ColName).text);
  EXPECT_EQ("12.5%", attemptCell(set, 1, ColPercent).text);
  EXPECT_EQ("2", attemptCell(set, 1, ColTried).text);
  EXPECT_EQ("1", attemptCell(set, 1, ColRank).text);
  const GridCell q1 = attemptCell(set, 1, 6);
  EXPECT_EQ("0", q1.text);
  EXPECT_EQ(CellPicture::Wrong, q1.picture);
  const GridCell q2 = attemptCell(set, 1, 7);
  EXPECT_EQ(">", q2.text);
  EXPECT_EQ(CellPicture::NotScoredGrid, q2.picture);
  const GridCell q3 = attemptCell(set, 1, 8);
  EXPECT_EQ(".", q3.text);
  EXPECT_EQ(CellPicture::NotAttempted, q3.picture);
  EXPECT_EQ("7", questionColumnHeader(7));
  // The header of question 123 is 23.
  EXPECT_EQ("23", questionColumnHeader(123));

  const std::vector<LearnerRow> rows = learnerRows(set, 1, nullptr);
  ASSERT_EQ(3u, rows.size());
  EXPECT_EQ("1", rows[0].label);
  EXPECT_EQ(CellPicture::Wrong, rows[0].picture);
  EXPECT_EQ("0", rows[0].mark);
  EXPECT_EQ("no", rows[0].answer);
  // The unscored question 2 shows - for both mark and answer, even though its record holds text.
  EXPECT_EQ(CellPicture::NotScoredLearner, rows[1].picture);
  EXPECT_EQ("-", rows[1].mark);
  EXPECT_EQ("-", rows[1].answer);
  EXPECT_EQ(CellPicture::NotAttempted, rows[2].picture);
  EXPECT_EQ("0", rows[2].mark);
  EXPECT_EQ("question not attempted", rows[2].answer);
  // The score text uses two decimals where the grid cell used one.
  EXPECT_EQ("12.50% (1 out of 8)", learnerScoreText(set, 1));
}

} // namespace
} // namespace qz

namespace qz {
namespace {

// With a source of two screens, the rows stop at two and take the screens' descriptions as labels,
// so the record for question 3 is not shown; without a source, all three questions get rows.
TEST(AttemptGrid, ATestWithFewerScreensShowsOnlyItsScreens) {
  AnswerSet set;
  set.questionCount = 3;
  set.bestMarks = {5, 5, 5};
  set.answerableFlags = {true, true, true};
  set.bestSum = 15;
  set.attempts.resize(1);
  set.records = makeAnswerRecords(1, 3, {{1, 3, 5, 0, "third"}});
  QuestionSet source;
  for (const char* description : {"First", "Second"}) {
    auto screen = test::markedScreen(5, 0, true);
    screen->setDescription(description);
    ASSERT_TRUE(source.addNode(screen).ok());
  }
  const std::vector<LearnerRow> rows = learnerRows(set, 1, &source);
  ASSERT_EQ(2u, rows.size());
  EXPECT_EQ("First", rows[0].label);
  EXPECT_EQ("Second", rows[1].label);
  EXPECT_EQ("question not attempted", rows[1].answer);
  EXPECT_EQ(3u, learnerRows(set, 1, nullptr).size());
}

} // namespace
} // namespace qz
