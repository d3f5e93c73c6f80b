/*
 * Unpacks a package of filters. The bytes are split into fields, the fields are paired into name
 * and code records, and each record that passes the checks is written as a new file in the
 * package's folder. The checks are the name, the record size, and decoding with decodeLetterCode.
 * Files are created exclusively and without following links, so existing files or links are
 * skipped. Refused and skipped records are gathered into at most two boxes, which come before the
 * box of any error that stopped the unpacking.
 */
#include "publisher/core/publishing/FilterPackage.h"

#include "net/core/MdlCode.h"
#include "platform/core/Error.h"
#include "platform/core/WholeFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <optional>

namespace qz {

namespace {

constexpr std::size_t kMaxFileName = 255;
// How many refused records the box lists before "and N more".
constexpr std::size_t kReportedRecords = 20;

bool isLineEnd(char c) { return c == '\r' || c == '\n'; }

class FieldReader {
public:
  explicit FieldReader(std::string_view bytes) : bytes_(bytes) {}
  bool atEnd() const { return at_ >= bytes_.size(); }

  // Skips blanks, then reads either a quoted field up to the next quote (with no escape for a
  // quote) or a plain field up to a comma or line end. An unclosed quote takes the rest of the
  // bytes. For example, ` "a,b" x ,c` gives "a,b", then "c".
  std::string next() {
    while (!atEnd() && bytes_[at_] == ' ')
      ++at_;
    std::string field;
    if (!atEnd() && bytes_[at_] == '"') {
      const auto close = bytes_.find('"', at_ + 1);
      const auto end = close == std::string_view::npos ? bytes_.size() : close;
      field = std::string(bytes_.substr(at_ + 1, end - at_ - 1));
      at_ = close == std::string_view::npos ? bytes_.size() : close + 1;
      // Anything between the closing quote and the separator is not part of the field.
      while (!atEnd() && bytes_[at_] != ',' && !isLineEnd(bytes_[at_]))
        ++at_;
    } else {
      const auto start = at_;
      while (!atEnd() && bytes_[at_] != ',' && !isLineEnd(bytes_[at_]))
        ++at_;
      field = std::string(bytes_.substr(start, at_ - start));
      const auto last = field.find_last_not_of(' ');
      // Trailing blanks are trimmed, and a field of blanks only becomes empty.
      field.erase(last == std::string::npos ? 0 : last + 1);
    }
    // CR LF is eaten as one separator, so it yields no empty field between the two bytes.
    consumeSeparator();
    return field;
  }

private:
  void consumeSeparator() {
    if (atEnd())
      return;
    if (bytes_[at_] == ',') {
      ++at_;
    } else if (bytes_[at_] == '\r') {
      ++at_;
      if (!atEnd() && bytes_[at_] == '\n')
        ++at_;
    } else if (bytes_[at_] == '\n') {
      ++at_;
    }
  }

