#include "platform/core/Error.h"

#include <cerrno>
#include <filesystem>

namespace qz {

std::string errorDescription(int number) {
  switch (number) {
  case err::InvalidCall:
    return "Invalid procedure call or argument";
  case err::Overflow:
    return "Overflow";
  case err::SubscriptOutOfRange:
    return "Subscript out of range";
  case err::DivisionByZero:
    return "Division by zero";
  case err::TypeMismatch:
    return "Type mismatch";
  case err::BadFileMode:
    return "Bad file mode";
  case err::BadRecordNumber:
    return "Bad record number";
  case err::DuplicateKey:
    return "This key is already associated with an element of this collection";
  case err::CorruptFile:
    return "File seems corrupted";
  case err::BadFileName:
    return "Bad file name or number";
  case err::FileNotFound:
    return "File not found";
  case err::FileAlreadyOpen:
    return "File already open";
  case err::DeviceIO:
    return "Device I/O error";
  case err::FileAlreadyExists:
    return "File already exists";
  case err::DiskFull:
    return "Disk full";
  case err::PermissionDenied:
    return "Permission denied";
  case err::PathFileAccess:
    return "Path/File access error";
  case err::PathNotFound:
    return "Path not found";
  case err::PrinterError:
    return "Printer error";
  case err::SettingsCorrupt:
    return "Settings file is corrupt";
  default:
    return "Application-defined or object-defined error";
  }
}

Error errorFromErrno(int errnoValue, const std::string& path) {
  int number = err::PathFileAccess;
  switch (errnoValue) {
  case ENOENT: {
    number = err::FileNotFound;
    std::error_code ec;
    const auto parent = std::filesystem::path(path).parent_path();
    if (!path.empty() && !parent.empty() && !std::filesystem::is_directory(parent, ec))
      number = err::PathNotFound;
    break;
  }
  case ENOTDIR:
    number = err::PathNotFound;
    break;
  case EACCES:
  case EPERM:
  case EROFS:
  case ETXTBSY:
  case EAGAIN:
    number = err::PermissionDenied;
    break;
  case ENOSPC:
  case EDQUOT:
    number = err::DiskFull;
    break;
  case EIO:
    number = err::DeviceIO;
    break;
  case EEXIST:
    number = err::FileAlreadyExists;
    break;
  case ENAMETOOLONG:
  case EINVAL:
    number = err::BadFileName;
    break;
  default:
    break;
  }
  return Error(number, errorDescription(number));
}

Error corruptFile(const std::string& detail) {
  return Error(err::CorruptFile, "File seems corrupted (" + detail + ")");
}

} // namespace qz
