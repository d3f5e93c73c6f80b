#pragma once

#include "model/core/BinaryFile.h"

#include <string>

namespace qz {

// How an answer file is opened. Whatever the purpose, the opener holds the
// file's one whole-file lock (flock, exclusive) from before it reads or
// writes a byte until the file is closed, so learners' programs, the
// question server, the publisher's reader and its merge never see each
// other's half-written records.
enum class AnswerFileUse {
  Read,      // an existing file, to read it
  Update,    // an existing file or a new empty one, to read and append
  CreateNew, // a new file to write from the start; one with content is refused (58)
};

// The one way to open an answer file. A lock that another opener holds (in
// this program or another) counts as a failed open: error 70 "Permission
// denied", which the caller retries as for any other failed open. Other
// failures are the usual file errors (53, 76, 70...).
BinaryFile openAnswerFile(const std::string& path, AnswerFileUse use);

} // namespace qz