  std::string_view bytes_;
  std::size_t at_ = 0;
};

bool endsWithTxt(std::string_view name) {
  if (name.size() < 4)
    return false;
  const std::string_view tail = name.substr(name.size() - 4);
  return tail[0] == '.' && (tail[1] | 0x20) == 't' && (tail[2] | 0x20) == 'x' &&
         (tail[3] | 0x20) == 't';
}

// Creates a new file with the bytes; never follows a link and never opens a
// file that is already there. nullopt when written; else the errno.
std::optional<int> createNewFile(const std::string& path, std::string_view bytes) {
  // O_EXCL fails with EEXIST when the name exists, and O_NOFOLLOW fails with ELOOP when it is a
  // link. Mode 0666 is reduced by the umask.
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
  if (fd < 0)
    return errno;
  std::size_t done = 0;
  int failure = 0;
  // Partial writes continue from where they stopped, and EINTR retries.
  while (done < bytes.size()) {
    const ssize_t put = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (put < 0) {
      if (errno == EINTR)
        continue;
      failure = errno;
      break;
    }
    done += std::size_t(put);
  }
  // A failure from close counts only when writing succeeded, so the first errno is the one
  // returned.
  if (::close(fd) != 0 && failure == 0)
    failure = errno;
  if (failure != 0) {
    // A half-written filter would read as a different selection.
    ::unlink(path.c_str());
    return failure;
  }
  return std::nullopt;
}

} // namespace

std::vector<FilterPackageRecord> readFilterPackage(std::string_view bytes) {
  std::vector<FilterPackageRecord> records;
  FieldReader reader(bytes);
  // Fields are paired in order whatever the line ends are. A last lone field becomes a record with
  // an empty code.
  while (!reader.atEnd()) {
    FilterPackageRecord record;
    record.name = reader.next();
    if (!reader.atEnd())
      record.code = reader.next();
    records.push_back(std::move(record));
  }
  return records;
}

bool isUnpackableName(std::string_view name) {
  // A leading dot refuses hidden names as well as "." and "..".
  if (name.empty() || name.size() > kMaxFileName || name.front() == '.' || !endsWithTxt(name))
    return false;
  for (const char c : name) {
    const auto byte = static_cast<unsigned char>(c);
    // Slashes, backslashes and colons are refused, so a record can only name a file in the
    // package's own folder.
    if (byte < 0x20 || byte == 0x7F || c == '/' || c == '\\' || c == ':')
      return false;
  }
  return true;
}

UnpackReport unpackFilters(const std::string& packagePath) {
  UnpackReport report;
  const auto slash = packagePath.rfind('/');
  const std::string folder =
      slash == std::string::npos ? std::string() : packagePath.substr(0, slash + 1);
  std::string firstSkipped;
  std::vector<std::string> refused;
  const auto tellRefused = [&] {
    if (refused.empty())
      return;
    std::string text = "Some records of the package could not be unpacked:";
    for (std::size_t i = 0; i < refused.size() && i < kReportedRecords; ++i)
      text += "\r" + refused[i];
    if (refused.size() > kReportedRecords)
      text += "\rand " + std::to_string(refused.size() - kReportedRecords) + " more";
    report.problems.push_back(problem(std::move(text), Buttons::Ok, Icon::Exclamation));
  };
  const auto tellSkipped = [&] {
    if (!firstSkipped.empty())
      report.problems.push_back(problem("Some of the filters would have\roverwritten existing text "
                                        "files\r(eg " +
                                            firstSkipped + ")\rand could not be unpacked.",
                                        Buttons::Ok, Icon::Exclamation));
  };
  // A refused record is named by a short, harmless form of its name.
  const auto refuse = [&](const std::string& name, const std::string& why) {
    std::string shown;
    // The name is cut to 50 bytes, and control bytes are shown as '?'.
    for (const char c : name.substr(0, 50))
      shown += static_cast<unsigned char>(c) < 0x20 || c == 0x7F ? '?' : c;
    refused.push_back("\"" + shown + "\" (" + why + ")");
  };
  try {
    const std::string bytes = readWholeFile(packagePath);
    for (const auto& record : readFilterPackage(bytes)) {
      // An empty record, such as a blank line, is passed over without a report.
      if (record.name.empty() && record.code.empty())
        continue;
      if (!isUnpackableName(record.name)) {
        refuse(record.name, "not a plain name of a .txt file");
        continue;
      }
      // The size is checked before decoding, so an oversized code is never decoded.
      if (record.name.size() + record.code.size() > kMaxPackageRecord) {
        refuse(record.name, "too large");
        continue;
      }
      const std::optional<std::string> content =
          record.code.size() % 2 == 0 ? decodeLetterCode(record.code) : std::nullopt;
      if (!content) {
        refuse(record.name, "damaged");
        continue;
      }
      const std::string path = folder + record.name;
      if (const auto failure = createNewFile(path, *content + "\r\n")) {
        // An existing file or a link is skipped and not reported as an error. Only the first such
        // path is named in the box.
        if (*failure == EEXIST || *failure == ELOOP) {
          if (firstSkipped.empty())
            firstSkipped = path;
          continue;
        }
        // Any other failure stops the unpacking through the catch below. Files written so far stay
        // in report.written.
        throw errorFromErrno(*failure, path);
      }
      report.written.push_back(path);
    }
  } catch (const Error& error) {
    // The boxes come in a fixed order: refused records, skipped files, then the error.
    tellRefused();
    tellSkipped();
    report.problems.push_back(problem("Error during filter unpacking (" +
                                          std::to_string(error.number()) + ")\r" +
                                          error.description(),
                                      Buttons::Ok, Icon::Critical, {}, error.number()));
    return report;
  }
  tellRefused();
  tellSkipped();
  return report;
}

} // namespace qz
