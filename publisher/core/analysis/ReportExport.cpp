#include "publisher/core/analysis/ReportExport.h"

#include "platform/core/Error.h"
#include "platform/core/WholeFile.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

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

std::string reportExportBytes(const ReportGrid& grid, ReportDestination destination) {
  const bool csv = destination == ReportDestination::Csv;
  const char separator = csv ? ',' : '\t';
  // Written through a pointer into room made ahead, a few cells' worth of
  // checks at a time, and cut to length at the end.
  std::string out;
  std::size_t used = 0;
  const auto room = [&](std::size_t more) {
    if (used + more > out.size())
      out.resize(std::max(used + more, out.size() * 2) + 4096);
    return out.data() + used;
  };
  bool first = true;
  std::string made;
  const auto startRow = [&](int row) {
    if (row > 0)
      *room(1) = '\r', ++used;
    first = true;
    // Every row is about as long as the first.
    if (row == 1) {
      const std::size_t likely = used * std::size_t(grid.rowCount());
      out.resize(std::max(out.size(), likely + likely / 8 + 2));
    }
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
  grid.forEveryCell(startRow, put);
  out.resize(used);
  out += "\r\n";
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
  try {
    replaceWholeFile(path, bytes);
  } catch (const Error& e) {
    return {exportProblem(e.number(), e.description())};
  }
  return {};
}

Problem exportProblem(int number, const std::string& description) {
  return problem("Error during results export (" + std::to_string(number) + ")\r" + description,
                 Buttons::Ok, Icon::None, {}, number);
}

} // namespace qz
