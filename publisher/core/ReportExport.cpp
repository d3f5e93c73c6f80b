/*
 * Turns a report grid into CSV or tab-separated text and writes it to disk without leaving a
 * half-written file. Each cell that needs it goes through exportedCell, which flattens line breaks
 * and keeps a spreadsheet from reading the text as a formula; CSV then quotes every cell.
 * writeReportExport writes a temporary file beside the target and renames it over the target only
 * after every step succeeded. Any Error on the way becomes an export problem.
 */
#include "publisher/core/ReportExport.h"

#include "model/core/FileNames.h"
#include "platform/core/Error.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace qz {

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// -2, +3, 12.5, -12.5%, .5: a number a spreadsheet reads as one, not a formula.
bool plainNumber(const std::string& text) {
  // At least one digit is required, so "-", "." and "+%" are not plain numbers and do get the
  // quote mark.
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

Error lastError(const std::string& path) { return errorFromErrno(errno, path); }

void writeAll(int fd, const std::string& bytes, const std::string& path) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0) {
      if (errno == EINTR)
        continue;
      throw lastError(path);
    }
    done += std::size_t(n);
  }
}

} // namespace

std::string exportedCell(const std::string& text) {
  // Text with no tab, CR or LF and no leading =, +, - or @ is returned unchanged; empty text takes
  // the slow path and comes back empty.
  if (!text.empty() && text.find_first_of("\t\r\n") == std::string::npos && text[0] != '=' &&
      text[0] != '+' && text[0] != '-' && text[0] != '@')
    return text;
  std::string cell = text;
  for (char& c : cell)
    if (c == '\t' || c == '\r' || c == '\n')
      c = ' ';
  // Only a leading sign that does not start a plain number gets an apostrophe: "=SUM(A1)" becomes
  // "'=SUM(A1)", while "-12.5%" stays as it is.
  if (!cell.empty() && (cell[0] == '=' || cell[0] == '+' || cell[0] == '-' || cell[0] == '@') &&
      !plainNumber(cell))
    cell.insert(cell.begin(), '\'');
  return cell;
}

std::string reportExportBytes(const ReportGrid& grid, ReportDestination destination) {
  const bool csv = destination == ReportDestination::Csv;
  std::string out;
  bool first = true;
  const auto put = [&](std::string_view text) {
    if (!first)
      out += csv ? ',' : '\t';
    first = false;
    // The same test as exportedCell's first one, made here so a plain cell is appended without
    // being copied into a std::string.
    const bool plain = !text.empty() && text.find_first_of("\t\r\n") == std::string_view::npos &&
                       text[0] != '=' && text[0] != '+' && text[0] != '-' && text[0] != '@';
    std::string made;
    if (!plain) {
      made = exportedCell(std::string(text));
      text = made;
    }
    if (!csv) {
      out += text;
      return;
    }
    out += '"';
    std::size_t from = 0;
    // Each quote inside the cell is doubled, so a"b is written as "a""b".
    for (std::size_t quote = text.find('"'); quote != std::string_view::npos;
         quote = text.find('"', quote + 1)) {
      out += text.substr(from, quote + 1 - from);
      out += '"';
      from = quote + 1;
    }
    out += text.substr(from);
    out += '"';
  };
  for (int r = 0; r < grid.rowCount(); ++r) {
    // Rows are separated by a lone CR; only the end of the text gets CRLF.
    if (r > 0)
      out += '\r';
    first = true;
    grid.forEachCell(r, put);
    // Every row is about as long as the first.
    if (r == 0)
      out.reserve(out.size() * std::size_t(grid.rowCount()) + 2);
  }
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
  std::string temp = folderOf(path);
  if (temp.empty())
    temp = "./";
  temp += ".report-XXXXXX";
  int fd = -1;
  try {
    // The temporary file sits in the target's folder, so the rename replaces the target in one
    // step on the same file system.
    fd = ::mkstemp(temp.data());
    if (fd < 0)
      throw lastError(temp);
    struct stat old {};
    mode_t mode = 0;
    // An existing target keeps its permission bits; a new file gets 0666 less the umask, which can
    // only be read by setting it, so it is put straight back.
    if (::stat(path.c_str(), &old) == 0) {
      mode = old.st_mode & 07777;
    } else {
      const mode_t mask = ::umask(0);
      ::umask(mask);
      mode = 0666 & ~mask;
    }
    writeAll(fd, bytes, path);
    if (::fchmod(fd, mode) != 0 || ::fsync(fd) != 0)
      throw lastError(path);
    const int closing = ::close(fd);
    fd = -1;
    if (closing != 0)
      throw lastError(path);
    if (::rename(temp.c_str(), path.c_str()) != 0)
      throw lastError(path);
  } catch (const Error& e) {
    // Every failure closes the descriptor if it is still open and removes the temporary file,
    // leaving the old target as it was.
    if (fd >= 0)
      ::close(fd);
    ::unlink(temp.c_str());
    return {exportProblem(e.number(), e.description())};
  }
  return {};
}

Problem exportProblem(int number, const std::string& description) {
  return problem("Error during results export (" + std::to_string(number) + ")\r" + description,
                 Buttons::Ok, Icon::None, {}, number);
}

} // namespace qz
