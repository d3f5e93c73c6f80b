/*
 * Turns error numbers into the descriptions that messages show, and turns errno values, allocation
 * failures and other exceptions into qz::Error with those numbers. errorFromErrno and outOfMemory
 * take their text from errorDescription, so a number always reads the same wherever it is raised.
 * corruptFile instead puts its detail in parentheses after the fixed words.
 */
#include "platform/core/Error.h"

#include <cerrno>
#include <filesystem>
#include <new>

namespace qz {

// Any number without its own case falls to the generic application-defined text, including numbers
// with no err constant.
std::string errorDescription(int number) {
  switch (number) {
  case err::invalidCall:
    return "Invalid procedure call or argument";
  case err::overflow:
    return "Overflow";
  case err::outOfMemory:
    return "Out of memory";
  case err::subscriptOutOfRange:
    return "Subscript out of range";
  case err::divisionByZero:
    return "Division by zero";
  case err::typeMismatch:
    return "Type mismatch";
  case err::badFileMode:
    return "Bad file mode";
  case err::badRecordNumber:
    return "Bad record number";
  case err::duplicateKey:
    return "This key is already associated with an element of this collection";
  case err::corruptFile:
    return "File seems corrupted";
  case err::badFileName:
    return "Bad file name or number";
  case err::fileNotFound:
    return "File not found";
  case err::fileAlreadyOpen:
    return "File already open";
  case err::deviceIO:
    return "Device I/O error";
  case err::fileAlreadyExists:
    return "File already exists";
  case err::fileSizeLimit:
    return "File size limit reached";
  case err::diskFull:
    return "Disk full";
  case err::permissionDenied:
    return "Permission denied";
  case err::pathFileAccess:
    return "Path/File access error";
  case err::pathNotFound:
    return "Path not found";
  case err::printerError:
    return "Printer error";
  case err::settingsCorrupt:
    return "Settings file is corrupt";
  default:
    return "Application-defined or object-defined error";
  }
}

// An errno value without its own case stays 75, "Path/File access error".
Error errorFromErrno(int errnoValue, const std::string& path) {
  int number = err::pathFileAccess;
  switch (errnoValue) {
  // ENOENT is 53 unless the parent folder of the path is not a directory; then it is 76. For
  // example, "/no/such/a.qis" with /no missing gives 76, while "a.qis" has an empty parent and
  // stays 53.
  case ENOENT: {
    number = err::fileNotFound;
    // The error_code form keeps is_directory from throwing, so a parent that cannot be examined
    // counts as not a directory.
    std::error_code ec;
    const auto parent = std::filesystem::path(path).parent_path();
    if (!path.empty() && !parent.empty() && !std::filesystem::is_directory(parent, ec))
      number = err::pathNotFound;
    break;
  }
  case ENOTDIR:
    number = err::pathNotFound;
    break;
  // All of these report as 70 "Permission denied".
  case EACCES:
  case EPERM:
  case EROFS:
  case ETXTBSY:
  case EAGAIN:
    number = err::permissionDenied;
    break;
  case ENOSPC:
  case EDQUOT:
    number = err::diskFull;
    break;
  case EFBIG:
    number = err::fileSizeLimit;
    break;
  case EIO:
    number = err::deviceIO;
    break;
  case EEXIST:
    number = err::fileAlreadyExists;
    break;
  // Names that are too long or rejected by the system report as 52.
  case ENAMETOOLONG:
  case EINVAL:
    number = err::badFileName;
    break;
  default:
    break;
  }
  return Error(number, errorDescription(number));
}

// Tests the number, not errno, so it also works on an Error that errorFromErrno has already
// mapped.
bool lacksRoom(int number) { return number == err::diskFull || number == err::fileSizeLimit; }

Error corruptFile(const std::string& detail) {
  return Error(err::corruptFile, "File seems corrupted (" + detail + ")");
}

Error outOfMemory() { return Error(err::outOfMemory, errorDescription(err::outOfMemory)); }

// A qz::Error passes through with its own number and text. A bad_alloc becomes 7 only under
// NamedOutOfMemory. Every other exception becomes 5 with the exception's what() text.
Error errorOf(const std::exception& failure, OtherFailures others) {
  if (const auto* error = dynamic_cast<const Error*>(&failure))
    return *error;
  if (others == OtherFailures::NamedOutOfMemory && dynamic_cast<const std::bad_alloc*>(&failure))
    return outOfMemory();
  return Error(err::invalidCall, failure.what());
}

} // namespace qz
