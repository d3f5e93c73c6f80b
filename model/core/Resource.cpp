#include "model/core/Resource.h"

#include "shell/core/Debug.h"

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
