#include "publisher/core/analysis/ReportExport.h"

#include "platform/core/Error.h"
#include "platform/core/WholeFile.h"

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string_view>

namespace qz {

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// -2, +3, 12.5, -12.5%, .5: a number a spreadsheet reads as one, not a formula.
bool plainNumber(const std::string& text) {
  std::size_t i = 0;
  if (i < text.size() && (text[i] == '-' || text[i] == '+'))
    ++i;
  std::size_t digits = 0;
  while (i < text.size() && isDigit(text[i]))
    ++i, ++digits;
  if (i < text.size() && text[i] == '.') {
    ++i;
    while (i < text.size() && isDigit(text[i]))
      ++i, ++digits;
  }
  if (i < text.size() && text[i] == '%')
    ++i;
  return digits > 0 && i == text.size();
}

} // namespace

std::string exportedCell(const std::string& text) {
  if (!text.empty() && text.find_first_of("\t\r\n") == std::string::npos && text[0] != '=' &&
      text[0] != '+' && text[0] != '-' && text[0] != '@')
    return text;
  std::string cell = text;
  for (char& c : cell)
    if (c == '\t' || c == '\r' || c == '\n')
      c = ' ';
  if (!cell.empty() && (cell[0] == '=' || cell[0] == '+' || cell[0] == '-' || cell[0] == '@') &&
      !plainNumber(cell))
    cell.insert(cell.begin(), '\'');
  return cell;
}

