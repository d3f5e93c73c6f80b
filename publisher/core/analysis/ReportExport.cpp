#include "publisher/core/analysis/ReportExport.h"

#include "platform/core/Error.h"
#include "platform/core/WholeFile.h"
#include "publisher/core/analysis/InOrderMaking.h"

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <memory>
#include <string_view>
#include <thread>
#include <vector>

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

// Pieces of about this size go to the file's writer: enough that the
// disk is started on a good run of bytes, small enough to be copied while
// the next is made.
constexpr std::size_t kPiece = std::size_t(256) << 10;

// A piece of the export: its buffer and how much of it is made.
struct Piece {
  std::unique_ptr<char[]> bytes;
  std::size_t capacity = 0;
  std::size_t used = 0;
  std::string_view made() const { return {bytes.get(), used}; }
};

// A mark's cell ready made, up to eight bytes.
struct ReadyMark {
  char bytes[8];
  std::size_t size;
};
constexpr int kLeastReady = -128;

// What making any row needs, worked out once for the whole export and only
// read while rows are made, on however many threads.
struct ExportShape {
  ExportShape(const ReportGrid& grid, ReportDestination destination);

  // The columns in runs: a run of consecutive questions' marks is written
  // in one tight loop.
  struct Run {
    ReportGrid::ColumnCells cells;
    int column = 0;
    int count = 1;
  };

  const ReportGrid& grid;
  const bool csv;
  const char separator;
  // Taken once on the caller's thread for every row's start.
  const MonthNames months = shortMonthNames();
  // The cells of the marks most tests give, by mark - kLeastReady: a mark
  // is always a plain number, so its cell is its digits, quoted for CSV.
  std::array<ReadyMark, 256> ready{};
  // Every attempt's marks in a byte each, when the set keeps them; then
  // their cells with the separator before them, by the mark's byte (the
  // byte of no record gives "."), and the columns in runs.
  ReportGrid::MarksByAttempt marks;
  std::array<ReadyMark, 256> led{};
  std::vector<Run> runs;
};

ExportShape::ExportShape(const ReportGrid& grid, ReportDestination destination)
    : grid(grid), csv(destination == ReportDestination::Csv), separator(csv ? ',' : '\t'),
      marks(grid.marksByAttempt()) {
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
  if (marks.bytes.empty())
    return;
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
  for (int column = 0; column < grid.columnCount(); ++column) {
    const ReportGrid::ColumnCells cells = grid.columnCells(column);
    if (column > 0 && cells.kind == ReportGrid::ColumnCells::Marks &&
        runs.back().cells.kind == cells.kind &&
        runs.back().cells.question + runs.back().count == cells.question)
      ++runs.back().count;
    else
      runs.push_back({cells, column, 1});
  }
}

// Makes rows of the export into pieces: each full piece is handed to
// `next`, which gives back the (empty) piece to go on in.
template <class Next> class RowMaker {
public:
  RowMaker(const ExportShape& shape, Piece& first, Next next)
      : shape_(shape), piece_(&first), next_(std::move(next)) {}

  // Every row but the first starts with the CR that ends the one before.
  void startRow(int row) {
    if (row > 0)
      *room(1) = '\r', ++piece_->used;
    first_ = true;
  }

  void put(std::string_view text) {
    // Most cells are a mark or a name: one look at each character says
    // whether the cell needs mending or its quotes doubled.
    bool plain =
        !text.empty() && text[0] != '=' && text[0] != '+' && text[0] != '-' && text[0] != '@';
    for (std::size_t i = 0; plain && i < text.size(); ++i) {
      const char c = text[i];
      plain = c != '\t' && c != '\r' && c != '\n';
    }
    if (!plain) {
      mended_ = exportedCell(std::string(text));
      text = mended_;
    }
    char* at = room(2 * text.size() + 3);
    char* const start = at;
    if (!first_)
      *at++ = shape_.separator;
    first_ = false;
    if (shape_.csv) {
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
    piece_->used += std::size_t(at - start);
  }

  void put(std::int16_t mark) {
    const std::size_t index = std::size_t(int(mark) - kLeastReady);
    if (index >= shape_.ready.size()) {
      char digits[8];
      put(std::string_view(digits,
                           std::size_t(std::to_chars(digits, digits + 8, mark).ptr - digits)));
      return;
    }
    char* at = room(1 + sizeof ReadyMark::bytes);
    char* const start = at;
    if (!first_)
      *at++ = shape_.separator;
    first_ = false;
    std::memcpy(at, shape_.ready[index].bytes, sizeof ReadyMark::bytes);
    piece_->used += std::size_t(at - start) + shape_.ready[index].size;
  }

  // Rows first to end - 1 from the marks the set keeps in a byte each.
  void makeMarkedRows(int first, int end);

  // The CRLF that ends the export.
  void endExport() {
    char* at = room(2);
    at[0] = '\r';
    at[1] = '\n';
    piece_->used += 2;
  }

private:
  // Room for `more` bytes at the end of the piece; a cell larger than a
  // whole piece gets a larger one.
  char* room(std::size_t more) {
    if (piece_->used + more > piece_->capacity) {
      if (piece_->used > 0)
        piece_ = &next_(*piece_);
      if (more > piece_->capacity) {
        piece_->capacity = std::max(more, kPiece);
        piece_->bytes = std::make_unique_for_overwrite<char[]>(piece_->capacity);
      }
    }
    return piece_->bytes.get() + piece_->used;
  }

  const ExportShape& shape_;
  Piece* piece_;
  Next next_;
  bool first_ = true;
  std::string mended_;
};

template <class Next> void RowMaker<Next>::makeMarkedRows(int firstRow, int end) {
  const ReportGrid& grid = shape_.grid;
  const ReportGrid::MarksByAttempt& marks = shape_.marks;
  const std::int8_t noMarks[1] = {AnswerRecords::kNoMarkByte};
  // Rows in name or score order take their attempts' marks from all over
  // the set: those of a row a few rows on are asked for while this one is
  // written.
  constexpr int kRowsAhead = 16;
  const auto fetchAhead = [&](int row) {
    if (row >= end)
      return;
    if (const std::int8_t* ahead = marks.of(grid.order()[std::size_t(row)]))
      for (std::size_t at = 0; at < marks.questions; at += 64)
        __builtin_prefetch(ahead + at);
  };
  for (int row = firstRow; row < firstRow + kRowsAhead; ++row)
    fetchAhead(row);
  for (int row = firstRow; row < end; ++row) {
    startRow(row);
    fetchAhead(row + kRowsAhead);
    const std::int8_t* own = marks.of(grid.order()[std::size_t(row)]);
    for (const ExportShape::Run& run : shape_.runs) {
      switch (run.cells.kind) {
      case ReportGrid::ColumnCells::Fixed:
        put(std::string_view(grid.cell(row, run.column, shape_.months)));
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
        if (first_) {
          const ReadyMark& cell = shape_.led[std::uint8_t(*mark)];
          char* at = room(sizeof cell.bytes);
          std::memcpy(at, cell.bytes + 1, sizeof cell.bytes - 1);
          piece_->used += cell.size - 1;
          first_ = false;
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
          at = putDigitCells(at, eight, shape_.csv);
        }
        for (; left > 0; --left, mark += step) {
          const ReadyMark& cell = shape_.led[std::uint8_t(*mark)];
          std::memcpy(at, cell.bytes, sizeof cell.bytes);
          at += cell.size;
        }
        piece_->used += std::size_t(at - start);
        break;
      }
      }
    }
  }
}

