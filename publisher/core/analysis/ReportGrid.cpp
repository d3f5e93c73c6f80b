/*
 * Builds and reads the report grid. compileReport picks columns from the options' include boxes,
 * copies the grid's attempt order and re-sorts it stably by name, start time or score, then hands
 * the set, columns and order to a ReportGrid that keeps only a pointer to the set. Cells are
 * produced on request: fixed columns through attemptCell, and question columns from the stored
 * answers as a mark, "." for no answer, ">" for a question that is not answerable, or blank beyond
 * the question count. forEachCell walks one attempt's answers, markTable builds a dense
 * attempt-by-question table for exporting every row, and longestCell sizes a column without
 * visiting each row. The AnswerSet must outlive the grid, since every cell reads it through set_.
 */
#include "publisher/core/analysis/ReportGrid.h"

#include "publisher/core/analysis/AttemptGrid.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <numeric>
#include <span>

namespace qz {

namespace {

// Row i of kIncluded describes include box i (IncludeName to IncludeRank), which is how
// compileReport indexes it; its field order differs from ReportColumn's heading, width, source.
struct IncludedColumn {
  const char* heading;
  int source;
  int width;
};
constexpr IncludedColumn kIncluded[] = {
    {"Name", ColName, 80},   {"Start", ColStart, 32}, {"%", ColPercent, 32},
    {"Tried", ColTried, 32}, {"Rank", ColRank, 32},
};
constexpr int kQuestionWidth = 12;

// Lower-cases only the ASCII letters A to Z, byte by byte; other bytes, such as accented code page
// 1252 letters, keep their value, so the name sort ignores case only for plain letters.
std::string folded(const std::string& text) {
  std::string out = text;
  for (char& c : out)
    if (c >= 'A' && c <= 'Z')
      c = char(c - 'A' + 'a');
  return out;
}

// Sorts positions of `order` by keys, stably; `firstFirst(a, b)` says a
// belongs above b.
template <class Key, class Less>
void sortByKey(std::vector<int>& order, const std::vector<Key>& keys, Less firstFirst) {
  // at holds positions into order and keys, which run in parallel; sorting positions rather than
  // order lets the comparator reach each key, and stable_sort keeps equal keys in their incoming
  // order.
  std::vector<std::size_t> at(order.size());
  std::iota(at.begin(), at.end(), std::size_t(0));
  std::stable_sort(at.begin(), at.end(),
                   [&](std::size_t a, std::size_t b) { return firstFirst(keys[a], keys[b]); });
  std::vector<int> sorted;
  sorted.reserve(order.size());
  // Rebuilds order from the sorted positions: for keys {c, a, b} and order {7, 3, 9}, at becomes
  // {1, 2, 0} and order becomes {3, 9, 7}.
  for (std::size_t i : at)
    sorted.push_back(order[i]);
  order = std::move(sorted);
}

} // namespace

std::string ReportGrid::cell(int row, int column) const {
  return cell(row, column, shortMonthNames());
}

// at() throws std::out_of_range for a row or column outside the grid; the row maps to an attempt
// through order_, the column to a grid column through its source.
std::string ReportGrid::cell(int row, int column, const MonthNames& months) const {
  return attemptCell(*set_, order_.at(std::size_t(row)), columns_.at(std::size_t(column)).source,
                     months)
      .text;
}

// Clears first so the vector ends with exactly one text per column; each text is copied because
// the views forEachCell passes last only for the call.
void ReportGrid::rowCells(int row, std::vector<std::string>& cells) const {
  cells.clear();
  forEachCell(row, [&cells](std::string_view text) { cells.emplace_back(text); });
}

void ReportGrid::forEachCell(int row, const std::function<void(std::string_view)>& take) const {
  const int attempt = order_.at(std::size_t(row));
  const auto answers = set_->records.ofAttempt(attempt);
  auto next = answers.begin();
  std::string fixed;
  // Holds the mark's decimal digits; the view given to take points into this buffer, so it is
  // overwritten by the next mark.
  char digits[8];
  for (const ReportColumn& column : columns_) {
    // Question columns are numbered after the fixed ones: compileReport gives question q the
    // source kFixedAttemptColumns - 1 + q, so any smaller source is a fixed column.
    const int question = column.source - (kFixedAttemptColumns - 1);
    if (question < 1) {
      fixed = attemptCell(*set_, attempt, column.source).text;
      take(fixed);
      continue;
    }
    // Answers come in question order, as the question columns do.
    while (next != answers.end() && next->question < question)
      ++next;
    // The order of checks sets precedence: a column beyond the set's questions is blank, a
    // question that is not answerable shows ">" even if answers exist, and only then does a
    // missing answer show ".".
    if (question > set_->questionCount)
      take({});
    else if (!set_->answerableFlags[std::size_t(question - 1)])
      take(">");
    else if (next == answers.end() || next->question != question)
      take(".");
    else
      take(std::string_view(
          digits,
          std::size_t(std::to_chars(digits, digits + sizeof digits, next->mark).ptr - digits)));
  }
}

std::string ReportGrid::fixedCell(int attempt, int source) const {
  return attemptCell(*set_, attempt, source).text;
}

// Returns the text itself rather than a width, so the caller measures it in its own font.
std::string ReportGrid::longestCell(int column) const {
  if (order_.empty())
    return {};
  const ColumnCells cells = columnCells(column);
  switch (cells.kind) {
  case ColumnCells::Fixed:
    return longestAttemptCell(*set_, columns_.at(std::size_t(column)).source);
  case ColumnCells::Blank:
    return {};
  case ColumnCells::NotScored:
    return ">";
  case ColumnCells::Marks:
    break;
  }
  // The longest mark is the lowest or the highest; an attempt without one
  // shows ".", no longer than any mark.
  const StoredAnswers answers = set_->records.ofQuestion(cells.question);
  if (answers.empty())
    return ".";
  // Lowest and highest are compared by the length of their decimal text, so a sign counts: lowest
  // -5 and highest 12 give "-5" and "12", both two characters, and the tie returns the lowest.
  std::int16_t lowest = answers.front().mark;
  std::int16_t highest = lowest;
  for (const StoredAnswer answer : answers) {
    lowest = std::min(lowest, answer.mark);
    highest = std::max(highest, answer.mark);
  }
  std::string low = std::to_string(lowest);
  std::string high = std::to_string(highest);
  return low.size() >= high.size() ? low : high;
}

// Uses the same source-to-question mapping and precedence as forEachCell, so the kind agrees with
// the texts the column's cells show.
ReportGrid::ColumnCells ReportGrid::columnCells(int column) const {
  const int question = columns_.at(std::size_t(column)).source - (kFixedAttemptColumns - 1);
  if (question < 1)
    return {ColumnCells::Fixed, 0};
  if (question > set_->questionCount)
    return {ColumnCells::Blank, 0};
  if (!set_->answerableFlags[std::size_t(question - 1)])
    return {ColumnCells::NotScored, question};
  return {ColumnCells::Marks, question};
}

// Hands out the set's own byte table only when its shape matches the set: both counts must equal
// the set's and the byte count must equal their product, so 3 attempts by 4 questions need 12
// bytes; any mismatch returns an empty table.
ReportGrid::MarksByAttempt ReportGrid::marksByAttempt() const {
  MarksByAttempt out;
  const auto bytes = set_->records.markBytes();
  const std::size_t attempts = std::size_t(std::max(set_->records.attemptCount(), 0));
  const std::size_t questions = std::size_t(std::max(set_->records.questionCount(), 0));
  if (bytes.empty() || attempts != std::size_t(std::max(set_->attemptCount(), 0)) ||
      questions != std::size_t(std::max(set_->questionCount, 0)) ||
      bytes.size() != attempts * questions)
    return out;
  out.bytes = bytes;
  out.questions = questions;
  out.attempts = attempts;
  return out;
}

// Builds the dense attempt-by-question table that forEveryCell reads. Cells no stored answer fills
// are set to kNoMark, and a stored mark equal to kNoMark is recorded in lowest so the reader can
// tell it from a missing answer.
ReportGrid::MarkTable ReportGrid::markTable() const {
  MarkTable table;
  auto& marks = table.marks;
  const std::size_t questions = std::size_t(std::max(set_->questionCount, 0));
  const bool anyQuestion =
      std::any_of(columns_.begin(), columns_.end(), [](const ReportColumn& column) {
        return column.source - (kFixedAttemptColumns - 1) >= 1;
      });
  // With no question column, no question or no row, the table stays empty.
  if (!anyQuestion || questions == 0 || order_.empty())
    return table;
  // Rows in name or score order would otherwise jump across all the answers
  // for each cell.
  const std::size_t attempts = std::size_t(std::max(set_->attemptCount(), 0));
  // Left as it is: a question every attempt answered writes its whole
  // column below; only the others' columns are blanked first.
  marks.resize(attempts * questions);
  // In blocks of attempts, so that the block being filled stays in cache
  // while each question's answers are walked in stored order.
  constexpr std::size_t kBlock = 256;
  // Each question's answers not yet written: from the first iterator to
  // the second.
  std::vector<std::pair<StoredAnswers::iterator, StoredAnswers::iterator>> rest(questions);
  for (std::size_t q = 0; q < questions; ++q) {
    const StoredAnswers answers = set_->records.ofQuestion(int(q + 1));
    rest[q] = {answers.begin(), answers.end()};
    // Answers are kept in attempt order, one per attempt.
    const bool everyAttempt = answers.size() == attempts &&
                              (attempts == 0 || (answers.front().attempt == 1 &&
                                                 std::size_t(answers.back().attempt) == attempts));
    if (!everyAttempt)
      for (std::size_t at = q; at < marks.size(); at += questions)
        marks[at] = kNoMark;
  }
  // Each pass writes, for every question in turn, the answers of attempts up to upTo (256, then
  // 512, and so on), resuming where the previous pass stopped; the loop ends once a pass leaves no
  // question with answers remaining.
  for (std::size_t upTo = kBlock;; upTo += kBlock) {
    bool more = false;
    for (std::size_t q = 0; q < questions; ++q) {
      auto& [next, end] = rest[q];
      for (; next != end; ++next) {
        const StoredAnswer answer = *next;
        // Attempt numbers below 1 count as 0 here, so they never stop the walk and are then
        // dropped by the range check below, as are attempts beyond the set's count.
        if (std::size_t(std::max<int>(answer.attempt, 0)) > upTo)
          break;
        if (answer.attempt >= 1 && std::size_t(answer.attempt) <= attempts) {
          const std::size_t at = (std::size_t(answer.attempt) - 1) * questions + q;
          marks[at] = answer.mark;
          if (answer.mark == kNoMark)
            table.lowest.push_back(at);
        }
      }
      more = more || next != end;
    }
    if (!more)
      break;
  }
  // forEveryCell finds cells in lowest with binary_search, which needs ascending order; the passes
  // add them block by block and question by question, not in index order.
  std::sort(table.lowest.begin(), table.lowest.end());
  return table;
}

// Columns are chosen first because the sort checks them: sorting by a column that was not included
// leaves the grid's order unchanged.
ReportGrid compileReport(const AnswerSet& set, const std::vector<int>& gridOrder,
                         const ReportOptions& options) {
  std::vector<ReportColumn> columns;
  for (int box = IncludeName; box <= IncludeRank; ++box)
    if (options.included(box))
      columns.push_back({kIncluded[box].heading, kIncluded[box].width, kIncluded[box].source});
  if (options.included(IncludeQuestions))
    for (int q = 1; q <= set.questionCount; ++q)
      columns.push_back({q % 10 == 0 ? std::to_string(q) : std::string(), kQuestionWidth,
                         kFixedAttemptColumns - 1 + q});

  std::vector<int> order = gridOrder;
  const bool down = options.descending();
  const auto has = [&columns](int source) {
    return std::any_of(columns.begin(), columns.end(),
                       [source](const ReportColumn& c) { return c.source == source; });
  };
  std::vector<std::string> texts;
  std::vector<double> values;
  switch (options.sort()) {
  case ReportSort::Unsorted:
    break;
  case ReportSort::ByName:
    if (!has(ColName))
      break;
    for (int a : order)
      texts.push_back(folded(set.attempt(a).name));
    sortByKey(order, texts,
              [down](const std::string& x, const std::string& y) { return down ? y < x : x < y; });
    break;
  case ReportSort::ByTimeStarted:
    if (!has(ColStart))
      break;
    for (int a : order)
      values.push_back(set.attempt(a).start);
    sortByKey(order, values, [down](double x, double y) { return down ? y < x : x < y; });
    break;
  case ReportSort::ByScore:
    if (options.included(IncludeRank) && has(ColRank)) {
      // Rank 0 is given attemptCount + 1, one more than any real rank (31 with 30 attempts), so
      // those attempts sort as if ranked after everyone.
      const double last = double(set.attemptCount()) + 1;
      for (int a : order) {
        const int rank = set.attempt(a).rank;
        values.push_back(rank == 0 ? last : double(rank));
      }
    } else if (has(ColPercent)) {
      // The percentage as the grid shows it, so equal texts stay in order.
      for (int a : order)
        values.push_back(std::strtod(attemptCell(set, a, ColPercent).text.c_str(), nullptr));
    } else {
      // Neither score column is included, so the order stays as the grid gave it.
      break;
    }
    // Ascending lists the largest value first.
    sortByKey(order, values, [down](double x, double y) { return down ? x < y : y < x; });
    break;
  }
  // The mask comes from includeMask, so Summary is in it only for the printer destination.
  return ReportGrid(set, std::move(columns), std::move(order), options.includeMask());
}

} // namespace qz