namespace {

// Whether each of the eight marks in `eight` (a byte each, in the order
// they lie in memory) is from 0 to 9: none has its top bit set (the byte of
// no record has), and none goes past 9 when 0x76 is added.
bool singleDigits(std::uint64_t eight) {
  constexpr std::uint64_t kOnes = 0x0101010101010101ull;
  return ((eight | (eight + 0x76 * kOnes)) & (0x80 * kOnes)) == 0;
}

// The cells of eight marks of 0 to 9 (singleDigits) at `at`, each with the
// separator before it, as the ready-made cells are: ,"d" for CSV, a tab and
// the digit otherwise. Where the cells end.
char* putDigitCells(char* at, std::uint64_t eight, bool csv) {
  const auto digit = [eight](int k) { return (eight >> (8 * k)) & 0xFF; };
  if (csv) {
    // Two cells a word, each ,"0" (bytes 2C 22 30 22) with its digit added.
    constexpr std::uint64_t kTwoCells = 0x2230222C2230222Cull;
    for (int k = 0; k < 8; k += 2) {
      const std::uint64_t cells = kTwoCells + (digit(k) << 16) + (digit(k + 1) << 48);
      std::memcpy(at, &cells, 8);
      at += 8;
    }
    return at;
  }
  // Four cells a word, each a tab and 0 (bytes 09 30) with its digit added.
  constexpr std::uint64_t kFourCells = 0x3009300930093009ull;
  for (int k = 0; k < 8; k += 4) {
    const std::uint64_t cells = kFourCells + (digit(k) << 8) + (digit(k + 1) << 24) +
                                (digit(k + 2) << 40) + (digit(k + 3) << 56);
    std::memcpy(at, &cells, 8);
    at += 8;
  }
  return at;
}

// The export made a piece at a time into a buffer of its own, each full
// buffer handed to `take` (the last piece ends with the CRLF): the whole
// export of a large report is never held at once.
template <class Take>
void makeExport(const ReportGrid& grid, ReportDestination destination, Take&& take) {
  const bool csv = destination == ReportDestination::Csv;
  const char separator = csv ? ',' : '\t';
  constexpr std::size_t kPiece = std::size_t(256) << 10;
  std::size_t capacity = kPiece;
  auto buffer = std::make_unique_for_overwrite<char[]>(capacity);
  std::size_t used = 0;
  // Room for `more` bytes at the end of the buffer; a cell larger than the
  // whole buffer gets a larger one.
  const auto room = [&](std::size_t more) {
    if (used + more > capacity) {
      if (used > 0)
        take(std::string_view(buffer.get(), used));
      used = 0;
      if (more > capacity) {
        capacity = more;
        buffer = std::make_unique_for_overwrite<char[]>(capacity);
      }
    }
    return buffer.get() + used;
  };
  bool first = true;
  std::string made;
  const auto startRow = [&](int row) {
    if (row > 0)
      *room(1) = '\r', ++used;
    first = true;
  };
  const auto put = [&](std::string_view text) {
    // Most cells are a mark or a name: one look at each character says
    // whether the cell needs mending or its quotes doubled.
    bool plain =
        !text.empty() && text[0] != '=' && text[0] != '+' && text[0] != '-' && text[0] != '@';
    for (std::size_t i = 0; plain && i < text.size(); ++i) {
      const char c = text[i];
      plain = c != '\t' && c != '\r' && c != '\n';
    }
    if (!plain) {
      made = exportedCell(std::string(text));
      text = made;
    }
    char* at = room(2 * text.size() + 3);
    char* const start = at;
    if (!first)
      *at++ = separator;
    first = false;
    if (csv) {
      *at++ = '"';
      for (const char c : text) {
        *at++ = c;
        if (c == '"')
          *at++ = '"';
      }
      *at++ = '"';
    } else if (!text.empty()) {
      std::memcpy(at, text.data(), text.size());
      at += text.size();
    }
    used += std::size_t(at - start);
  };
  // The cells of the marks most tests give, ready made: a mark is always a
  // plain number, so its cell is its digits, quoted for CSV.
  constexpr int kLeastReady = -128;
  struct ReadyMark {
    char bytes[8];
    std::size_t size;
  };
  std::array<ReadyMark, 256> ready{};
  for (int mark = kLeastReady; mark < kLeastReady + int(ready.size()); ++mark) {
    ReadyMark& cell = ready[std::size_t(mark - kLeastReady)];
    char* at = cell.bytes;
    if (csv)
      *at++ = '"';
    at = std::to_chars(at, cell.bytes + sizeof cell.bytes, mark).ptr;
    if (csv)
      *at++ = '"';
    cell.size = std::size_t(at - cell.bytes);
  }
  struct Cells {
    decltype(put)& text;
    decltype(room)& roomFor;
    const std::array<ReadyMark, 256>& ready;
    bool& first;
    std::size_t& used;
    char separator;
    void operator()(std::string_view cell) const { text(cell); }
    void operator()(std::int16_t mark) const {
      const std::size_t index = std::size_t(int(mark) - kLeastReady);
      if (index >= ready.size()) {
        char digits[8];
        text(std::string_view(digits,
                              std::size_t(std::to_chars(digits, digits + 8, mark).ptr - digits)));
        return;
      }
      char* at = roomFor(1 + sizeof ReadyMark::bytes);
      char* const start = at;
      if (!first)
        *at++ = separator;
      first = false;
      std::memcpy(at, ready[index].bytes, sizeof ReadyMark::bytes);
      used += std::size_t(at - start) + ready[index].size;
    }
  };
  if (ReportGrid::MarksByAttempt marks = grid.marksByAttempt(); !marks.bytes.empty()) {
    // The marks' cells ready made with the separator before them, found by
    // the mark's byte; the byte of no record gives ".".
    std::array<ReadyMark, 256> led{};
    for (int byte = INT8_MIN; byte <= INT8_MAX; ++byte) {
      ReadyMark& cell = led[std::uint8_t(std::int8_t(byte))];
      char* at = cell.bytes;
      *at++ = separator;
      if (csv)
        *at++ = '"';
      if (byte == AnswerRecords::kNoMarkByte)
        *at++ = '.';
      else
        at = std::to_chars(at, cell.bytes + sizeof cell.bytes, byte).ptr;
      if (csv)
        *at++ = '"';
      cell.size = std::size_t(at - cell.bytes);
    }
    // The columns in runs: a run of consecutive questions' marks is written
    // in one tight loop.
    struct Run {
      ReportGrid::ColumnCells cells;
      int column = 0;
      int count = 1;
    };
    std::vector<Run> runs;
    for (int column = 0; column < grid.columnCount(); ++column) {
      const ReportGrid::ColumnCells cells = grid.columnCells(column);
      if (column > 0 && cells.kind == ReportGrid::ColumnCells::Marks &&
          runs.back().cells.kind == cells.kind &&
          runs.back().cells.question + runs.back().count == cells.question)
        ++runs.back().count;
      else
        runs.push_back({cells, column, 1});
    }
    const std::int8_t noMarks[1] = {AnswerRecords::kNoMarkByte};
    // Rows in name or score order take their attempts' marks from all over
    // the set: those of a row a few rows on are asked for while this one is
    // written.
    constexpr int kRowsAhead = 16;
    const auto fetchAhead = [&](int row) {
      if (row >= grid.rowCount())
        return;
      if (const std::int8_t* ahead = marks.of(grid.order()[std::size_t(row)]))
        for (std::size_t at = 0; at < marks.questions; at += 64)
          __builtin_prefetch(ahead + at);
    };
    for (int row = 0; row < kRowsAhead; ++row)
      fetchAhead(row);
    for (int row = 0; row < grid.rowCount(); ++row) {
      startRow(row);
      fetchAhead(row + kRowsAhead);
      const std::int8_t* own = marks.of(grid.order()[std::size_t(row)]);
      for (const Run& run : runs) {
        switch (run.cells.kind) {
        case ReportGrid::ColumnCells::Fixed:
          put(grid.cell(row, run.column));
          break;
        case ReportGrid::ColumnCells::Blank:
          put(std::string_view());
          break;
        case ReportGrid::ColumnCells::NotScored:
          put(std::string_view(">"));
          break;
        case ReportGrid::ColumnCells::Marks: {
          const std::int8_t* mark = own ? own + (run.cells.question - 1) : noMarks;
          const std::size_t step = own ? 1 : 0;
          int left = run.count;
          if (first) {
            const ReadyMark& cell = led[std::uint8_t(*mark)];
            char* at = room(sizeof cell.bytes);
            std::memcpy(at, cell.bytes + 1, sizeof cell.bytes - 1);
            used += cell.size - 1;
            first = false;
            mark += step;
            --left;
          }
          char* at = room(std::size_t(left) * sizeof(ReadyMark::bytes));
          char* const start = at;
          // Eight marks of 0 to 9 at a time, their cells made together.
          for (; std::endian::native == std::endian::little && step == 1 && left >= 8;
               left -= 8, mark += 8) {
            std::uint64_t eight;
            std::memcpy(&eight, mark, 8);
            if (!singleDigits(eight))
              break;
            at = putDigitCells(at, eight, csv);
          }
          for (; left > 0; --left, mark += step) {
            const ReadyMark& cell = led[std::uint8_t(*mark)];
            std::memcpy(at, cell.bytes, sizeof cell.bytes);
            at += cell.size;
          }
          used += std::size_t(at - start);
          break;
        }
        }
      }
    }
  } else {
    grid.forEveryCell(startRow, Cells{put, room, ready, first, used, separator});
  }
  char* end = room(2);
  end[0] = '\r';
  end[1] = '\n';
  used += 2;
  take(std::string_view(buffer.get(), used));
}

// The export made a piece at a time into a file put in place whole: no
// failure, out of memory included, leaves half a report where one stood.
template <class Make> Outcome exportTo(const std::string& path, Make&& make) {
  try {
    replaceWholeFileInPieces(path, make);
  } catch (const Error& e) {
    return {exportProblem(e.number(), e.description())};
  }
  return {};
}

} // namespace

std::string reportExportBytes(const ReportGrid& grid, ReportDestination destination) {
  std::string out;
  makeExport(grid, destination, [&](std::string_view piece) { out.append(piece); });
  return out;
}

std::string exportFilter(ReportDestination destination) {
  return destination == ReportDestination::Csv ? "CSV files (*.csv)|*.csv"
                                               : "Tab-separated files (*.txt)|*.txt";
}

std::string exportFileName(ReportDestination destination) {
  return destination == ReportDestination::Csv ? "report.csv" : "report.txt";
}

Outcome writeReportExport(const std::string& path, const std::string& bytes) {
  return exportTo(path, [&](const PieceSink& put) { put(bytes); });
}

Outcome writeReportExport(const std::string& path, const ReportGrid& grid,
                          ReportDestination destination) {
  return exportTo(path, [&](const PieceSink& put) { makeExport(grid, destination, put); });
}

Problem exportProblem(int number, const std::string& description) {
  return problem("Error during results export (" + std::to_string(number) + ")\r" + description,
                 Buttons::Ok, Icon::None, {}, number);
}

} // namespace qz
