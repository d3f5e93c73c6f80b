#include "model/core/Resource.h"

#include "model/core/FieldIO.h"
#include "model/core/Identifiers.h"
#include "shell/core/Debug.h"

#include <utility>

namespace qz {

namespace {
ResourceConfigurer gConfigurer;
}

ResourceConfigurer setResourceConfigurer(ResourceConfigurer configurer) {
  auto previous = std::move(gConfigurer);
  gConfigurer = std::move(configurer);
  return previous;
}

Resource::Resource() { debugObj("Resource", true); }
Resource::~Resource() { debugObj("Resource", false); }

void Resource::setDescription(const std::string& description) {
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
  Resource::setDescription(description);
  juid_ = std::move(juid);
}

void Resource::selfCheck(std::int16_t) {}

void Resource::configure() {
  if (gConfigurer)
    gConfigurer(*this);
}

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

bool Resource::readIn(BinaryFile& file) {
  try {
    return readRecord(file);
  } catch (...) {
    return false;
  }
}

bool Resource::readIn(MessageChannel& channel) {
  try {
    return receiveRecord(channel);
  } catch (...) {
    return false;
  }
}

} // namespace qz
