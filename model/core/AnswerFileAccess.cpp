#include "model/core/AnswerFileAccess.h"

#include "platform/core/Error.h"

namespace qz {

BinaryFile openAnswerFile(const std::string& path, AnswerFileUse use) {
  // BinaryFile takes the lock right after the system's open and before the
  // file's size is looked at; no mode here empties the file on opening, which
  // would happen before the lock.
  switch (use) {
  case AnswerFileUse::Read:
    return BinaryFile::open(path, BinaryFile::Access::Read, BinaryFile::Share::Exclusive);
  case AnswerFileUse::Update:
    return BinaryFile::open(path, BinaryFile::Access::ReadWrite, BinaryFile::Share::Exclusive);
  case AnswerFileUse::CreateNew: {
    BinaryFile file =
        BinaryFile::open(path, BinaryFile::Access::ReadWrite, BinaryFile::Share::Exclusive);
    if (file.length() > 0) {
      file.close();
      throw Error(err::fileAlreadyExists, errorDescription(err::fileAlreadyExists));
    }
    return file;
  }
  }
  throw Error(err::invalidCall, errorDescription(err::invalidCall));
}

} // namespace qz
