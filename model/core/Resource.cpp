/*
 * Implements the part every resource kind shares: the description and its changed flag, the record
 * head, and the guarded write and read entry points. writeOut and readIn call the kind's
 * writeRecord, readRecord, sendRecord or receiveRecord and turn anything thrown into False or a
 * RecordRead failure. A thread-local counter, raised by each live MadeForReader, makes freshJuid
 * leave identifiers empty while a reader builds resources. After a failed read,
 * identifyAfterFailedRead gives such a resource an identifier of its kind.
 */
#include "model/core/Resource.h"

#include "model/core/FieldIO.h"
#include "model/core/Identifiers.h"
#include "shell/core/Debug.h"

#include <utility>

namespace qz {

namespace {
// Counts the MadeForReader guards alive on this thread; guards can nest, and a reader on one
// thread does not affect resources made on another.
thread_local int gMadeForReader = 0;
} // namespace

Resource::MadeForReader::MadeForReader() { ++gMadeForReader; }
Resource::MadeForReader::~MadeForReader() { --gMadeForReader; }

std::string Resource::freshJuid(const std::string& kind) {
  // Any live guard on this thread gives an empty identifier, left for takeRecordHead to fill from
  // the record.
  return gMadeForReader > 0 ? std::string() : makeUID(kind);
}

Resource::Resource() { debugObj("Resource", true); }
Resource::~Resource() { debugObj("Resource", false); }

void Resource::setDescription(const std::string& description) {
  // Setting the same text leaves changed_ as it is, so only a real edit marks the resource.
  if (description_ == description)
    return;
  description_ = description;
  changed_ = true;
}

void Resource::putRecordHead(BinaryFile& file, const std::string& tag) {
  putString(file, tag);
  putString(file, description());
  putFixed(file, juid_, kJuidLength);
}

void Resource::takeRecordHead(const std::string& description, std::string juid) {
  // Qualified, so the base version runs even where a kind overrides setDescription.
  Resource::setDescription(description);
  juid_ = std::move(juid);
}

void Resource::selfCheck(std::int16_t) {}

void Resource::configure() {}

bool Resource::writeOut(BinaryFile& file) {
  try {
    return writeRecord(file);
  } catch (...) {
    return false;
  }
}

bool Resource::writeOut(MessageChannel& channel) {
  try {
    return sendRecord(channel);
  } catch (...) {
    return false;
  }
}

RecordRead Resource::readIn(BinaryFile& file) {
  // Starts as the kind's refusal, so a readRecord that returns False without throwing reports
  // that.
  RecordRead result = RecordRead::refusedByItsKind();
  try {
    if (readRecord(file))
      result = RecordRead::read();
  } catch (const std::exception& e) {
    result = RecordRead::failedOn(e);
  } catch (...) {
    result = RecordRead::failedUnexpectedly();
  }
  // Both thrown and returned failures end here, so every failed read leaves the resource
  // identified.
  if (!result.ok())
    identifyAfterFailedRead();
  return result;
}

bool Resource::readIn(MessageChannel& channel) {
  bool ok = false;
  try {
    // Anything thrown is swallowed and leaves ok false.
    ok = receiveRecord(channel);
  } catch (...) {
  }
  if (!ok)
    identifyAfterFailedRead();
  return ok;
}

// A resource made for a reader has no identifier until its record's jUID is
// taken; one whose record failed before that gets the identifier it would
// have been made with, so none is ever seen without one.
void Resource::identifyAfterFailedRead() {
  // Only a resource still without an identifier gets one; a jUID already taken from the record is
  // kept.
  if (juid_.empty())
    juid_ = makeUID(kind());
}

} // namespace qz