// The whole export made on the caller's thread into one piece at a time,
// each full piece handed to `take` (the last ends with the CRLF).
template <class Take> void makeWhole(const ExportShape& shape, Take&& take) {
  Piece piece;
  RowMaker maker(shape, piece, [&take](Piece& full) -> Piece& {
    take(full.made());
    full.used = 0;
    return full;
  });
  if (!shape.marks.bytes.empty()) {
    maker.makeMarkedRows(0, shape.grid.rowCount());
  } else {
    // The cells of every row, as the grid gathers them in one pass.
    struct Cells {
      decltype(maker)& into;
      void operator()(std::string_view cell) const { into.put(cell); }
      void operator()(std::int16_t mark) const { into.put(mark); }
    };
    shape.grid.forEveryCell([&maker](int row) { maker.startRow(row); }, Cells{maker});
  }
  maker.endExport();
  take(piece.made());
}

// A block of rows of about this many cells (some 256 KB of CSV) is made at
// a time by each of the making threads: small, so that the disk is started
// soon after the export is, and large enough that handing blocks from
// thread to thread, which wakes a sleeping one, stays a small part of the
// work (half the size made the export of a class of 4,096 some 15% slower).
constexpr int kBlockCells = 64 << 10;
// Threads beside the caller's that make blocks, and how many blocks may be
// made ahead of the one being written.
constexpr int kMostMakers = 3;
constexpr int kBlocksAhead = 2 * kMostMakers;

int makingThreads() {
  return std::clamp(int(std::thread::hardware_concurrency()) - 1, 1, kMostMakers);
}

// The export of a large report with marks in a byte each, made in blocks
// of rows on a few threads and handed to `take` in order, so that making
// the bytes keeps up with the disk. The bytes are those makeWhole makes.
void makeInBlocks(const ExportShape& shape, int rowsPerBlock, const PieceSink& take) {
  const int rows = shape.grid.rowCount();
  const int blocks = (rows + rowsPerBlock - 1) / rowsPerBlock;
  // The pieces of a block made and not yet written; the buffers stay for
  // the next block made in the same slot.
  struct Slot {
    std::deque<Piece> pieces;
    std::size_t filled = 0;
  };
  std::vector<Slot> slots(kBlocksAhead);
  const auto make = [&](int block) {
    Slot& slot = slots[std::size_t(block % kBlocksAhead)];
    if (slot.pieces.empty())
      slot.pieces.emplace_back();
    slot.filled = 0;
    slot.pieces.front().used = 0;
    RowMaker maker(shape, slot.pieces.front(), [&slot](Piece&) -> Piece& {
      if (++slot.filled == slot.pieces.size())
        slot.pieces.emplace_back();
      Piece& next = slot.pieces[slot.filled];
      next.used = 0;
      return next;
    });
    const int first = block * rowsPerBlock;
    maker.makeMarkedRows(first, std::min(first + rowsPerBlock, rows));
    if (block == blocks - 1)
      maker.endExport();
  };
  const auto write = [&](int block) {
    const Slot& slot = slots[std::size_t(block % kBlocksAhead)];
    for (std::size_t i = 0; i <= slot.filled; ++i)
      if (slot.pieces[i].used > 0)
        take(slot.pieces[i].made());
  };
  makeInOrder(blocks, makingThreads(), kBlocksAhead, make, write);
}

// The export handed to `take` a piece at a time: a report of more than a
// block of marks is made on a few threads.
void makeExport(const ReportGrid& grid, ReportDestination destination, const PieceSink& take) {
  const ExportShape shape(grid, destination);
  const int rowsPerBlock = std::max(1, kBlockCells / std::max(1, grid.columnCount()));
  if (shape.marks.bytes.empty() || grid.rowCount() <= rowsPerBlock)
    makeWhole(shape, take);
  else
    makeInBlocks(shape, rowsPerBlock, take);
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
