#pragma once

#include "publisher/core/analysis/AnswerSet.h"
#include "publisher/core/analysis/AttemptGrid.h"
#include "publisher/core/analysis/LargeArrayAllocator.h"
#include "publisher/core/analysis/ReportOptions.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace qz {

// A column of the report: its heading, its width on screen in pixels, and
// the attempt grid's column it copies.
struct ReportColumn {
  std::string heading;
  int widthPixels = 0;
  int source = 0;
};

// The compiled report: the included columns of the attempt grid, one row per
// attempt in the chosen order. Cells are worked out when asked for, so a
// report of every column of a large file costs one number per attempt.
class ReportGrid {
public:
  ReportGrid() = default;
  ReportGrid(const AnswerSet& set, std::vector<ReportColumn> columns, std::vector<int> order,
             int mask)
      : set_(&set), columns_(std::move(columns)), order_(std::move(order)), mask_(mask) {}

  int rowCount() const { return int(order_.size()); }
  int columnCount() const { return int(columns_.size()); }
  const std::vector<ReportColumn>& columns() const { return columns_; }
  // Attempt numbers, top row first.
  const std::vector<int>& order() const { return order_; }
  // The cell of a row (0 is the first attempt shown, not the headings); a
  // start with the language's month names now, or with `months`.
  std::string cell(int row, int column) const;
  std::string cell(int row, int column, const MonthNames& months) const;
  // Every cell of a row, in column order, into `cells` (resized to fit): the
  // same texts as cell(), found in one pass over the attempt's answers.
  void rowCells(int row, std::vector<std::string>& cells) const;
  // Gives each cell of a row, in column order, to `take`; the text lasts only
  // for the call. What large exports walk.
  void forEachCell(int row, const std::function<void(std::string_view)>& take) const;
  // Every cell of every row, top row first: `startRow(row)`, then each cell
  // of that row in column order to `take(text)` (the text lasts only for the
  // call). The same texts as forEachCell(), but the answers are gathered once
  // in the order they are stored instead of looked up row by row, which is
  // what makes exporting a whole large report quick. A `take` that also
  // accepts an std::int16_t is given a question's mark as the number, its
  // text being the number's decimal digits.
  template <class StartRow, class Take> void forEveryCell(StartRow&& startRow, Take&& take) const;
  // The include mask it was compiled with.
  int mask() const { return mask_; }
  // The longest text of a column over every row ("" without rows): in a
  // font whose digits share one width, the widest. What a column is sized
  // by so that none of its cells is cut.
  std::string longestCell(int column) const;

  // What a column's cells hold: the attempt's own figures (cell() gives
  // them), nothing, ">" for a question that is not answerable, or the marks
  // of `question`.
  struct ColumnCells {
    enum Kind { Fixed, Blank, NotScored, Marks } kind = Fixed;
    int question = 0;
  };
  ColumnCells columnCells(int column) const;
  // Every attempt's marks in a byte each, as the set keeps them: question q
  // of attempt a at (a - 1) * questions + q - 1, AnswerRecords::kNoMarkByte
  // where there is no record. Empty when the set keeps none.
  struct MarksByAttempt {
    std::span<const std::int8_t> bytes;
    std::size_t questions = 0;
    std::size_t attempts = 0;
    // An attempt's marks, or nullptr for a number that is no attempt.
    const std::int8_t* of(int attempt) const {
      return attempt >= 1 && std::size_t(attempt) <= attempts
                 ? bytes.data() + (std::size_t(attempt) - 1) * questions
                 : nullptr;
    }
  };
  MarksByAttempt marksByAttempt() const;

private:
  // Each attempt's mark of each question, attempt after attempt; kNoMark
  // where there is no record, unless the cell is listed in `lowest` (a real
  // mark of that value, which is rare). Empty when no question column is
  // included.
  static constexpr std::int16_t kNoMark = INT16_MIN;
  struct MarkTable {
    std::vector<std::int16_t, LargeArrayAllocator<std::int16_t>> marks;
    std::vector<std::size_t> lowest; // ascending
  };
  MarkTable markTable() const;
  std::string fixedCell(int attempt, int source) const;

  const AnswerSet* set_ = nullptr;
  std::vector<ReportColumn> columns_;
  std::vector<int> order_;
  int mask_ = 0;
};

template <class StartRow, class Take>
void ReportGrid::forEveryCell(StartRow&& startRow, Take&& take) const {
  const MarkTable table = markTable();
  const auto& marks = table.marks;
  const std::size_t questions = std::size_t(std::max(set_->questionCount, 0));
  const std::size_t attempts = std::size_t(std::max(set_->attemptCount(), 0));
  std::string fixed;
  char digits[16];
  for (int row = 0; row < rowCount(); ++row) {
    startRow(row);
    const int attempt = order_[std::size_t(row)];
    const bool known = attempt >= 1 && std::size_t(attempt) <= attempts && !marks.empty();
    const std::size_t ownAt = known ? (std::size_t(attempt) - 1) * questions : 0;
    const std::int16_t* own =
        known ? marks.data() + (std::size_t(attempt) - 1) * questions : nullptr;
    for (const ReportColumn& column : columns_) {
      const int question = column.source - (kFixedAttemptColumns - 1);
      if (question < 1) {
        fixed = fixedCell(attempt, column.source);
        take(std::string_view(fixed));
      } else if (question > set_->questionCount) {
        take(std::string_view());
      } else if (!set_->answerableFlags[std::size_t(question - 1)]) {
        take(std::string_view(">"));
      } else {
        const std::int16_t mark = own ? own[question - 1] : kNoMark;
        if (mark == kNoMark &&
            (!own || !std::binary_search(table.lowest.begin(), table.lowest.end(),
                                         ownAt + std::size_t(question - 1))))
          take(std::string_view("."));
        else if constexpr (std::is_invocable_v<Take&, std::int16_t>)
          take(mark);
        else
          take(std::string_view(
              digits,
              std::size_t(std::to_chars(digits, digits + sizeof digits, mark).ptr - digits)));
      }
    }
  }
}

// Builds the report from the attempt grid's rows in the order it shows them
// (`gridOrder`, attempt numbers) and the options. Sorting is stable, so rows
// that compare equal keep the grid's order:
// - by name, A to Z ignoring case (descending Z to A);
// - by time started, earliest first (descending latest first);
// - by score, on the rank when the Rank column is included, else on the
//   percentage: ascending lists the largest value first, descending the
//   smallest; rank 0 (a negative total) counts as one past the last rank.
ReportGrid compileReport(const AnswerSet& set, const std::vector<int>& gridOrder,
                         const ReportOptions& options);

} // namespace qz
