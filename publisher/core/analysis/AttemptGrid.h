#pragma once

#include "publisher/core/analysis/AnswerFormats.h"
#include "publisher/core/analysis/AnswerSet.h"

#include <optional>
#include <string>
#include <vector>

namespace qz {

class QuestionSet;

// The attempt grid: six fixed columns, then one per question (column 5 + q).
enum AttemptColumn : int {
  ColAttempt = 0,
  ColName = 1,
  ColStart = 2,
  ColPercent = 3,
  ColTried = 4,
  ColRank = 5,
};
inline constexpr int kFixedAttemptColumns = 6;
// Header texts of the fixed columns (column 0 has none).
const char* attemptColumnHeader(int column);
// A question column's header: the last two digits of its number.
std::string questionColumnHeader(int question);

// The next sort direction of each fixed column: one letter each, "D" or "U",
// starting "DDDDDD". It lives as long as the grid, across answer files.
class SortTag {
public:
  const std::string& letters() const { return letters_; }
  // Which way a sort on column runs now ("D": true), turning its letter for
  // the next one.
  bool take(int column);

private:
  std::string letters_ = "DDDDDD";
};

// The attempts in the order the grid shows them: attempt numbers (1-based).
// Without a column, attempt order. With "D" (down = true) column 0 runs from
// the lowest attempt number, 1 by name A to Z ignoring case, 2 from the
// earliest start, 3 and 5 from the highest fraction, 4 from the most
// questions tried; otherwise each the other way. Equal keys keep attempt
// number order either way. O(n log n).
std::vector<int> attemptOrder(const AnswerSet& set, std::optional<int> column, bool down);

// The small pictures of the grids' cells.
enum class CellPicture { None, Wrong, Right, NotAttempted, NotScoredLearner, NotScoredGrid };
// What a picture says to someone who cannot see it.
const char* cellPictureText(CellPicture picture);

struct GridCell {
  std::string text;
  CellPicture picture = CellPicture::None;
};

// A cell of the attempt grid for attempt a (1-based) and a grid column; a
// start with the language's month names now, or with `months`.
GridCell attemptCell(const AnswerSet& set, int attempt, int column);
GridCell attemptCell(const AnswerSet& set, int attempt, int column, const MonthNames& months);

// The longest text of a column over all attempts ("" without attempts): in
// a font whose digits share one width, the widest of a number column.
std::string longestAttemptCell(const AnswerSet& set, int column);

// The learner view of one attempt: one row per question. With a source test
// (a test that has fewer screens than the set has questions shows only its
// screens) there are five columns: description, picture, the screen's small
// picture (not given here), mark, answer; without, four: number, picture,
// mark, answer.
struct LearnerRow {
  int question = 0;
  std::string label; // the screen's description, or the number
  CellPicture picture = CellPicture::None;
  std::string mark;
  std::string answer; // the stored answer, as the answer file holds it
  // With the test beside the answers: what the stored answer chose, in the
  // screen's words (Node::answerWords).
  std::string chosen;
};
std::vector<LearnerRow> learnerRows(const AnswerSet& set, int attempt, const QuestionSet* source);
// "75.00% (15 out of 20)"
std::string learnerScoreText(const AnswerSet& set, int attempt);
// The learner list: every attempt's name, with " (" its start ")" when
// withDates.
std::vector<std::string> learnerListEntries(const AnswerSet& set, bool withDates);

} // namespace qz
