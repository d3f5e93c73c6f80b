#pragma once

#include <new>
#include <stdexcept>
#include <string>

namespace qz {

// Error numbers that messages show. They are fixed, so that a user's report
// of "(53)" means the same thing on every system and in every version.
namespace err {
inline constexpr int invalidCall = 5;
inline constexpr int overflow = 6;
inline constexpr int outOfMemory = 7;
inline constexpr int subscriptOutOfRange = 9;
inline constexpr int divisionByZero = 11;
inline constexpr int typeMismatch = 13;
inline constexpr int corruptFile = 17;
inline constexpr int badFileName = 52;
inline constexpr int fileNotFound = 53;
inline constexpr int badFileMode = 54;
inline constexpr int fileAlreadyOpen = 55;
inline constexpr int deviceIO = 57;
inline constexpr int fileAlreadyExists = 58;
inline constexpr int fileSizeLimit = 60;
inline constexpr int diskFull = 61;
inline constexpr int badRecordNumber = 63;
inline constexpr int permissionDenied = 70;
inline constexpr int pathFileAccess = 75;
inline constexpr int pathNotFound = 76;
inline constexpr int duplicateKey = 457;
inline constexpr int printerError = 482;
inline constexpr int settingsCorrupt = 33789;
} // namespace err

// An error as messages show it: its number and the description on the next line.
class Error : public std::runtime_error {
public:
  Error(int number, std::string description)
      : std::runtime_error(description), number_(number), description_(std::move(description)) {}
  int number() const { return number_; }
  const std::string& description() const { return description_; }

private:
  int number_;
  std::string description_;
};

// The description that messages give each number ("File not found" for 53).
std::string errorDescription(int number);
// Maps an errno value to the number and description that messages show. With
// the path that failed, a missing file in a missing folder is "Path not found".
Error errorFromErrno(int errnoValue, const std::string& path = {});
// Whether a write failed for want of room (a full disk or the file-size
// limit): the same write may succeed once room is made.
bool lacksRoom(int number);
// "File seems corrupted (" + detail + ")", number 17.
Error corruptFile(const std::string& detail);
// "Out of memory", number 7.
Error outOfMemory();
// What body() returns; an allocation in it that fails is thrown as
// outOfMemory().
template <class Body> auto orOutOfMemory(Body&& body) {
  try {
    return body();
  } catch (const std::bad_alloc&) {
    throw outOfMemory();
  } catch (const std::length_error&) {
    throw outOfMemory();
  }
}

// What the program tells of a failure that is not a qz::Error.
enum class OtherFailures {
  NamedOutOfMemory, // running out of memory is 7 "Out of memory", the rest 5
  AsInvalidCall,    // every one is 5 with the failure's own text
};
// A failure caught at an event boundary, as messages show it: a qz::Error as
// it is; anything else as error 5 with its own text, except as `others` says.
Error errorOf(const std::exception& failure,
              OtherFailures others = OtherFailures::NamedOutOfMemory);

} // namespace qz
