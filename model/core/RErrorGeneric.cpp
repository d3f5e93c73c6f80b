/*
 * Stands in for a resource of a kind this version cannot read. readIn takes the record's tag,
 * description and jUID, then keeps every remaining byte of the stated length untouched, and
 * writeRecord puts back the head with that same tag followed by those bytes. Configuring it or
 * sending it only reports a problem, and the reads that come without a length return false.
 */
#include "model/core/RErrorGeneric.h"

#include "model/core/FieldIO.h"
#include "model/core/Identifiers.h"
#include "platform/core/Error.h"
#include "platform/core/Problem.h"
#include "shell/core/Debug.h"

namespace qz {

RErrorGeneric::RErrorGeneric() {
  // Stays unset until readIn takes the record's own jUID.
  juid_ = unsetJuid();
  Resource::setDescription("Unsupported resource type");
  setOwnChanged(false);
}

RErrorGeneric::~RErrorGeneric() { debugSay("terminate resource (bad)"); }

void RErrorGeneric::configure() {
  reportProblem(problem("This resource cannot be configured by this version of Quenza."));
}

bool RErrorGeneric::readIn(BinaryFile& file, std::int64_t length) {
  try {
    const std::int64_t start = file.position();
    std::string tag = getString(file);
    std::string description = getString(file);
    std::string juid = getFixed(file, kJuidLength);
    // What the head did not use is kept whole: a record of length 100 whose tag, description and
    // jUID took 30 bytes leaves 70.
    const std::int64_t rest = length - (file.position() - start);
    if (rest < 0)
      throw corruptFile("Resource record too short");
    rest_ = file.readBytes(std::size_t(rest));
    // The fields are set only once every read has succeeded, so a failed read leaves the resource
    // as it was.
    tag_ = std::move(tag);
    takeRecordHead(description, std::move(juid));
    setOwnChanged(false);
    return true;
  } catch (...) {
    return false;
  }
}

bool RErrorGeneric::writeRecord(BinaryFile& file) {
  putRecordHead(file, tag_);
  file.write(rest_);
  return true;
}

// Only ever read with its length.
bool RErrorGeneric::readRecord(BinaryFile&) { return false; }

bool RErrorGeneric::sendRecord(MessageChannel&) {
  reportProblem(problem("Serious error trying to send an\runknown generic resource by Internet."));
  return true;
}

bool RErrorGeneric::receiveRecord(MessageChannel&) { return false; }

} // namespace qz
